// Live reload over a copy of the shipped content, with the real file
// watcher: a layout edited while its screen is open reopens it showing the
// edit, a broken save keeps the open screen with one error line, and changed
// configuration and levels are what the game reads next.
#include "game/screens/live_reload.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "framework/screens/game_manager.h"
#include "game/model/factory.h"
#include "game/screens/game_screens.h"
#include "platform/resources/resources.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tests/game/screens/game_boot.h"

namespace brisk {
namespace {

namespace fs = std::filesystem;

class LiveReloadTest : public testing::GameBootTest {
 protected:
  LiveReloadTest() {
    fs::copy(BRISK_SOURCE_DIR "/assets", assets_.path(), fs::copy_options::recursive);
    Boot(assets_.path());
    EXPECT_TRUE(StartLiveReload());
  }
  ~LiveReloadTest() override {
    platform::resources::SetRoot(BRISK_SOURCE_DIR "/assets");
    platform::resources::ClearCache();
    Factory::ClearCaches();
  }
  std::string Read(const std::string& file) {
    std::ifstream in(assets_.path() / file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Saves `file` with `from` replaced by `to`, as an editor would.
  void Edit(const std::string& file, const std::string& from, const std::string& to) {
    std::string text = Read(file);
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    Save(file, text);
  }
  void Save(const std::string& file, const std::string& text) {
    std::ofstream(assets_.path() / file, std::ios::binary) << text;
  }
  // Steps frames while the watcher's news arrives, up to two seconds.
  bool FramesUntil(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  State_Main* Main() { return dynamic_cast<State_Main*>(tessaro::GameManager::CurrentState()); }

 private:
  testing_support::TempDir assets_;
};

TEST_F(LiveReloadTest, AnEditedButtonColourAndTextShowOnTheReopenedScreen) {
  State_Main* before = Main();
  ASSERT_NE(before, nullptr);
  // One save: the play button's own image gets a colour, and its label another text.
  std::string text = Read("States/State_Main.json");
  const auto colourAt = text.find(R"({ "type": "Image" })", text.find(R"("name": "Play")"));
  ASSERT_NE(colourAt, std::string::npos);
  text.replace(colourAt, std::string(R"({ "type": "Image" })").size(), R"({ "type": "Image", "color": "#2040E0" })");
  // The label is a plain text now, no longer the table's word for "play".
  const std::string localised = R"("text": "PLAY" }, { "type": "LocalTextUi", "stringKey": "Main.Play" })";
  const auto labelAt = text.find(localised);
  ASSERT_NE(labelAt, std::string::npos);
  text.replace(labelAt, localised.size(), R"("text": "GO!" })");
  Save("States/State_Main.json", text);
  ASSERT_TRUE(FramesUntil([&] { return Main() && Main() != before; })) << "the main screen never reopened";
  State_Main* after = Main();
  ASSERT_NE(after->playButton.get(), nullptr);
  const auto* image = after->playButton->GetComponent<platform::ui::Image>();
  EXPECT_NEAR(image->color.r, 0x20 / 255.f, 1e-3);
  EXPECT_NEAR(image->color.b, 0xE0 / 255.f, 1e-3);
  const auto* label = after->playButton->object().transform().Find("Text")->object().GetComponent<platform::ui::Text>();
  EXPECT_EQ(label->text(), "GO!");
  EXPECT_EQ(tessaro::GameManager::TypeStack(), std::vector<std::string>{"State_Main"});
  Frames(1);
  EXPECT_EQ(world().FindObjectsOfType<State_Main>().size(), 1u) << "the old screen is gone";
  // The reopened screen works: its play button starts the level.
  after->playButton->Press();
  EXPECT_NE(RunUntilState<State_Playing>(10), nullptr);
}

TEST_F(LiveReloadTest, ABrokenLayoutKeepsTheOpenScreenWithOneErrorLine) {
  State_Main* before = Main();
  ASSERT_NE(before, nullptr);
  const std::string good = Read("States/State_Main.json");
  Save("States/State_Main.json", good.substr(0, good.size() / 2));
  const std::string report = "[Watch] States/State_Main.json: ";
  ASSERT_TRUE(FramesUntil([&] { return log_.Contains(report); })) << "the broken save was never noticed";
  Frames(10);
  EXPECT_EQ(Main(), before) << "the open screen stays";
  EXPECT_EQ(log_.Count(report), 1);
  EXPECT_TRUE(log_.Contains("the last good version stays"));
  EXPECT_EQ(log_.Count("[Templates]"), 0) << "nothing was rebuilt from the broken file";
  // The menu opened afresh (after a level, say) is still the last good layout.
  tessaro::GameManager::OpenState<State_Main>(true);
  Frames(1);
  ASSERT_NE(Main(), nullptr);
  EXPECT_NE(Main()->playButton.get(), nullptr);
  // Mended, it reopens.
  State_Main* kept = Main();
  Save("States/State_Main.json", good);
  EXPECT_TRUE(FramesUntil([&] { return Main() && Main() != kept; }));
  EXPECT_EQ(log_.Count(report), 1);
}

TEST_F(LiveReloadTest, ChangedConfigurationAndLevelsAreWhatTheGameReadsNext) {
  ASSERT_EQ(Factory::Levels::Get(1)->segments.size(), 4u) << "the shipped first level; the edit below lays 3";
  Edit("Configs/Factory.json", R"("win": "Sounds/Win")", R"("win": "Sounds/Lose")");
  ASSERT_TRUE(FramesUntil([] { return Factory::Sounds().win == "Sounds/Lose"; })) << "the factory was not read again";
  const std::string level = Read("Game/Levels/Level01.json");
  Save("Game/Levels/Level01.json",
       R"({"theme": 1, "pieces": ["Game/Roads/Theme1/Piece1", "Game/Roads/Theme1/Piece3", "Game/Roads/Theme1/Piece2"]})");
  ASSERT_TRUE(FramesUntil([] { return Factory::Levels::Get(1) && Factory::Levels::Get(1)->segments.size() == 3; }))
      << "the level was not read again";
}

}  // namespace
}  // namespace brisk
