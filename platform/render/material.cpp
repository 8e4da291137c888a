/*
 * Keeps two process-wide states, the textures cached by path and the render settings, and turns
 * look names into material changes. An engine reset empties the cache and restores the default
 * settings. A changed asset drops out of the cache by its path, so the next lookup loads it again.
 */
#include "platform/render/material.h"

#include <map>

#include "platform/app/engine.h"
#include "platform/resources/changed_assets.h"
#include "platform/resources/unused_assets.h"

namespace platform {
namespace {

std::map<std::string, TexturePtr, std::less<>>& TextureCache() {
  static std::map<std::string, TexturePtr, std::less<>> cache;
  return cache;
}

RenderSettings& Settings() {
  static RenderSettings settings;
  return settings;
}

const bool kMaterialResets = [] {
  OnEngineReset([] {
    TextureCache().clear();
    Settings() = RenderSettings{};
  });
  // Renderers resolve their texture by path each frame: a changed image shows at once.
  resources::AddChangedReleaser([](std::string_view path) { resources::Forget(TextureCache(), path); });
  return true;
}();

}  // namespace

bool ApplyNamedMaterial(std::string_view name, Material& m) {
  if (name.empty() || name == "default") return true;
  if (name == "unlit") {
    m.lit = false;
  } else if (name == "transparent") {
    m.transparent = true;
  } else if (name == "deactivated") {
    float grey = (m.color.r + m.color.g + m.color.b) / 3.f;
    // For example (0.9, 0.6, 0.3, 1) becomes grey 0.6 with alpha 0.6. Applying the name twice
    // fades twice, to alpha 0.36.
    m.color = Color{grey, grey, grey, m.color.a * 0.6f};
    m.transparent = true;
  } else {
    // Reached before anything is written, so an unknown name leaves `m` untouched.
    return false;
  }
  return true;
}

TexturePtr CachedTexture(const std::string& path) {
  if (path.empty()) return nullptr;
  auto& cache = TextureCache();
  auto it = cache.find(path);
  if (it != cache.end()) return it->second;
  // A missing image is remembered too, so it is reported once, not every frame.
  TexturePtr t = LoadTexture(path);
  cache.emplace(path, t);
  return t;
}

std::size_t ReleaseUnusedTextures(const std::function<bool(std::string_view path)>& inUse) {
  // An empty `inUse` claims no path.
  return resources::DropUnheld(TextureCache(), [&](const std::string& path) { return inUse && inUse(path); });
}

RenderSettings& renderSettings() { return Settings(); }

}  // namespace platform
