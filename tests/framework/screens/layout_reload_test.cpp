// Screens following their layouts while the game runs: a reopened screen
// keeps its place in the history, the popup stack and the canvas's drawing
// order and takes over from the one it replaces; a changed file reopens
// exactly the open screens whose layouts use it; a changed configuration
// asset is read again into the object callers hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/core/static_config.h"
#include "framework/screens/game_canvas.h"
#include "framework/screens/game_manager.h"
#include "framework/screens/layout_reload.h"
#include "framework/screens/screen_templates.h"
#include "platform/resources/changed_assets.h"
#include "platform/resources/resources.h"
#include "platform/resources/styles.h"
#include "platform/ui/ui_builder.h"
#include "support/engine_fixture.h"

namespace {

using namespace tessaro;
using platform::Object;

// Adds nothing to GameState; being a type of its own is enough for TypeStack and dynamic_cast to
// tell which screen is open.
class State_Early : public GameState {};
class State_Late : public GameState {
 public:
  int handedOver = 0;  // what the caller set up
  // Adding one to the old screen's value shows both that the old screen was passed in and that
  // this ran once: 41 becomes 42. The cast relies on the previous screen having the same type, as
  // it does when a screen is reopened.
  void TakeOver(GameState& previous) override { handedOver = static_cast<State_Late&>(previous).handedOver + 1; }
};
class Popup_Under : public GameState {};
class Popup_Over : public GameState {};

class ReopenTest : public testing_support::EngineTest {
 protected:
  ReopenTest() {
    // Screens are opened by type, so each type is registered before a test asks for it.
    RegisterScreen<State_Early>({});
    RegisterScreen<State_Late>({});
    RegisterScreen<Popup_Under>({});
    RegisterScreen<Popup_Over>({});
    canvas = platform::ui::CreateCanvas(world());
    canvas->AddComponent<GameCanvas>();
    // The tests use GameManager through static calls, so its instance and the canvas are set up
    // before the first of them.
    world().CreateObject("Manager")->AddComponent<GameManager>();
  }
  // Gives the open screens from the lowest drawn to the topmost, since UI siblings are drawn in
  // child order. Children of the canvas without a GameState are passed over.
  std::vector<GameState*> Drawn() const {
    std::vector<GameState*> out;
    for (platform::Transform* t : canvas->transform().children())
      if (auto* s = t->object().GetComponent<GameState>()) out.push_back(s);
    return out;
  }
  Object* canvas = nullptr;
};

TEST_F(ReopenTest, AReopenedScreenKeepsItsPlaceAndTakesOverFromTheOldOne) {
  GameManager::OpenState<State_Early>();
  auto* late = GameManager::OpenState<State_Late>();
  late->handedOver = 41;
  Frames(2);  // the early state's hide transitions are over
  auto* under = GameManager::OpenPopup<Popup_Under>();
  auto* over = GameManager::OpenPopup<Popup_Over>();

  // A Ref turns empty once its object is destroyed, which the end of the test checks. The raw
  // pointer would dangle and may only be compared.
  platform::Ref<GameState> replaced(under);
  GameState* under2 = GameManager::Reopen(under);
  ASSERT_NE(under2, nullptr);
  EXPECT_NE(under2, under);
  // The newest popup comes first here, the reverse of the drawing order below: the replacement
  // takes second place instead of moving to the front.
  EXPECT_EQ(GameManager::StateStack(), (std::vector<GameState*>{over, under2}));
  EXPECT_EQ(Drawn(), (std::vector<GameState*>{late, under2, over})) << "still drawn below the popup above it";

  auto* late2 = dynamic_cast<State_Late*>(GameManager::Reopen(late));
  ASSERT_NE(late2, nullptr);
  EXPECT_EQ(GameManager::CurrentState(), late2);
  EXPECT_EQ(late2->handedOver, 42);
  EXPECT_EQ(Drawn(), (std::vector<GameState*>{late2, under2, over})) << "the state stays below the popups";
  EXPECT_EQ(GameManager::TypeStack(), (std::vector<std::string>{"State_Late", "State_Early"}));
  // The frame lets the replaced screens go before the count. The three found are late2, under2 and
  // over; the early state is not among them, though the history still lists its type.
  Frames(1);
  EXPECT_EQ(world().FindObjectsOfType<GameState>().size(), 3u) << "the replaced screens are gone";

  GameManager::ClosePopup(true);
  GameManager::Back(late2);
  EXPECT_NE(dynamic_cast<State_Early*>(GameManager::CurrentState()), nullptr) << "the history is intact";
  EXPECT_FALSE(replaced) << "the replaced popup is freed";
  EXPECT_EQ(GameManager::Reopen(late2), nullptr) << "a screen that is no longer open is not reopened";
}

// Layouts that are content, in a folder the test writes.
class State_Watched : public GameState {};
// Its layout uses the picture "Icons/Star" and that of State_Watched does not, so a change to the
// picture concerns only one of the two open screens.
class Popup_Pictured : public GameState {};

// The default of 3 differs from the 5 and 7 written by the test, so an asset that was not read
// would show.
struct Tuning : StaticConfig<Tuning> {
  static constexpr const char* kAssetName = "Tuning";
  int lives = 3;
  BRISK_RECORD_DERIVED(Tuning, StaticConfigBase, lives)
};

class LayoutReloadTest : public ReopenTest {
 protected:
  // The old root is saved before the body replaces it, so the destructor can put it back.
  LayoutReloadTest() : previousRoot_(platform::resources::Root()) {
    // Only the types are registered; the layouts come from the files written below, under
    // "States/" and the screen's name.
    RegisterScreenType<State_Watched>();
    RegisterScreenType<Popup_Pictured>();
    platform::resources::SetRoot(content_.path());
    Write("States/State_Watched", R"({"components": [{"type": "RectTransform"}, {"type": "State_Watched"}]})");
    Write("States/Popup_Pictured", R"({"components": [{"type": "RectTransform"}, {"type": "Popup_Pictured"}],
        "children": [{"name": "Star", "components": [{"type": "Image", "sprite": "Icons/Star"}]}]})");
  }
  // The body runs before content_ is destroyed, so the resource root has already left the
  // temporary folder by then. Clearing the cache keeps assets read from that folder from reaching
  // later tests.
  ~LayoutReloadTest() override {
    platform::resources::SetRoot(previousRoot_);
    platform::resources::ClearCache();
  }
  // Takes a resource path without its extension and creates the folders it needs. A second call
  // with the same path replaces the text, which is how a test changes a file. The stream is a
  // temporary, closed at the end of its statement, so the text is written out on return.
  void Write(const std::string& path, const std::string& text) {
    const auto file = content_.path() / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }

 private:
  testing_support::TempDir content_;
  std::filesystem::path previousRoot_;
};

TEST_F(LayoutReloadTest, AChangedFileReopensExactlyTheOpenScreensWhoseLayoutsUseIt) {
  GameState* state = GameManager::OpenState<State_Watched>();
  GameState* popup = GameManager::OpenPopup<Popup_Pictured>();
  ASSERT_TRUE(state && popup);
  // A path that neither layout uses reopens nothing and leaves the current screen the same object.
  EXPECT_EQ(ReopenScreensUsing("Game/Levels/Level01"), 0);
  EXPECT_EQ(GameManager::CurrentState(), state);

  EXPECT_EQ(ReopenScreensUsing("States/State_Watched"), 1);
  // The old pointer is only compared, never followed, as its screen has been replaced.
  EXPECT_NE(GameManager::CurrentState(), state);
  EXPECT_EQ(GameManager::CurrentPopup(), popup);

  // The match comes from the sprite of a child object, so references deep in the layout count as
  // well as the layout's own path.
  EXPECT_EQ(ReopenScreensUsing("Icons/Star"), 1) << "the popup names the picture";
  EXPECT_NE(GameManager::CurrentPopup(), popup);

  ASSERT_FALSE(platform::Styles::Sheets().empty());
  // Both open screens, the state and the popup, are counted.
  EXPECT_EQ(ReopenScreensUsing(platform::Styles::Sheets().front()), 2) << "a style sheet may change any layout";
}

TEST_F(LayoutReloadTest, AChangedConfigurationAssetIsReadAgainIntoTheSameObject) {
  Write("Configs/Tuning", R"({"lives": 5})");
  // The file is written before this first use, so the instance starts from 5. Holding the
  // reference across the reload is the point: callers that kept it must see the new value.
  Tuning& held = Tuning::Instance();
  EXPECT_EQ(held.lives, 5);
  Write("Configs/Tuning", R"({"lives": 7})");
  std::string error;
  // The JSON is read again before the change is announced, so whoever reacts to AssetChanged finds
  // the 7.
  ASSERT_TRUE(platform::resources::ReloadJson("Configs/Tuning", error)) << error;
  platform::resources::AssetChanged("Configs/Tuning");
  EXPECT_EQ(&Tuning::Instance(), &held);
  EXPECT_EQ(held.lives, 7);
}

}  // namespace
