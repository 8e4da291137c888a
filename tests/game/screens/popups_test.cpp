// The end-of-level popups through the screen manager: the second chance in
// each of its endings, pause home and resume, the lose popup's single
// close, and the reward popup's contents.
#include <gtest/gtest.h>

#include <string>

#include "framework/screens/popup_confirm.h"
#include "framework/widgets/ui_show_hide.h"
#include "game/gameplay/hero_illusion.h"
#include "game/gameplay/play_ground.h"
#include "game/model/factory.h"
#include "game/model/play_info.h"
#include "infrastructure/ad/ad.h"
#include "tests/game/screens/level_loop_fixture.h"

namespace brisk {
namespace {

using tessaro::GameManager;

// Plays the end-of-level popups in the running game. Each test opens the main screen through the
// fixture, brings up a popup by a fall, a button or a direct open, then steps frames and reads
// back the popup, the hero, the time scale and the screen stack. Ad answers are scripted through
// onRewarded, which has to be set before the ad button is raised. Frame counts stand for real time
// at 60 a second, and the popup's own countdown has to run on while the game's time scale is 0.
enum class Revive { None, Rewarded, Unavailable };
enum class Then { Nothing, ReadyTap, BackKey };

// One row of the table. The field then is read only after a rewarded ad, so the other rows leave
// it at Nothing.
struct ChanceCase {
  const char* name;
  Revive revive;
  Then then;
  bool runsOn;  // else the level is lost
};

class SecondChance : public testing::LevelLoopTest, public ::testing::WithParamInterface<ChanceCase> {};

TEST_P(SecondChance, EndsInARunOnOrALoss) {
  const ChanceCase& c = GetParam();
  // Set before the fall, so the answer is ready when the ad button is raised. The request is
  // answered inside the call itself, with no frames in between. In the untouched case the button
  // is never raised.
  onRewarded = [&c](const Call& call) {
    EXPECT_EQ(call.placement, "campaign_losing");
    if (c.revive == Revive::Rewarded) call.Succeed(true);
    else call.Fail("no_fill");
  };
  ASSERT_NE(OpenMain({2, 1, 0, 0}), nullptr);
  Popup_Prelose* popup = Fall();
  ASSERT_NE(popup, nullptr) << "the fall opens the second chance";
  ASSERT_EQ(hero_->State(), StateMode::Losing);
  // The game is frozen under the popup, so the countdown below can only advance on unscaled time.
  EXPECT_FLOAT_EQ(engine().time().timeScale(), 0.f);
  EXPECT_TRUE(popup->offerContent->activeSelf());
  EXPECT_FALSE(popup->readyContent->activeSelf());
  // Kept so that the later check is for one more fever, however many the run had already earned.
  const int fevers = hero_->tally().fevers;

  Frames(30);  // half a second of the countdown
  // The bar is the time left over the full two seconds: after half a second about 1.5 s remain,
  // and the fill is about 0.75.
  EXPECT_NEAR(popup->progress->fillAmount(), popup->timer / 2, 1e-5);
  EXPECT_LT(popup->progress->fillAmount(), 1.f);
  const float left = popup->timer;
  if (c.revive != Revive::None) popup->adButton->onClick.Raise();
  // A failed ad puts a notice on top of the second chance, so the current popup is the confirm
  // popup until it is closed. The 120 frames are two seconds, more than was left, so a countdown
  // that kept running would have ended by then.
  if (c.revive == Revive::Unavailable) {
    auto* notice = dynamic_cast<tessaro::Popup_Confirm*>(GameManager::CurrentPopup());
    ASSERT_NE(notice, nullptr);
    Frames(120);
    EXPECT_FLOAT_EQ(popup->timer, left) << "the countdown waits for the ad";
    notice->Close(true);
    Frames(1);
    EXPECT_TRUE(popup->adButton->IsInteractable());
    // It goes on from where it paused: the rest of the two seconds.
    const int frames = int(left * 60);
    // With about 1.5 s left this is roughly 90 frames, of which 85 are run here after the one
    // above. The popup must still be open just short of its end, and the 20 frames further down
    // carry it past.
    Frames(frames - 5);
    EXPECT_EQ(GameManager::CurrentPopup(), popup);
  }
  // A granted reward changes the popup at once: time runs again and the ready panel shows before
  // any frame has passed.
  if (c.revive == Revive::Rewarded) {
    EXPECT_TRUE(popup->revived());
    EXPECT_FLOAT_EQ(engine().time().timeScale(), 1.f);
    EXPECT_TRUE(popup->readyContent->activeSelf());
    EXPECT_TRUE(PlayGround::heroIllusion->object().activeSelf()) << "the outline comes back";
    // Five seconds outlast the two-second countdown, which shows that the revive stopped it, and
    // they give the offer time to animate out.
    Frames(5 * 60);
    EXPECT_EQ(GameManager::CurrentPopup(), popup) << "once revived it waits for the player";
    EXPECT_FALSE(popup->offerContent->activeSelf()) << "the offer has left";
    if (c.then == Then::ReadyTap) popup->readyButton->onClick.Raise();
    if (c.then == Then::BackKey) engine().input().Push({platform::InputEvent::Type::Back});
  }
  Frames(20);
  // The hero reference is checked before the state is read through it, as the popup may have
  // closed during the frames above.
  ASSERT_TRUE(hero_);
  if (c.runsOn) {
    EXPECT_EQ(GameManager::CurrentPopup(), nullptr);
    EXPECT_EQ(hero_->State(), StateMode::Moving);
    EXPECT_EQ(hero_->tally().fevers, fevers + 1) << "a revived run goes on in a fever";
    EXPECT_FLOAT_EQ(engine().time().timeScale(), 1.f);
    return;
  }
  // The untouched case has used only about 50 frames by now, so the limit has to cover the rest of
  // its countdown as well as the loss itself.
  ASSERT_TRUE(RunUntil([this] { return hero_->State() == StateMode::Losed; }, 150));
  Frames(2);
  EXPECT_NE(dynamic_cast<Popup_Lose*>(GameManager::CurrentPopup()), nullptr);
  EXPECT_FLOAT_EQ(engine().time().timeScale(), 1.f);
}

INSTANTIATE_TEST_SUITE_P(
    EndOfLevel, SecondChance,
    ::testing::Values(ChanceCase{"RevivedThenReadyTap", Revive::Rewarded, Then::ReadyTap, true},
                      ChanceCase{"RevivedThenBackKeepsTheRun", Revive::Rewarded, Then::BackKey, true},
                      ChanceCase{"NoAdResumesTheCountdownWhereItPaused", Revive::Unavailable, Then::Nothing, false},
                      ChanceCase{"UntouchedItLosesAfterTwoSecondsOfRealTime", Revive::None, Then::Nothing, false}),
    [](const auto& info) { return std::string(info.param.name); });

class EndOfLevelPopups : public testing::LevelLoopTest {};

TEST_F(EndOfLevelPopups, UntouchedTheSecondChanceEndsAfterTwoSecondsWhileTheGameStandsStill) {
  ASSERT_NE(OpenMain({2, 1, 0, 0}), nullptr);
  Popup_Prelose* popup = Fall();
  ASSERT_NE(popup, nullptr);
  const float progress = hero_->Progress();
  Frames(110);  // 1.87 s of real time at time scale 0
  EXPECT_EQ(GameManager::CurrentPopup(), popup);
  EXPECT_FLOAT_EQ(hero_->Progress(), progress) << "nothing moves while it counts down";
  Frames(12);
  EXPECT_NE(GameManager::CurrentPopup(), popup);
  EXPECT_EQ(hero_->State(), StateMode::Losed);
}

// Both ways out of the pause run in one test, each pass from a newly opened main screen. Going
// home must leave State_Main alone on the stack, with no playing screen beneath it, while resuming
// must return to the very same playing screen.
TEST_F(EndOfLevelPopups, PauseResumesOrGoesHomeWithAFreshStack) {
  for (bool home : {false, true}) {
    SCOPED_TRACE(home ? "home" : "resume");
    ASSERT_NE(OpenMain({2, 1, 0, 0}), nullptr);
    State_Playing* playing = Play();
    ASSERT_NE(playing, nullptr);
    Frames(30);
    playing->pauseButton->onClick.Raise();
    auto* pause = dynamic_cast<Popup_Pause*>(GameManager::CurrentPopup());
    ASSERT_NE(pause, nullptr);
    EXPECT_FLOAT_EQ(engine().time().timeScale(), 0.f);
    // Read after the pause has begun, so it serves twice: equal after 30 frames means the hero
    // stood still, and greater after resuming means the run goes on.
    const float progress = hero_->Progress();
    Frames(30);
    EXPECT_FLOAT_EQ(hero_->Progress(), progress);
    (home ? pause->homeButton : pause->resumeButton)->onClick.Raise();
    Frames(3);
    EXPECT_FLOAT_EQ(engine().time().timeScale(), 1.f);
    EXPECT_EQ(GameManager::CurrentPopup(), nullptr);
    if (home) {
      ASSERT_NE(dynamic_cast<State_Main*>(GameManager::CurrentState()), nullptr);
      EXPECT_EQ(GameManager::TypeStack(), std::vector<std::string>{"State_Main"});
    } else {
      EXPECT_EQ(GameManager::CurrentState(), playing);
      Frames(10);
      EXPECT_GT(hero_->Progress(), progress);
    }
  }
}

TEST_F(EndOfLevelPopups, TheLosePopupClosesOnceAndTheSameLevelIsPreparedAgain) {
  ASSERT_NE(OpenMain({3, 1, 0, 0}), nullptr);
  ASSERT_NE(Fall(), nullptr);
  ASSERT_TRUE(RunUntil([] { return dynamic_cast<Popup_Lose*>(GameManager::CurrentPopup()) != nullptr; }, 200));
  auto* lose = dynamic_cast<Popup_Lose*>(GameManager::CurrentPopup());
  Frames(1);
  EXPECT_TRUE(log_.Contains("[Sound] Sounds/Lose"));
  // Counted before the first tap, so the difference covers only what closing the popup asks for.
  const std::size_t asked = provider_->calls.size();
  int opened = 0;
  GameManager::OnOpenState().Subscribe([&](tessaro::GameState*) { ++opened; });
  // Two taps and a back key arrive with no frame between them. Only the first may count, otherwise
  // a second interstitial would be asked for or the menu opened twice.
  lose->button->onClick.Raise();
  lose->button->onClick.Raise();
  lose->Back();
  EXPECT_FALSE(lose->button->IsInteractable());
  EXPECT_EQ(provider_->calls.size(), asked + 1) << "one level-end interstitial";
  EXPECT_EQ(provider_->last().placement, "campaign_end");
  ASSERT_NE(RunUntilState<State_Main>(10), nullptr);
  Frames(2);
  EXPECT_EQ(opened, 1) << "the playing screen is closed back to the menu once";
  EXPECT_EQ(PlayInfo::level.number, 3) << "the next attempt is at the same level";
}

// The last three fields are the panels expected to show. The empty panel belongs only to the row
// with neither gems nor a hero, and a heroId of 0 stands for no hero. The delay is in seconds.
struct RewardCase {
  const char* name;
  int gems, heroId;
  float delay;
  bool empty, gemsShown, heroShown;
};

class RewardPopup : public testing::LevelLoopTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardPopup, ShowsWhatWasGivenAfterItsDelay) {
  const RewardCase& c = GetParam();
  ASSERT_NE(OpenMain({2, 1, 0, 0}), nullptr);
  auto* popup = GameManager::OpenPopup<Popup_Rewards>();
  ASSERT_NE(popup, nullptr);
  // Setup returns the popup itself and fills the panels at once, so the contents can be checked
  // before any frame runs. Only the animation waits for the delay.
  ASSERT_EQ(popup->Setup(c.gems, c.heroId, c.delay), popup);
  EXPECT_EQ(popup->emptyContent->activeSelf(), c.empty);
  EXPECT_EQ(popup->gemsContent->activeSelf(), c.gemsShown);
  EXPECT_EQ(popup->heroContent->activeSelf(), c.heroShown);
  if (c.gemsShown) EXPECT_EQ(popup->gemsLabel->text(), "+" + std::to_string(c.gems));
  if (c.heroShown) {
    ASSERT_NE(popup->heroImage->sprite, nullptr);
    // Compares the pixels, so the check holds even if the popup's texture is a different object
    // from the visual's.
    EXPECT_EQ(popup->heroImage->sprite->texture->rgba, Factory::Heros::GetVisual(c.heroId)->Sprite()->rgba);
  }
  // Looks through every show/hide widget in the scene and counts only those under this popup, so
  // the main screen's own animations cannot make it true.
  auto shown = [popup] {
    for (auto* s : tessaro::UiShowHide::all())
      if (s->transform().IsChildOf(&popup->transform()) && s->Visible()) return true;
    return false;
  };
  // For a delay of 1 s this is 57 frames with nothing visible, and the 6 below bring it to 63,
  // just past the delay. For a delay of 0 it is -3, and the early check is skipped.
  const int beforeDelay = int(c.delay * 60) - 3;
  if (beforeDelay > 0) {
    Frames(beforeDelay);
    EXPECT_FALSE(shown()) << "not before its delay";
  }
  Frames(6);
  EXPECT_TRUE(shown());
  EXPECT_EQ(log_.Count("[Sound] Sounds/UnlockHero"), c.heroShown ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(EndOfLevel, RewardPopup,
                         ::testing::Values(RewardCase{"Nothing", 0, 0, 0, true, false, false},
                                           RewardCase{"GemsOnly", 50, 0, 0, false, true, false},
                                           RewardCase{"HeroOnly", 0, 5, 0, false, false, true},
                                           RewardCase{"GemsAndHeroAfterASecond", 30, 5, 1, false, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brisk
