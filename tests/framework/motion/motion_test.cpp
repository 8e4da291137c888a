// The motion widgets on the headless clock (1/60 s a frame).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "framework/geometry/spline.h"
#include "framework/geometry/spline_point.h"
#include "framework/motion/auto_move.h"
#include "framework/motion/auto_move_on_path.h"
#include "framework/motion/auto_rotate.h"
#include "framework/motion/auto_scale.h"
#include "framework/motion/motion_broadcasters.h"
#include "framework/motion/old_auto_rotate.h"
#include "framework/motion/ui_auto_move.h"
#include "platform/render/mesh_renderer.h"
#include "platform/resources/templates.h"
#include "platform/ui/ui_builder.h"
#include "support/engine_fixture.h"

using namespace platform;
using namespace tessaro;
using namespace tessaro::widgets;

namespace {

AnimationCurve Rise(WrapMode post) {
  AnimationCurve c = AnimationCurve::Linear(0, 0, 1, 100);
  c.postWrapMode = post;
  return c;
}

// Looping keeps the value going past the last key at one second, so a rotator using it as a speed
// turns evenly for as long as it runs.
AnimationCurve Constant(float value) {
  AnimationCurve c = AnimationCurve::Constant(0, 1, value);
  c.postWrapMode = WrapMode::Loop;
  return c;
}

class Motion : public testing_support::EngineTest {
 protected:
  // The first frame of a run has no length; widgets start from the second.
  Motion() { Frames(1); }

  // Settings go in before the widget wakes, as a prefab's would.
  template <class W, class F>
  W* Make(const char* name, F settings, Vec3 at = {0, 5, 0}) {
    // The scope holds back waking until it ends, which is when this function returns. The start
    // position and the settings are therefore in place before the widget can record or use them.
    World::BuildScope build(world());
    Object* o = world().CreateObject(name);
    o->transform().SetLocalPosition(at);
    auto* w = o->AddComponent<W>();
    settings(*w);
    return w;
  }
};

TEST_F(Motion, AMoveFollowsItsCurveThenSnapsBackWhenClampedAndLoopsOtherwise) {
  auto* clamped = Make<AutoMoveAlways>("Clamped", [](auto& w) { w.rangeY = Rise(WrapMode::ClampForever); });
  auto* looping = Make<AutoMoveAlways>("Looping", [](auto& w) { w.rangeY = Rise(WrapMode::Loop); });
  // Half a second at 1/60 s a frame: the start height of 5 plus 100 * 0.5 gives 55 for both.
  // Fifteen more frames make 0.75 s and 80.
  Frames(30);
  EXPECT_NEAR(clamped->transform().localPosition().y, 55, 1e-3f);
  EXPECT_NEAR(looping->transform().localPosition().y, 55, 1e-3f);
  Frames(15);
  EXPECT_NEAR(clamped->transform().localPosition().y, 80, 1e-3f);
  // 62 frames in all, two past the end of the curve. The clamped mover goes back to its start,
  // switches itself off and zeroes its timer, so it does not rest at 105.
  Frames(17);  // past one second
  EXPECT_EQ(clamped->transform().localPosition(), Vec3(0, 5, 0));
  EXPECT_FALSE(clamped->enabled());
  EXPECT_EQ(clamped->timer, 0);
  Frames(30);  // 92 frames: a second and a half, and a bit
  EXPECT_EQ(clamped->transform().localPosition(), Vec3(0, 5, 0));
  // 92 frames are 1.533 s; taking off the one full round leaves 0.533 s, so the height is about
  // 58.3.
  EXPECT_NEAR(looping->transform().localPosition().y, 5 + 100 * (92 / 60.f - 1), 1e-2f);
  EXPECT_TRUE(looping->enabled());
}

TEST_F(Motion, WidgetsOfOneFamilyEachFollowTheirOwnCurvesAndClock) {
  // Pickups share curves and a clock, and a family reuses a reading while they
  // match; one started later, one with other curves, and one whose curve is
  // changed while it runs must each still read their own.
  AnimationCurve bob({{0, 0, 0, 0}, {0.7f, 0.12f, 0, 0}, {1.4f, 0, 0, 0}});
  bob.postWrapMode = WrapMode::Loop;
  AnimationCurve other = bob;
  // An extra key changes the shape of the curve but not its length or wrap mode, so a reading
  // shared on those grounds alone would be wrong for C.
  other.AddKey(0.3f, -0.05f);
  auto* a = Make<AutoMoveAlways>("A", [&](auto& w) { w.rangeY = bob; });
  auto* b = Make<AutoMoveAlways>("B", [&](auto& w) { w.rangeY = bob; });
  auto* c = Make<AutoMoveAlways>("C", [&](auto& w) { w.rangeY = other; });
  Frames(10);
  // Made ten frames after the others with the same curve as A, so the clock is what sets it apart.
  auto* late = Make<AutoMoveAlways>("Late", [&](auto& w) { w.rangeY = bob; });
  auto expectOwn = [](AutoMoveAlways* w) {
    // The wanted height is worked out from the widget's own curve and timer and compared exactly.
    // A reading borrowed from a neighbour with another clock or curve would differ and fail here.
    const Vec3 want{0, 5 + w->rangeY.Evaluate(w->timer), 0};
    EXPECT_EQ(w->transform().localPosition(), want) << w->object().name() << " at " << w->timer;
  };
  for (int i = 0; i < 100; ++i) {
    // B shared its curve with A until this frame. Assigning a new one while it runs must take
    // effect in the very next frame.
    if (i == 50) b->rangeY = Rise(WrapMode::Loop);
    Frames(1);
    for (auto* w : {a, b, c, late}) expectOwn(w);
  }
  // Guards the test itself: if the late widget had the same timer as A, or B still moved like A,
  // the loop above would have proved little.
  EXPECT_NE(late->timer, a->timer);
  EXPECT_NE(b->transform().localPosition(), a->transform().localPosition());
}

TEST_F(Motion, AUiMoveRisesAndStaysAtTheEndOfItsCurve) {
  Object* canvas = ui::CreateCanvas(world());
  Object* panel = ui::CreateUiObject(world(), &canvas->transform(), "Panel");
  ui::RectOf(*panel)->SetAnchoredPosition({10, 20});
  {
    // The component is added to an existing object, so the scope is opened here by hand to set the
    // curve before the widget wakes.
    World::BuildScope build(world());
    panel->AddComponent<UiAutoMove>()->rangeY = Rise(WrapMode::ClampForever);
  }
  // Half a second adds 50 to the anchored height of 20.
  Frames(30);
  EXPECT_NEAR(ui::RectOf(*panel)->anchoredPosition().y, 70, 1e-3f);
  // 150 frames are 2.5 s, well past the curve's end. The panel stays at 20 + 100 and its widget
  // stays enabled, unlike the world mover, which snaps back and switches off with the same clamped
  // curve.
  Frames(120);
  EXPECT_EQ(ui::RectOf(*panel)->anchoredPosition(), Vec2(10, 120));
  EXPECT_TRUE(panel->GetComponent<UiAutoMove>()->enabled());
}

TEST_F(Motion, EverythingFreezesWhileTheTimeScaleIsZero) {
  auto* move = Make<AutoMoveAlways>("Move", [](auto& w) { w.rangeX = Rise(WrapMode::Loop); });
  auto* spin = Make<AutoRotateAlways>("Spin", [](auto& w) {
    w.additive = true;
    w.rangeY = Constant(90);
  });
  auto* grow = Make<AutoScaleAlways>("Grow", [](auto& w) { w.rangeX = Rise(WrapMode::Loop); });
  auto* old = Make<OldAutoRotateAlways>("Old", [](auto& w) { w.rotation = {0, 0, 45}; });
  Frames(10);
  // Taken after ten frames of movement, so a later match means the widgets stood still, not that
  // they had yet to start.
  const Vec3 p = move->transform().localPosition(), s = grow->transform().localScale();
  const Quat r = spin->transform().localRotation(), o = old->transform().localRotation();
  // Frames keep running at scale zero but bring no game time, so sixty of them must leave the
  // transforms exactly as they were.
  engine().time().SetTimeScale(0);
  Frames(60);
  EXPECT_EQ(move->transform().localPosition(), p);
  EXPECT_EQ(grow->transform().localScale(), s);
  EXPECT_EQ(spin->transform().localRotation(), r);
  EXPECT_EQ(old->transform().localRotation(), o);
  engine().time().SetTimeScale(1);
  Frames(1);
  // One frame at normal speed is enough to move on, which shows the widget was held and not
  // stopped.
  EXPECT_GT(move->transform().localPosition().x, p.x);
}

TEST_F(Motion, AnAdditiveRotatorTurnsAQuarterTurnASecondAndAnAbsoluteOneSetsItsAngles) {
  auto* additive = Make<AutoRotateAlways>("Additive", [](auto& w) {
    w.additive = true;
    w.rangeZ = Constant(90);
  });
  // Set before the first frame of the widget's run, so one second at 90 degrees a second ends at
  // 10 + 90 = 100.
  additive->transform().SetLocalEulerAngles({0, 0, 10});
  auto* absolute = Make<AutoRotateAlways>("Absolute", [](auto& w) {
    // The curve holds the angle itself here, not a speed: 180 degrees over two seconds reads 90
    // after one.
    w.rangeY = AnimationCurve::Linear(0, 0, 2, 180);
    w.rangeY.postWrapMode = WrapMode::Loop;
  });
  Frames(60);
  EXPECT_NEAR(additive->transform().localEulerAngles().z, 100, 0.05f);
  EXPECT_NEAR(absolute->transform().localEulerAngles().y, 90, 0.05f);
  // Stopping an additive rotator leaves it where it turned to.
  additive->Stop();
  EXPECT_NEAR(additive->transform().localEulerAngles().z, 100, 0.05f);
  absolute->Stop();
  // An absolute rotator goes back to the rotation it started with, here the identity. The angle
  // between the two is compared because the same rotation can be written as two quaternions of
  // opposite sign.
  EXPECT_NEAR(Angle(absolute->transform().localRotation(), Quat{}), 0, 0.01f);
}

TEST_F(Motion, SpinnersInWorldSpaceEachTurnFromTheirOwnParentAndRotation) {
  // Alike pickups under alike parents share one working-out of their turn;
  // a spinner under a parent turned otherwise, one starting from another
  // rotation, one spinning faster, one whose parent turns while it runs and
  // one without a parent must each still come out bit for bit as if worked
  // out alone.
  struct Spinner {
    AutoRotateAlways* widget;
    // Carried from frame to frame by the test alone, so an error in the widget's result shows up
    // instead of being copied into the expected value.
    Quat local;  // where it should be, worked out alongside
  };
  std::vector<Spinner> spinners;
  std::vector<Object*> parents;
  // Spinners are numbered in the order they are added, and so are their parents. The parentless
  // one comes last, so a spinner and its parent have the same index for all the others.
  auto add = [&](const char* name, Vec3 parentAngles, Vec3 ownAngles, float speed, bool parented = true) {
    auto* w = Make<AutoRotateAlways>(name, [&](auto& r) {
      r.additive = true;
      r.space = Space::World;
      r.rangeY = Constant(speed);
    });
    if (parented) {
      Object* parent = world().CreateObject("Parent");
      parent->transform().SetLocalEulerAngles(parentAngles);
      w->transform().SetParent(&parent->transform(), false);
      parents.push_back(parent);
    }
    // Applied after parenting, so these are angles relative to the parent whatever its own
    // rotation is.
    w->transform().SetLocalEulerAngles(ownAngles);
    spinners.push_back({w, w->transform().localRotation()});
  };
  add("A", {0, 30, 0}, {45, 0, 45}, 180);
  add("B", {0, 30, 0}, {45, 0, 45}, 180);
  add("Turned parent", {0, 31, 0}, {45, 0, 45}, 180);
  add("C", {0, 30, 0}, {45, 0, 45}, 180);
  add("Own start", {0, 30, 0}, {10, 0, 45}, 180);
  add("Faster", {0, 30, 0}, {45, 0, 45}, 240);
  add("D", {0, 30, 0}, {45, 0, 45}, 180);
  // Another alike spinner after the odd ones, so sharing has to survive the different neighbours
  // in between.
  add("E", {0, 30, 0}, {45, 0, 45}, 180);
  add("No parent", {}, {45, 0, 45}, 180, false);
  Frames(1);  // the widgets start
  // The expected rotation is taken again after the starting frame, so the comparison begins from
  // the state in which the widgets really run.
  for (Spinner& s : spinners) s.local = s.widget->transform().localRotation();
  for (int i = 0; i < 60; ++i) {
    // Index 3 is the parent of "C". Until this frame C was alike with A; from here on it needs its
    // own result, and a reading kept from earlier frames would be stale.
    if (i == 20) parents[3]->transform().SetLocalEulerAngles({5, 30, 0});
    Frames(1);
    const float dt = CurrentEngine().time().deltaTime();
    for (Spinner& s : spinners) {
      const AutoRotateAlways& w = *s.widget;
      const Vec3 speed{w.rangeX.Evaluate(w.timer), w.rangeY.Evaluate(w.timer), w.rangeZ.Evaluate(w.timer)};
      // The curve values are speeds in degrees a second, so 180 gives a turn of 3 degrees in a
      // frame of 1/60 s.
      const Quat turn = Quat::Euler(speed * dt);
      const Transform* parent = s.widget->transform().parent();
      if (parent) {
        const Quat above = parent->rotation();
        // The turn is about world axes, so the local rotation is lifted into world space by the
        // parent, turned there, and brought back by the parent's inverse. The grouping matters as
        // well: floating-point products grouped otherwise may differ in the last bits, and the
        // check below compares bits.
        s.local = (above.Inverse() * (turn * (above * s.local))).Normalized();
      } else {
        s.local = (turn * s.local).Normalized();
      }
      const Quat got = s.widget->transform().localRotation();
      // Compares the bytes, which is stricter than comparing values: even a zero of the other sign
      // counts as a difference.
      EXPECT_EQ(std::memcmp(&got, &s.local, sizeof got), 0) << s.widget->object().name() << " frame " << i;
    }
  }
  // The alike ones did stay alike, and the others apart from them.
  EXPECT_EQ(spinners[0].local, spinners[7].local);
  // The odd ones out by index: turned parent, C after its parent moved, own start, faster and no
  // parent.
  for (int other : {2, 3, 4, 5, 8}) EXPECT_NE(spinners[other].local, spinners[0].local);
}

TEST_F(Motion, BroadcastersStartAndStopTheirFamiliesByTag) {
  // Shared by movers and rotators, which both have these fields. With autoStart off, a widget
  // waits until it is played.
  auto still = [](auto& w) {
    w.autoStart = false;
    w.rangeX = Rise(WrapMode::Loop);
  };
  auto* tagged = Make<AutoMoveAlways>("Tagged", still);
  tagged->object().SetTag("Bob");
  auto* other = Make<AutoMoveAlways>("Other", still);
  auto* rotator = Make<AutoRotateAlways>("Rotator", still);
  rotator->object().SetTag("Bob");
  Object* canvas = ui::CreateCanvas(world());
  Object* label = ui::CreateUiObject(world(), &canvas->transform(), "Label");
  label->SetTag("Bob");
  UiAutoMove* ui;
  {
    World::BuildScope build(world());
    ui = label->AddComponent<UiAutoMove>();
    still(*ui);
  }
  // Its targetTag is left unset at first, and the frame that follows shows that having a
  // broadcaster around starts nothing by itself.
  auto* broadcaster = world().CreateObject("Broadcaster")->AddComponent<AutoMoveBroadcaster>();
  Frames(1);
  EXPECT_FALSE(tagged->enabled() || other->enabled() || rotator->enabled() || ui->enabled());

  broadcaster->targetTag = "Bob";
  // Reaches widgets that both belong to the mover family and carry the tag. The UI mover is heard
  // as well, the untagged mover fails on the tag, and the rotator has the tag but belongs to
  // another family.
  broadcaster->PlayAll(true);
  EXPECT_TRUE(tagged->enabled());
  EXPECT_TRUE(ui->enabled());
  EXPECT_FALSE(other->enabled());
  EXPECT_FALSE(rotator->enabled());  // another family
  Frames(30);
  // Half a second on the rising curve gives about 50, so 40 leaves some room for the starting
  // frame.
  EXPECT_GT(tagged->transform().localPosition().x, 40);

  // An empty tag addresses the whole family, so the untagged mover starts now too.
  broadcaster->targetTag = "";
  broadcaster->PlayAll(false);  // the running ones start over from where they are
  const Vec3 caught = tagged->transform().localPosition();
  EXPECT_TRUE(other->enabled());
  Frames(10);
  broadcaster->StopAll();
  EXPECT_FALSE(tagged->enabled() || other->enabled() || ui->enabled());
  // The mover had been under way when it was played again, so the place where it was caught became
  // its new start, and stopping returns it there, not to where it was made.
  EXPECT_EQ(tagged->transform().localPosition(), caught);
  EXPECT_EQ(other->transform().localPosition(), Vec3(0, 5, 0));
  // Stopped widgets still hear their broadcaster; destroyed ones leave the family.
  EXPECT_EQ(AutoMoveBase::Family::all().size(), 2u);
  world().Destroy(&other->object());
  // The destroyed widget's departure is checked after a frame has run, not straight after the
  // Destroy call.
  Frames(1);
  EXPECT_EQ(AutoMoveBase::Family::all().size(), 1u);
}

TEST_F(Motion, PlayWithResetRestartsTheCurvesFromWhereTheTargetIsNow) {
  auto* w = Make<AutoMoveAlways>("Move", [](auto& m) { m.rangeY = Rise(WrapMode::ClampForever); });
  Frames(30);
  const float midway = w->transform().localPosition().y;
  // Restarting at 55 zeroes the timer and makes 55 the new base. Thirty frames later the height is
  // 55 + 50 = 105.
  w->Play(true);
  EXPECT_EQ(w->timer, 0);
  EXPECT_EQ(w->initialPosition, Vec3(0, midway, 0));
  Frames(30);
  EXPECT_NEAR(w->transform().localPosition().y, midway + 50, 1e-3f);
  // The clamped end now snaps back to the new starting point.
  Frames(40);
  // Seventy frames after the restart the one-second curve is over, and the return goes to 55
  // instead of the first start of 5.
  EXPECT_EQ(w->transform().localPosition(), Vec3(0, midway, 0));
}

TEST_F(Motion, MovesInWorldSpaceUnderAMovedParent) {
  Object* parent = world().CreateObject("Parent");
  parent->transform().SetLocalPosition({100, 0, 0});
  auto* w = Make<AutoMoveAlways>("Child", [](auto& m) {
    m.space = Space::World;
    m.rangeY = Rise(WrapMode::Loop);
  });
  // Keeps the world position while parenting, so the child stays at x = 0 under a parent at x =
  // 100. A mover working in local space would mix up that offset, so x is checked along with the
  // height.
  w->transform().SetParent(&parent->transform(), true);
  Frames(30);
  EXPECT_NEAR(w->transform().position().x, 0, 1e-4f);
  EXPECT_NEAR(w->transform().position().y, 55, 1e-3f);
}

class PathMotion : public Motion {
 protected:
  // A straight spline 10 units long along +z.
  spline::Spline* Track(Vec3 start = {}) {
    Object* track = world().CreateObject("Track");
    auto* s = track->AddComponent<spline::Spline>();
    for (float z : {0.f, 10.f}) {
      Object* point = world().CreateObject("Point", &track->transform());
      point->transform().SetLocalPosition(start + Vec3{0, 0, z});
      point->AddComponent<spline::SplinePoint>();
    }
    // Called once both points are children of the track, since the curve is built from them.
    s->Create();
    return s;
  }
};

TEST_F(PathMotion, AMoverAtSpeedTwoComesRoundToTheStartAfterFiveSeconds) {
  spline::Spline* track = Track({3, 0, 0});
  // The distances below are worked out for 10 units, so a track of another length ends the test
  // here.
  ASSERT_NEAR(track->Length(), 10, 1e-3f);
  auto* mover = Make<AutoMoveOnPath>("Mover", [&](AutoMoveOnPath& m) {
    m.speed = 2;
    m.path.Set(track);
  });
  // 2.5 s at 2 units a second is 5 units, halfway along. The x of 3 comes from the track, not from
  // the place where the mover was made.
  Frames(150);
  EXPECT_NEAR(mover->transform().position().z, 5, 0.05f);
  EXPECT_NEAR(mover->transform().position().x, 3, 1e-3f);
  EXPECT_NEAR(Dot(mover->transform().forward(), {0, 0, 1}), 1, 1e-4f);
  // 303 frames are 5.05 s and 10.1 units, so the mover has wrapped round and stands about 0.1 past
  // the start.
  Frames(153);
  EXPECT_LT(mover->distanceInSpline, 0.2f);
  EXPECT_LT(mover->transform().position().z, 0.2f);
  mover->Stop();
  // Stopping takes it off the track, back to its own first position, and clears the distance.
  EXPECT_EQ(mover->transform().localPosition(), Vec3(0, 5, 0));
  EXPECT_EQ(mover->distanceInSpline, 0);
  // Backwards, it comes round from the end.
  mover->speed = -2;
  mover->Play(false);
  // Two frames at -2 cover less than 0.1 units, so the distance wraps below zero to just under 10.
  Frames(2);
  EXPECT_GT(mover->distanceInSpline, 9.5f);
  EXPECT_GT(mover->transform().position().z, 9.5f);
}

TEST_F(PathMotion, AMoverWithoutAPathSaysSoOnceAndStaysPut) {
  auto* mover = Make<AutoMoveOnPath>("Lost", [](AutoMoveOnPath& m) { m.path.path = "Nowhere"; });
  Frames(5);
  // Playing again gives the widget a second chance to complain; the count of one below shows that
  // it does not repeat itself.
  mover->Play(true);
  Frames(5);
  EXPECT_EQ(mover->transform().localPosition(), Vec3(0, 5, 0));
  EXPECT_FALSE(mover->enabled());
  EXPECT_EQ(log_.Count("has no path"), 1);
  // A broadcast reaches it all the same.
  EXPECT_EQ(AutoMoveOnPath::all().size(), 1u);
}

class ViewMotion : public Motion {
 protected:
  // A camera without angles looks along +z, so from a negative z it faces the origin. The angles
  // decide the direction, and the function does not aim the camera itself.
  Camera* LookAtOrigin(const char* name, Vec3 from, Vec3 euler = {}) {
    Object* o = world().CreateObject(name);
    o->transform().SetLocalPosition(from);
    o->transform().SetLocalEulerAngles(euler);
    return o->AddComponent<Camera>();
  }
  AutoMoveOnView* Cube() {
    // A small sway, so the cube stays in view.
    auto* w = Make<AutoMoveOnView>("Cube", [](auto& m) {
      m.rangeX = AnimationCurve::Linear(0, 0, 1, 0.1f);
      m.rangeX.postWrapMode = WrapMode::Loop;
    }, {0, 0, 0});
    w->object().template AddComponent<MeshRenderer>();
    return w;
  }
};

TEST_F(ViewMotion, SeenByTwoCamerasItAdvancesOncePerFrame) {
  LookAtOrigin("Near", {0, 0, -5});
  LookAtOrigin("Far", {0, 1, -10});
  AutoMoveOnView* w = Cube();
  Frames(30);
  // Half a second for thirty frames. If each of the two cameras advanced the timer, it would read
  // 1.
  EXPECT_NEAR(w->timer, 0.5f, 1e-4f);
}

TEST_F(ViewMotion, OffEveryScreenItRests) {
  // Turned half round, so the cube at the origin lies behind the camera.
  Camera* away = LookAtOrigin("Away", {0, 0, -5}, {0, 180, 0});
  AutoMoveOnView* w = Cube();
  Frames(30);
  // The timer itself is checked, so the widget is seen to rest and not merely to move too little
  // to notice.
  EXPECT_EQ(w->timer, 0);
  EXPECT_FALSE(OnView::SeenBy(*away, w->object()));
}

TEST_F(Motion, PrefabsSetEveryField) {
  const Json prefab = Json::parse(R"({
    "name": "Gem", "tag": "Bob",
    "components": [
      { "type": "AutoMoveAlways", "autoStart": false, "target": "Model", "space": "World",
        "rangeY": { "keys": [[0, 0, 0, 0], [2, 1, 0, 0]], "postWrapMode": "Loop" } },
      { "type": "AutoRotateOnView", "additive": true, "space": "Local" },
      { "type": "AutoMoveOnPath", "path": "Track", "speed": 3, "lookAtPathDirection": false },
      { "type": "OldAutoRotateAlways", "space": "World", "rotation": [0, 45, 0] },
      { "type": "AutoScaleBroadcaster", "targetTag": "Bob" } ],
    "children": [ { "name": "Model" }, { "name": "Track", "components": [ { "type": "Spline" } ] } ] })");
  std::vector<std::string> problems;
  Object* o = Templates::Build(world(), prefab, nullptr, problems);
  ASSERT_NE(o, nullptr);
  // The message is evaluated only when the expectation fails, so reading the front of the list
  // does not happen while it is empty.
  EXPECT_TRUE(problems.empty()) << problems.front();
  auto* move = o->GetComponent<AutoMoveAlways>();
  EXPECT_FALSE(move->autoStart);
  EXPECT_EQ(move->space, Space::World);
  // The target is given by name and resolves to the child object. If that child were missing, the
  // expected value would be null instead of a dereferenced null pointer.
  EXPECT_EQ(move->Target(), o->transform().Find("Model") ? &o->transform().Find("Model")->object() : nullptr);
  EXPECT_EQ(move->rangeY.postWrapMode, WrapMode::Loop);
  EXPECT_EQ(move->rangeY.keys().back().time, 2);
  EXPECT_TRUE(o->GetComponent<AutoRotateOnView>()->additive);
  auto* path = o->GetComponent<AutoMoveOnPath>();
  EXPECT_EQ(path->speed, 3);
  EXPECT_FALSE(path->lookAtPathDirection);
  // "Track" names a child that carries a spline, so the path resolves through the built hierarchy.
  EXPECT_NE(path->Path(), nullptr);
  EXPECT_EQ(o->GetComponent<OldAutoRotateAlways>()->rotation, Vec3(0, 45, 0));
  EXPECT_EQ(o->GetComponent<AutoScaleBroadcaster>()->targetTag, "Bob");

  problems.clear();
  // Two bad fields in one component: an unknown enum word and a number where a path is wanted.
  // Both must be reported, so the first problem may not end the reading.
  Templates::Build(world(), Json::parse(R"({"components": [{"type": "AutoMoveAlways", "space": "Sideways", "target": 3}]})"),
                   nullptr, problems);
  // Ends the test on another count, because the messages below read entries 0 and 1.
  ASSERT_EQ(problems.size(), 2u);
  // Searches the whole list, so the order in which the problems are reported does not matter.
  auto named = [&](const char* field) {
    return std::any_of(problems.begin(), problems.end(), [&](auto& p) { return p.find(field) != std::string::npos; });
  };
  EXPECT_TRUE(named("space: \"Sideways\" is not one of World, Local")) << problems[0] << " / " << problems[1];
  EXPECT_TRUE(named("target: expected a path as text")) << problems[0] << " / " << problems[1];
}

}  // namespace
