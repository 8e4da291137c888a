#include "platform/input/input.h"

namespace platform {

void Input::Push(const InputEvent& e) { queue_.push_back(e); }

void Input::BeginFrame(int frame) {
  Vec2 before = position_;
  down_ = up_ = back_ = false;
  scroll_ = {};
  // Events apply in order; a frame keeps at most one press and one release,
  // so a tap within one frame is seen as down, then up on the next frame.
  while (!queue_.empty() && queue_.front().frame <= frame) {
    const InputEvent& e = queue_.front();
    if (e.type == InputEvent::Type::PointerUp && down_) break;
    if (e.type == InputEvent::Type::PointerDown && (down_ || up_)) break;
    switch (e.type) {
      case InputEvent::Type::PointerDown: position_ = e.position; held_ = true; down_ = true; break;
      case InputEvent::Type::PointerMove: position_ = e.position; break;
      case InputEvent::Type::PointerUp: position_ = e.position; held_ = false; up_ = true; break;
      case InputEvent::Type::Back: back_ = true; break;
      case InputEvent::Type::Scroll: scroll_ += e.position; break;
    }
    queue_.pop_front();
  }
  delta_ = position_ - before;
}

}  // namespace platform
