/*
 * Checks how on-screen counters react to gains and losses: particles fly from a start element, and
 * as they arrive the label climbs share by share towards the true value. A test sets the shared
 * TestCounter::value first, then calls the static Add or Remove, which reaches the enabled
 * counters of that kind, and runs frames until the particles expire. Make builds a counter and
 * records its events, so the label at each arrival can be compared with the expected sums. Sounds,
 * emission timing, start positions, prefab loading and number rounding are covered as well.
 */
#include "framework/counters/ui_resource_presenter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/audio/audio_manager.h"
#include "framework/screens/screen_templates.h"
#include "platform/audio/audio_system.h"
#include "platform/render/camera.h"
#include "platform/resources/component_types.h"
#include "platform/resources/templates.h"
#include "platform/ui/ui_builder.h"
#include "platform/ui/ui_types.h"
#include "support/engine_fixture.h"

using namespace platform;
using tessaro::UiParticleRenderer;

namespace {

// A kind of counter whose true value the test sets.
class TestCounter : public tessaro::UiResourcePresenter<TestCounter> {
 public:
  // Static, so all counters of a test read the same value. Neither Add nor Remove writes it: a
  // test sets it to the result before the call.
  static inline int value = 0;
  int Value() const override { return value; }
};

class ResourcePresenterTest : public testing_support::EngineTest {
 protected:
  // The engine's first frame has no length: it is run here, so every frame of a test counts.
  ResourcePresenterTest() {
    TestCounter::value = 0;
    Frames(1);
  }

  struct Counter {
    TestCounter* counter;
    ui::Text* label;
    UiParticleRenderer* renderer;
    std::vector<std::string> arrivals;  // the label at each arrival
    int finished = 0;
  };

  // A counter at the top of the screen with its label, and a renderer (unless
  // told otherwise) whose particles land on its origin as they expire.
  Counter& Make(const std::function<void(TestCounter&)>& setup = {}, bool withRenderer = true) {
    // The fields are assigned between BeginBuild and EndBuild, so the counter finds its label and
    // renderer when it starts up. Tests rely on the label showing the value as soon as Make
    // returns, with no frame run.
    world().BeginBuild();
    Object* o = ui::CreateUiObject(world(), &canvas->transform(), "Counter", {120, 40});
    ui::RectOf(*o)->SetAnchoredPosition({0, 250});
    auto& c = counters_.emplace_back(std::make_unique<Counter>());
    c->label = ui::CreateText(&o->transform(), "Label", "", 22, {120, 40});
    c->counter = o->AddComponent<TestCounter>();
    c->counter->text = c->label;
    // Half a second is 30 frames at 60 a second, so a run of 40 frames outlasts a burst.
    c->counter->startLifetime = MinMaxCurve(0.5f);
    if (withRenderer) {
      Object* fly = ui::CreateUiObject(world(), &o->transform(), "Fly", {10, 10});
      c->renderer = fly->AddComponent<UiParticleRenderer>();
      c->renderer->destinationFactor = MinMaxCurve(1, AnimationCurve::Linear(0, 0, 1, 1));
      c->counter->particleRenderer = c->renderer;
    } else {
      c->renderer = nullptr;
    }
    if (setup) setup(*c->counter);
    world().EndBuild();
    Counter* raw = c.get();
    // Captures the heap address and not c, which refers to a slot of counters_ and would dangle
    // once the vector grows. The label is read inside the handler, so the share must already be on
    // it when the event fires.
    c->counter->OnParticleDead.Subscribe([raw] { raw->arrivals.push_back(raw->label->text()); });
    c->counter->OnFinished.Subscribe([raw] { ++raw->finished; });
    return *c;
  }
  std::size_t flying(const Counter& c) const { return c.renderer ? c.renderer->particles.size() : 0; }
  // A reward element somewhere below the counters, where gains start.
  ui::RectTransform& reward() {
    if (!reward_) {
      Object* r = ui::CreateUiObject(world(), &canvas->transform(), "Reward", {60, 30});
      ui::RectOf(*r)->SetAnchoredPosition({0, -150});
      reward_ = ui::RectOf(*r);
    }
    return *reward_;
  }

  Object* canvas = ui::CreateCanvas(world());

 private:
  std::vector<std::unique_ptr<Counter>> counters_;
  ui::RectTransform* reward_ = nullptr;
};

TEST_F(ResourcePresenterTest, SharesAddUpToTheExactAmountWhateverTheSplit) {
  struct Case {
    // The particle count is the smaller of amount and maxParticles, and the share is amount /
    // particles: 45 with a limit of 20 gives 20 particles of 2.25. The label rounds the running
    // sum, so 2.25, 4.5, 6.75 and 9 read 2, 4, 7 and 9.
    int amount, maxParticles;
    std::size_t particles;
    float share;
    std::vector<std::string> firstArrivals;
  };
  const Case cases[] = {
      {3, 20, 3, 1, {"1", "2", "3"}},
      {45, 20, 20, 2.25f, {"2", "4", "7", "9", "11", "14"}},  // halves round to even
      {7, 3, 3, 7.f / 3, {"2", "5", "7"}},
      {1, 20, 1, 1, {"1"}},
      {100, 20, 20, 5, {"5", "10"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.amount);
    TestCounter::value = 1000;
    Counter& c = Make([&](TestCounter& t) { t.maxParticles = k.maxParticles; });
    EXPECT_EQ(c.label->text(), "1000");
    TestCounter::value = 1000 + k.amount;
    TestCounter::Add(reward().transform(), k.amount);
    EXPECT_EQ(flying(c), k.particles);
    EXPECT_FLOAT_EQ(c.counter->currentStepValue, k.share);
    EXPECT_EQ(c.label->text(), "1000") << "nothing counts before an arrival";
    Frames(40);
    ASSERT_EQ(c.arrivals.size(), k.particles);
    for (std::size_t i = 0; i < k.firstArrivals.size(); ++i)
      EXPECT_EQ(c.arrivals[i], std::to_string(1000 + std::stoi(k.firstArrivals[i])));
    EXPECT_EQ(c.label->text(), std::to_string(1000 + k.amount));
    // Compared exactly, because 7 / 3 has no exact float and three rounded shares could miss 1007.
    // The end of a gain has to land on the whole amount.
    EXPECT_EQ(c.counter->currentValue, float(1000 + k.amount));
    EXPECT_EQ(c.finished, 1);
    // Add reaches the enabled counters of the kind, so this one is retired before the next case
    // makes its own.
    c.counter->object().SetActive(false);
  }
}

TEST_F(ResourcePresenterTest, NothingOrLessIsNoGainAndNoParticleMeansAGainCompletesAtOnce) {
  TestCounter::value = 10;
  Counter& c = Make();
  for (int amount : {0, -5}) {
    TestCounter::Add(reward().transform(), amount);
    Frames(40);
    EXPECT_EQ(flying(c), 0u);
    EXPECT_EQ(c.finished, 0);
  }
  // Without a renderer, or allowed no particle at all, the gain lands at once.
  TestCounter::value = 25;
  Counter& bare = Make({}, false);
  Counter& none = Make([](TestCounter& t) { t.maxParticles = 0; });
  TestCounter::value = 30;
  // c gets this gain too. Having a renderer, it waits for its particles, so its finish is checked
  // only after the 40 frames, while the other two are done when Add returns.
  TestCounter::Add(reward().transform(), 5);
  for (Counter* k : {&bare, &none}) {
    EXPECT_EQ(k->finished, 1);
    EXPECT_EQ(k->label->text(), "30");
    EXPECT_EQ(flying(*k), 0u);
  }
  Frames(40);
  EXPECT_EQ(c.finished, 1);
  EXPECT_EQ(bare.finished, 1);
  EXPECT_EQ(none.finished, 1);
}

TEST_F(ResourcePresenterTest, AnArrivalNeverShowsMoreThanTheValue) {
  Counter& c = Make();
  // The counter starts at 0, and the value is only 5 although 45 is announced. The sums run 2.25,
  // 4.5, 6.75, and from the third on the value caps them: 2, 4, 5, 5.
  TestCounter::value = 5;
  TestCounter::Add(reward().transform(), 45);
  Frames(40);
  ASSERT_EQ(c.arrivals.size(), 20u);
  EXPECT_EQ(c.arrivals[0], "2");
  EXPECT_EQ(c.arrivals[1], "4");
  for (std::size_t i = 2; i < c.arrivals.size(); ++i) EXPECT_EQ(c.arrivals[i], "5");
}

TEST_F(ResourcePresenterTest, EveryThirdArrivalOfAKindTicksAcrossItsCounters) {
  tessaro::AudioManager::OnInitialize();
  auto clip = [](const char* name) {
    return std::make_shared<const AudioClip>(name, std::vector<std::int16_t>(800, 1000), 8000, 1);
  };
  const AudioClipPtr tick = clip("Tick"), done = clip("Done");
  auto sounds = [&](TestCounter& t) {
    t.particleSound = tick;
    t.finishedSound = done;
  };
  Counter& a = Make(sounds);
  Counter& b = Make(sounds);
  TestCounter::value = 4;
  Frames(1);
  TestCounter::Add(reward().transform(), 4);
  EXPECT_EQ(flying(a), 4u);
  EXPECT_EQ(flying(b), 4u);
  Frames(40);
  int ticks = 0, finishes = 0;
  for (const PlayRecord& r : AudioSystem::Get().recording()->played()) {
    ticks += r.clip == "Tick";
    finishes += r.clip == "Done";
  }
  // Arrivals are counted over the kind, not per counter. Starting from 0 the count runs 1, 2, 0,
  // and a tick sounds when it stood at 0 before the arrival. Counting per counter would give two
  // ticks each, four in all.
  EXPECT_EQ(ticks, 3) << "arrivals 1, 4 and 7 of the eight";
  EXPECT_EQ(finishes, 2);
  EXPECT_EQ(TestCounter::soundCounter(), 8 % 3);
}

TEST_F(ResourcePresenterTest, WithoutBurstParticlesLeaveAtTheRateOnRealTime) {
  // Scaled time stands still from here on, so particles that keep leaving show that the emission
  // runs on unscaled time.
  engine().time().SetTimeScale(0);
  Counter& c = Make([](TestCounter& t) {
    t.burst = false;
    t.rateOverTime = 8;  // 0.125 s apart: 8 frames
  });
  TestCounter::value = 6;
  TestCounter::Add(reward().transform(), 6);
  // The first particle leaves inside Add. Seven frames last 0.117 s, short of the 0.125 s
  // interval; the eighth reaches 0.133 s and releases the second.
  EXPECT_EQ(flying(c), 1u);
  Frames(7);
  EXPECT_EQ(flying(c), 1u);
  Frames(1);
  EXPECT_EQ(flying(c), 2u);

  Counter& slow = Make([](TestCounter& t) {
    t.burst = false;
    t.rateOverTime = 0.1f;  // too slow to mean anything: all at once
  });
  TestCounter::Add(reward().transform(), 6);
  EXPECT_EQ(flying(slow), 6u);
}

TEST_F(ResourcePresenterTest, ACounterDisabledMidFlightStopsEmittingAndShowsTheValueWhenBack) {
  Counter& c = Make([](TestCounter& t) {
    t.burst = false;
    t.rateOverTime = 8;
    t.startLifetime = MinMaxCurve(10);
  });
  TestCounter::value = 20;
  TestCounter::Add(reward().transform(), 20);
  // 16 frames are 0.267 s, so particles left at 0, 0.125 and 0.25 s.
  Frames(16);
  ASSERT_EQ(flying(c), 3u);
  c.counter->SetEnabled(false);
  EXPECT_TRUE(TestCounter::all().empty());
  Frames(60);
  EXPECT_EQ(flying(c), 3u) << "no more leave";
  // Changed while the counter is off, so only a fresh read of the value on enabling can show 33;
  // the missed shares play no part.
  TestCounter::value = 33;
  c.counter->SetEnabled(true);
  EXPECT_EQ(c.label->text(), "33");
  EXPECT_EQ(TestCounter::all().size(), 1u);
}

TEST_F(ResourcePresenterTest, RemoveShowsTheValueAtOnceWithoutParticles) {
  Counter& a = Make();
  Counter& b = Make();
  TestCounter::value = 12;
  // The argument is not taken off the value, which already holds the result: both labels read 12,
  // not 9.
  TestCounter::Remove(3);
  for (Counter* k : {&a, &b}) {
    EXPECT_EQ(k->label->text(), "12");
    EXPECT_EQ(flying(*k), 0u);
  }
}

TEST_F(ResourcePresenterTest, ParticlesLeaveFromWhereTheStartElementIsSeen) {
  Counter& c = Make();
  // A scaled panel: its child's rectangle is twice as large on the screen.
  Object* panel = ui::CreateUiObject(world(), &canvas->transform(), "Panel", {100, 100});
  // The panel's scale applies to its child's offset and size: x is 100 + 2 * 10 = 120, and 40 x 20
  // becomes 80 x 40.
  ui::RectOf(*panel)->SetAnchoredPosition({100, -150});
  panel->transform().SetLocalScale({2, 2, 1});
  Object* icon = ui::CreateUiObject(world(), &panel->transform(), "Icon", {40, 20});
  ui::RectOf(*icon)->SetAnchoredPosition({10, 0});
  TestCounter::value = 20;
  TestCounter::Add(icon->transform(), 20);
  ASSERT_EQ(flying(c), 20u);
  // On the screen the icon is 80 x 40 around (120, -150); the renderer sits at (0, 250).
  for (const auto& p : c.renderer->particles) {
    // Positions are relative to the renderer, so the icon's centre is (120 - 0, -150 - 250) =
    // (120, -400).
    const Vec2 o = p.position.xy() - Vec2{120, -400};
    // Dividing by the half axes 40 and 20 turns the ellipse inside the icon into a unit circle;
    // the extra 0.001 allows for float rounding.
    EXPECT_LE(std::hypot(o.x / 40, o.y / 20), 1.001f) << o.x << ", " << o.y;
    EXPECT_GT(Dot(p.startSpeed.xy(), o), 0) << "outwards from the start";
  }

  // From the 3D world: a point in front of the camera, on the middle of the screen.
  Object* eye = world().CreateObject("Camera");
  eye->AddComponent<Camera>();
  eye->SetTag("MainCamera");
  Object* gem = world().CreateObject("Gem");
  // Straight ahead of a camera left at its default place, so it projects to the canvas centre,
  // which is (0, -250) as seen from the renderer.
  gem->transform().SetPosition({0, 0, 20});
  c.renderer->Clear();
  TestCounter::Add(gem->transform(), 4);
  ASSERT_EQ(flying(c), 4u);
  for (const auto& p : c.renderer->particles) EXPECT_LT(Distance(p.position.xy(), Vec2{0, -250}), 30);
}

TEST_F(ResourcePresenterTest, PrefabsNameTheLabelIconAndRendererByPath) {
  // A prefab names its components by text, so the types have to be registered before Build can
  // create them. TestCounter exists only here and is registered by hand.
  tessaro::RegisterFrameworkComponentTypes();
  ui::RegisterUiComponentTypes();
  ComponentTypes::Register<TestCounter>("TestCounter");
  const Json prefab = Json::parse(R"({"name": "Gems", "components": [{"type": "RectTransform"},
      {"type": "TestCounter", "text": "Label", "icon": "Icon", "particleRenderer": "Icon/Fly",
       "maxParticles": 5, "burst": false, "rateOverTime": 4, "emitFrom": "Eadge", "source": "PlayingTotal"}],
    "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
                 {"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image"}],
                  "children": [{"name": "Fly", "components": [{"type": "RectTransform"},
                                                              {"type": "UiParticleRenderer"}]}]}]})");
  std::vector<std::string> problems;
  TestCounter::value = 9;
  Object* o = Templates::Build(world(), prefab, &canvas->transform(), problems);
  ASSERT_NE(o, nullptr);
  EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.front());
  auto* t = o->GetComponent<TestCounter>();
  ASSERT_NE(t, nullptr);
  ASSERT_NE(t->text.get(), nullptr);
  ASSERT_NE(t->icon.get(), nullptr);
  ASSERT_NE(t->particleRenderer.get(), nullptr);
  EXPECT_EQ(t->particleRenderer->object().name(), "Fly");
  EXPECT_EQ(t->text->text(), "9");
  EXPECT_EQ(t->maxParticles, 5);
  EXPECT_FALSE(t->burst);
  EXPECT_EQ(t->emitFrom, tessaro::EmitFrom::Eadge);
  EXPECT_EQ(t->source, tessaro::SourceType::PlayingTotal);

  // A name that finds nothing is told, and that part stays empty.
  Json broken = prefab;
  broken["components"][1]["icon"] = "Nope";
  Object* other = Templates::Build(world(), broken, &canvas->transform(), problems);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->GetComponent<TestCounter>()->icon.get(), nullptr);
  EXPECT_NE(other->GetComponent<TestCounter>()->text.get(), nullptr);
  EXPECT_EQ(log_.Count("icon \"Nope\": no object named \"Nope\""), 1);
}

TEST(ResourceNumbers, RoundToTheNearestAndHalvesToEven) {
  // Ties go to the even neighbour, so 2.5 gives 2 while 3.5 gives 4. The float nearest to 1e12 is
  // 999999995904, which is beyond a 32-bit int, so the number cannot be formatted through one.
  const std::pair<float, const char*> cases[] = {{2.25f, "2"}, {2.5f, "2"}, {3.5f, "4"}, {-1.5f, "-2"},
                                                 {0.f, "0"},   {1e12f, "999999995904"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(tessaro::FormatResourceNumber(value), text) << value;
}

}  // namespace
