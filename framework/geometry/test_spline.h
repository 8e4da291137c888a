#pragma once
// Places its own object on a spline every frame: at the point `distance`
// along it, facing its forward with its up. Without a spline it does nothing.
#include "framework/geometry/spline.h"
#include "platform/records/json.h"

namespace tessaro::spline {

class TestSpline : public platform::Component {
 public:
  platform::Ref<Spline> spline;
  float distance = 0;

  ~TestSpline() override;

  void Update() override;
  // Content field: "distance".
  void Load(const platform::Json& j);
};

}  // namespace tessaro::spline
