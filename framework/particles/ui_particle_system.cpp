/*
 * Draws the live particles of a platform particle system as UI quads. Awake settles the hidden
 * shader and calls Initialize, which binds the system, hides its renderer and caches the texture
 * rectangle and sheet layout. PopulateMesh then reads the live particles and, with a sheet, picks
 * their tiles through FrameAt and FrameRect. The sheet is a copy, so later changes to the system's
 * own sheet show after another Initialize.
 */
#include "framework/particles/ui_particle_system.h"

#include <cmath>
#include <stdexcept>

#include "platform/log/log.h"
#include "platform/render/material.h"
#include "platform/scene/object.h"

namespace tessaro {

using platform::Vec2;
using platform::Vec4;

namespace {
const platform::Logger kUiParticleSystemLog{"UiParticles"};
}  // namespace

UIParticleSystem::UIParticleSystem() { raycastTarget = false; }

// The bound system and the cached sheet are left out, so a copy binds the system on its own object
// in Initialize instead of drawing the source's particles.
UIParticleSystem::UIParticleSystem(const UIParticleSystem& o)
    : Graphic(o), hiddenShader(o.hiddenShader), particleTexture(o.particleTexture), particleSprite(o.particleSprite) {}

void UIParticleSystem::Awake() {
  Graphic::Awake();
  // Comes before Initialize, whose Hide call puts this shader on the material.
  if (!hiddenShader) hiddenShader = platform::FindShader(kHiddenShader);
  if (!Initialize()) {
    kUiParticleSystemLog.Warning("\"{}\" has no particle system to draw; its UI particles are off", object().name());
    SetEnabled(false);
  }
}

void UIParticleSystem::Hide(platform::ParticleSystemRenderer& look) const {
  // A new material, because the current one may be shared with other renderers that must stay
  // visible.
  auto material = std::make_shared<platform::Material>();
  if (hiddenShader) material->SetShader(hiddenShader);
  // Hidden even when the shader asset is missing: the system must never draw twice.
  material->invisible = true;
  look.sharedMaterial = std::move(material);
}

bool UIParticleSystem::Initialize() {
  platform::ParticleSystem* system = currentParticleSystem.get();
  auto* look = GetComponent<platform::ParticleSystemRenderer>();
  if (!system) {
    system = GetComponent<platform::ParticleSystem>();
    if (!system) return false;
    currentParticleSystem = system;
    if (!look) look = object().AddComponent<platform::ParticleSystemRenderer>();
    if (!particleTexture) {
      // Read before Hide, which replaces the material holding this texture. A texture already set
      // on this component wins.
      if (look->sharedMaterial && look->sharedMaterial->texture) particleTexture = look->sharedMaterial->texture;
      else if (!look->texture.empty()) particleTexture = platform::CachedTexture(look->texture);
    }
    Hide(*look);
  } else if (look && !look->sharedMaterial) {
    Hide(*look);
  }
  system->useUnscaledTime = true;
  // Same precedence as mainTexture, so the rectangle belongs to the texture drawn.
  if (particleTexture) uv = {0, 0, 1, 1};
  else if (particleSprite) uv = {particleSprite->uvMin.x, particleSprite->uvMin.y, particleSprite->uvMax.x,
                                 particleSprite->uvMax.y};
  textureSheetAnimation = system->textureSheetAnimation;
  const auto& sheet = textureSheetAnimation;
  // A sheet without tiles plays nothing: the whole texture rectangle shows.
  if (sheet.enabled && sheet.numTilesX > 0 && sheet.numTilesY > 0) {
    textureSheetAnimationFrames = sheet.numTilesX * sheet.numTilesY;
    textureSheedAnimationFrameSize = {1.f / float(sheet.numTilesX), 1.f / float(sheet.numTilesY)};
  } else {
    // A count of 0 makes PopulateMesh use uv and skip FrameRect, which divides by the number of
    // tiles across.
    textureSheetAnimationFrames = 0;
    textureSheedAnimationFrameSize = {};
  }
  return true;
}

platform::TexturePtr UIParticleSystem::mainTexture() const {
  if (particleTexture) return particleTexture;
  return particleSprite ? particleSprite->texture : nullptr;
}

int UIParticleSystem::FrameAt(float progress) const {
  const int frames = textureSheetAnimationFrames;
  if (frames <= 0) return 0;
  // Keeps the fraction of the current cycle: progress 0.6 with 2 cycles gives 0.2, which is frame
  // 1 of 8.
  float p = std::fmod(progress * textureSheetAnimation.cycleCount, 1.f);
  // Negative progress wraps from the end, -0.25 to 0.75; NaN becomes 0.
  if (!(p >= 0)) p = std::isfinite(p) ? p + 1 : 0;
  int frame = 0;
  const int tilesX = textureSheetAnimation.numTilesX;
  switch (textureSheetAnimation.animation) {
    case platform::TextureSheetAnimation::Animation::WholeSheet: frame = int(std::floor(p * float(frames))); break;
    case platform::TextureSheetAnimation::Animation::SingleRow:
      // Half way through row 1 of a 4 by 2 sheet gives 2 + 4, frame 6.
      frame = int(std::floor(p * float(tilesX))) + textureSheetAnimation.rowIndex * tilesX;
      break;
  }
  // Wraps rows outside the sheet. C++ remainders keep the sign, so row -1 of that sheet, at frame
  // -2, needs the addition below to reach 6.
  frame %= frames;
  return frame < 0 ? frame + frames : frame;
}

Vec4 UIParticleSystem::FrameRect(int frame) const {
  const int tilesX = textureSheetAnimation.numTilesX;
  const Vec2 tile = textureSheedAnimationFrameSize;
  // Tiles count row by row: frame 6 of 4 by 2 is column 2, row 1, so the rectangle is (0.5, 0.5,
  // 0.75, 1). Needs at least one tile across.
  const float u = float(frame % tilesX) * tile.x, v = float(frame / tilesX) * tile.y;
  return {u, v, u + tile.x, v + tile.y};
}

void UIParticleSystem::PopulateMesh(platform::ui::UiMesh& mesh, const platform::ui::Rect&, float) {
  platform::ParticleSystem* system = currentParticleSystem.get();
  if (!system || !object().activeInHierarchy()) return;
  const auto& live = system->particles();
  mesh.vertices.reserve(mesh.vertices.size() + live.size() * 4);
  mesh.indices.reserve(mesh.indices.size() + live.size() * 6);
  const platform::Mat4 toLocal = transform().worldToLocal();
  platform::ui::UiMeshVertex quad[4];
  for (const platform::Particle& p : live) {
    // Particle positions are taken as world points and made local, while the size below is used as
    // it is.
    const Vec2 at = toLocal.MultiplyPoint3x4(p.position).xy();
    // The minus turns positive rotations clockwise: at 90 degrees the quad's right side points
    // down.
    const float a = -p.rotation * platform::kDeg2Rad, h = system->SizeOf(p) * 0.5f;
    const platform::Color c = system->ColorOf(p) * color;
    const Vec4 r = textureSheetAnimationFrames > 0 ? FrameRect(FrameAt(p.lifetime > 0 ? p.age / p.lifetime : 1)) : uv;
    // Texture coordinates grow downwards: the bottom corners take the rectangle's lower edge (v-max).
    quad[0].uv = {r.x, r.w};
    quad[1].uv = {r.x, r.y};
    quad[2].uv = {r.z, r.y};
    quad[3].uv = {r.z, r.w};
    if (a == 0) {
      quad[0].position = {at.x - h, at.y - h};
      quad[1].position = {at.x - h, at.y + h};
      quad[2].position = {at.x + h, at.y + h};
      quad[3].position = {at.x + h, at.y - h};
    } else {
      const Vec2 right{std::cos(a) * h, std::sin(a) * h}, up{-std::sin(a) * h, std::cos(a) * h};
      quad[0].position = at - right - up;
      quad[1].position = at - right + up;
      quad[2].position = at + right + up;
      quad[3].position = at + right - up;
    }
    for (auto& v : quad) v.color = c;
    mesh.AddQuad(quad);
  }
}

void UIParticleSystem::Load(const platform::Json& j) {
  Graphic::Load(j);
  // Gives an empty text for an absent name and throws for a value of another type. The uses below
  // skip empty texts, so the current values stay.
  auto text = [&j](const char* name) -> std::string {
    auto it = j.find(name);
    if (it == j.end()) return {};
    if (!it->is_string()) throw std::invalid_argument(std::string(name) + ": expected a text");
    return it->get<std::string>();
  };
  if (std::string path = text("particleTexture"); !path.empty()) particleTexture = platform::CachedTexture(path);
  if (std::string path = text("particleSprite"); !path.empty()) particleSprite = platform::ui::LoadSprite(path);
  if (std::string name = text("hiddenShader"); !name.empty()) hiddenShader = platform::FindShader(name);
}

}  // namespace tessaro
