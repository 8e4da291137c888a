/*
 * Turns one SDL event at a time into at most one InputEvent for the engine's input, or into a
 * pause, resume or quit call on the engine, and returns what became of the window. Positions are
 * converted with the metrics the caller passes in, so these have to be brought up to date after a
 * Resized result. The table of held fingers lives on between calls, so a finger's down, motion and
 * up events must be fed in the order they arrive.
 */
#include "platform/window/sdl_events.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/app/engine.h"
#include "platform/app/per_engine.h"

namespace platform {
namespace {

// Scales points to pixels and flips y. With points 360x640 and pixels 720x1280 both scales are 2,
// so (90, 160) becomes (180, 1280 - 320) = (180, 960). A size of zero falls back to scale 1
// instead of dividing by it.
Vec2 ToPixels(int x, int y, const WindowMetrics& m) {
  float sx = m.points.x > 0 ? m.pixels.x / m.points.x : 1, sy = m.points.y > 0 ? m.pixels.y / m.points.y : 1;
  return {float(x) * sx, m.pixels.y - float(y) * sy};
}

void Pointer(Engine& engine, InputEvent::Type type, Vec2 at, int pointer = 0) {
  InputEvent e;
  e.type = type;
  e.position = at;
  e.pointer = pointer;
  engine.input().Push(e);
}

// SDL's finger ids are large and never reused in order; pointers get the
// smallest free number from 1 up while their finger presses.
class Fingers {
 public:
  // A finger already held keeps its number. With 1 and 2 held and 1 lifted, the next new finger
  // gets 1 again.
  int Press(SDL_FingerID finger) {
    if (int known = Find(finger)) return known;
    int id = 1;
    while (std::any_of(held_.begin(), held_.end(), [&](auto& f) { return f.second == id; })) ++id;
    held_.emplace_back(finger, id);
    return id;
  }
  // 0 means the finger is not held; numbers start at 1, so it can't clash with one.
  int Find(SDL_FingerID finger) const {
    for (auto& [f, id] : held_)
      if (f == finger) return id;
    return 0;
  }
  int Lift(SDL_FingerID finger) {
    // The number must be looked up before the entry is erased.
    const int id = Find(finger);
    std::erase_if(held_, [&](auto& f) { return f.first == finger; });
    return id;
  }

 private:
  std::vector<std::pair<SDL_FingerID, int>> held_;
};

Fingers& HeldFingers() { return PerEngine<Fingers>(); }

// Finger positions come as fractions of the window, from its top-left.
Vec2 FingerToPixels(float x, float y, const WindowMetrics& m) { return {x * m.pixels.x, (1 - y) * m.pixels.y}; }

}  // namespace

WindowChange TranslateSdlEvent(const SDL_Event& event, Engine& engine, const WindowMetrics& metrics) {
  switch (event.type) {
    case SDL_QUIT:
      engine.RequestQuit();
      return WindowChange::Closed;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID) break;
      Pointer(engine, event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp,
              ToPixels(event.button.x, event.button.y, metrics));
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      // Moves are passed on whether or not a button is down.
      Pointer(engine, InputEvent::Type::PointerMove, ToPixels(event.motion.x, event.motion.y, metrics));
      break;
    case SDL_FINGERDOWN:
      Pointer(engine, InputEvent::Type::PointerDown, FingerToPixels(event.tfinger.x, event.tfinger.y, metrics),
              HeldFingers().Press(event.tfinger.fingerId));
      break;
    case SDL_FINGERMOTION:
      // An unknown finger gives 0, which is the mouse's pointer number, so it must not be pushed.
      if (int id = HeldFingers().Find(event.tfinger.fingerId))
        Pointer(engine, InputEvent::Type::PointerMove, FingerToPixels(event.tfinger.x, event.tfinger.y, metrics), id);
      break;
    case SDL_FINGERUP:
      if (int id = HeldFingers().Lift(event.tfinger.fingerId))
        Pointer(engine, InputEvent::Type::PointerUp, FingerToPixels(event.tfinger.x, event.tfinger.y, metrics), id);
      break;
    case SDL_MOUSEWHEEL:
      // Wheel up scrolls content up, as dragging up does.
      Pointer(engine, InputEvent::Type::Scroll, {float(event.wheel.x), float(event.wheel.y)});
      break;
    case SDL_KEYDOWN: {
      SDL_Keycode key = event.key.keysym.sym;
      bool back = key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK;
      // Key repeats are skipped, so holding the key goes back one step.
      if (back && !event.key.repeat) Pointer(engine, InputEvent::Type::Back, {});
      break;
    }
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
          engine.SetPaused(true);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
          engine.SetPaused(false);
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          return WindowChange::Resized;
        case SDL_WINDOWEVENT_CLOSE:
          engine.RequestQuit();
          return WindowChange::Closed;
        default:
          break;
      }
      break;
    default:
      break;
  }
  return WindowChange::None;
}

}  // namespace platform
