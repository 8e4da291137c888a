#pragma once
// The framework's component base: delayed calls owned by the component,
// visibility as the object's active state, and destruction helpers.
#include <functional>

#include "platform/scene/component.h"

namespace tessaro {

class Base : public platform::Component {
 public:
  // Calls `callback` after `seconds` of scaled game time (at once for 0.001 s
  // or less). The wait ends without calling when the object is deactivated
  // or destroyed first.
  void DelayCall(float seconds, std::function<void()> callback);

  virtual bool Visible() const;
  virtual void SetVisible(bool visible);

  void DestroyWholeObject(float delay = 0);
  void DestroyScript(float delay = 0);
};

}  // namespace tessaro
