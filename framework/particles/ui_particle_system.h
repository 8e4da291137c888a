#pragma once
// Draws the platform particle system on the same object as UI quads, so its
// particles sort with the other UI elements. The system keeps simulating (on
// unscaled time, like the other UI effects); its own renderer gets an
// invisible material, and this graphic draws each live particle with its
// size, colour, rotation and texture-sheet tile.
//
// In prefabs, beside a "ParticleSystem" (its sizes and speeds in layout units):
//   { "type": "UIParticleSystem", "particleTexture": "UI/Sparkle" }
#include "platform/render/particle_system.h"
#include "platform/render/shader.h"
#include "platform/scene/handle.h"
#include "platform/ui/graphic.h"
#include "platform/ui/sprite.h"

namespace tessaro {

class UIParticleSystem : public platform::ui::Graphic {
 public:
  static constexpr const char* kHiddenShader = "Tessaro/UI/Hidden";

  platform::ShaderPtr hiddenShader;      // the invisible look of the system's own renderer
  platform::TexturePtr particleTexture;  // none: the one the system's renderer names
  platform::ui::SpritePtr particleSprite;
  platform::Ref<platform::ParticleSystem> currentParticleSystem;
  platform::Vec4 uv{};  // u-min, v-min, u-max, v-max
  platform::TextureSheetAnimation textureSheetAnimation;
  int textureSheetAnimationFrames = 0;
  platform::Vec2 textureSheedAnimationFrameSize{};

  UIParticleSystem();
  UIParticleSystem(const UIParticleSystem& o);

  // Finds the system, hides its own drawing and reads its texture sheet; false without a system.
  bool Initialize();

  void Awake() override;
  void PopulateMesh(platform::ui::UiMesh& mesh, const platform::ui::Rect& rect, float pixelScale) override;
  platform::TexturePtr mainTexture() const override;
  void Load(const platform::Json& j);

  // The tile a particle shows at `progress` (0 at birth, 1 at death) of its life.
  int FrameAt(float progress) const;
  // Its texture rectangle: u-min, v-min, u-max, v-max, from the texture's top-left corner.
  platform::Vec4 FrameRect(int frame) const;

 private:
  void Hide(platform::ParticleSystemRenderer& look) const;
};

}  // namespace tessaro
