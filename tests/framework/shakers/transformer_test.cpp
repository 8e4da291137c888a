// Transformers, event timers, the instantiator and the overdraw mesh on the
// headless clock (1/60 s a frame).
#include <gtest/gtest.h>

#include "framework/shakers/event_timer.h"
#include "framework/shakers/instantiator.h"
#include "framework/shakers/mesh_overdraw.h"
#include "framework/shakers/shaker.h"
#include "framework/shakers/transformer.h"
#include "platform/render/immediate.h"
#include "platform/resources/templates.h"
#include "support/engine_fixture.h"

using namespace platform;
using namespace tessaro::widgets;

namespace {

// The easing expected of the transformer's default play curve, with t from 0 to 1. At t = 0.5 it
// gives 0.75 - 0.25 = 0.5, so half the time is also half the way.
float ExpectedSmoothStep(float t) { return 3 * t * t - 2 * t * t * t; }

class Transforming : public testing_support::EngineTest {
 protected:
  // The first frame of a run has no length.
  Transforming() { Frames(1); }

  // Makes a door at (1, 0, 0), unturned and at scale 1, whose target differs in height, turn and
  // size. x is the same at both ends, so it must not drift. The frame starts the component, which
  // then waits, disabled, for Play.
  SimpleTransformer* Door() {
    Object* o = world().CreateObject("Door");
    o->transform().SetLocalPosition({1, 0, 0});
    auto* t = o->AddComponent<SimpleTransformer>();
    t->targetLocalPosition = {1, 4, 0};
    t->targetLocalRotation = {0, 90, 0};
    t->targetLocalScale = {2, 2, 2};
    Frames(1);
    return t;
  }
};

TEST_F(Transforming, ASimpleTransformerEasesToItsTargetAndLandsExactly) {
  SimpleTransformer* t = Door();
  EXPECT_FALSE(t->enabled());
  t->Play();
  // Half of a one-second transition: height 4 * 0.5 = 2, scale 1 + 0.5 = 1.5 and a turn of 45
  // degrees. The 31 frames further on go one past the end.
  Frames(30);
  EXPECT_NEAR(t->transform().localPosition().y, 4 * ExpectedSmoothStep(0.5f), 1e-3f);
  EXPECT_NEAR(t->transform().localScale().x, 1 + ExpectedSmoothStep(0.5f), 1e-3f);
  EXPECT_NEAR(t->transform().localEulerAngles().y, 45, 0.05f);
  Frames(31);
  EXPECT_EQ(t->transform().localPosition(), Vec3(1, 4, 0));
  EXPECT_EQ(t->transform().localScale(), Vec3(2, 2, 2));
  // Compared by angle, because rounding can leave small differences in a quaternion's parts
  // although the turn is the same.
  EXPECT_LT(Angle(t->transform().localRotation(), Quat::Euler(0, 90, 0)), 1e-3f);
  EXPECT_FALSE(t->enabled());
}

TEST_F(Transforming, ReturningHalfWayGoesBackFromWhereItIsAlongTheReturnCurve) {
  SimpleTransformer* t = Door();
  // Linear from 0 to 1 over half a second, so the return takes 30 frames, whatever point it starts
  // from.
  t->returnCurve = AnimationCurve::Linear(0, 0, 0.5f, 1);
  t->Play();
  Frames(30);
  const float midway = t->transform().localPosition().y;
  t->Return();
  // The return starts from the present pose. Starting from the target would make the door jump
  // before it went back.
  EXPECT_EQ(t->startPosition, Vec3(1, midway, 0));
  // 15 of 30 frames on a linear curve is half the way, so half the height is left. The 16 frames
  // after it pass the end by one.
  Frames(15);
  EXPECT_NEAR(t->transform().localPosition().y, midway / 2, 1e-3f);
  Frames(16);
  EXPECT_EQ(t->transform().localPosition(), Vec3(1, 0, 0));
  EXPECT_EQ(t->transform().localScale(), Vec3(1, 1, 1));
  EXPECT_EQ(t->transform().localRotation(), Quat{});
}

TEST_F(Transforming, ATransitionAskedForBeforeTheFirstFrameRuns) {
  auto* agent = world().CreateObject("Lid")->AddComponent<TransformerAgent>();
  // Called before any frame has run on the new agent, so its start must not cancel the transition.
  // The curve ends at 0.5 s, 30 frames, and the test runs 31.
  agent->StartTransform({0, 2, 0}, Quat{}, {1, 1, 1}, Space::Local, AnimationCurve::Linear(0, 0, 0.5f, 1));
  Frames(31);
  EXPECT_EQ(agent->transform().localPosition(), Vec3(0, 2, 0));
  EXPECT_FALSE(agent->enabled());
}

TEST_F(Transforming, ACurveWithoutKeysNeverMovesAndStaysEnabled) {
  SimpleTransformer* t = Door();
  // Without keys there is no last key to reach, so the transition neither moves the door nor
  // finishes, and the component stays enabled.
  t->playCurve = AnimationCurve();
  t->Play();
  Frames(30);
  EXPECT_EQ(t->transform().localPosition(), Vec3(1, 0, 0));
  EXPECT_TRUE(t->enabled());
}

TEST_F(Transforming, AnAgentGoesToTheNamedStateInItsSpace) {
  Object* holder = world().CreateObject("Holder");
  // The parent's scale makes local and world values differ: the position (0, 3, 0) becomes (0, 6,
  // 0) and the scale (1.5, 1, 1) becomes (3, 2, 2). An agent that copied local values would fail
  // both checks.
  holder->transform().SetLocalScale({2, 2, 2});
  Object* open = world().CreateObject("Open", &holder->transform());
  open->transform().SetLocalPosition({0, 3, 0});
  open->transform().SetLocalScale({1.5f, 1, 1});
  auto* state = open->AddComponent<TransformerState>();
  state->easingCurve = AnimationCurve::Linear(0, 0, 0.5f, 1);
  Object* closed = world().CreateObject("Closed");
  closed->AddComponent<TransformerState>();
  closed->SetActive(false);  // a disabled state is not a destination
  auto* agent = world().CreateObject("Lid")->AddComponent<TransformerAgent>();
  Frames(1);

  // An inactive state and an unknown name end the same way: no transition starts and the agent
  // stays disabled.
  agent->Play("Closed");
  agent->Play("Nowhere");
  EXPECT_FALSE(agent->enabled());
  EXPECT_EQ(TransformerState::FindByName("Closed"), nullptr);

  agent->Play("Open");
  Frames(31);
  EXPECT_EQ(agent->transform().position(), Vec3(0, 6, 0));       // world position
  EXPECT_EQ(agent->transform().localScale(), Vec3(3, 2, 2));     // world scale as local scale
  EXPECT_FALSE(agent->enabled());
}

TEST_F(Transforming, AnEventTimerFiresAfterItsDelayThenEveryInterval) {
  for (bool repeat : {true, false}) {
    auto* timer = world().CreateObject("Timer")->AddComponent<EventTimer>();
    timer->startDelay = 1;
    timer->interval = 0.5f;
    timer->repeat = repeat;
    // A fresh list for each pass. The listener holds it by reference, so the timer is destroyed,
    // and a frame run, before the list goes out of scope.
    std::vector<int> firedAt;
    timer->targetEvent.AddListener([&] { firedAt.push_back(engine().time().frameCount()); });
    // 125 frames are a little over 2 s, enough for events near 1, 1.5 and 2 s. The repeating timer
    // therefore fires three times and the other once.
    Frames(125);
    if (repeat) {
      ASSERT_EQ(firedAt.size(), 3u);
      EXPECT_NEAR(firedAt[1] - firedAt[0], 30, 1);
      EXPECT_NEAR(firedAt[2] - firedAt[1], 30, 1);
    } else {
      EXPECT_EQ(firedAt.size(), 1u);
      EXPECT_FALSE(timer->enabled());
    }
    ASSERT_FALSE(firedAt.empty());
    // Subtracting the 125 frames gives the frame count at which the timer was made. One second is
    // 60 frames, and the event is expected about one later.
    EXPECT_NEAR(firedAt[0] - (engine().time().frameCount() - 125), 61, 1);
    world().Destroy(&timer->object());
    Frames(1);
  }
}

TEST_F(Transforming, ATimerFromAPrefabShakesItsNeighbourAndNamesWhatIsMissing) {
  // "Crate" is a sibling of the clock, while "Cupboard" does not exist. That is no problem at
  // build time; it is logged when the timer fires, and the entry before it still takes effect.
  const Json prefab = Json::parse(R"({ "name": "Room", "children": [
      { "name": "Crate", "components": [ { "type": "Shaker", "moveRange": [1, 0, 0] } ] },
      { "name": "Clock", "components": [ { "type": "EventTimer", "startDelay": 0.1, "repeat": false,
          "targetEvent": [ { "target": "Crate", "message": "Shake", "argument": 0.5 },
                           { "target": "Cupboard", "message": "Shake" } ] } ] } ] })");
  std::vector<std::string> problems;
  Object* room = Templates::Build(world(), prefab, nullptr, problems);
  ASSERT_NE(room, nullptr);
  EXPECT_TRUE(problems.empty()) << problems.front();
  // The delay of 0.1 s is 6 frames, so after 10 the event has fired and the half-second shake is
  // still running.
  Frames(10);
  auto* shaker = room->transform().Find("Crate")->object().GetComponent<Shaker>();
  EXPECT_TRUE(shaker->shaking());
  EXPECT_EQ(log_.Count("has no object \"Cupboard\""), 1);

  problems.clear();
  // A message that is a number can be rejected from the layout alone, so unlike the missing target
  // it is a problem of the build, reported with the entry's index.
  Templates::Build(world(), Json::parse(R"({"components": [{"type": "EventTimer", "targetEvent": [{"message": 4}]}]})"),
                   nullptr, problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("targetEvent[0].message: expected a text"), std::string::npos) << problems[0];
}

TEST_F(Transforming, AnInstantiatorCopiesItsTemplateWhereItStandsOrSaysOnceItHasNone) {
  Templates::Register("Test/Coin", [](World& w) { return w.CreateObject("Coin"); });
  Object* shelf = world().CreateObject("Shelf");
  Object* spot = world().CreateObject("Spot", &shelf->transform());
  // The shelf is at the origin, so the spot's local position is also the world position expected
  // of the copy.
  spot->transform().SetLocalPosition({2, 1, 0});
  auto* maker = spot->AddComponent<Instantiator>();
  maker->templatePath = "Test/Coin";
  Object* coin = maker->InstantiateObject();
  ASSERT_NE(coin, nullptr);
  // The copy becomes a sibling of the spot, not its child, so it is not tied to the instantiator's
  // own object.
  EXPECT_EQ(coin->transform().parent(), &shelf->transform());
  EXPECT_EQ(coin->transform().position(), Vec3(2, 1, 0));

  auto* empty = world().CreateObject("Empty")->AddComponent<Instantiator>();
  EXPECT_EQ(empty->InstantiateObject(), nullptr);
  // The second call returns null as well but must not add a second log entry.
  EXPECT_EQ(empty->InstantiateObject(), nullptr);
  EXPECT_EQ(log_.Count("has no template to copy"), 1);
}

TEST_F(Transforming, AnOverdrawMeshDrawsOnceMoreOnlyWhileSeen) {
  Object* eye = world().CreateObject("Eye");
  // Stands 5 behind the gem and looks along +z, so the gem at the origin is in view.
  eye->transform().SetLocalPosition({0, 0, -5});
  eye->AddComponent<Camera>();
  Object* gem = world().CreateObject("Gem");
  gem->AddComponent<MeshRenderer>()->primitive = "sphere";
  auto* glow = gem->AddComponent<MeshOverdraw>();
  glow->material = std::make_shared<Material>();
  // The colour also serves as the mark by which drawsOfGlow picks this material out of the frame's
  // draws, so nothing else in the scene may use it.
  glow->material->color = {1, 1, 0, 0.4f};
  auto drawsOfGlow = [&] {
    int n = 0;
    // The comparison counts as 1 or 0, which adds up the matching draws.
    for (const ImmediateDraw& d : ImmediateDraws()) n += d.material.color == glow->material->color;
    return n;
  };
  Frames(3);
  // The test never makes this object; it appears because a MeshOverdraw is in use.
  EXPECT_NE(world().Find("MeshOverdrawer"), nullptr);
  // One draw after three frames, not three: the list holds a single frame's draws and does not
  // grow.
  EXPECT_EQ(drawsOfGlow(), 1);
  gem->transform().SetLocalPosition({0, 0, -20});  // behind the camera
  Frames(3);
  EXPECT_EQ(drawsOfGlow(), 0);
}

}  // namespace
