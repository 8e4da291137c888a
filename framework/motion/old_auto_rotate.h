#pragma once
// The plain rotators: they turn their own object by `rotation` degrees per
// second (scaled time) about the axes of `space`, without curves and outside
// any broadcast family.
//
// In prefabs: { "type": "OldAutoRotateAlways", "space": "Local", "rotation": [0, 90, 0] }
#include "framework/core/on_view.h"
#include "platform/math/space.h"
#include "platform/records/json.h"
#include "platform/scene/component.h"

namespace tessaro {

class OldAutoRotateBase : public platform::Component {
 public:
  platform::Space space = platform::Space::Local;
  platform::Vec3 rotation{0, 0, 0};

  void Turn();
  void Load(const platform::Json& j);
};

class OldAutoRotateAlways : public OldAutoRotateBase {
 public:
  void Update() override { Turn(); }
};

class OldAutoRotateOnView : public OldAutoRotateBase, public IOnView {
 public:
  void OnEnable() override { OnView::Watch(*this); }
  void OnDisable() override { OnView::Unwatch(*this); }
  void OnWillRenderObject() override { Turn(); }
};

}  // namespace tessaro
