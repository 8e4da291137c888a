/*
 * Checks that world rotations, inverse matrices, world versions and watcher calls keep up when a
 * transform or one above it changes. Each case is a named change applied to a small hierarchy, and
 * the parameterised tests put each of them through the same checks. They build the chain, read a
 * value so that it is known, apply the change, and compare with a value worked out afresh. Without
 * the early read, a stale stored value could go unnoticed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <ostream>
#include <string>

#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "support/engine_fixture.h"

namespace {

using namespace platform;

// Three objects in a row (top > middle > bottom) and a fourth on its own.
struct Chain {
  // Plain pointers to transforms of objects the world created; the struct frees nothing.
  Transform* top;
  Transform* middle;
  Transform* bottom;
  Transform* other;
};

struct RotationCase {
  std::string name;
  // Gets the whole chain, so a change can move one transform under another. It may also read poses
  // between its writes, which is how some cases refill a stored value.
  std::function<void(Chain&)> change;
};

// googletest finds this by argument-dependent lookup and prints the name in place of the bytes.
void PrintTo(const RotationCase& c, std::ostream* os) { *os << c.name; }

class TransformRotation : public testing_support::EngineTest,
                          public ::testing::WithParamInterface<RotationCase> {
 protected:
  Chain Build() {
    auto make = [&](const char* name, Vec3 euler, Transform* parent) {
      Transform& t = world().CreateObject(name)->transform();
      t.SetParent(parent, false);
      t.SetLocalEulerAngles(euler);
      return &t;
    };
    Chain c;
    // The three links turn about different axes, so the result depends on the order of
    // multiplication and a product taken the wrong way round would show.
    c.top = make("top", {0, 30, 0}, nullptr);
    c.middle = make("middle", {20, 0, 0}, c.top);
    c.bottom = make("bottom", {0, 0, 40}, c.middle);
    c.other = make("other", {0, -70, 10}, nullptr);
    return c;
  }
  // The world rotation as the parent links have it now.
  static Quat Composed(const Transform* t) {
    // Recurses up to the root and multiplies outermost first: top * middle * bottom for the bottom
    // one. It reads only parent links and local rotations, so it does not rely on the world
    // rotation under test.
    return t->parent() ? Composed(t->parent()) * t->localRotation() : t->localRotation();
  }
};

TEST_P(TransformRotation, TheWorldRotationFollowsEveryChangeAbove) {
  Chain c = Build();
  for (Transform* t : {c.top, c.middle, c.bottom, c.other}) t->rotation();  // known before the change
  GetParam().change(c);
  for (Transform* t : {c.top, c.middle, c.bottom, c.other}) {
    SCOPED_TRACE(t->object().name());
    Quat want = Composed(t), got = t->rotation();
    // Compared component by component, so the negated quaternion would fail although it stands for
    // the same rotation.
    EXPECT_FLOAT_EQ(got.x, want.x);
    EXPECT_FLOAT_EQ(got.y, want.y);
    EXPECT_FLOAT_EQ(got.z, want.z);
    EXPECT_FLOAT_EQ(got.w, want.w);
  }
}

TEST_P(TransformRotation, TheInverseFollowsEveryChangeAbove) {
  // The inverse is kept while the pose holds: one read before the change
  // must not be handed out after it.
  Chain c = Build();
  for (Transform* t : {c.top, c.middle, c.bottom, c.other}) t->worldToLocal();
  GetParam().change(c);
  for (Transform* t : {c.top, c.middle, c.bottom, c.other}) {
    SCOPED_TRACE(t->object().name());
    const Mat4 want = t->localToWorld().Inverse(), got = t->worldToLocal();
    // Byte for byte, not nearly equal: the inverse handed out must be exactly what Inverse() gives
    // for the current matrix.
    EXPECT_EQ(std::memcmp(want.m, got.m, sizeof want.m), 0);
  }
}

// Counts what it hears of each transform.
struct Listener : Transform::Watcher {
  std::map<const Transform*, int> heard;
  void PoseChanged(const Transform& t) override { ++heard[&t]; }
};

TEST_P(TransformRotation, AWatcherHearsOfEveryChangeThatMovesAWorldVersion) {
  // What keeps a copy of the pose (the physics world) looks again only at what
  // it heard of: a version that moves unheard would leave a copy stale.
  Chain c = Build();
  // Watching starts after Build, so the calls caused by the setup are not counted, and the
  // versions read here are the baseline.
  Listener listener;
  std::map<const Transform*, std::uint32_t> versions;
  for (Transform* t : {c.top, c.middle, c.bottom, c.other}) {
    t->SetWatcher(&listener);
    versions[t] = t->worldVersion();
  }
  GetParam().change(c);
  for (Transform* t : {c.top, c.middle, c.bottom, c.other}) {
    SCOPED_TRACE(t->object().name());
    // The rule runs one way: a moved version demands a call, while a call without a moved version
    // is allowed.
    if (t->worldVersion() != versions[t]) EXPECT_GT(listener.heard[t], 0);
    // The listener is a local and the transforms outlive it, so it has to be detached before the
    // test returns.
    t->SetWatcher(nullptr);
  }
  EXPECT_GT(listener.heard.size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, TransformRotation,
    ::testing::Values(
        RotationCase{"TheTopTurns", [](Chain& c) { c.top->SetLocalEulerAngles({0, 80, 0}); }},
        RotationCase{"TheMiddleTurnsAfterItsMatrixWasRead",
                     [](Chain& c) {
                       // Brings the matrix below the middle up to date, so the turn has something
                       // to make stale.
                       c.bottom->localToWorld();
                       c.middle->Rotate({0, 0, 15});
                     }},
        RotationCase{"TheBottomIsGivenAWorldRotation",
                     [](Chain& c) { c.bottom->SetRotation(Quat::Euler(5, 6, 7)); }},
        RotationCase{"TheMiddleMovesUnderTheOtherKeepingItsWorldPose",
                     [](Chain& c) { c.middle->SetParent(c.other, true); }},
        RotationCase{"TheMiddleMovesUnderTheOtherKeepingItsLocalPose",
                     [](Chain& c) { c.middle->SetParent(c.other, false); }},
        RotationCase{"TheMiddleLeavesTheTop", [](Chain& c) { c.middle->SetParent(nullptr, false); }},
        RotationCase{"TheTopTurnsTwiceWithAReadBetween",
                     [](Chain& c) {
                       c.top->Rotate({0, 10, 0});
                       // Makes the bottom current again after the first turn; the second turn must
                       // invalidate it anew, so marking it stale once is not enough.
                       c.bottom->rotation();
                       c.top->Rotate({10, 0, 0});
                     }}),
    [](const ::testing::TestParamInfo<RotationCase>& info) { return info.param.name; });

// Uses the fixture only for Build. A TEST_F has no parameter, so GetParam must not be called here.
TEST_F(TransformRotation, TheWorldVersionMovesOnlyWithAChangeAtOrAbove) {
  Chain c = Build();
  std::uint32_t bottom = c.bottom->worldVersion(), other = c.other->worldVersion();
  c.bottom->position();
  c.bottom->rotation();
  EXPECT_EQ(c.bottom->worldVersion(), bottom) << "reading changes nothing";
  c.top->SetPosition({1, 2, 3});
  EXPECT_NE(c.bottom->worldVersion(), bottom);
  EXPECT_EQ(c.other->worldVersion(), other) << "a transform elsewhere is untouched";
  // Read again because moving the top has already changed it; against the old baseline the next
  // check would pass whatever SetParent did.
  bottom = c.bottom->worldVersion();
  c.bottom->SetParent(c.other, false);
  EXPECT_NE(c.bottom->worldVersion(), bottom);
}

}  // namespace
