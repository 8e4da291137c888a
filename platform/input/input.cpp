#include "platform/input/input.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

Vec2 ClampEach(Vec2 v, Vec2 lo, Vec2 hi) { return {std::clamp(v.x, lo.x, hi.x), std::clamp(v.y, lo.y, hi.y)}; }

}  // namespace

void Input::Push(const InputEvent& e) {
  // A position that is not a number would spread into every drag and size computed from it.
  if (!IsFinite(e.position)) return;
  InputEvent queued = e;
  if (queued.frame <= 0) queued.frame = frame_ + 1;
  // Kept in frame order whatever order events come in; equal frames keep theirs.
  auto at = std::upper_bound(queue_.begin(), queue_.end(), queued.frame,
                             [](int frame, const InputEvent& q) { return frame < q.frame; });
  queue_.insert(at, queued);
}

void Input::SetScreenSize(Vec2 size) {
  if (IsFinite(size)) screen_ = {std::max(size.x, 0.f), std::max(size.y, 0.f)};
}

Vec2 Input::OnScreen(Vec2 p) const { return ClampEach(p, {0, 0}, screen_); }

void Input::BeginFrame(int frame) {
  frame_ = frame;
  Vec2 before = position_;
  down_ = up_ = back_ = false;
  scroll_ = {};
  // Secondary pointers lifted last frame are gone; the rest start the frame unmoved.
  std::erase_if(secondary_, [](const PointerState& p) { return p.up; });
  for (PointerState& p : secondary_) {
    p.down = false;
    p.delta = {};
  }
  // Events apply in order; a frame keeps at most one press and one release
  // per pointer, so a tap within one frame is seen as down, then up on the
  // next frame.
  while (!queue_.empty() && queue_.front().frame <= frame) {
    if (!Apply(queue_.front())) break;
    queue_.pop_front();
  }
  delta_ = position_ - before;
}

bool Input::Apply(const InputEvent& e) {
  using T = InputEvent::Type;
  switch (e.type) {
    case T::Back: back_ = true; return true;
    // More than a screen's worth of scrolling in one event is not a gesture.
    case T::Scroll: scroll_ = ClampEach(scroll_ + e.position, -screen_, screen_); return true;
    default: break;
  }
  if (e.pointer == primaryId_) return ApplyToPrimary(e);
  // A pointer takes over as the primary one when it presses while the primary
  // pointer is idle; so does the mouse when it merely moves then.
  const bool idle = !held_ && !down_ && !up_;
  const bool secondary = std::any_of(secondary_.begin(), secondary_.end(),
                                     [&](const PointerState& p) { return p.id == e.pointer; });
  if (idle && !secondary && (e.type == T::PointerDown || (e.type == T::PointerMove && e.pointer == 0))) {
    primaryId_ = e.pointer;
    return ApplyToPrimary(e);
  }
  return ApplyToSecondary(e);
}

bool Input::ApplyToPrimary(const InputEvent& e) {
  using T = InputEvent::Type;
  if (e.type == T::PointerUp && down_) return false;
  if (e.type == T::PointerDown && (down_ || up_)) return false;
  // A finger cannot leave the screen: the pointer stops at its edge.
  position_ = OnScreen(e.position);
  if (e.type == T::PointerDown) held_ = down_ = true;
  if (e.type == T::PointerUp) {
    held_ = false;
    up_ = true;
  }
  return true;
}

bool Input::ApplyToSecondary(const InputEvent& e) {
  using T = InputEvent::Type;
  auto it = std::find_if(secondary_.begin(), secondary_.end(), [&](const PointerState& p) { return p.id == e.pointer; });
  if (it == secondary_.end()) {
    // Only a press brings a new pointer; a move or a lift of one never seen pressing is nothing.
    if (e.type != T::PointerDown) return true;
    PointerState p;
    p.id = e.pointer;
    p.position = OnScreen(e.position);
    p.held = p.down = true;
    secondary_.push_back(p);
    return true;
  }
  PointerState& p = *it;
  if (e.type == T::PointerUp && p.down) return false;
  if (e.type == T::PointerDown && (p.down || p.up || p.held)) return p.held;  // a press while pressing is ignored
  const Vec2 at = OnScreen(e.position);
  if (p.up) return e.type != T::PointerDown;  // lifted: nothing more this frame
  p.delta += at - p.position;
  p.position = at;
  if (e.type == T::PointerUp) {
    p.held = false;
    p.up = true;
  }
  return true;
}

}  // namespace platform
