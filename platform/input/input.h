#pragma once
// Pointer, touches, the back key and the screen, as the game reads them.
// Positions are pixels from the bottom-left corner, y growing upward. A
// device back end (SDL) or an input script feeds events; each frame applies
// the events queued for it, in frame order. Positions past the screen's edge
// are read at the edge; events with positions that are not finite numbers
// are dropped.
#include <deque>
#include <vector>

#include "platform/math/vector.h"

namespace platform {

struct InputEvent {
  enum class Type { PointerDown, PointerMove, PointerUp, Back, Scroll };
  Type type = Type::PointerMove;
  Vec2 position{};
  int frame = 0;  // 0: the next frame
};

class Input {
 public:
  // Queue an event for a frame (0: the next one), after those queued for the same frame.
  void Push(const InputEvent& e);

  Vec2 pointerPosition() const { return position_; }
  Vec2 pointerDelta() const { return delta_; }
  bool pointerHeld() const { return held_; }
  bool pointerDown() const { return down_; }     // went down this frame
  bool pointerUp() const { return up_; }         // went up this frame
  int touchCount() const { return held_ || up_ ? 1 : 0; }
  bool backPressed() const { return back_; }     // this frame
  Vec2 scrollDelta() const { return scroll_; }

  // A locked cursor is held in the window and hidden; its position means nothing then.
  bool cursorLocked() const { return cursorLocked_; }
  void SetCursorLocked(bool locked) { cursorLocked_ = locked; }

  Vec2 screenSize() const { return screen_; }
  void SetScreenSize(Vec2 size);  // ignores sizes that are not finite
  float dpi() const { return dpi_; }
  void SetDpi(float dpi) { dpi_ = dpi; }

  // Frame loop: applies the events of `frame`.
  void BeginFrame(int frame);

 private:
  Vec2 OnScreen(Vec2 p) const;

  std::deque<InputEvent> queue_;
  Vec2 position_{}, delta_{}, scroll_{}, screen_{360, 640};
  float dpi_ = 160;
  int frame_ = 0;  // the frame last begun
  bool held_ = false, down_ = false, up_ = false, back_ = false;
  bool cursorLocked_ = false;
};

}  // namespace platform
