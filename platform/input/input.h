#pragma once
// Pointer, touches, the back key and the screen, as the game reads them.
// Positions are pixels from the bottom-left corner, y growing upward. A
// device back end (SDL) or an input script feeds events; each frame applies
// the events queued for it, in frame order. Positions past the screen's edge
// are read at the edge; events with positions that are not finite numbers
// are dropped.
//
// Several pointers may press at once (fingers of a touch screen, each with
// its own id; the mouse is pointer 0). One of them is the primary pointer,
// which the single-pointer reads below follow: the mouse, or the finger that
// pressed while no primary pointer was pressing, until it lifts. The others
// are listed by secondaryPointers() while they press and in the frame they
// lift.
#include <deque>
#include <vector>

#include "platform/math/vector.h"

namespace platform {

struct InputEvent {
  enum class Type { PointerDown, PointerMove, PointerUp, Back, Scroll };
  Type type = Type::PointerMove;
  Vec2 position{};
  int frame = 0;  // 0: the next frame
  int pointer = 0;  // 0: the mouse (and a script's one finger); 1 and up: fingers
};

// One pointer's state in a frame.
struct PointerState {
  int id = 0;
  Vec2 position{}, delta{};
  bool held = false;  // pressing
  bool down = false;  // went down this frame
  bool up = false;    // went up this frame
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
  // Pointers pressing, or lifted this frame, the primary one included.
  int touchCount() const { return (held_ || up_ ? 1 : 0) + int(secondary_.size()); }
  int primaryPointerId() const { return primaryId_; }
  // The pointers pressing (or lifted this frame) besides the primary one, in the order they pressed.
  const std::vector<PointerState>& secondaryPointers() const { return secondary_; }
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
  // Applies one event; false when it must wait for the next frame.
  bool Apply(const InputEvent& e);
  bool ApplyToPrimary(const InputEvent& e);
  bool ApplyToSecondary(const InputEvent& e);

  std::deque<InputEvent> queue_;
  Vec2 position_{}, delta_{}, scroll_{}, screen_{360, 640};
  float dpi_ = 160;
  int frame_ = 0;  // the frame last begun
  bool held_ = false, down_ = false, up_ = false, back_ = false;
  bool cursorLocked_ = false;
  int primaryId_ = 0;
  std::vector<PointerState> secondary_;
};

}  // namespace platform
