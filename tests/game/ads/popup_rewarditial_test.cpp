// The rewarditial popup counts down on real time, then starts its ad and
// closes; declining answers at once, and the callback hears one answer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/screens/game_canvas.h"
#include "framework/screens/game_manager.h"
#include "framework/screens/screen_templates.h"
#include "framework/widgets/ui_show_hide.h"
#include "game/ads/popup_rewarditial.h"
#include "infrastructure/ad/rewarditial.h"
#include "platform/resources/templates.h"
#include "platform/ui/ui_builder.h"
#include "support/engine_fixture.h"
#include "support/scripted_ad_provider.h"

namespace brisk {
namespace {

namespace ui = platform::ui;
using infrastructure::AdPlace;
using infrastructure::AdType;
using tessaro::GameManager;

// The same key registers the popup's tree here and opens it in Open().
constexpr const char* kTemplate = "Tests/Popup_Rewarditial";

// Works without the game's boot: the constructor supplies a canvas, a GameManager, a popup tree
// built in code and the scripted provider, which is all these tests use.
class RewarditialPopupTest : public testing_support::EngineTest {
 protected:
  RewarditialPopupTest() : provider_(std::make_shared<testing_support::ScriptedAdProvider>()) {
    // The popup's members bound to a tree of its own.
    platform::Templates::Register(kTemplate, [](platform::World& world) {
      // No layout is loaded, so the popup's members are assigned by hand to the nodes made below.
      auto* popup = tessaro::BuildScreen<Popup_Rewarditial>(world, "Popup_Rewarditial");
      platform::Transform* root = &popup->transform();
      popup->title = ui::CreateText(root, "Title", "", 28);
      popup->description = ui::CreateText(root, "Description", "", 18);
      popup->countingLabel = ui::CreateText(root, "Counting", "", 18);
      popup->noThanksButton = ui::CreateButton(root, "NoThanks", "No, thanks");
      // It hides for a while after closing, as a laid-out popup does.
      popup->object().AddComponent<tessaro::UiShowHide>()->hideConfig.delay = 0.3f;
      return &popup->object();
    });
    ui::CreateCanvas(world())->AddComponent<tessaro::GameCanvas>();
    world().CreateObject("Manager")->AddComponent<GameManager>();
    infrastructure::Ad::Initialize(provider_);
  }

  // Answers from every popup opened in a test collect in the same answers_ list, so a test that
  // opens several clears it in between. If opening fails, Setup is skipped and null is returned.
  Popup_Rewarditial* Open() {
    auto* popup = GameManager::OpenPopupFromTemplate<Popup_Rewarditial>(kTemplate);
    if (popup)
      popup->Setup("FREE GEMS", "Watch a video for 5 gems", place_, [this](bool succeed, bool rewarded) {
        answers_.emplace_back(succeed, rewarded);
      });
    return popup;
  }

  // Steps `seconds` of frames (or until the provider is asked), noting each
  // new label with the second it appeared in.
  void Watch(platform::Ref<Popup_Rewarditial> popup, float seconds, bool untilAsked = false) {
    // Adding a half rounds to the nearest frame. 0.9f lies slightly below 0.9, so a bare cast
    // could give 53 frames where 54 are meant.
    const int frames = int(seconds * 60 + 0.5f);
    // Taken at the start, so that untilAsked waits for a new request. With one call already
    // recorded, the loop stops at the second.
    const std::size_t asked = provider_->calls.size();
    for (int i = 0; i < frames && !(untilAsked && provider_->calls.size() > asked); ++i) {
      Frames(1);
      // The popup may be destroyed while the frames run, after which the Ref tests false. Passing
      // nullptr uses the same path to step frames without reading a label.
      ui::Text* label = popup ? popup->countingLabel.get() : nullptr;
      if (!label) continue;
      // Compares with the newest entry alone, so a text that stays up for 60 frames is noted once,
      // at its first frame. The time is the real one because the scaled clock can stand still.
      if (labels_.empty() || labels_.back().first != label->text())
        labels_.emplace_back(label->text(), engine().time().realtime());
    }
  }

  std::shared_ptr<testing_support::ScriptedAdProvider> provider_;
  AdPlace place_{AdType::Rewarditial, "rewarditial_gems"};
  // Pairs of succeed and rewarded, in the order the callback heard them.
  std::vector<std::pair<bool, bool>> answers_;
  std::vector<std::pair<std::string, double>> labels_;
};

TEST_F(RewarditialPopupTest, CountsDownFromTheDelayOnRealTimeThenStartsTheAdAndCloses) {
  engine().time().SetTimeScale(0);  // the game may be paused behind it
  auto* popup = Open();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->title->text(), "FREE GEMS");
  EXPECT_EQ(popup->description->text(), "Watch a video for 5 gems");
  // The label reaches 0 after five seconds and stays for one more, so at 5.5 seconds the ad must
  // not have been requested yet.
  Watch(popup, 5.5f);
  EXPECT_TRUE(provider_->calls.empty()) << "still counting";
  // The request is due at about six seconds. Watching stops in the frame it arrives, while the
  // popup is still hiding.
  Watch(popup, 1, true);
  std::vector<std::string> texts;
  for (const auto& [text, at] : labels_) texts.push_back(text);
  EXPECT_EQ(texts, (std::vector<std::string>{"Video starting in 5...", "Video starting in 4...",
                                             "Video starting in 3...", "Video starting in 2...",
                                             "Video starting in 1...", "Video starting in 0..."}));
  // Starts at the second label because each step is measured from the one before it. The tolerance
  // of 0.05 seconds is three frames.
  for (std::size_t i = 1; i < labels_.size(); ++i)
    EXPECT_NEAR(labels_[i].second - labels_[i - 1].second, 1.0, 0.05) << labels_[i].first;
  ASSERT_EQ(provider_->calls.size(), 1u);
  EXPECT_EQ(provider_->last().kind, AdType::Rewarditial);
  EXPECT_EQ(provider_->last().placement, "rewarditial_gems");
  EXPECT_TRUE(answers_.empty()) << "closing is no answer";
  EXPECT_EQ(GameManager::CurrentPopup(), nullptr);
  // The manager no longer counts the popup as current, but its object lives on through the 0.3
  // second hide delay. The Ref shows when it is gone, which the raw pointer cannot do.
  platform::Ref<Popup_Rewarditial> hiding(popup);
  ASSERT_TRUE(hiding) << "still hiding";
  hiding->Back();  // a back key while it hides changes nothing
  Frames(60);
  EXPECT_FALSE(hiding) << "gone once hidden";
  // The popup has been destroyed by now, so the ad's answer must reach the callback without going
  // through it.
  provider_->last().Succeed(true);
  EXPECT_EQ(answers_, (std::vector<std::pair<bool, bool>>{{true, true}}));
}

TEST_F(RewarditialPopupTest, ADelayOfZeroShowsZeroForASecondAndANegativeOneStartsAtOnce) {
  infrastructure::Rewarditial::SetDelay(0);
  auto* popup = Open();
  // The label 0 is due to last a full second. At 0.9 seconds nothing may be requested, and the
  // next 0.3 seconds carry the watch past the mark.
  Watch(popup, 0.9f);
  EXPECT_TRUE(provider_->calls.empty());
  Watch(popup, 0.3f, true);
  ASSERT_EQ(labels_.size(), 1u);
  EXPECT_EQ(labels_[0].first, "Video starting in 0...");
  EXPECT_EQ(provider_->calls.size(), 1u);

  infrastructure::Rewarditial::SetDelay(-3);
  // The labels start afresh but the provider's calls do not, which is why the count expected below
  // is two.
  labels_.clear();
  popup = Open();
  // A marker that any countdown text would overwrite. A negative delay writes no label, so the
  // marker is all that Watch finds.
  popup->countingLabel->SetText("as laid out");
  Watch(popup, 0.1f, true);
  EXPECT_EQ(provider_->calls.size(), 2u);
  ASSERT_EQ(labels_.size(), 1u);
  EXPECT_EQ(labels_[0].first, "as laid out");
}

TEST_F(RewarditialPopupTest, TheLargestStoredDelayCountsDownFromItself) {
  // The largest 32-bit int: adding even one second to it as an int would overflow, and a float,
  // whose steps are 128 wide at this size, could not tell 2147483647 from 2147483646.
  infrastructure::Rewarditial::SetDelay(2147483647);
  auto* popup = Open();
  Watch(popup, 1.5f);
  ASSERT_EQ(labels_.size(), 2u);
  EXPECT_EQ(labels_[0].first, "Video starting in 2147483647...");
  EXPECT_EQ(labels_[1].first, "Video starting in 2147483646...");
  EXPECT_TRUE(provider_->calls.empty());
}

TEST_F(RewarditialPopupTest, DecliningDuringTheCountdownAnswersAtOnceAndNothingShowsLater) {
  for (bool byButton : {true, false}) {
    SCOPED_TRACE(byButton ? "no-thanks button" : "back key");
    answers_.clear();
    auto* popup = Open();
    Watch(popup, 2);
    if (byButton) popup->noThanksButton->onClick.Raise();
    else popup->Back();
    EXPECT_EQ(answers_, (std::vector<std::pair<bool, bool>>{{false, false}}));
    EXPECT_EQ(GameManager::CurrentPopup(), nullptr);
    // The popup is closed but still exists, as no frame has passed since. A second back key must
    // not add a second answer.
    popup->Back();
    // Longer than the whole countdown of about six seconds, so a countdown that was still running
    // would have requested its ad by the end.
    Watch(nullptr, 8);
    EXPECT_TRUE(provider_->calls.empty());
    EXPECT_EQ(answers_.size(), 1u);
  }
}

}  // namespace
}  // namespace brisk
