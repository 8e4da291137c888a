// The screens read their layouts from content: a member whose object was
// renamed away is reported once, with the layout and the member, and the
// screen opens without it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "framework/screens/game_manager.h"
#include "framework/screens/popup_confirm.h"
#include "game/screens/game_screens.h"
#include "platform/resources/resources.h"
#include "tests/game/screens/game_boot.h"

namespace brisk {
namespace {

namespace fs = std::filesystem;

// Each test may boot from its own altered copy of the content, held in assets_, so the shipped
// files stay as they are.
class LayoutsTest : public testing::GameBootTest {
 protected:
  // The resource root and cache are shared by the whole process and outlive the fixture. This body
  // runs before assets_ is destroyed, so the root has already left the copy when the directory
  // object goes, and cached edits don't reach the next test.
  ~LayoutsTest() override {
    platform::resources::SetRoot(BRISK_SOURCE_DIR "/assets");
    platform::resources::ClearCache();
  }
  // A copy of the shipped content with `from` replaced by `to` in `file`.
  const fs::path& CopyWith(const std::string& file, const std::string& from, const std::string& to) {
    // Without an overwrite option the copy throws on files that already exist, so a test can call
    // this only once.
    fs::copy(BRISK_SOURCE_DIR "/assets", assets_.path(), fs::copy_options::recursive);
    const fs::path path = assets_.path() / file;
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Closed before the same path is opened again for writing.
    in.close();
    // Only the first occurrence is replaced; `from` has to be specific enough to hit the intended
    // object.
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    std::ofstream(path, std::ios::binary) << text;
    return assets_.path();
  }

 private:
  testing_support::TempDir assets_;
};

TEST_F(LayoutsTest, TheMenuTitleBreathes) {
  Boot();
  auto* main = dynamic_cast<State_Main*>(tessaro::GameManager::CurrentState());
  ASSERT_NE(main, nullptr);
  platform::Transform* title = main->transform().Find("Title");
  ASSERT_NE(title, nullptr);
  // Both start outside the expected range, so the first sampled frame replaces them.
  float smallest = 10, largest = 0;
  for (int i = 0; i < 3 * 60; ++i) {
    Frames(1);
    const platform::Vec3 s = title->localScale();
    EXPECT_EQ(s.x, s.y);
    smallest = std::min(smallest, s.x);
    largest = std::max(largest, s.x);
  }
  EXPECT_GT(largest, 1.03f);
  EXPECT_LT(smallest, 0.99f);
  EXPECT_LT(largest, 1.1f);
}

TEST_F(LayoutsTest, AMemberWhoseObjectWasRenamedIsReportedOnceAndTheScreenOpensWithoutIt) {
  // The argument is evaluated before Boot runs, so the layout is already edited when the game
  // first reads it.
  Boot(CopyWith("States/State_Main.json", R"("name": "Play")", R"("name": "Start")"));
  auto* main = dynamic_cast<State_Main*>(tessaro::GameManager::CurrentState());
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->playButton.get(), nullptr);
  ASSERT_NE(main->levelLabel.get(), nullptr) << "the other members are bound";
  EXPECT_EQ(main->levelLabel->text(), "Level 1");
  // An exact count catches a repeated report as well as a missing one.
  EXPECT_EQ(log_.Count("[Templates] States/State_Main: components[2] (State_Main).playButton: no object named \"Play\""), 1);
  // The framework's dialog comes from its own layout.
  engine().input().Push({platform::InputEvent::Type::Back});
  Frames(2);
  auto* confirm = dynamic_cast<tessaro::Popup_Confirm*>(tessaro::GameManager::CurrentPopup());
  ASSERT_NE(confirm, nullptr);
  ASSERT_NE(confirm->descLabel.get(), nullptr);
  EXPECT_EQ(confirm->descLabel->text(), "Quit the game?");
}

}  // namespace
}  // namespace brisk
