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
//
// Every pointer pressing at once (fingers, see Input) is followed on its own:
// each has its own press, drag and release, so two controls can be held and
// dragged together. Handlers tell them apart by PointerEventData::pointerId.
#include <vector>

#include "platform/input/input.h"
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

  const PointerEventData& pointer() const { return primary_.data; }
  // Feeds one frame's primary pointer state; Update does this from the platform's input.
  void Process(Vec2 position, bool down, bool held, bool up, Vec2 scroll = {});
  // Feeds one frame of the other pointers pressing (Input::secondaryPointers).
  void ProcessSecondary(const std::vector<PointerState>& pointers);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct Tracked {
    PointerEventData data;
    bool pressed = false;
  };
  void Step(Tracked& t, Vec2 position, bool down, bool held, bool up);
  void Press(Tracked& t);
  void Move(Tracked& t);
  void Release(Tracked& t);

  Tracked primary_;
  std::vector<Tracked> secondary_;
};

}  // namespace platform::ui
