// The loading popup in the started game: it covers the main screen from
// start-up for about 3 s of the game clock however fast loading is, nests
// its shows, tells analytics once per run, and under a forced update (from
// the configuration asset or the remote configuration) shows only the update
// panel, ignores the back key and never closes; its button opens the store
// page and quits.
#include "game/screens/popup_loading.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "framework/screens/game_manager.h"
#include "infrastructure/analytics/recording_analytics.h"
#include "infrastructure/config/config.h"
#include "infrastructure/loader/loader.h"
#include "platform/device/url_opener.h"
#include "platform/scene/object.h"
#include "tests/game/screens/game_boot.h"

namespace brisk {
namespace {

using tessaro::GameManager;

class LoadingPopupTest : public testing::GameBootTest {
 protected:
  LoadingPopupTest() { keepLoadingPopup_ = true; }
  int Sent(const std::string& name) const {
    auto recorder = infrastructure::RecordingAnalytics::Registered();
    return recorder ? int(recorder->Events(name).size()) : -1;
  }
  bool Open() const { return Popup_Loading::Instance() != nullptr; }
  int Frame() { return engine().time().frameCount(); }
  // The frame the popup went away in; -1 if it stayed for `frames` more.
  int HiddenAt(int frames) {
    engine().RunUntil([this] { return !Open(); }, frames);
    return Open() ? -1 : Frame();
  }
};

TEST_F(LoadingPopupTest, ItCoversTheMainScreenUntilAboutThreeSecondsAfterLaunchHoweverFastLoadingIs) {
  Boot();
  ASSERT_TRUE(infrastructure::Loader::Completed());
  EXPECT_LT(Frame(), 60) << "loading is fast here; the popup must still stay";
  Popup_Loading* popup = Popup_Loading::Instance();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(GameManager::CurrentPopup(), popup) << "above the main screen";
  EXPECT_NE(GameManager::CurrentState(), nullptr);
  EXPECT_EQ(Popup_Loading::Count(), 1);
  ASSERT_TRUE(popup->defaultObject && popup->updateObject && popup->updateButton && popup->progress);
  EXPECT_TRUE(popup->defaultObject->activeSelf());
  EXPECT_FALSE(popup->updateObject->activeSelf());
  EXPECT_FLOAT_EQ(popup->progress->fillAmount(), 1.f) << "the bar is full once loading completed";
  EXPECT_EQ(popup->transform().GetSiblingIndex(), int(popup->transform().parent()->childCount()) - 1)
      << "drawn above the other screens";
  // The back key is the popup's, and it does nothing.
  engine().input().Push({platform::InputEvent::Type::Back, {}, Frame() + 1});
  Frames(3);
  EXPECT_TRUE(Open());
  EXPECT_EQ(GameManager::CurrentPopup(), popup) << "no quit prompt opened beneath";

  const int hidden = HiddenAt(10 * 60);
  EXPECT_GE(hidden, 178) << "3 s of the game clock at 60 frames a second";
  EXPECT_LE(hidden, 186);
  EXPECT_EQ(GameManager::CurrentPopup(), nullptr);
  EXPECT_EQ(Popup_Loading::Count(), 0);
  EXPECT_EQ(Sent("app_loading_open"), 1);
  EXPECT_EQ(Sent("app_loading_closed"), 1);
  const auto closed = infrastructure::RecordingAnalytics::Registered()->Events("app_loading_closed");
  EXPECT_NE(closed[0].json.find("session_number"), std::string::npos) << "with the default parameters";
  const auto opened = infrastructure::RecordingAnalytics::Registered()->Events("app_loading_open");
  EXPECT_EQ(opened[0].json, "{}");
}

TEST_F(LoadingPopupTest, TwoShowsNeedTwoHidesAndEachEventIsSentOncePerRun) {
  Boot();
  Popup_Loading* popup = Popup_Loading::Instance();
  ASSERT_NE(popup, nullptr);
  Loading::Show();
  EXPECT_EQ(Popup_Loading::Count(), 2);
  EXPECT_EQ(Popup_Loading::Instance(), popup) << "one popup, counted twice";
  EXPECT_EQ(GameManager::StateStack().size(), 1u);
  // The start-up's own hide comes at about 3 s and takes one of the two.
  EXPECT_EQ(HiddenAt(5 * 60), -1);
  EXPECT_EQ(Popup_Loading::Count(), 1);
  Loading::Hide();
  EXPECT_FALSE(Open());
  EXPECT_EQ(Popup_Loading::Count(), 0);
  Loading::Hide();  // nothing open: nothing changes
  EXPECT_EQ(Popup_Loading::Count(), 0);

  Loading::Show();
  ASSERT_TRUE(Open());
  Frames(2);
  Loading::Hide();
  Frames(2);
  EXPECT_FALSE(Open());
  EXPECT_EQ(Sent("app_loading_open"), 1) << "once per run";
  EXPECT_EQ(Sent("app_loading_closed"), 1);
}

struct ForcedCase {
  const char* name;
  bool fromRemote;  // else the configuration asset says it
};

class ForcedUpdate : public LoadingPopupTest, public ::testing::WithParamInterface<ForcedCase> {};

TEST_P(ForcedUpdate, ShowsOnlyTheUpdatePanelNeverClosesIgnoresBackAndItsButtonOpensTheStoreAndQuits) {
  if (GetParam().fromRemote)
    std::ofstream(dataDir() / infrastructure::RecordingAnalytics::kRemoteConfigFile) << R"({"update_mode": 2})";
  std::vector<std::string> opened;
  platform::device::SetUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  Boot();
  if (!GetParam().fromRemote) infrastructure::Config::Instance().update.mode = infrastructure::model::Update::Force;
  ASSERT_TRUE(Popup_Loading::ForcedUpdate());
  Popup_Loading* popup = Popup_Loading::Instance();
  ASSERT_NE(popup, nullptr);
  Frames(1);
  EXPECT_TRUE(popup->updateObject->activeSelf());
  EXPECT_FALSE(popup->defaultObject->activeSelf());
  for (int i = 0; i < 3; ++i) {
    engine().input().Push({platform::InputEvent::Type::Back, {}, Frame() + 1});
    Frames(2);
  }
  Loading::Hide();
  EXPECT_EQ(HiddenAt(10 * 60), -1) << "it never closes";
  EXPECT_EQ(GameManager::CurrentPopup(), popup);
  EXPECT_EQ(Popup_Loading::Count(), 1) << "a hide under a forced update changes nothing";
  EXPECT_EQ(Sent("app_loading_closed"), 0);
  EXPECT_FALSE(engine().quitRequested());

  popup->updateButton->onClick.Raise();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_NE(opened[0].find("/store/apps/details?id="), std::string::npos) << opened[0];
  EXPECT_TRUE(engine().quitRequested());
}

INSTANTIATE_TEST_SUITE_P(Sources, ForcedUpdate,
                         ::testing::Values(ForcedCase{"from_the_asset", false}, ForcedCase{"from_the_remote_configuration", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoadingPopupTest, ARemoteUpdateModeOutsideTheEnumerationIsReportedAndIgnored) {
  std::ofstream(dataDir() / infrastructure::RecordingAnalytics::kRemoteConfigFile) << R"({"update_mode": 7})";
  Boot();
  EXPECT_FALSE(Popup_Loading::ForcedUpdate());
  EXPECT_TRUE(log_.Contains("[Loading] update_mode: 7 is not 0, 1 or 2; the update mode stays 0"));
  EXPECT_NE(HiddenAt(10 * 60), -1);
}

}  // namespace
}  // namespace brisk
