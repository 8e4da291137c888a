/*
 * Takes the hero through its states, size changes, combos and fevers, and checks what each step
 * leaves behind. The fixture loads a two-piece level and records each state change, so a test can
 * compare the order of a whole run. Drags go in as pointer events, take effect when a frame is
 * stepped, and reach the hero through the controller's Drive; other tests call the hero's methods
 * directly. Go has to come before a knock-back, which is ignored while the hero is ready. The
 * combo count and its limit live in PlayInfo, outside the hero.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "game/gameplay/gameplay_fixture.h"
#include "game/gameplay/hero_movement.h"
#include "game/gameplay/obstacle.h"
#include "game/gameplay/player_controller.h"
#include "game/model/config.h"
#include "game/model/factory.h"
#include "game/model/play_info.h"

namespace gameplay_test {
namespace {

using brisk::PlayInfo;
using brisk::StateMode;
using platform::Vec3;

class HeroTest : public GameplayTest {
 protected:
  void SetUp() override {
    auto& sounds = brisk::Factory::Instance().soundEffects;
    // Playing a sound leaves its name in the log, which is how the tests below recognise it. With
    // four entries, the last index a combo can reach is 3.
    sounds.combos = {"Combo0", "Combo1", "Combo2", "Combo3"};
    sounds.startCombo = "FeverStart";
    sounds.endCombo = "FeverEnd";
    sounds.contact = "Contact";
    hero = LoadLevel({"Piece3", "Piece4"});
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(hero->Animator(), nullptr);
    // Hooked up after the level is loaded, so the list holds only the changes a test causes
    // itself.
    hero->OnStateChanged = [this](StateMode s) { states.push_back(s); };
  }
  // The hero's shape is the scale of its visual: x is the width, y the height.
  Vec3 Size() const { return hero->Visual()->localScale(); }

  brisk::Hero* hero = nullptr;
  std::vector<StateMode> states;
};

TEST_F(HeroTest, SizeStaysWithinTheBoundsAndWidthAndHeightSumToTwo) {
  // Height gains what width loses: from 1 and 1, a change of 0.3 gives 1.3 and 0.7.
  hero->AddSize(0.3f);
  EXPECT_NEAR(Size().y, 1.3f, 1e-5);
  EXPECT_NEAR(Size().x, 0.7f, 1e-5);
  // A huge change stops at the bounds of 0.2 and 1.8, and the sum stays 2 there as well. Depth
  // takes no part.
  hero->AddSize(50);
  EXPECT_NEAR(Size().x, 0.2f, 1e-5);
  EXPECT_NEAR(Size().y, 1.8f, 1e-5);
  EXPECT_EQ(Size().z, 1);
  hero->AddSize(-50);
  EXPECT_NEAR(Size().x, 1.8f, 1e-5);
  EXPECT_NEAR(Size().y, 0.2f, 1e-5);
}

TEST_F(HeroTest, TheDragControllerTurnsVerticalDragIntoSize) {
  auto* controller = world().CreateObject("Controller")->AddComponent<brisk::PlayerController>();
  auto& input = engine().input();
  input.SetDpi(160);
  input.Push({platform::InputEvent::Type::PointerDown, {100, 300}, 0});
  Frames(1);
  // The press only sets the point from which the drag is measured.
  EXPECT_EQ(controller->Value(), 0);
  input.Push({platform::InputEvent::Type::PointerMove, {100, 340}, 0});
  Frames(1);
  EXPECT_NEAR(controller->Value(), 0.25f, 1e-5) << "40 px up at 160 dpi is a quarter inch";
  Frames(1);
  EXPECT_EQ(controller->Value(), 0) << "a finger held still changes nothing";
  // The value is the movement since the last frame, not since the press: from 340 to 260 is 80 px
  // down, and -80 / 160 is -0.5.
  input.Push({platform::InputEvent::Type::PointerMove, {100, 260}, 0});
  Frames(1);
  EXPECT_NEAR(controller->Value(), -0.5f, 1e-5);
  // Released where the finger already was, so the lift itself adds no drag.
  input.Push({platform::InputEvent::Type::PointerUp, {100, 260}, 0});
  Frames(1);
  EXPECT_EQ(controller->Value(), 0);
}

// A screen that reports no usable density is read as a phone's 160 dpi, so a
// drag still turns into a size change instead of a division by zero.
struct MissingDpiCase {
  std::string name;
  float dpi;
};
// GoogleTest finds this function through the argument's type and prints the case's name instead of
// its raw bytes.
void PrintTo(const MissingDpiCase& c, std::ostream* os) { *os << c.name; }

class HeroMissingDpiTest : public HeroTest, public ::testing::WithParamInterface<MissingDpiCase> {};

TEST_P(HeroMissingDpiTest, DragIsMeasuredAtAPhonesDensity) {
  auto* controller = world().CreateObject("Controller")->AddComponent<brisk::PlayerController>();
  auto& input = engine().input();
  input.SetDpi(GetParam().dpi);
  input.Push({platform::InputEvent::Type::PointerDown, {100, 300}, 0});
  Frames(1);
  input.Push({platform::InputEvent::Type::PointerMove, {100, 340}, 0});
  Frames(1);
  EXPECT_NEAR(controller->Value(), 0.25f, 1e-5) << "40 px up is a quarter inch at 160 dpi";
}
// Taken literally, these densities would give a division by zero, a drag of 40 / 0.5 = 80 inches,
// and a drag in the wrong direction.
INSTANTIATE_TEST_SUITE_P(Screens, HeroMissingDpiTest,
                         ::testing::Values(MissingDpiCase{"Zero", 0.f}, MissingDpiCase{"BelowOne", 0.5f},
                                           MissingDpiCase{"Negative", -96.f}),
                         [](const auto& info) { return info.param.name; });

// Size changes that are not numbers, straight or through the drag controller.
struct BadDragCase {
  std::string name;
  float drag;
};
void PrintTo(const BadDragCase& c, std::ostream* os) { *os << c.name; }

class HeroBadDragTest : public HeroTest, public ::testing::WithParamInterface<BadDragCase> {
 protected:
  // NaN compares unequal to everything, itself included, so a size spoiled by one fails here too.
  void ExpectSize(Vec3 expected) {
    EXPECT_FLOAT_EQ(Size().x, expected.x);
    EXPECT_FLOAT_EQ(Size().y, expected.y);
    EXPECT_FLOAT_EQ(Size().z, expected.z);
  }
  // Looks at world position and scale of both the hero and its visual, because a bad size could
  // spread from one to the other. isfinite turns down NaN and both infinities.
  void ExpectFinitePose() {
    for (platform::Transform* t : {&hero->transform(), hero->Visual()}) {
      for (float v : {t->position().x, t->position().y, t->position().z, t->lossyScale().x, t->lossyScale().y,
                      t->lossyScale().z})
        EXPECT_TRUE(std::isfinite(v)) << t->object().name();
    }
  }
};

TEST_P(HeroBadDragTest, LeavesTheSizeAsItWas) {
  hero->Go();
  // Moved off the starting shape first, so that a reset to 1 would not pass for an unchanged size.
  hero->AddSize(0.3f);
  const Vec3 before = Size();
  hero->AddSize(GetParam().drag);
  ExpectSize(before);
  EXPECT_TRUE(log_.Contains("[Hero] ignored a size change that is not a finite number"));
  Frames(10);  // the body and the collider follow the size
  ExpectSize(before);
  ExpectFinitePose();
  // 1.3 - 0.2 = 1.1 shows that the bad value left nothing behind in the stored size.
  hero->AddSize(-0.2f);
  EXPECT_NEAR(Size().y, 1.1f, 1e-5) << "later drags still work";
}

TEST_P(HeroBadDragTest, ThroughTheDragControllerLeavesTheSizeAsItWas) {
  auto* controller = world().CreateObject("Controller")->AddComponent<brisk::PlayerController>();
  // A tuning that turns any drag into the bad value.
  brisk::Config::Gameplay().scaleFactor = GetParam().drag;
  hero->Go();
  const Vec3 before = Size();
  auto& input = engine().input();
  input.Push({platform::InputEvent::Type::PointerDown, {100, 300}, 0});
  // The first move has no length, yet zero times infinity is NaN, so even a still finger is a case
  // of its own. The other two moves drag up and down.
  for (float y : {300.f, 340.f, 260.f}) {
    input.Push({platform::InputEvent::Type::PointerMove, {100, y}, 0});
    Frames(1);
    EXPECT_TRUE(std::isfinite(controller->Value()));
    controller->Drive(*hero);
    ExpectSize(before);
  }
  ExpectFinitePose();
}

// A plain clamp would not be enough for these: it would turn an infinite change into the largest
// or smallest size, where the tests expect no change at all.
INSTANTIATE_TEST_SUITE_P(NotANumber, HeroBadDragTest,
                         ::testing::Values(BadDragCase{"NaN", std::numeric_limits<float>::quiet_NaN()},
                                           BadDragCase{"Infinity", std::numeric_limits<float>::infinity()},
                                           BadDragCase{"MinusInfinity", -std::numeric_limits<float>::infinity()}),
                         [](const auto& info) { return info.param.name; });

// Feeds the drag into the hero from an update that runs before the controller's own.
class EarlyFeed : public platform::Component {
 public:
  platform::Ref<brisk::Hero> hero;
  platform::Ref<brisk::PlayerController> controller;
  void Update() override {
    // The test fills in both references only after the component is added, so an update without
    // them does nothing.
    if (hero && controller) controller->Drive(*hero);
  }
};

TEST_F(HeroTest, TheFeedAppliesThisFramesDragWhicheverUpdateRunsFirst) {
  auto* feed = world().CreateObject("Feed")->AddComponent<EarlyFeed>();
  auto* controller = world().CreateObject("Controller")->AddComponent<brisk::PlayerController>();
  feed->hero = hero;
  feed->controller = controller;
  hero->Go();
  auto& input = engine().input();
  input.SetDpi(160);
  input.Push({platform::InputEvent::Type::PointerDown, {100, 300}, 0});
  Frames(1);
  const float before = Size().y;
  input.Push({platform::InputEvent::Type::PointerMove, {100, 340}, 0});
  Frames(1);
  // A drag worked out only in the controller's own update would reach the hero one frame late and
  // leave the size unchanged here.
  EXPECT_NEAR(Size().y, before + 0.25f, 1e-4) << "the drag of this very frame";
  Frames(1);
  // The finger is still now; a value applied a second time would bring the change to 0.5.
  EXPECT_NEAR(Size().y, before + 0.25f, 1e-4) << "and only once";
  hero->Losing();
  // Another 40 px up, which would add a further 0.25 if the hero still took drags.
  input.Push({platform::InputEvent::Type::PointerMove, {100, 380}, 0});
  Frames(1);
  EXPECT_NEAR(Size().y, before + 0.25f, 1e-4) << "a falling hero keeps its shape";
}

TEST_F(HeroTest, StateTableOfARun) {
  EXPECT_EQ(hero->State(), StateMode::Ready);
  hero->Impulsed();  // ignored while ready
  EXPECT_EQ(hero->State(), StateMode::Ready);
  hero->Go();
  EXPECT_EQ(hero->State(), StateMode::Moving);
  EXPECT_EQ(hero->Animator()->CurrentId(), brisk::HeroClip::Run);
  EXPECT_FALSE(hero->Movement()->Disabled());

  hero->Impulsed();
  EXPECT_EQ(hero->State(), StateMode::Impulsed);
  EXPECT_EQ(hero->Animator()->CurrentId(), brisk::HeroClip::KnockBack);
  EXPECT_TRUE(log_.Contains("[Sound] Contact"));
  hero->Impulsed();  // a second hit while knocked back is ignored
  EXPECT_EQ(hero->tally().knockBacks, 1);
  Frames(2);
  EXPECT_TRUE(hero->Movement()->Disabled());
  // With the two frames above this makes 62, a little over a second at 60 frames per second.
  Frames(60);
  EXPECT_EQ(hero->State(), StateMode::Moving) << "back on its way a second after the knock-back";

  hero->Losing();
  EXPECT_EQ(hero->State(), StateMode::Losing);
  hero->Revived();
  EXPECT_EQ(hero->State(), StateMode::Losing) << "the play screen decides when it runs on";
  // The revived hero starts at its lowest height, the lower bound of the size.
  EXPECT_NEAR(Size().y, 0.2f, 1e-5);
  hero->Go();
  EXPECT_EQ(hero->State(), StateMode::Moving);
  hero->Losing();
  hero->Losed();
  // Go resumes a run from Losing, as above, but has no effect once the hero is Losed.
  hero->Go();
  EXPECT_EQ(hero->State(), StateMode::Losed);
  // Ignored calls leave no entry: the knock-back while ready, the second hit, the revival and the
  // last Go are all absent.
  std::vector<StateMode> expected{StateMode::Moving, StateMode::Impulsed, StateMode::Moving, StateMode::Losing,
                                  StateMode::Moving, StateMode::Losing,   StateMode::Losed};
  EXPECT_EQ(states, expected);
}

TEST_F(HeroTest, ReachingTheEndFinishesForGood) {
  hero->Go();
  ASSERT_TRUE(RunUntil([&] { return hero->State() == StateMode::Finished; }, 60 * 30));
  EXPECT_GT(hero->Progress(), 0.95f);
  EXPECT_EQ(hero->Animator()->CurrentId(), brisk::HeroClip::Finish);
  // Whatever this does to a finished hero, its height has to be back at 1 after 90 frames.
  hero->AddSize(0.6f);
  Frames(90);
  EXPECT_EQ(hero->Animator()->CurrentId(), brisk::HeroClip::Idle) << "the finish clip gives way to the idle clip";
  EXPECT_NEAR(Size().y, 1, 1e-5) << "the hero settles back to its own shape";
  hero->Go();
  EXPECT_EQ(hero->State(), StateMode::Finished);
}

TEST_F(HeroTest, CombosCountCleanPassesAndTheFifthStartsAFever) {
  hero->Go();
  // Passes 1 to 4 play entries 1, 2, 3 and 3: the fourth would be index 4, one past the end, and
  // is held at 3.
  for (int pass = 1; pass <= 4; ++pass) {
    hero->AddCombo();
    EXPECT_EQ(PlayInfo::result.combo, pass);
  }
  EXPECT_TRUE(log_.Contains("[Sound] Combo1"));
  EXPECT_TRUE(log_.Contains("[Sound] Combo3"));
  EXPECT_EQ(log_.Count("[Sound] Combo3"), 2) << "entry min(combo, length - 1) for passes 3 and 4";
  // The loops over the obstacles would pass without checking anything if the list were empty.
  ASSERT_FALSE(brisk::Obstacle::all().empty());
  hero->AddCombo();
  EXPECT_TRUE(hero->IsImortal());
  EXPECT_EQ(PlayInfo::result.combo, 0);
  EXPECT_TRUE(hero->comboParticlePlaying());
  EXPECT_TRUE(log_.Contains("[Sound] FeverStart"));
  for (auto* o : brisk::Obstacle::all()) EXPECT_TRUE(o->deactivated());
  EXPECT_EQ(hero->destSpeedFactor, 2);

  hero->AddCombo();  // ignored during the fever
  EXPECT_EQ(PlayInfo::result.combo, 0);
  hero->Impulsed();  // harmless during the fever
  EXPECT_EQ(hero->State(), StateMode::Moving);

  // The fever winds down in steps. After 14 seconds the hero slows to 0.4 but is still immortal, a
  // second later the immortality and the obstacles' deactivation end, and after about one more
  // second the target speed is 1 again.
  Frames(int(14 * 60) + 2);
  EXPECT_FLOAT_EQ(hero->destSpeedFactor, 0.4f);
  EXPECT_FALSE(hero->comboParticlePlaying());
  EXPECT_TRUE(hero->IsImortal());
  Frames(60);
  EXPECT_FALSE(hero->IsImortal());
  EXPECT_TRUE(log_.Contains("[Sound] FeverEnd"));
  for (auto* o : brisk::Obstacle::all()) EXPECT_FALSE(o->deactivated());
  Frames(61);
  EXPECT_EQ(hero->destSpeedFactor, 1);
  EXPECT_EQ(hero->tally().fevers, 1);
}

TEST_F(HeroTest, AKnockBackResetsTheCombo) {
  hero->Go();
  for (int i = 0; i < 4; ++i) hero->AddCombo();
  hero->Impulsed();
  EXPECT_EQ(PlayInfo::result.combo, 0);
  // Had the count stayed at 4, this pass would start a fever instead of counting as 1.
  hero->AddCombo();
  EXPECT_EQ(PlayInfo::result.combo, 1);
}

TEST_F(HeroTest, AfterARevivalTheFirstPassStartsAFever) {
  hero->Go();
  hero->Losing();
  hero->Revived();
  // The revival fills the combo up to its limit, so the next pass is the one that goes over it.
  EXPECT_EQ(PlayInfo::result.combo, PlayInfo::level.comboCount);
  hero->Go();
  hero->AddCombo();
  EXPECT_TRUE(hero->IsImortal());
}

TEST_F(HeroTest, NoCombosWithoutACountAsOnTheBonusLevel) {
  // A limit of 0 switches combos off; it does not mean that the first pass already exceeds it.
  // Eight passes are more than a normal level needs for a fever.
  PlayInfo::level.comboCount = 0;
  hero->Go();
  for (int i = 0; i < 8; ++i) hero->AddCombo();
  EXPECT_EQ(PlayInfo::result.combo, 0);
  EXPECT_FALSE(hero->IsImortal());
}

TEST_F(HeroTest, FallingDuringAFeverEndsItWithoutLeavingItsLookBehind) {
  hero->Go();
  for (int i = 0; i < 5; ++i) hero->AddCombo();
  ASSERT_TRUE(hero->IsImortal());
  hero->Losing();
  EXPECT_FALSE(hero->IsImortal());
  EXPECT_EQ(hero->destSpeedFactor, 1);
  EXPECT_FALSE(hero->comboParticlePlaying());
  for (auto* o : brisk::Obstacle::all()) EXPECT_FALSE(o->deactivated());
  // 1200 frames reach well past the 15 seconds or so after which an undisturbed fever plays its
  // end sound.
  Frames(20 * 60);
  EXPECT_FALSE(log_.Contains("[Sound] FeverEnd")) << "the fever's pending steps were cancelled";
}

TEST_F(HeroTest, TheSpeedFactorEasesTowardItsTarget) {
  hero->Go();
  hero->destSpeedFactor = 2;
  Frames(15);
  // The factor goes from 1 to 1.5 in a quarter of a second instead of jumping to its target.
  EXPECT_NEAR(hero->Movement()->SpeedFactor(), 1.5f, 0.02f);
  Frames(30);
  // The comparison is exact, so the easing has to land on the target and neither overshoot it nor
  // stop just short.
  EXPECT_EQ(hero->Movement()->SpeedFactor(), 2);
}

TEST_F(HeroTest, AHeroIdWithoutAVisualKeepsTheTemplatesLook) {
  // The average colour stands for the whole look here: an unknown id must leave it alone, and a
  // known id must still work after that miss.
  platform::Color before = hero->GetAverageColor();
  hero->Setup(9999);
  EXPECT_EQ(hero->GetAverageColor(), before);
  hero->Setup(1);
  EXPECT_EQ(hero->GetAverageColor(), brisk::Factory::Heros::GetVisual(1)->color);
  EXPECT_NEAR(hero->Visual()->localEulerAngles().y, 180, 1e-3) << "faces the camera while ready";
}

}  // namespace
}  // namespace gameplay_test
