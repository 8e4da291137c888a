// The play screen's model views over the shipped layout: the combo bar and
// its fever countdown (on the frame clock without the time scale), the gems
// picked up of those laid; and the worlds popup with the one-time reward.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/screens/game_manager.h"
#include "game/model/config.h"
#include "game/model/play_info.h"
#include "game/model/profile.h"
#include "game/screens/main_links.h"
#include "game/screens/meta.h"
#include "infrastructure/profile/profile.h"
#include "platform/device/url_opener.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "tests/game/screens/level_loop_fixture.h"

namespace brisk {
namespace {

using tessaro::GameManager;

// Builds on the level loop so the views are checked inside a real play, with values written
// straight into PlayInfo instead of being earned by the hero.
class PlayModelViewTest : public testing::LevelLoopTest {
 protected:
  // Returns the first view of that type, or null; callers assert on it before use.
  UiPlayModelView* View(UiPlayModelView::Type type) {
    for (auto* view : world().FindObjectsOfType<UiPlayModelView>())
      if (view->type == type) return view;
    return nullptr;
  }
  // Reads the colour from the Image on the bar's own object, which must be there.
  platform::Color BarColour(UiPlayModelView& view) {
    return view.progressBar->object().GetComponent<platform::ui::Image>()->color;
  }
};

// Runs one view through its two modes. The combo part slows the game, and the fever part stops it,
// to prove that the countdown follows frames rather than scaled time.
TEST_F(PlayModelViewTest, TheComboBarShowsTheComboThenCountsTheFeverDownOnRealTime) {
  ASSERT_NE(OpenMain({2, 1, 0, 0}), nullptr);
  ASSERT_NE(Play(), nullptr);
  UiPlayModelView* combo = View(UiPlayModelView::Type::Combo);
  ASSERT_NE(combo, nullptr) << "the play screen has its combo bar";
  ASSERT_NE(combo->progressBar.get(), nullptr);
  ASSERT_NE(hero_.get(), nullptr);
  auto& time = engine().time();
  time.SetTimeScale(0.05f);  // the hero barely moves; scaled waits still pass
  PlayInfo::result.combo = 0;
  // At 60 frames a second, 130 frames are about 2.17 seconds, or roughly 0.11 seconds of game time
  // at this scale.
  Frames(130);
  EXPECT_FALSE(combo->progressBar->object().activeSelf()) << "no combo, no bar";
  PlayInfo::result.combo = 2;
  Frames(130);
  EXPECT_TRUE(combo->progressBar->object().activeSelf());
  EXPECT_EQ(combo->shown(), 2);

  // Set before the hero becomes immortal, so the fever that starts there lasts 2 seconds.
  Config::Gameplay().comboDuration = 2;
  time.SetTimeScale(1);
  hero_->SetImortal(true);
  Frames(8);
  ASSERT_TRUE(combo->decreasing) << "a fever turns the bar into its countdown";
  // Kept as a baseline, because some of the fever has already run by now; the check below compares
  // the difference, not the absolute time left.
  const float started = combo->feverLeft();
  EXPECT_EQ(BarColour(*combo), UiPlayModelView::kFeverColor);
  time.SetTimeScale(0);
  Frames(30);
  EXPECT_NEAR(started - combo->feverLeft(), 0.5f, 0.02f) << "half a second of frames with the game stopped";
  // With the 8 and 30 frames before, 108 have passed, or 1.8 seconds of 2. That is beyond the 1.5
  // second mark where the bar hides, yet short of the end, so decreasing must still hold.
  Frames(70);
  EXPECT_FALSE(combo->progressBar->object().activeSelf()) << "the bar goes half a second before the end";
  EXPECT_TRUE(combo->decreasing) << "and waits for the fever to end";
  // Ending the immortality is what releases the view: the flag drops and the combo colour returns.
  hero_->SetImortal(false);
  Frames(2);
  EXPECT_FALSE(combo->decreasing);
  EXPECT_EQ(BarColour(*combo), UiPlayModelView::kComboColor);
  time.SetTimeScale(1);
}

TEST_F(PlayModelViewTest, TheCollectedViewShowsTheGemsPickedUpOfThoseLaid) {
  ASSERT_NE(OpenMain({2, 1, 0, 0}), nullptr);
  ASSERT_NE(Play(), nullptr);
  UiPlayModelView* collected = View(UiPlayModelView::Type::CollectedGems);
  ASSERT_NE(collected, nullptr);
  engine().time().SetTimeScale(0.05f);
  // Both numbers are written after Play, and the slowed clock keeps the hero from picking up more
  // gems while the view catches up.
  PlayInfo::result.grabGems = 3;
  PlayInfo::result.totalGems = 17;
  Frames(130);
  EXPECT_EQ(collected->label->text(), "3/17");
  engine().time().SetTimeScale(1);
}

TEST_F(PlayModelViewTest, TheSocialRewardPaysFiftyGemsOnceAndThenTheWorldsPopupShowsThePage) {
  std::vector<std::string> opened;
  // Replaces the real opener, so the page address is recorded and no browser starts; returning
  // true reports success.
  platform::device::SetUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  State_Main* main = OpenMain({2, 1, 0, 0});
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(main->levelsButton->object().activeSelf()) << "the worlds popup links itself in";
  main->levelsButton->onClick.Raise();
  Frames(2);
  auto* worlds = dynamic_cast<Popup_Worlds*>(GameManager::CurrentPopup());
  ASSERT_NE(worlds, nullptr);
  EXPECT_FALSE(worlds->instagramButton->object().activeSelf()) << "the page shows once the reward was taken";
  EXPECT_FALSE(worlds->facebookButton->object().activeSelf());
  auto rewards = world().FindObjectsOfType<InstagramReward>();
  ASSERT_EQ(rewards.size(), 1u);
  // Read before the click, so the check measures the gain and not a fixed balance.
  const int gems = infrastructure::Profile::Gems();
  rewards[0]->button->onClick.Raise();
  // A second request in the same frame as the click, before anything could remove the button: the
  // balance must still rise by one kGems and one page open.
  rewards[0]->Take();
  Frames(1);
  EXPECT_EQ(infrastructure::Profile::Gems(), gems + InstagramReward::kGems) << "paid once";
  EXPECT_TRUE(Profile::DidCheckInstagram());
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], Config::Socials().instagramUrlGlobal);
  EXPECT_NE(dynamic_cast<Popup_Rewards*>(GameManager::CurrentPopup()), nullptr) << "the reward popup shows the gems";
  GameManager::ClosePopup(true);
  Frames(40);
  // The game isn't booted again and OpenMain doesn't touch the reward flag, so the fresh screen
  // sees it as taken. The pointer is renewed because the earlier main screen was replaced.
  main = OpenMain({2, 1, 0, 0});
  main->levelsButton->onClick.Raise();
  Frames(2);
  worlds = dynamic_cast<Popup_Worlds*>(GameManager::CurrentPopup());
  ASSERT_NE(worlds, nullptr);
  EXPECT_TRUE(worlds->instagramButton->object().activeSelf());
  EXPECT_TRUE(world().FindObjectsOfType<InstagramReward>().empty()) << "the reward's button is gone";
}

TEST_F(PlayModelViewTest, TheProfileGemsCountUpOverASecondAndLandOnTheBalance) {
  ASSERT_NE(OpenMain({2, 1, 0, 0}), nullptr);
  // The view is built by hand here, with its type and label set before the first frame runs it.
  platform::Object* object = world().CreateObject("Balance");
  object->AddComponent<platform::ui::RectTransform>();
  auto* text = object->AddComponent<platform::ui::Text>();
  auto* view = object->AddComponent<UiPlayModelView>();
  view->type = UiPlayModelView::Type::ProfileGems;
  view->label = text;
  Frames(2);
  const int start = infrastructure::Profile::Gems();
  // The first value appears at once, without counting up from zero.
  EXPECT_EQ(text->text(), std::to_string(start));
  infrastructure::Profile::EarnGems(120, "test", "gain");
  // Half a second into a one-second count, so the shown number must lie strictly between the old
  // and new balance.
  Frames(30);
  EXPECT_GT(view->shown(), start) << "counting up";
  EXPECT_LT(view->shown(), start + 120);
  // 70 frames in all, about 1.17 seconds, which is past the end of the count.
  Frames(40);
  EXPECT_EQ(text->text(), std::to_string(start + 120)) << "it lands on the balance";
  EXPECT_EQ(object->transform().localScale().x, 1.f) << "and stops jiggling";
}

// Two small components that decide about their own object once it starts running.
TEST_F(PlayModelViewTest, AViewOnLevelHidesOnTheFirstLevelAndAButtonSoundNeedsAButton) {
  ASSERT_NE(OpenMain({1, 1, 0, 0}), nullptr);
  infrastructure::Profile::SetLevel(1);
  platform::Object* first = world().CreateObject("OnLevel");
  first->AddComponent<UiViewOnLevel>();
  Frames(1);
  // The level rises only after the first view has had its frame. It must stay hidden, while the
  // second view, created at level 2, stays visible.
  infrastructure::Profile::SetLevel(2);
  platform::Object* second = world().CreateObject("OnLevel2");
  second->AddComponent<UiViewOnLevel>();
  Frames(1);
  EXPECT_FALSE(first->activeSelf());
  EXPECT_TRUE(second->activeSelf());
  platform::Object* plain = world().CreateObject("NoButton");
  plain->AddComponent<UiButtonSound>();
  Frames(2);
  EXPECT_EQ(plain->GetComponent<UiButtonSound>(), nullptr) << "without a button it removes itself";
}

}  // namespace
}  // namespace brisk
