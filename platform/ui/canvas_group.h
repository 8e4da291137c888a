#pragma once
// An opacity group: fades everything below it, and decides whether the
// objects below take pointer hits and respond to them.
#include "platform/records/json.h"
#include "platform/scene/component.h"

namespace platform::ui {

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;    // false: selectables below do not respond
  bool blocksRaycasts = true;  // false: pointer hits pass through the graphics below
  bool ignoreParentGroups = false;

  void Load(const Json& j);

  // Products and conjunctions of the groups above `o` (itself included),
  // stopping after a group that ignores its parents.
  static float AlphaOf(const Object& o);
  static bool AllowsRaycasts(const Object& o);
  static bool AllowsInteraction(const Object& o);
};

}  // namespace platform::ui
