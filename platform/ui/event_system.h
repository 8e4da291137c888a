#pragma once
// The pointer event system: each frame it reads the platform's pointer (fed
// by SDL or an input script), hit-tests the canvases in draw order (the
// topmost graphic wins), and sends down, up, click, begin drag, drag and end
// drag to the handlers above the hit.
//
// A press that moves further than `pixelDragThreshold` before release starts a
// drag on the nearest drag handler; if that is not the pressed object, the
// press is cancelled (no click), so a list scrolls instead of its button
// firing. A click needs the release over the object that took the press.
#include <vector>

#include "platform/scene/component.h"
#include "platform/ui/pointer_events.h"

namespace platform::ui {

class EventSystem : public Component {
 public:
  int pixelDragThreshold = 10;
  bool sendPointerEvents = true;

  // The first enabled event system, or none.
  static EventSystem* current();

  // Topmost first; only graphics pointer hits may reach.
  static void RaycastAll(Vec2 screen, std::vector<RaycastResult>& out);
  static RaycastResult RaycastTop(Vec2 screen);
  // Whether the pointer is over a UI graphic that takes hits.
  bool IsPointerOverUi() const;

  const PointerEventData& pointer() const { return pointer_; }
  // Feeds one frame's pointer state; Update does this from the platform's input.
  void Process(Vec2 position, bool down, bool held, bool up, Vec2 scroll = {});

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Press();
  void Move();
  void Release();
  PointerEventData pointer_;
  bool pressed_ = false;
};

}  // namespace platform::ui
