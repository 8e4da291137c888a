// The input queue as the frame loop applies it: by frame, on the screen, and
// only with positions that are numbers.
#include <gtest/gtest.h>

#include <limits>

#include "platform/input/input.h"

namespace {

using platform::Input;
using platform::InputEvent;
using platform::Vec2;
using Type = InputEvent::Type;

TEST(InputQueue, EventsPushedOutOfOrderApplyOnTheirFrames) {
  Input input;
  input.Push({Type::PointerUp, {30, 30}, 4});
  input.Push({Type::PointerMove, {20, 20}, 3});
  input.Push({Type::PointerDown, {10, 10}, 2});
  input.Push({Type::PointerMove, {25, 25}, 3});  // after the other move of frame 3
  input.BeginFrame(1);
  EXPECT_FALSE(input.pointerHeld());
  input.BeginFrame(2);
  EXPECT_TRUE(input.pointerDown());
  EXPECT_EQ(input.pointerPosition(), Vec2(10, 10));
  input.BeginFrame(3);
  EXPECT_EQ(input.pointerPosition(), Vec2(25, 25));
  EXPECT_TRUE(input.pointerHeld());
  input.BeginFrame(4);
  EXPECT_TRUE(input.pointerUp());
  EXPECT_EQ(input.pointerPosition(), Vec2(30, 30));
}

TEST(InputQueue, AnEventForTheNextFrameIsNotHeldBehindLaterOnes) {
  Input input;
  input.Push({Type::Back, {}, 50});
  input.BeginFrame(1);
  input.Push({Type::PointerDown, {10, 10}, 0});
  input.BeginFrame(2);
  EXPECT_TRUE(input.pointerDown());
  EXPECT_FALSE(input.backPressed());
}

TEST(InputQueue, PositionsStopAtTheScreensEdgeAndNonNumbersAreDropped) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const struct { const char* name; Vec2 at; Vec2 expected; } cases[] = {
      {"inside", {100, 200}, {100, 200}},       {"left and below", {-5, -1e30f}, {0, 0}},
      {"right and above", {1e30f, 700}, {360, 640}},
      {"infinite", {inf, 100}, {50, 50}},        // dropped: the pointer stays
      {"not a number", {10, nan}, {50, 50}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Input input;
    input.Push({Type::PointerDown, {50, 50}, 1});
    input.BeginFrame(1);
    input.Push({Type::PointerMove, c.at, 2});
    input.BeginFrame(2);
    EXPECT_EQ(input.pointerPosition(), c.expected);
    EXPECT_EQ(input.pointerDelta(), c.expected - Vec2(50, 50));
  }
}

TEST(InputQueue, ScrollingIsAtMostAScreenAFrameAndTheScreenSizeStaysFinite) {
  Input input;
  input.Push({Type::Scroll, {0, 1e30f}, 1});
  input.Push({Type::Scroll, {-1e30f, 3}, 1});
  input.BeginFrame(1);
  EXPECT_EQ(input.scrollDelta(), Vec2(-360, 640));
  input.SetScreenSize({std::numeric_limits<float>::quiet_NaN(), 100});
  EXPECT_EQ(input.screenSize(), Vec2(360, 640));
}

}  // namespace
