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

TEST(InputPointers, FingersPressTogetherAndTheFirstOneLeads) {
  Input input;
  input.Push({Type::PointerDown, {10, 10}, 1, 3});
  input.Push({Type::PointerDown, {200, 300}, 1, 4});
  input.BeginFrame(1);
  // The first finger is the primary pointer; the other is listed beside it.
  EXPECT_EQ(input.primaryPointerId(), 3);
  EXPECT_TRUE(input.pointerDown());
  EXPECT_EQ(input.pointerPosition(), Vec2(10, 10));
  ASSERT_EQ(input.secondaryPointers().size(), 1u);
  EXPECT_EQ(input.secondaryPointers()[0].id, 4);
  EXPECT_TRUE(input.secondaryPointers()[0].down);
  EXPECT_EQ(input.touchCount(), 2);

  input.Push({Type::PointerMove, {230, 290}, 2, 4});
  input.Push({Type::PointerMove, {240, 280}, 2, 4});
  input.BeginFrame(2);
  const auto& second = input.secondaryPointers()[0];
  EXPECT_FALSE(second.down);
  EXPECT_TRUE(second.held);
  EXPECT_EQ(second.position, Vec2(240, 280));
  EXPECT_EQ(second.delta, Vec2(40, -20));
  EXPECT_EQ(input.pointerPosition(), Vec2(10, 10));  // the primary finger held still
  EXPECT_EQ(input.pointerDelta(), Vec2(0, 0));

  // The leading finger lifts; the other goes on as a secondary pointer until it lifts too.
  input.Push({Type::PointerUp, {10, 10}, 3, 3});
  input.BeginFrame(3);
  EXPECT_TRUE(input.pointerUp());
  EXPECT_EQ(input.secondaryPointers().size(), 1u);
  input.Push({Type::PointerUp, {240, 280}, 4, 4});
  input.BeginFrame(4);
  ASSERT_EQ(input.secondaryPointers().size(), 1u);
  EXPECT_TRUE(input.secondaryPointers()[0].up);
  input.BeginFrame(5);
  EXPECT_TRUE(input.secondaryPointers().empty());
  EXPECT_EQ(input.touchCount(), 0);
  // With nothing pressing, the mouse leads again as soon as it moves.
  input.Push({Type::PointerMove, {50, 60}, 6, 0});
  input.BeginFrame(6);
  EXPECT_EQ(input.primaryPointerId(), 0);
  EXPECT_EQ(input.pointerPosition(), Vec2(50, 60));
}

TEST(InputPointers, EachPointerKeepsOnePressAndOneReleaseAFrame) {
  Input input;
  input.Push({Type::PointerDown, {10, 10}, 1, 0});
  input.Push({Type::PointerDown, {90, 90}, 1, 1});
  input.Push({Type::PointerUp, {90, 90}, 1, 1});  // a tap within the frame
  input.Push({Type::PointerMove, {500, -5}, 1, 7});  // a finger never seen pressing: nothing
  input.BeginFrame(1);
  ASSERT_EQ(input.secondaryPointers().size(), 1u);
  EXPECT_TRUE(input.secondaryPointers()[0].down);
  EXPECT_FALSE(input.secondaryPointers()[0].up);
  input.BeginFrame(2);
  ASSERT_EQ(input.secondaryPointers().size(), 1u);
  EXPECT_TRUE(input.secondaryPointers()[0].up);
  EXPECT_TRUE(input.pointerHeld());
  // Positions stop at the screen's edge for every pointer.
  input.Push({Type::PointerDown, {1000, -50}, 3, 2});
  input.BeginFrame(3);
  ASSERT_EQ(input.secondaryPointers().size(), 1u);
  EXPECT_EQ(input.secondaryPointers()[0].position, Vec2(360, 0));
}

}  // namespace
