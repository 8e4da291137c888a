#pragma once
// An image: a sprite (or plain colour) stretched over the rectangle, sliced
// along the sprite's borders, or partly filled (bars, radial timers).
#include "platform/ui/graphic.h"
#include "platform/ui/sprite.h"

namespace platform::ui {

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };

  SpritePtr sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;

  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount) { fillAmount_ = Clamp01(std::isfinite(amount) ? amount : 0.f); }
  // The sprite's size in layout units.
  Vec2 NativeSize() const;
  void SetNativeSize();

  void PopulateMesh(UiMesh& mesh, const Rect& rect, float pixelScale) override;
  TexturePtr mainTexture() const override { return sprite ? sprite->texture : nullptr; }
  void Load(const Json& j);

 private:
  void Simple(UiMesh& mesh, Rect r) const;
  void Sliced(UiMesh& mesh, const Rect& r) const;
  void Filled(UiMesh& mesh, const Rect& r) const;
  void Radial(UiMesh& mesh, const Rect& r) const;
  float fillAmount_ = 1;
};

}  // namespace platform::ui
