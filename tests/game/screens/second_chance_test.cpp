// The second chance: the hero falls, the player takes the rewarded ad, and
// the revived run goes on with a fever; without the ad the countdown resumes.
#include <gtest/gtest.h>

#include <memory>

#include "framework/screens/popup_confirm.h"
#include "game/gameplay/hero.h"
#include "game/gameplay/hero_illusion.h"
#include "game/gameplay/layers.h"
#include "game/gameplay/level_triggers.h"
#include "game/gameplay/play_ground.h"
#include "game/screens/game_screens.h"
#include "infrastructure/ad/ad.h"
#include "platform/physics/collider.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "support/scripted_ad_provider.h"
#include "tests/game/screens/game_boot.h"

namespace brisk {
namespace {

using tessaro::GameManager;
using Call = testing_support::ScriptedAdProvider::Call;

// Runs the second chance from a real start of the game: Fall() boots, starts the level and drops
// the hero, and each test then raises the popup's buttons and steps frames to see how the run
// ends. The scripted provider answers the ad requests and records them in calls, which the tests
// read back. A test sets onShow before the ad button is raised, and hero_ is filled only by
// Fall().
class SecondChanceTest : public testing::GameBootTest {
 protected:
  // The provider is installed in the constructor, so it is in place before Fall() boots the game.
  SecondChanceTest() : provider_(std::make_shared<testing_support::ScriptedAdProvider>()) {
    infrastructure::Ad::Initialize(provider_);
  }

  // Starts the first level, lets the hero run a while, and drops it into a
  // dead zone; returns the second-chance popup.
  Popup_Prelose* Fall() {
    Boot();
    auto* main = dynamic_cast<State_Main*>(GameManager::CurrentState());
    // Each step that fails returns null, so the caller's assertion ends the test instead of a
    // later line using a missing object.
    if (!main) return nullptr;
    main->StartGame();
    if (!RunUntilState<State_Playing>(10)) return nullptr;
    Frames(60);
    hero_ = PlayGround::hero.get();
    if (!hero_) return nullptr;
    platform::Collider* body = nullptr;
    // The hero can carry several colliders; the dead zone is given the one whose object is on the
    // Hero layer.
    for (auto* c : hero_->object().GetComponentsInChildren<platform::Collider>(true))
      if (c->object().layer() == PhysicsLayer::Hero) body = c;
    if (!body) return nullptr;
    // The trigger handler is called directly, so the fall does not depend on the hero meeting a
    // gap in the level. The two frames let the popup open.
    world().CreateObject("Gap")->AddComponent<DeadZone>()->OnTriggerEnter(*body);
    Frames(2);
    return dynamic_cast<Popup_Prelose*>(GameManager::CurrentPopup());
  }

  std::shared_ptr<testing_support::ScriptedAdProvider> provider_;
  platform::Ref<Hero> hero_;
};

TEST_F(SecondChanceTest, TheRewardedAdRevivesTheHeroIntoAFever) {
  provider_->onShow = [](const Call& c) {
    if (c.kind == infrastructure::AdType::Rewarded) c.Succeed(true);
  };
  Popup_Prelose* popup = Fall();
  ASSERT_NE(popup, nullptr) << "the fall opens the second chance";
  ASSERT_EQ(hero_->State(), StateMode::Losing);
  // The outline is hidden during the fall, so finding it active later proves that the revive
  // brought it back.
  ASSERT_FALSE(PlayGround::heroIllusion->object().activeSelf());
  const int fevers = hero_->tally().fevers;

  popup->adButton->onClick.Raise();
  // This is the first ad asked for since the game started, so nothing before the fall has
  // requested one.
  ASSERT_EQ(provider_->calls.size(), 1u);
  EXPECT_EQ(provider_->last().placement, "campaign_losing");
  EXPECT_TRUE(popup->readyContent->activeSelf());
  EXPECT_TRUE(PlayGround::heroIllusion->object().activeSelf()) << "the outline comes back";
  Frames(5 * 60);
  EXPECT_FALSE(popup->offerContent->activeSelf()) << "the offer has animated out";
  EXPECT_EQ(GameManager::CurrentPopup(), popup) << "once revived, it waits for the player";

  popup->readyButton->onClick.Raise();
  Frames(2);
  ASSERT_TRUE(hero_);
  EXPECT_EQ(hero_->State(), StateMode::Moving);
  EXPECT_EQ(hero_->tally().fevers, fevers + 1);
  EXPECT_EQ(GameManager::CurrentPopup(), nullptr);
}

TEST_F(SecondChanceTest, WithoutTheAdTheCountdownResumesAndTheLevelIsLost) {
  provider_->onShow = [](const Call& c) {
    if (c.kind == infrastructure::AdType::Rewarded) c.Fail("no_fill");
  };
  Popup_Prelose* popup = Fall();
  ASSERT_NE(popup, nullptr);
  Frames(30);
  const float left = popup->timer;
  popup->adButton->onClick.Raise();
  auto* notice = dynamic_cast<tessaro::Popup_Confirm*>(GameManager::CurrentPopup());
  ASSERT_NE(notice, nullptr) << "the player is told there is no ad";
  // Two seconds, more than the countdown had left after its first 30 frames, so an unpaused timer
  // would have run out.
  Frames(120);
  EXPECT_FLOAT_EQ(popup->timer, left) << "the countdown waits while the notice is up";
  notice->Close(true);
  // A third of a second is enough to see the timer fall from about 1.5 s while the offer is still
  // open and its button usable.
  Frames(20);
  EXPECT_LT(popup->timer, left);
  EXPECT_TRUE(popup->adButton->IsInteractable());
  // The test for an empty reference comes first, so the state is never read through a hero that is
  // gone.
  ASSERT_TRUE(RunUntil([this] { return !hero_ || hero_->State() == StateMode::Losed; }, 3 * 60));
  ASSERT_TRUE(RunUntil([] { return dynamic_cast<Popup_Lose*>(GameManager::CurrentPopup()) != nullptr; }, 60));

  // The lose popup's button shows the level-end interstitial after it closes.
  const std::size_t asked = provider_->calls.size();
  // The wait above ended with this popup on top, so the cast finds it. The interstitial is asked
  // for within the tap, before another frame runs.
  dynamic_cast<Popup_Lose*>(GameManager::CurrentPopup())->button->onClick.Raise();
  ASSERT_EQ(provider_->calls.size(), asked + 1);
  EXPECT_EQ(provider_->last().placement, "campaign_end");
  EXPECT_EQ(provider_->last().kind, infrastructure::AdType::Interstitial);
}

}  // namespace
}  // namespace brisk
