#include "platform/input/input.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

Vec2 ClampEach(Vec2 v, Vec2 lo, Vec2 hi) { return {std::clamp(v.x, lo.x, hi.x), std::clamp(v.y, lo.y, hi.y)}; }

}  // namespace

void Input::Push(const InputEvent& e) {
  // A position that is not a number would spread into every drag and size computed from it.
  if (!Finite(e.position)) return;
  InputEvent queued = e;
  if (queued.frame <= 0) queued.frame = frame_ + 1;
  // Kept in frame order whatever order events come in; equal frames keep theirs.
  auto at = std::upper_bound(queue_.begin(), queue_.end(), queued.frame,
                             [](int frame, const InputEvent& q) { return frame < q.frame; });
  queue_.insert(at, queued);
}

void Input::SetScreenSize(Vec2 size) {
  if (Finite(size)) screen_ = {std::max(size.x, 0.f), std::max(size.y, 0.f)};
}

Vec2 Input::OnScreen(Vec2 p) const { return ClampEach(p, {0, 0}, screen_); }

void Input::BeginFrame(int frame) {
  frame_ = frame;
  Vec2 before = position_;
  down_ = up_ = back_ = false;
  scroll_ = {};
  // Events apply in order; a frame keeps at most one press and one release,
  // so a tap within one frame is seen as down, then up on the next frame.
  while (!queue_.empty() && queue_.front().frame <= frame) {
    const InputEvent& e = queue_.front();
    if (e.type == InputEvent::Type::PointerUp && down_) break;
    if (e.type == InputEvent::Type::PointerDown && (down_ || up_)) break;
    // A finger cannot leave the screen: the pointer stops at its edge.
    switch (e.type) {
      case InputEvent::Type::PointerDown: position_ = OnScreen(e.position); held_ = true; down_ = true; break;
      case InputEvent::Type::PointerMove: position_ = OnScreen(e.position); break;
      case InputEvent::Type::PointerUp: position_ = OnScreen(e.position); held_ = false; up_ = true; break;
      case InputEvent::Type::Back: back_ = true; break;
      // More than a screen's worth of scrolling in one event is not a gesture.
      case InputEvent::Type::Scroll: scroll_ = ClampEach(scroll_ + e.position, -screen_, screen_); break;
    }
    queue_.pop_front();
  }
  delta_ = position_ - before;
}

}  // namespace platform
