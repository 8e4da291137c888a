/*
 * Turns textures into sprites and keeps one shared sprite for each path loaded. ReadSpriteMember
 * goes through LoadSprite, which answers from the cache or loads a texture, wraps it with
 * MakeSprite and stores the result. The cache empties on an engine reset and can drop entries when
 * assets are unused or changed.
 */
#include "platform/ui/sprite.h"

#include <map>
#include <stdexcept>

#include "platform/app/engine.h"
#include "platform/resources/changed_assets.h"
#include "platform/resources/unused_assets.h"

namespace platform::ui {
namespace {
std::map<std::string, SpritePtr, std::less<>>& Cache() {
  static std::map<std::string, SpritePtr, std::less<>> cache;
  // The static initialiser runs once, so the hooks are registered on first use and not on every
  // lookup.
  static bool hooked = [] {
    OnEngineReset([] { Cache().clear(); });
    resources::AddUnusedReleaser([] { return resources::DropUnheld(Cache()); });
    resources::AddChangedReleaser([](std::string_view path) { resources::Forget(Cache(), path); });
    return true;
  }();
  (void)hooked;
  return cache;
}
}  // namespace

SpritePtr MakeSprite(TexturePtr texture, Vec4 border) {
  auto s = std::make_shared<Sprite>();
  if (texture) s->size = {float(texture->width), float(texture->height)};
  s->texture = std::move(texture);
  s->border = border;
  return s;
}

SpritePtr LoadSprite(std::string_view path) {
  auto& cache = Cache();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  TexturePtr t = LoadTexture(path);
  // A failed load is not cached, so a later call tries the texture again.
  if (!t) return nullptr;
  SpritePtr s = MakeSprite(std::move(t));
  s->name = std::string(path);
  cache.emplace(std::string(path), s);
  return s;
}

void ReadSpriteMember(const Json& j, const char* name, SpritePtr& out) {
  const auto it = j.find(name);
  if (it == j.end()) return;
  if (!it->is_string()) throw std::invalid_argument(std::string(name) + ": expected an image path");
  out = LoadSprite(it->get<std::string>());
}

}  // namespace platform::ui
