#include "framework/audio/audio_manager.h"
#include "framework/localization/local_kit.h"
#include "framework/screens/game_manager.h"
#include "framework/screens/popup_confirm.h"
#include "framework/widgets/ui_show_hide.h"
#include "game/gameplay/play_ground.h"
#include "game/model/play_info.h"
#include "game/model/profile.h"
#include "game/model/level_flow.h"
#include "game/screens/game_screens.h"
#include "game/screens/main_links.h"
#include "game/model/saturating.h"
#include "infrastructure/profile/profile.h"
#include "platform/app/engine.h"

namespace brisk {

// The settings, heroes and worlds buttons wait for their popups; until the
// settings popup comes, the language button switches to the next language.
void State_Main::DeclareMembers(tessaro::LayoutMembers& m) {
  m.Bind("playButton", playButton);
  m.Bind("levelLabel", levelLabel);
  m.Bind("gemsLabel", gemsLabel);
  m.Bind("settingsButton", settingsButton, tessaro::LayoutMembers::Optional);
  m.Bind("herosButton", herosButton, tessaro::LayoutMembers::Optional);
  m.Bind("levelsButton", levelsButton, tessaro::LayoutMembers::Optional);
  m.Bind("languageButton", languageButton, tessaro::LayoutMembers::Optional);
}

void State_Main::NextLanguage() {
  using tessaro::localization::LocalKit;
  const int count = LocalKit::LanguageCount();
  if (count < 2) return;
  const int next = (LocalKit::LanguageIndex() + 1) % count;
  LocalKit::SetLanguageIndex(next, LocalKit::LanguageIsRtl(next));
}

namespace {

// A button opens its popup once that popup's feature has linked it in;
// until then it is hidden, never shown dead.
void LinkButton(platform::ui::Button* button, const std::function<void()>& open) {
  if (!button) return;
  button->object().SetActive(static_cast<bool>(open));
  if (open) button->onClick.Subscribe([open] { open(); });
}

}  // namespace

void State_Main::Start() {
  // Not the screens' usual start: the menu shows after the rate-us check below.
  if (auto* b = playButton.get()) b->onClick.Subscribe([this] { StartGame(); });
  if (auto* b = languageButton.get()) b->onClick.Subscribe([] { NextLanguage(); });
  const MainLinks& links = MainLinks::Get();
  LinkButton(settingsButton.get(), links.openSettings);
  LinkButton(herosButton.get(), links.openHeroes);
  LinkButton(levelsButton.get(), links.openLevels);
  // Read before the preparation below resets the play.
  if (PlayInfo::result.reward.exist() && links.addJoy) links.addJoy(1);
  ResetLevelModel();
  PlayGround::Instance()->Load();
  ShowLevelName(levelLabel.get());
  if (auto* g = gemsLabel.get()) g->SetText(std::to_string(infrastructure::Profile::Gems()));
  // The menu animates in only once a rate-us prompt, if one opens, is closed.
  platform::Ref<State_Main> self(this);
  auto showMenu = [self] {
    if (State_Main* screen = self.get()) tessaro::UiShowHide::ShowAll(screen->transform());
  };
  if (links.checkJoy) links.checkJoy(showMenu);
  else showMenu();
  tessaro::AudioManager::PlayMusic("A", 1);
  if (Profile::Keys() > 2 && links.openChestRoom) links.openChestRoom();
}

void State_Main::ResetLevelModel() { brisk::ResetLevelModel(); }

void State_Main::Back() {
  auto* popup = tessaro::GameManager::OpenPopup<tessaro::Popup_Confirm>();
  if (!popup) return;
  popup->Setup(true, true, [](bool yes) {
    if (yes) platform::CurrentEngine().RequestQuit();
  });
  // The tables' text, or the built-in one where they lack it.
  const std::string quit = tessaro::Popup_Confirm::Localize("Main.Quit");
  popup->SetText(quit == "Main.Quit" ? "Quit the game?" : quit);
}

void State_Main::StartGame() {
  PlayInfo::onLosed = [](std::function<void()> closePlaying) {
    auto* popup = tessaro::GameManager::OpenPopup<Popup_Lose>();
    auto onClose = [closePlaying] {
      if (closePlaying) closePlaying();
    };
    if (popup) popup->Setup(onClose);
    else onClose();
  };
  PlayInfo::onWin = [](std::function<void()>) {
    ApplyLevelWin();
    tessaro::GameManager::OpenState<State_Win>();
    infrastructure::Profile::Save();
  };
  if (Profile::IsFoodFull()) Profile::SetFoods(SaturatingAdd(Profile::Foods(), 1));
  tessaro::GameManager::OpenState<State_Playing>();
}

}  // namespace brisk
