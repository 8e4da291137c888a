// The settings popup and the rate-us flow through the screen manager over
// the shipped content: switches that are kept and mute what they say, the
// hidden code, and the joy counter's prompts with their outcomes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/audio/audio_manager.h"
#include "framework/screens/game_manager.h"
#include "game/model/factory.h"
#include "game/model/play_info.h"
#include "game/model/settings.h"
#include "game/screens/main_links.h"
#include "game/screens/meta.h"
#include "infrastructure/config/config.h"
#include "platform/audio/audio_system.h"
#include "platform/device/url_opener.h"
#include "platform/ui/pointer_events.h"
#include "platform/storage/preferences.h"
#include "tests/game/screens/level_loop_fixture.h"

namespace brisk {
namespace {

using tessaro::GameManager;
using tessaro::AudioManager;

// Opens the settings and rate-us popups over a running main screen and works them through their
// own controls. The settings tests follow a switch from the popup to the audio, the vibration
// setting or the stored preferences and back into a new popup. The rate-us tests set the joy
// counter and the current rating first, call CheckJoy, and watch whether a prompt opens or the
// callback runs straight away. Pages the game tries to open are collected in opened.
class MetaPopupsTest : public testing::LevelLoopTest {
 protected:
  // Replaces the opener, so a store page is only recorded; returning true tells the game that it
  // opened.
  MetaPopupsTest() {
    platform::device::SetUrlOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  State_Main* Menu() {
    State_Main* main = OpenMain({2, 1, 0, 0});
    Frames(2);
    return main;
  }
  // Goes through the main screen's own button and returns null if that button is missing or
  // hidden, so it works only while State_Main is the current state.
  Popup_Settings* OpenSettings() {
    auto* main = dynamic_cast<State_Main*>(GameManager::CurrentState());
    if (!main || !main->settingsButton || !main->settingsButton->object().activeSelf()) return nullptr;
    main->settingsButton->onClick.Raise();
    Frames(2);
    return dynamic_cast<Popup_Settings*>(GameManager::CurrentPopup());
  }
  // Null both when no popup is open and when the one on top is of another type.
  Popup_Rateus* Prompt() { return dynamic_cast<Popup_Rateus*>(GameManager::CurrentPopup()); }
  std::vector<std::string> opened;
};

// --- settings ----------------------------------------------------------------------

TEST_F(MetaPopupsTest, TheSwitchesShowTheSettingsChangeThemAndAreKept) {
  ASSERT_NE(Menu(), nullptr);
  Popup_Settings* settings = OpenSettings();
  ASSERT_NE(settings, nullptr) << "the main screen's settings button opens the popup";
  ASSERT_TRUE(settings->musicToggle && settings->soundToggle && settings->vibraToggle);
  EXPECT_TRUE(settings->musicToggle->isOn());
  EXPECT_TRUE(settings->soundToggle->isOn());
  EXPECT_TRUE(settings->vibraToggle->isOn());
  EXPECT_TRUE(settings->musicToggle->graphic) << "the check mark is the toggle's child";

  platform::ui::PointerEventData tap;
  // One switch is changed by a pointer click and the others by SetIsOn, so both ways have to reach
  // the settings.
  settings->soundToggle->OnPointerClick(tap);
  settings->musicToggle->SetIsOn(false);
  settings->vibraToggle->SetIsOn(false);
  EXPECT_EQ(AudioManager::SoundVolume(), 0.f);
  EXPECT_EQ(platform::AudioListener::volume(), 0.f) << "sounds are muted at once";
  EXPECT_EQ(AudioManager::MusicVolume(), 0.f);
  EXPECT_FALSE(Settings::Vibration());
  platform::prefs::Save();
  // The fallback is 1, so a 0 can only have come from the stored value.
  EXPECT_EQ(platform::prefs::GetFloat("AudioManager.SoundVolume", 1), 0.f) << "kept for later runs";

  settings->Back();
  // Lets the first popup finish closing, so that the next call opens a new one which has to read
  // the kept settings.
  Frames(40);
  settings = OpenSettings();
  ASSERT_NE(settings, nullptr);
  EXPECT_FALSE(settings->soundToggle->isOn()) << "a new popup shows what was chosen";
  EXPECT_FALSE(settings->musicToggle->isOn());
  EXPECT_FALSE(settings->vibraToggle->isOn());
  settings->soundToggle->SetIsOn(true);
  EXPECT_EQ(platform::AudioListener::volume(), 1.f);
}

TEST_F(MetaPopupsTest, OnlyTheConfiguredCodeSwitchesDebugModeOn) {
  ASSERT_NE(Menu(), nullptr);
  // Starts from a known state, so that the switch to true can only come from the code entered
  // below.
  infrastructure::Config::SetDebugMode(false);
  Popup_Settings* settings = OpenSettings();
  ASSERT_NE(settings, nullptr);
  ASSERT_NE(settings->codeInput.get(), nullptr);
  settings->codeInput->SetText("1234");
  EXPECT_FALSE(infrastructure::Config::DebugMode());
  // The wrong digits are cleared first because InsertText adds to what the field holds, and the
  // code would otherwise be joined to them. Inserting follows the path of typed text rather than
  // setting the whole value.
  settings->codeInput->SetText("");
  settings->codeInput->InsertText(infrastructure::Config::DebugCode());
  EXPECT_TRUE(infrastructure::Config::DebugMode()) << "typed in, the code switches debug mode on";
  EXPECT_FALSE(Popup_Settings::EnterCode("")) << "an empty field is never the code";
}

TEST_F(MetaPopupsTest, TheAdTestEntrySaysItNeedsThePluginOffTheDevice) {
  ASSERT_NE(Menu(), nullptr);
  Popup_Settings* settings = OpenSettings();
  ASSERT_NE(settings, nullptr);
  ASSERT_NE(settings->adTestButton.get(), nullptr);
  settings->adTestButton->onClick.Raise();
  EXPECT_TRUE(log_.Contains("the mediation test suite needs the native plugin"));
}

// --- rate us -------------------------------------------------------------------------

TEST_F(MetaPopupsTest, JoyThreeWithoutARatingPromptsAndSixMorePayingResultsComeBeforeTheNext) {
  ASSERT_NE(Menu(), nullptr);
  // Joy 3 with a rating of 0 is the point at which a prompt opens. Opening it sets joy to -3,
  // which is why six more results are needed: five bring it to 2, the sixth to 3.
  Rateus::SetJoy(3);
  Rateus::SetCurrent(0);
  int next = 0;
  Rateus::CheckJoy([&] { ++next; });
  Frames(1);
  Popup_Rateus* prompt = Prompt();
  ASSERT_NE(prompt, nullptr);
  EXPECT_EQ(Rateus::Joy(), -3);
  EXPECT_EQ(next, 0) << "what comes next waits for the prompt";
  // The button and the back key both ask to close in the same frame, yet the callback may run only
  // once.
  prompt->closeButton->onClick.Raise();
  prompt->Back();
  Frames(40);
  EXPECT_EQ(next, 1) << "closing runs it once";
  EXPECT_EQ(Prompt(), nullptr);
  // Joy climbs from -3 to 2 here. With no prompt to wait for, each check runs its callback at
  // once, which takes next from 1 to 6.
  for (int i = 0; i < 5; ++i) {
    Rateus::AddJoy(1);
    Rateus::CheckJoy([&] { ++next; });
  }
  EXPECT_EQ(Prompt(), nullptr) << "five results are not enough";
  EXPECT_EQ(next, 6);
  Rateus::AddJoy(1);
  Rateus::CheckJoy([&] { ++next; });
  Frames(1);
  EXPECT_NE(Prompt(), nullptr) << "the sixth prompts again";
}

TEST_F(MetaPopupsTest, TwoStarsSentOnlyCloseAndThePromptMayComeAgain) {
  ASSERT_NE(Menu(), nullptr);
  // Opens the prompt directly, without bringing joy to the threshold first.
  Rateus::Test();
  Frames(1);
  Popup_Rateus* prompt = Prompt();
  ASSERT_NE(prompt, nullptr);
  EXPECT_FALSE(prompt->sendButton->object().activeSelf()) << "nothing to send before a star";
  for (const auto& star : prompt->stars) EXPECT_FALSE(star->activeSelf());
  // The buttons are indexed from 0, so index 1 gives two stars: the first two light up and the
  // third stays dark.
  prompt->starButtons[1]->onClick.Raise();
  EXPECT_EQ(Rateus::Current(), 2);
  EXPECT_TRUE(prompt->sendButton->object().activeSelf());
  EXPECT_TRUE(prompt->stars[0]->activeSelf());
  EXPECT_TRUE(prompt->stars[1]->activeSelf());
  EXPECT_FALSE(prompt->stars[2]->activeSelf());
  auto* caption = prompt->closeButton->transform().Find("Text");
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->object().GetComponent<platform::ui::Text>()->text(), "LATER");
  prompt->sendButton->onClick.Raise();
  Frames(40);
  EXPECT_EQ(Prompt(), nullptr);
  EXPECT_TRUE(opened.empty()) << "two stars open no store page";
  // Joy is put back to the threshold while the rating is still 2, so a prompt here shows that a
  // low rating does not end them. There is nothing to run afterwards, so the callback is null.
  Rateus::SetJoy(3);
  Rateus::CheckJoy(nullptr);
  Frames(1);
  EXPECT_NE(Prompt(), nullptr) << "a low rating is asked again";
}

TEST_F(MetaPopupsTest, FourStarsOpenTheStorePageAndEndThePrompts) {
  ASSERT_NE(Menu(), nullptr);
  Rateus::SetJoy(3);
  Rateus::SetCurrent(0);
  Rateus::CheckJoy(nullptr);
  Frames(1);
  Popup_Rateus* prompt = Prompt();
  ASSERT_NE(prompt, nullptr);
  prompt->SetRate(4);
  // Sent twice in the same frame, so the single recorded page shows that the second press is
  // ignored.
  prompt->sendButton->onClick.Raise();
  prompt->sendButton->onClick.Raise();
  Frames(40);
  ASSERT_EQ(opened.size(), 1u) << "the store page, once";
  EXPECT_NE(opened[0].find("/store/apps/details"), std::string::npos) << opened[0];
  EXPECT_EQ(Rateus::Current(), 4);
  // Far above the threshold of 3, so only the rating of 4 can be holding the prompt back. The
  // callback then runs without waiting.
  Rateus::SetJoy(1000);
  int next = 0;
  Rateus::CheckJoy([&] { ++next; });
  EXPECT_EQ(Prompt(), nullptr) << "never asked again";
  EXPECT_EQ(next, 1);
}

TEST_F(MetaPopupsTest, TheMainScreenCountsAPayingResultAndAsksBeforeTheMenuAnimatesIn) {
  Rateus::SetJoy(2);
  Rateus::SetCurrent(0);
  ASSERT_NE(OpenMain({2, 1, 0, 0}), nullptr);
  // Set after the first opening, so only the second one finds a result that paid. That adds 1 to
  // the joy of 2, reaches 3 and opens the prompt, which leaves joy at -3.
  PlayInfo::result.reward.gems = 30;
  State_Main* main = OpenMain({2, 1, 0, 0});
  ASSERT_NE(main, nullptr);
  Frames(2);
  EXPECT_EQ(Rateus::Joy(), -3) << "the paid result made it 3, and the prompt opened";
  EXPECT_NE(Prompt(), nullptr);
}

}  // namespace
}  // namespace brisk
