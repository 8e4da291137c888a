// The texture cache's part in releasing unused assets. Renderers name their
// texture by path and resolve it each frame, so a texture that a renderer in
// the scene names (active or not) is in use even while only the cache holds it.
#include <set>
#include <string>

#include "platform/app/engine.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/resources/unused_assets.h"
#include "platform/scene/world.h"

namespace platform {
namespace {

std::set<std::string, std::less<>> NamedByRenderers() {
  std::set<std::string, std::less<>> named;
  if (!HasEngine()) return named;
  const World& world = CurrentEngine().world();
  for (const MeshRenderer* r : world.FindObjectsOfType<MeshRenderer>(true)) named.insert(r->texture);
  for (const SpriteRenderer* s : world.FindObjectsOfType<SpriteRenderer>(true)) named.insert(s->texture);
  for (const ParticleSystemRenderer* p : world.FindObjectsOfType<ParticleSystemRenderer>(true)) named.insert(p->texture);
  return named;
}

const bool kUnusedTexturesRegistered = [] {
  resources::AddUnusedReleaser([] {
    const auto named = NamedByRenderers();
    return ReleaseUnusedTextures([&named](std::string_view path) { return named.find(path) != named.end(); });
  });
  return true;
}();

}  // namespace
}  // namespace platform
