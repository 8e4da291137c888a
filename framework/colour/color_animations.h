#pragma once
// The colour animators over their targets (see color_animation_base.h):
//
//   UiColorAnimation      a UI graphic's colour, every frame
//   ColorAnimationAlways  a renderer's material colour, every frame
//   ColorAnimationOnView  the same, whenever a camera is about to draw the object
//
// The renderer animators write material `targetMaterialElement` (content:
// "targetMaterialElement": 0) in the renderer's own copy; an element the
// renderer lacks makes the animator do nothing and stay out of its family.
#include "framework/colour/color_animation_base.h"
#include "framework/colour/renderer_colors.h"
#include "framework/core/on_view.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/graphic.h"

namespace tessaro::widgets {

class UiColorAnimation : public ColorAnimationBase<platform::ui::Graphic> {
 public:
  void Update() override { Animating(); }

 protected:
  platform::Color TargetColor() const override { return Target()->color; }
  void SetTargetColor(platform::Color c) override { Target()->color = c; }
};

class ColorAnimation3D : public ColorAnimationBase<platform::MeshRenderer> {
 public:
  int targetMaterialElement = 0;

  bool IsReferenceAvailable() const override {
    const platform::MeshRenderer* r = Target();
    return r && HasMaterialElement(*r, targetMaterialElement);
  }
  void Load(const platform::Json& j);

 protected:
  platform::Color TargetColor() const override { return GetMaterialColor(*Target(), targetMaterialElement); }
  void SetTargetColor(platform::Color c) override { SetMaterialColor(*Target(), targetMaterialElement, c); }
};

class ColorAnimationAlways : public ColorAnimation3D {
 public:
  void Update() override { Animating(); }
};

class ColorAnimationOnView : public ColorAnimation3D, public IOnView {
 public:
  void OnEnable() override { OnView::Watch(*this); }
  void OnDisable() override { OnView::Unwatch(*this); }
  void OnWillRenderObject() override { Animating(); }
};

}  // namespace tessaro::widgets
