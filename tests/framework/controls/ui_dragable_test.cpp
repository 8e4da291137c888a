/*
 * Drags an element with scripted pointer events and checks the positions it reports, the states it
 * announces and the shared record of the current drag. Push queues one event and runs one frame,
 * and the state callback stores each state and, while dragging, the position. A gesture is a
 * press, a move past the threshold that starts the drag, further moves and a release. The current
 * drag and the cancel request are static on UIDragable, so the tests also check that both are
 * cleared when a drag ends.
 */
#include "framework/controls/ui_dragable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/input/input.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_builder.h"
#include "support/engine_fixture.h"

using namespace platform;
using tessaro::UIDragable;

namespace {

// A handle in the middle of the screen, dragged by the scripted pointer.
class DragTest : public testing_support::EngineTest {
 protected:
  Object* canvas = ui::CreateCanvas(world());
  // The lambda runs at once, during member initialisation, so canvas has to be declared above it.
  UIDragable* drag = [this] {
    ui::Image* handle = ui::CreateImage(&canvas->transform(), "Handle", Color::White(), {40, 40});
    return handle->object().AddComponent<UIDragable>();
  }();
  std::vector<UIDragable::State> states;
  std::vector<Vec2> positions;

  DragTest() {
    // Set in the constructor body, after both vectors exist. The position is read inside the
    // callback, at the moment the state is reported.
    drag->OnStateChanged = [this](UIDragable::State s) {
      states.push_back(s);
      if (s == UIDragable::State::Dragging) positions.push_back(drag->Position());
    };
  }
  // Positions are offsets from the middle of the screen (the parent's origin).
  void Down() { Push(InputEvent::Type::PointerDown, {0, 0}); }
  void Move(Vec2 to) { Push(InputEvent::Type::PointerMove, to); }
  void Up(Vec2 at) { Push(InputEvent::Type::PointerUp, at); }
  void Push(InputEvent::Type type, Vec2 at) {
    // One frame per event, so the states it causes are recorded by the time Push returns.
    engine().input().Push({type, Vec2{180, 320} + at});
    Frames(1);
  }
  int count(UIDragable::State s) const { return int(std::count(states.begin(), states.end(), s)); }
};

TEST_F(DragTest, PositionsSnapToTheGridAndStayInsideTheBounds) {
  // `raw` is where the element would go unconstrained: the drag begins 20 to
  // the right of where it was taken, so the pointer is 20 further.
  struct Case {
    const char* name;
    UIDragable::Snap snap;
    UIDragable::Bound bound;
    Vec2 raw, expected;
  };
  // Snapping rounds to the nearest multiple, with ties going to the even one: 74 / 50 = 1.48 gives
  // 50, while 75 / 50 = 1.5 and 125 / 50 = 2.5 both give 100. The last row shows the order: 90
  // snaps to 100 and is then clamped to 60, whereas clamping first would end at 50.
  const Case cases[] = {
      {"free", {}, {}, {74, -31}, {74, -31}},
      {"grid of 50", {true, {50, 50}}, {}, {74, -31}, {50, -50}},
      {"half-way rounds to the even multiple", {true, {50, 50}}, {}, {75, 125}, {100, 100}},
      {"an axis with a grid of 0 stays free", {true, {0, 50}}, {}, {74, 26}, {74, 50}},
      {"bounds flatten y", {}, {true, {-100, 0}, {100, 0}}, {150, 80}, {100, 0}},
      {"bounds given with min above max", {}, {true, {100, 0}, {-100, 0}}, {-150, -80}, {-100, 0}},
      {"snap then clamp", {true, {50, 50}}, {true, {-60, -60}, {60, 60}}, {90, 10}, {60, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    drag->snap = c.snap;
    drag->bound = c.bound;
    positions.clear();
    Down();
    Move({20, 0});
    const Vec2 pointer = c.raw + Vec2{20, 0};
    Move(pointer);
    Up(pointer);
    // One position from the move that begins the drag and one from the move to the target; the
    // release adds none.
    ASSERT_EQ(positions.size(), 2u);
    EXPECT_EQ(positions.back(), c.expected);
    EXPECT_FALSE(drag->IsDragging());
  }
}

TEST_F(DragTest, TheElementFollowsThePointerFromWhereTheDragBegan) {
  ui::RectOf(drag->object())->SetAnchoredPosition({10, 5});
  // The handle is 40 wide around (10, 5), so this press lands on it without being at its middle.
  Push(InputEvent::Type::PointerDown, {15, 0});
  EXPECT_TRUE(states.empty());
  Move({40, 20});  // past the drag threshold: the drag begins here
  Move({55, 30});
  // Element minus pointer at the start of the drag: (10, 5) - (40, 20). Adding it to the pointer
  // at (55, 30) gives (25, 15), and the delta is the pointer's way since the start, (15, 10).
  EXPECT_EQ(drag->offset, Vec2(-30, -15));
  ASSERT_EQ(positions.size(), 2u);
  EXPECT_EQ(positions.front(), Vec2(10, 5)) << "no jump when the drag begins";
  EXPECT_EQ(positions.back(), Vec2(25, 15));
  EXPECT_EQ(drag->Delta(), Vec2(15, 10));
  EXPECT_TRUE(drag->IsDragging());
  EXPECT_EQ(UIDragable::current(), drag);
  Up({55, 30});
  EXPECT_EQ(states.front(), UIDragable::State::StartDrag);
  EXPECT_EQ(states.back(), UIDragable::State::EndDrag);
  EXPECT_EQ(UIDragable::current(), nullptr);
}

TEST_F(DragTest, ACancelledDragEndsAtTheNextMovementAndReportsNothingMore) {
  Down();
  Move({20, 0});
  Move({30, 0});
  const int draggings = count(UIDragable::State::Dragging);
  ASSERT_GT(draggings, 0);
  UIDragable::CancelDrag();
  // Cancelling only leaves a request; the drag itself ends when the next movement is handled,
  // which also clears the request.
  EXPECT_TRUE(UIDragable::cancelDrag());
  Move({40, 0});
  EXPECT_EQ(count(UIDragable::State::EndDrag), 1);
  EXPECT_FALSE(UIDragable::cancelDrag());
  Move({60, 0});
  Up({60, 0});
  EXPECT_EQ(count(UIDragable::State::Dragging), draggings);
  // The release after a cancelled drag must not announce a second end.
  EXPECT_EQ(count(UIDragable::State::EndDrag), 1) << "the gesture ended once";
}

TEST_F(DragTest, AFrozenElementReportsTheStartAndEndOnly) {
  drag->SetFreezed(true);
  Down();
  Move({20, 0});
  Move({40, 0});
  Up({40, 0});
  // Start and end still come as a pair, so a listener that sets something up at the start can undo
  // it.
  EXPECT_EQ(count(UIDragable::State::StartDrag), 1);
  EXPECT_EQ(count(UIDragable::State::Dragging), 0);
  EXPECT_EQ(count(UIDragable::State::EndDrag), 1);
}

TEST_F(DragTest, AnElementSwitchedOffMidDragLeavesNoDragBehind) {
  Down();
  Move({20, 0});
  Move({30, 0});
  ASSERT_EQ(UIDragable::current(), drag);
  // Leaves a request pending when the element goes. If it stayed set, it could end a later drag
  // that nobody cancelled.
  UIDragable::CancelDrag();
  drag->object().SetActive(false);
  EXPECT_EQ(UIDragable::current(), nullptr);
  EXPECT_FALSE(UIDragable::cancelDrag());
  UIDragable::CancelDrag();
  EXPECT_FALSE(UIDragable::cancelDrag()) << "nothing is being dragged";
}

}  // namespace
