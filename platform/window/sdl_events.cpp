/*
 * Turns one SDL event at a time into engine input or lifecycle calls. TranslateSdlEvent picks a
 * case by event type: mouse, wheel and back-key events pass through Pointer into engine.input(),
 * while focus and close events act on the engine directly. A resize or a close is reported to the
 * caller in the return value; other events give None.
 */
#include "platform/window/sdl_events.h"

#include <SDL2/SDL.h>

#include "platform/app/engine.h"

namespace platform {
namespace {

Vec2 ToPixels(int x, int y, const WindowMetrics& m) {
  // A size of zero in points gives a scale of 1 instead of a division by zero. With 360x640 points
  // on 720x1280 pixels both scales are 2, so (180, 520) becomes (360, 1280 - 1040 = 240).
  float sx = m.points.x > 0 ? m.pixels.x / m.points.x : 1, sy = m.points.y > 0 ? m.pixels.y / m.points.y : 1;
  return {float(x) * sx, m.pixels.y - float(y) * sy};
}

void Pointer(Engine& engine, InputEvent::Type type, Vec2 at) {
  InputEvent e;
  e.type = type;
  e.position = at;
  engine.input().Push(e);
}

}  // namespace

WindowChange TranslateSdlEvent(const SDL_Event& event, Engine& engine, const WindowMetrics& metrics) {
  switch (event.type) {
    case SDL_QUIT:
      engine.RequestQuit();
      return WindowChange::Closed;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Press and release of other buttons are both dropped here, so neither can reach the input
      // without its partner.
      if (event.button.button != SDL_BUTTON_LEFT) break;
      Pointer(engine, event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp,
              ToPixels(event.button.x, event.button.y, metrics));
      break;
    case SDL_MOUSEMOTION:
      Pointer(engine, InputEvent::Type::PointerMove, ToPixels(event.motion.x, event.motion.y, metrics));
      break;
    // The position field carries the wheel's step counts here, not a place, so ToPixels is not
    // applied.
    case SDL_MOUSEWHEEL:
      // Wheel up scrolls content up, as dragging up does.
      Pointer(engine, InputEvent::Type::Scroll, {float(event.wheel.x), float(event.wheel.y)});
      break;
    case SDL_KEYDOWN: {
      SDL_Keycode key = event.key.keysym.sym;
      bool back = key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK;
      // SDL repeats key-down while a key is held; without the repeat test one long press would go
      // back several times.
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
        // SDL sends this for size changes made by the program as well as by the user.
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
