/*
 * Drives and displays the controls of the input page. One component pushes scripted pointer events
 * into the engine's input, aimed at controls it finds by name; the other prints the state that
 * InputManager holds for the sticks, the wheel and the buttons. They never call each other, so the
 * readout works the same with real fingers.
 */
#include "page_parts.h"

#include <cmath>

#include <fmt/format.h>

#include "framework/input/input_manager.h"
#include "platform/app/engine.h"
#include "platform/input/input.h"
#include "platform/resources/component_types.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace gallery {
namespace {

using tessaro::InputManager;

std::string Mark(const InputManager::Button& b) { return b.isPointerDown ? "[x]" : "[ ]"; }

// The screen point at the centre of the named UI object (overlay canvases: world is screen).
bool Centre(const char* name, platform::Vec2& out) {
  // A missing object or one without a RectTransform gives false and leaves `out` untouched.
  platform::Object* o = platform::CurrentEngine().world().Find(name);
  platform::ui::RectTransform* rect = o ? platform::ui::RectOf(*o) : nullptr;
  if (!rect) return false;
  // Brings the layout up to date before the corners are read. Corners 0 and 2 are opposite, so
  // their average is the centre.
  rect->UpdateLayout();
  auto c = rect->GetWorldCorners();
  out = {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
  return true;
}

void Push(platform::InputEvent::Type type, platform::Vec2 at, int finger) {
  platform::InputEvent e;
  e.type = type;
  e.position = at;
  e.pointer = finger;
  platform::CurrentEngine().input().Push(e);
}

}  // namespace

void InputReadout::LateUpdate() {
  auto* text = object().GetComponent<platform::ui::Text>();
  if (!text) return;
  const auto& l = InputManager::JoystickLeft();
  const auto& r = InputManager::JoystickRight();
  const auto& s = InputManager::Steering();
  text->SetText(fmt::format(
      "left stick  {:+.2f} {:+.2f}\nright stick {:+.2f} {:+.2f}\nwheel {:+.0f} deg since the press\n"
      "Jump{} Fire{} Boost{} Horn{}",
      l.horizontalValue, l.verticalValue, r.horizontalValue, r.verticalValue, s.totalAngle, Mark(InputManager::Jump()), Mark(InputManager::Fire()), Mark(InputManager::Boost()),
      Mark(InputManager::Horn())));
}

void DemoFingers::Update() {
  using T = platform::InputEvent::Type;
  // Time is counted in frames, 60 to the second, not read from a clock, so the script plays the
  // same at any frame rate.
  const float t = float(++frame_) / 60.f;
  struct Finger {
    const char* target;
    float start;
    platform::Vec2 (*path)(float t);  // offset from the target's centre
  };
  static const Finger fingers[4] = {
      {"LeftStick", 0.2f, [](float t) { return platform::Vec2{std::cos(t * 2.5f), std::sin(t * 2.5f)} * 45; }},
      {"RightStick", 0.35f, [](float t) { return platform::Vec2{25 * std::sin(t * 1.7f), 70 * std::sin(t * 3.1f)}; }},
      {"Steering", 0.5f, [](float t) {
         // Starts at a quarter turn, the top of the wheel, where the press lands, and swings about
         // 52 degrees to either side. Another start angle would make the wheel jump on the first
         // move.
         const float a = 1.5708f - 0.9f * std::sin(t * 1.3f);
         return platform::Vec2{std::cos(a), std::sin(a)} * 60;
       }},
      {"Jump", 0.8f, [](float) { return platform::Vec2{}; }},
  };
  for (int i = 0; i < 4; ++i) {
    platform::Vec2 centre;
    // A target that can't be found is skipped for this frame only and tried again on the next.
    if (t < fingers[i].start || !Centre(fingers[i].target, centre)) continue;
    const int id = i + 1;
    const platform::Vec2 at = centre + fingers[i].path(t - fingers[i].start);
    // The first frame only presses; later ones move. No release is sent, so each finger stays down
    // and Jump remains held.
    if (!pressed_[i]) {
      // The wheel is grabbed at its top, the sticks at their centre.
      Push(T::PointerDown, i == 2 ? centre + platform::Vec2{0, 60} : centre, id);
      pressed_[i] = true;
    } else {
      Push(T::PointerMove, at, id);
    }
  }
}

void RegisterPageParts() {
  platform::ComponentTypes::Register<InputReadout>("GalleryInputReadout");
}

}  // namespace gallery
