// SDL events as the engine reads them, fed as synthesised SDL_Event values.
#include <SDL2/SDL_events.h>

#include <cstdlib>
#include <string>

#include "platform/render/renderer.h"
#include "platform/window/display.h"
#include "platform/window/sdl_events.h"
#include "support/engine_fixture.h"

namespace {

using namespace platform;

// Builds SDL events by hand and passes them to the translator, so no window is needed. What
// reaches the input is read after a frame has run; pausing and quitting show on the engine at
// once.
class WindowEvents : public testing_support::EngineTest {
 protected:
  // Tests that leave out the metrics expect a 360 by 640 screen with one pixel to a point.
  WindowChange Feed(const SDL_Event& e, WindowMetrics m = {}) { return TranslateSdlEvent(e, engine(), m); }
  static SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union, so the coordinates must go into the member that matches the type. The
    // button argument has no effect on a motion event.
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.x = x;
      e.button.y = y;
      e.button.button = button;
    }
    return e;
  }
  // SDL gives finger positions as fractions of the window, 0 to 1 from the top left, unlike the
  // mouse's points.
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  static SDL_Event Key(SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
  }
  static SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
  }
};

TEST_F(WindowEvents, MouseBecomesThePointerWithYFromTheBottom) {
  // Metrics hold the size in points, then in pixels. In the last case both coordinates double to
  // (20, 40), and y is then counted from the bottom: 640 - 40 = 600.
  const struct { WindowMetrics metrics; int x, y; Vec2 expected; } cases[] = {
      {{{360, 640}, {360, 640}}, 10, 20, {10, 620}},
      {{{360, 640}, {360, 640}}, 0, 640, {0, 0}},
      {{{180, 320}, {360, 640}}, 10, 20, {20, 600}},  // a high-density screen: points to pixels
  };
  for (const auto& c : cases) {
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, c.x, c.y), c.metrics);
    Frames(1);
    EXPECT_TRUE(engine().input().pointerDown());
    EXPECT_EQ(engine().input().pointerPosition().x, c.expected.x);
    EXPECT_EQ(engine().input().pointerPosition().y, c.expected.y);
    // The release lets the next case start with a fresh press.
    Feed(Mouse(SDL_MOUSEBUTTONUP, c.x, c.y), c.metrics);
    Frames(1);
    EXPECT_TRUE(engine().input().pointerUp());
  }
}

TEST_F(WindowEvents, DraggingUpGivesAPositiveChangeAndOtherButtonsAreIgnored) {
  Feed(Mouse(SDL_MOUSEBUTTONDOWN, 100, 400));
  Frames(1);
  Feed(Mouse(SDL_MOUSEMOTION, 100, 300));
  Frames(1);
  EXPECT_TRUE(engine().input().pointerHeld());
  // SDL's y falls from 400 to 300, which is 240 to 340 counted from the bottom, hence +100.
  EXPECT_EQ(engine().input().pointerDelta().y, 100);
  // The left button is still down, so letting go of the right one must not end the hold.
  Feed(Mouse(SDL_MOUSEBUTTONUP, 100, 300, SDL_BUTTON_RIGHT));
  Frames(1);
  EXPECT_TRUE(engine().input().pointerHeld());
}

TEST_F(WindowEvents, AMouseDraggedPastTheWindowStopsAtItsEdge) {
  // SDL keeps reporting a held mouse outside the window, in points that may lie far off it.
  const struct { const char* name; int x, y; Vec2 expected; } cases[] = {
      {"left", -40, 100, {0, 540}},      {"right", 5000, 100, {360, 540}},
      {"above", 100, -300, {100, 640}},  {"below", 100, 2000000000, {100, 0}},
      {"corner", -2000000000, -2000000000, {0, 640}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 180, 320));
    Frames(1);
    Feed(Mouse(SDL_MOUSEMOTION, c.x, c.y));
    Frames(1);
    EXPECT_EQ(engine().input().pointerPosition().x, c.expected.x);
    EXPECT_EQ(engine().input().pointerPosition().y, c.expected.y);
    // The release carries the outside point too, and has to be clamped just like the motion.
    Feed(Mouse(SDL_MOUSEBUTTONUP, c.x, c.y));
    Frames(1);
    EXPECT_EQ(engine().input().pointerPosition().x, c.expected.x);
    EXPECT_EQ(engine().input().pointerPosition().y, c.expected.y);
  }
}

TEST_F(WindowEvents, EachFingerIsAPointerOfItsOwnAndTheMouseSdlMakesUpFromThemIsDropped) {
  const WindowMetrics m{{180, 320}, {360, 640}};
  Feed(Finger(SDL_FINGERDOWN, 90001, 0.25f, 0.75f), m);
  // This is the same spot as the first finger, in points: (45, 240) doubles to (90, 480), which is
  // 160 from the bottom.
  SDL_Event fake = Mouse(SDL_MOUSEBUTTONDOWN, 45, 240);
  // SDL marks mouse events it makes from touches with this id. Were the event let through, one
  // finger would count as two pointers.
  fake.button.which = SDL_TOUCH_MOUSEID;
  Feed(fake, m);
  Feed(Finger(SDL_FINGERDOWN, 12, 0.5f, 0.5f), m);
  Frames(1);
  const Input& in = engine().input();
  // SDL's ids can be large and in any order; here 90001 became pointer 1 and 12 became pointer 2,
  // in the order they were pressed.
  EXPECT_EQ(in.primaryPointerId(), 1);
  // 0.25 of 360 is 90, and 0.75 down from the top leaves a quarter of 640, which is 160.
  EXPECT_EQ(in.pointerPosition(), Vec2(90, 160));  // from the bottom-left, in pixels
  ASSERT_EQ(in.secondaryPointers().size(), 1u);
  EXPECT_EQ(in.secondaryPointers()[0].id, 2);
  EXPECT_EQ(in.touchCount(), 2);

  Feed(Finger(SDL_FINGERMOTION, 12, 0.6f, 0.5f), m);
  Feed(Finger(SDL_FINGERUP, 90001, 0.25f, 0.75f), m);
  Frames(1);
  EXPECT_TRUE(in.pointerUp());
  // 0.6 of 360 is 216, compared with a tolerance because 0.6 has no exact float value.
  EXPECT_NEAR(in.secondaryPointers()[0].position.x, 216, 1e-3f);
  EXPECT_NEAR(in.secondaryPointers()[0].position.y, 320, 1e-3f);
  // A new finger takes the smallest number no finger holds.
  Feed(Finger(SDL_FINGERDOWN, 77, 0.1f, 0.1f), m);
  Frames(1);
  EXPECT_EQ(in.primaryPointerId(), 1);
  Feed(Finger(SDL_FINGERUP, 5555, 0.1f, 0.1f), m);  // never pressed: nothing
  Feed(Finger(SDL_FINGERUP, 12, 0.6f, 0.5f), m);
  Feed(Finger(SDL_FINGERUP, 77, 0.1f, 0.1f), m);
  Frames(2);
  EXPECT_EQ(in.touchCount(), 0);
}

TEST_F(WindowEvents, EscapeBackspaceAndTheBackKeyAreBack) {
  const struct { SDL_Keycode key; bool repeat; bool back; } cases[] = {
      {SDLK_ESCAPE, false, true}, {SDLK_BACKSPACE, false, true}, {SDLK_AC_BACK, false, true},
      {SDLK_ESCAPE, true, false},  // a held key is one press
      {SDLK_a, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    Feed(Key(c.key, c.repeat));
    Frames(1);
    EXPECT_EQ(engine().input().backPressed(), c.back);
  }
}

TEST_F(WindowEvents, FocusPausesAndResumesAndClosingQuits) {
  // Losing focus pauses the engine, but the return value is None, as the window itself needs
  // nothing done.
  EXPECT_EQ(Feed(Window(SDL_WINDOWEVENT_FOCUS_LOST)), WindowChange::None);
  EXPECT_TRUE(engine().paused());
  Feed(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
  EXPECT_FALSE(engine().paused());
  EXPECT_EQ(Feed(Window(SDL_WINDOWEVENT_SIZE_CHANGED)), WindowChange::Resized);
  // Checked before the close event, so the later quit request can be put down to closing.
  EXPECT_FALSE(engine().quitRequested());
  EXPECT_EQ(Feed(Window(SDL_WINDOWEVENT_CLOSE)), WindowChange::Closed);
  EXPECT_TRUE(engine().quitRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // A quit event, which belongs to no window, is answered the same way as a window being closed.
  EXPECT_EQ(Feed(quit), WindowChange::Closed);
}

}  // namespace

namespace {

// Unsets an environment variable while it lives.
class HiddenVariable {
 public:
  // Keeps the pointer and not a copy of the name, so the name must outlive the object; the string
  // literals used here do.
  explicit HiddenVariable(const char* name) : name_(name) {
    // The value is copied before the variable is unset, since the pointer from getenv may not stay
    // valid. The flag tells an empty value, which is put back, from one that was not set.
    if (const char* value = std::getenv(name)) saved_ = value, had_ = true;
    ::unsetenv(name);
  }
  // Runs even when a failed ASSERT leaves the test early, so later tests get the session's display
  // back.
  ~HiddenVariable() {
    if (had_) ::setenv(name_, saved_.c_str(), 1);
  }

 private:
  const char* name_;
  std::string saved_;
  bool had_ = false;
};

class WindowOpen : public testing_support::EngineTest {};

TEST_F(WindowOpen, WithoutADisplayServerGivesNoneAndSaysWhy) {
  // On a desktop the test hides the session's display server from itself.
  HiddenVariable display("DISPLAY"), wayland("WAYLAND_DISPLAY");
  auto window = platform::OpenDisplay(engine(), {.window = true, .offscreen = false});
  EXPECT_EQ(window, nullptr);
  EXPECT_TRUE(log_.Contains("[Display]"));
  // The caller falls back to headless, which always works.
  auto headless = platform::OpenDisplay(engine(), {.window = false, .offscreen = false});
  ASSERT_NE(headless, nullptr);
  Frames(2);
  // One draw per frame is expected even with no window to show it.
  EXPECT_EQ(headless->renderer().framesDrawn(), 2);
}

}  // namespace
