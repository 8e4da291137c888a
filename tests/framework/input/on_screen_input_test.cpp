// The on-screen controls, driven through the platform's input queue and the
// pointer event system, as fingers would drive them.
#include <gtest/gtest.h>

#include <cmath>

#include "framework/input/input_manager.h"
#include "framework/input/input_screen_button.h"
#include "framework/input/input_screen_joystick.h"
#include "framework/input/input_screen_steering.h"
#include "framework/input/pointer_geometry.h"
#include "framework/input/ui_player_controller_base.h"
#include "platform/resources/templates.h"
#include "platform/ui/ui_builder.h"
#include "support/engine_fixture.h"

using namespace platform;
using namespace tessaro;
using Type = InputEvent::Type;

namespace {

// Notes a button's flags during each frame's update, after the pointer events.
class ButtonProbe : public Component {
 public:
  // Must be set before the first frame, since Update reads through it without a check.
  InputManager::Button* button = nullptr;
  std::vector<std::array<bool, 3>> frames;  // down, hold, up
  void Update() override { frames.push_back({button->isPointerDown, button->isPointerHold, button->isPointerUp}); }
};

// Builds bare controls on a canvas and feeds them pointer events. Press, Move and Lift only queue:
// a control sees them in the next Frames call, so a test runs a frame before it checks. The
// outcome is read from the shared state behind InputManager's static accessors.
class OnScreenInput : public testing_support::EngineTest {
 protected:
  Object* canvas = ui::CreateCanvas(world());

  OnScreenInput() { Frames(1); }

  void Press(Vec2 at, int pointer = 0) { engine().input().Push({Type::PointerDown, at, 0, pointer}); }
  void Move(Vec2 at, int pointer = 0) { engine().input().Push({Type::PointerMove, at, 0, pointer}); }
  void Lift(Vec2 at, int pointer = 0) { engine().input().Push({Type::PointerUp, at, 0, pointer}); }

  // A screen button of `size` centred at `at` (screen pixels: the canvas is 360x640 at scale 1).
  InputScreenButton* Button(Vec2 at, InputManager::ButtonType type = InputManager::ButtonType::Jump) {
    ui::Image* image = ui::CreateImage(&canvas->transform(), "Button", Color::White(), {80, 80});
    // Anchored positions count from the canvas centre at (180, 320), so (60, 600) becomes (-120,
    // 280).
    image->rectTransform().SetAnchoredPosition(at - Vec2{180, 320});
    // Holds the build open until the return, so the type is in place before the component starts
    // up.
    World::BuildScope build(world());
    auto* b = image->object().AddComponent<InputScreenButton>();
    b->type = type;
    return b;
  }

  // A joystick zone covering `zone` (x, y, width, height in screen pixels),
  // its base and stick beside each other at the zone's centre.
  InputScreenJoystick* Joystick(ui::Rect zone, InputManager::JoystickHand hand,
                                const std::function<void(InputScreenJoystick&)>& settings = {}) {
    ui::Image* area = ui::CreateImage(&canvas->transform(), "Zone", Color::Clear(), {zone.width, zone.height});
    area->rectTransform().SetAnchoredPosition(zone.center() - Vec2{180, 320});
    ui::Image* base = ui::CreateImage(&area->transform(), "Base", Color::White(), {100, 100});
    ui::Image* stick = ui::CreateImage(&area->transform(), "Stick", Color::White(), {40, 40});
    // The base and stick lie over the zone's centre; taken out of hit testing, they leave the zone
    // as the target of a press there.
    base->raycastTarget = stick->raycastTarget = false;
    World::BuildScope build(world());
    auto* j = area->object().AddComponent<InputScreenJoystick>();
    j->hand = hand;
    j->JoystickBase.path = "Base";
    j->Stick.path = "Stick";
    if (settings) settings(*j);
    return j;
  }
  static Vec2 Anchored(const ChildLink<ui::RectTransform>& link, const Component& owner) {
    return link.Get(owner)->anchoredPosition();
  }
};

// Both events arrive in one frame, yet code polling the flags has to see the press. The release is
// therefore reported a frame later: down in the first row, up in the second, nothing in the third.
TEST_F(OnScreenInput, AOneFrameTapIsDownThenUpForExactlyOneFrame) {
  InputScreenButton* button = Button({180, 320});
  auto* probe = world().CreateObject("Probe")->AddComponent<ButtonProbe>();
  probe->button = &InputManager::Jump();
  Press({180, 320});
  Lift({180, 320});
  Frames(4);
  ASSERT_EQ(probe->frames.size(), 4u);
  EXPECT_EQ(probe->frames[0], (std::array<bool, 3>{true, false, false}));
  EXPECT_EQ(probe->frames[1], (std::array<bool, 3>{false, false, true}));
  EXPECT_EQ(probe->frames[2], (std::array<bool, 3>{false, false, false}));
  EXPECT_EQ(InputManager::Jump().pressTime, 0);
  // Addresses are compared: the screen button refers to the shared state itself, not to a copy.
  EXPECT_EQ(&button->button(), &InputManager::Jump());
}

TEST_F(OnScreenInput, TwoPointersOnOneButtonCountItsTimeOnceAndReleaseItWhenBothLift) {
  Button({180, 320});
  Button({180, 320});  // a second screen button driving the same shared one
  Press({180, 320}, 0);
  Press({185, 325}, 1);
  // Two pointers held for 31 frames give 31 / 60 s; adding the time per pointer would give twice
  // that.
  Frames(31);
  InputManager::Button& jump = InputManager::Jump();
  EXPECT_NEAR(jump.pressTime, 31 / 60.f, 1e-4f);  // the frame of the press counts
  EXPECT_EQ(jump.pressingPointers(), 2);
  Lift({180, 320}, 0);
  Frames(1);
  // One pointer still holds, so the button stays down and its time runs on; the last lift clears
  // both.
  EXPECT_TRUE(jump.isPointerDown);
  EXPECT_GT(jump.pressTime, 0.5f);
  Lift({185, 325}, 1);
  Frames(1);
  EXPECT_FALSE(jump.isPointerDown);
  EXPECT_EQ(jump.pressTime, 0);
}

TEST_F(OnScreenInput, AButtonThatTakesNoPressesStillCompletesARelease) {
  InputScreenButton* b = Button({180, 320}, InputManager::ButtonType::Fire);
  Object* pressed = ui::CreateUiObject(world(), &b->transform(), "Pressed");
  b->pressImage.path = "Pressed";
  // The path is set after the button was built, so the link is reset to look it up afresh.
  b->pressImage.Reset();
  Press({180, 320});
  Frames(3);
  EXPECT_TRUE(InputManager::Fire().isPointerDown);
  EXPECT_TRUE(pressed->activeSelf());
  // Turned off while pointer 0 is down: new presses are refused, but the lift of the old one has
  // to go through, or the shared button would stay held.
  b->intractable = false;
  Press({180, 320}, 2);  // ignored
  Lift({180, 320});
  auto* probe = world().CreateObject("Probe")->AddComponent<ButtonProbe>();
  probe->button = &InputManager::Fire();
  Frames(1);
  EXPECT_FALSE(InputManager::Fire().isPointerDown);
  EXPECT_TRUE(probe->frames.back()[2]);
  EXPECT_FALSE(pressed->activeSelf());
  // Had the refused pointer 2 been counted, one pointer would remain here.
  EXPECT_EQ(InputManager::Fire().pressingPointers(), 0);
}

TEST_F(OnScreenInput, TwoJoysticksHeldByTwoPointersMoveTogether) {
  Joystick({0, 0, 180, 640}, InputManager::JoystickHand::Left);
  Joystick({180, 0, 180, 640}, InputManager::JoystickHand::Right);
  Press({90, 200}, 1);
  Press({270, 200}, 2);
  Frames(1);
  Move({140, 200}, 1);   // half the range right
  Move({270, 150}, 2);   // half the range down
  Frames(1);
  // The 50 pixels moved reach the full value 1; the later move to 25 pixels above the press reads
  // 25 / 50 = 0.5.
  EXPECT_NEAR(InputManager::JoystickLeft().horizontalValue, 1, 1e-4f);
  EXPECT_NEAR(InputManager::JoystickLeft().verticalValue, 0, 1e-4f);
  EXPECT_NEAR(InputManager::JoystickRight().verticalValue, -1, 1e-4f);
  EXPECT_NEAR(InputManager::JoystickRight().horizontalValue, 0, 1e-4f);
  Move({90, 225}, 1);
  Frames(1);
  EXPECT_NEAR(InputManager::JoystickLeft().verticalValue, 0.5f, 1e-4f);
  EXPECT_NEAR(InputManager::JoystickRight().verticalValue, -1, 1e-4f);  // the other finger held still
  Lift({90, 225}, 1);
  Frames(1);
  EXPECT_EQ(InputManager::JoystickLeft().verticalValue, 0);
  EXPECT_NEAR(InputManager::JoystickRight().verticalValue, -1, 1e-4f);
  EXPECT_TRUE(InputManager::JoystickRight().isPointerHold);
}

TEST_F(OnScreenInput, JoystickRangesShapesAndAxes) {
  using J = InputScreenJoystick;
  // A row gives the settings, the drag, the expected shared value and how far the base moves. The
  // value is the drag divided by 50, so (20, 40) gives 0.4 and 0.8, and an axis lock zeroes the
  // other one. A square limits each axis alone, turning (80, 30) into (1, 0.6), while a circle
  // limits the length. With the base free to move, a drag of 100 goes 50 beyond the range, and the
  // base follows by that much.
  const struct {
    const char* what;
    std::function<void(J&)> settings;
    Vec2 drag;  // from the press
    Vec2 value, baseShift;
  } cases[] = {
      {"circle past the range drags the base", [](J&) {}, {100, 0}, {1, 0}, {50, 0}},
      {"horizontal only", [](J& j) { j.JoystickMoveAxis = J::ControlMovementDirection::Horizontal; }, {20, 40}, {0.4f, 0}, {0, 0}},
      {"vertical only", [](J& j) { j.JoystickMoveAxis = J::ControlMovementDirection::Vertical; }, {20, 40}, {0, 0.8f}, {0, 0}},
      {"square held at its edge", [](J& j) { j.shape = J::Shape::Square; j.MoveBase = false; }, {80, 30}, {1, 0.6f}, {0, 0}},
      {"circle held at its edge", [](J& j) { j.MoveBase = false; }, {0, -100}, {0, -1}, {0, 0}},
  };
  for (const auto& c : cases) {
    J* j = Joystick({0, 0, 360, 640}, InputManager::JoystickHand::Left, c.settings);
    const Vec2 base = Anchored(j->JoystickBase, *j);
    Press({180, 300});
    Frames(1);
    // Read after a frame of its own, before the move, so the snap to the finger and the drag can
    // be told apart. The press is 20 pixels below the zone's centre.
    const Vec2 snapped = Anchored(j->JoystickBase, *j);
    EXPECT_EQ(snapped, base + Vec2(0, -20)) << c.what;  // under the finger
    Move(Vec2{180, 300} + c.drag);
    Frames(1);
    EXPECT_NEAR(InputManager::JoystickLeft().horizontalValue, c.value.x, 1e-4f) << c.what;
    EXPECT_NEAR(InputManager::JoystickLeft().verticalValue, c.value.y, 1e-4f) << c.what;
    const Vec2 shift = Anchored(j->JoystickBase, *j) - snapped;
    EXPECT_NEAR(shift.x, c.baseShift.x, 1e-3f) << c.what;
    EXPECT_NEAR(shift.y, c.baseShift.y, 1e-3f) << c.what;
    Lift(Vec2{180, 300} + c.drag);
    Frames(1);
    EXPECT_EQ(Anchored(j->JoystickBase, *j), base) << c.what;
    // The next case covers the same zone and drives the same shared joystick, so the old one has
    // to be gone before the next press.
    world().Destroy(&j->object());
    Frames(1);
  }
}

TEST_F(OnScreenInput, AReleasedJoystickZeroesItsValuesUnlessPersistent) {
  for (bool persistent : {false, true}) {
    auto* j = Joystick({0, 0, 360, 640}, InputManager::JoystickHand::Right, [&](auto& s) { s.persistent = persistent; });
    Press({180, 300});
    Frames(1);
    Move({205, 300});
    Frames(1);
    Lift({205, 300});
    Frames(1);
    // A drag of 25 pixels is 0.5, exact in a float, so plain equality works. A persistent joystick
    // leaves that value in the shared state after the finger is gone.
    EXPECT_EQ(InputManager::JoystickRight().horizontalValue, persistent ? 0.5f : 0.f) << persistent;
    world().Destroy(&j->object());
    Frames(1);
  }
}

TEST_F(OnScreenInput, ControlsClosedWhileHeldLetGoOfTheSharedState) {
  InputScreenButton* button = Button({60, 600}, InputManager::ButtonType::Boost);
  auto* j = Joystick({0, 0, 360, 400}, InputManager::JoystickHand::Left);
  Press({60, 600}, 1);
  Press({180, 200}, 2);
  Frames(1);
  Move({205, 200}, 2);
  Frames(1);
  ASSERT_TRUE(InputManager::Boost().isPointerDown);
  ASSERT_NE(InputManager::JoystickLeft().horizontalValue, 0);
  // The screen with the controls closes under the fingers.
  button->object().SetActive(false);
  j->object().SetActive(false);
  // No frame runs between the deactivation and these checks: letting go happens inside SetActive
  // and does not wait for a lift.
  EXPECT_FALSE(InputManager::Boost().isPointerDown);
  EXPECT_FALSE(InputManager::JoystickLeft().isPointerDown);
  EXPECT_EQ(InputManager::JoystickLeft().horizontalValue, 0);
  // The fingers leave later, when neither control is active to take the lifts; the button must
  // stay released.
  Lift({60, 600}, 1);
  Lift({205, 200}, 2);
  Frames(2);
  EXPECT_FALSE(InputManager::Boost().isPointerDown);
}

TEST_F(OnScreenInput, AJoystickWithoutRangeStaysCentredAndSaysSoOnce) {
  // Dividing a drag by 0 gives infinity or NaN. A range of NaN also slips past a test such as
  // range <= 0, because that comparison is false for it.
  for (float range : {0.f, -5.f, NAN}) {
    auto* j = Joystick({0, 0, 360, 640}, InputManager::JoystickHand::Left, [&](auto& s) { s.MovementRange = range; });
    Press({180, 300});
    Frames(1);
    Move({250, 340});
    Frames(1);
    EXPECT_EQ(InputManager::JoystickLeft().horizontalValue, 0) << range;
    EXPECT_EQ(InputManager::JoystickLeft().verticalValue, 0) << range;
    Lift({250, 340});
    Frames(1);
    world().Destroy(&j->object());
    Frames(1);
  }
  EXPECT_EQ(log_.Count("MovementRange"), 3);
}

TEST_F(OnScreenInput, TheSteeringWheelStopsAtItsLimitWhileTheTotalKeepsGrowing) {
  ui::Image* area = ui::CreateImage(&canvas->transform(), "Wheel", Color::White(), {300, 300});
  ui::Image* picture = ui::CreateImage(&area->transform(), "Picture", Color::White(), {200, 200});
  picture->raycastTarget = false;
  InputScreenSteering* s;
  {
    World::BuildScope build(world());
    s = area->object().AddComponent<InputScreenSteering>();
    s->steeringTransform.path = "Picture";
  }
  const Vec2 centre{180, 320};
  auto at = [&](float degrees) {
    float r = degrees * kDeg2Rad;
    return centre + Vec2{std::cos(r), std::sin(r)} * 100;
  };
  Press(at(90));  // straight up
  Frames(1);
  // Turning in steps of 10 degrees, one a frame, keeps each change small and its direction clear:
  // ten steps make the 100 degrees.
  for (float a = 80; a >= -10; a -= 10) {  // clockwise, 100 degrees in all
    Move(at(a));
    Frames(1);
  }
  // Clockwise is negative for currentAngle, which stops at 70 here, and positive for the shared
  // angles. totalAngle has no such stop and reaches 100, while relativeAngle holds just the last
  // step of 10.
  EXPECT_NEAR(s->currentAngle, -70, 1e-3f);
  EXPECT_NEAR(InputManager::Steering().totalAngle, 100, 0.01f);
  EXPECT_NEAR(InputManager::Steering().relativeAngle, 10, 0.01f);
  EXPECT_GT(s->steeringAngle, -70);  // the picture follows at its own speed
  EXPECT_LT(s->steeringAngle, 0);
  // Euler angles read from 0 to 360, so a wheel turned to -30 shows as 330.
  EXPECT_NEAR(picture->transform().localEulerAngles().z, 360 + s->steeringAngle, 0.01f);
  Lift(at(-10));
  Frames(1);
  EXPECT_EQ(s->currentAngle, 0);
  EXPECT_EQ(InputManager::Steering().totalAngle, 0);
}

TEST_F(OnScreenInput, ASteeringPressAtTheCentreTurnsNothing) {
  ui::Image* area = ui::CreateImage(&canvas->transform(), "Wheel", Color::White(), {300, 300});
  auto* s = area->object().AddComponent<InputScreenSteering>();
  Press({180, 320});  // the very centre: no direction
  Frames(1);
  Move({260, 320});
  Frames(1);
  EXPECT_EQ(s->currentAngle, 0);
  // A zero vector has no angle, and a NaN made from it would stay in the running total for good.
  // SignedAngle answers 0 instead.
  EXPECT_TRUE(std::isfinite(InputManager::Steering().totalAngle));
  EXPECT_EQ(InputGeometry::SignedAngle({0, 0, 0}, {1, 0, 0}, {0, 0, -1}), 0);
  // With the axis pointing to -z, a turn from right to up is -90, so clockwise turns count as
  // positive, as in totalAngle.
  EXPECT_NEAR(InputGeometry::SignedAngle({1, 0, 0}, {0, 1, 0}, {0, 0, -1}), -90, 1e-4f);
}

TEST_F(OnScreenInput, APlayerControllerGoesDownHoldAndUpWithoutAStaleDelta) {
  ui::Image* pad = ui::CreateImage(&canvas->transform(), "Pad", Color::White(), {200, 200});
  auto* c = pad->object().AddComponent<UiPlayerControllerBase>();
  std::vector<UiPlayerControllerBase::State> seen;
  c->onStateChanged = [&](UiPlayerControllerBase::State s) { seen.push_back(s); };
  using S = UiPlayerControllerBase::State;
  Press({180, 320});
  Frames(1);
  EXPECT_EQ(c->state, S::Down);
  Frames(1);
  EXPECT_EQ(c->state, S::Hold);
  Move({200, 330});
  Frames(1);
  EXPECT_EQ(c->delta, Vec2(20, 10));
  EXPECT_EQ(c->position, Vec2(20, 10));
  Lift({200, 330});
  Frames(1);
  EXPECT_EQ(c->state, S::Up);
  // The lift brings no movement of its own, so the (20, 10) of the frame before must not linger.
  EXPECT_EQ(c->delta, Vec2(0, 0));
  // Hold lasts two frames but is listed once: the callback fires on a change of state, not per
  // frame.
  EXPECT_EQ(seen, (std::vector<S>{S::Down, S::Hold, S::Up}));
}

TEST_F(OnScreenInput, PrefabsSetTheControls) {
  // The Horn button sits on an object called Fire, so the object's name cannot be what picks the
  // type. Off starts inactive and shows only because intractable is false.
  const Json prefab = Json::parse(R"({ "name": "Pad", "components": [
      { "type": "RectTransform", "sizeDelta": [200, 200] }, { "type": "Image" },
      { "type": "InputScreenJoystick", "hand": "Right", "MovementRange": 80, "shape": "Square", "HideOnRelease": true,
        "MoveBase": false, "SnapsToFinger": false, "persistent": true, "JoystickMoveAxis": "Vertical",
        "JoystickBase": "Base", "Stick": "Stick" } ],
    "children": [
      { "name": "Base", "components": [ { "type": "RectTransform" } ] },
      { "name": "Stick", "components": [ { "type": "RectTransform" } ] },
      { "name": "Fire", "components": [ { "type": "RectTransform" }, { "type": "Image" },
          { "type": "InputScreenButton", "button": "Horn", "intractable": false, "disabledImage": "Off" } ],
        "children": [ { "name": "Off", "active": false, "components": [ { "type": "RectTransform" } ] } ] },
      { "name": "Wheel", "components": [ { "type": "RectTransform" }, { "type": "Image" },
          { "type": "InputScreenSteering", "steeringTransform": "Picture", "steeringSpeed": 90, "maxSteeringAngle": 45 } ] } ] })");
  std::vector<std::string> problems;
  Object* o = Templates::Build(world(), prefab, &canvas->transform(), problems);
  ASSERT_NE(o, nullptr);
  // front() is evaluated only when the check fails, and then the list has an entry.
  EXPECT_TRUE(problems.empty()) << problems.front();
  auto* j = o->GetComponent<InputScreenJoystick>();
  EXPECT_EQ(j->hand, InputManager::JoystickHand::Right);
  EXPECT_EQ(j->MovementRange, 80);
  EXPECT_EQ(j->shape, InputScreenJoystick::Shape::Square);
  EXPECT_TRUE(j->HideOnRelease && j->persistent);
  EXPECT_FALSE(j->MoveBase || j->SnapsToFinger);
  EXPECT_EQ(j->JoystickMoveAxis, InputScreenJoystick::ControlMovementDirection::Vertical);
  EXPECT_FALSE(j->Stick.Get(*j)->object().activeSelf());  // hidden until touched
  auto* b = o->transform().Find("Fire")->object().GetComponent<InputScreenButton>();
  EXPECT_EQ(b->type, InputManager::ButtonType::Horn);
  EXPECT_TRUE(o->transform().Find("Fire/Off")->object().activeSelf());  // the disabled look shows
  auto* s = o->transform().Find("Wheel")->object().GetComponent<InputScreenSteering>();
  EXPECT_EQ(s->steeringSpeed, 90);
  EXPECT_EQ(s->maxSteeringAngle, 45);
}

}  // namespace
