#include "framework/audio/audio_manager.h"
#include "framework/screens/game_manager.h"
#include "framework/screens/popup_confirm.h"
#include "framework/widgets/ui_show_hide.h"
#include "game/gameplay/play_ground.h"
#include "game/model/play_info.h"
#include "game/model/profile.h"
#include "game/screens/game_screens.h"
#include "game/model/level_flow.h"
#include "game/model/saturating.h"
#include "infrastructure/profile/profile.h"
#include "platform/app/engine.h"

namespace brisk {

// The settings, heroes and worlds buttons wait for their popups.
void State_Main::DeclareMembers(tessaro::LayoutMembers& m) {
  m.Bind("playButton", playButton);
  m.Bind("levelLabel", levelLabel);
  m.Bind("gemsLabel", gemsLabel);
  m.Bind("settingsButton", settingsButton, tessaro::LayoutMembers::Optional);
  m.Bind("herosButton", herosButton, tessaro::LayoutMembers::Optional);
  m.Bind("levelsButton", levelsButton, tessaro::LayoutMembers::Optional);
}

void State_Main::Start() {
  GameState::Start();
  if (auto* b = playButton.get()) b->onClick.Subscribe([this] { StartGame(); });
  ResetLevelModel();
  PlayGround::Instance()->Load();
  if (auto* l = levelLabel.get()) l->SetText(PlayInfo::level.name);
  if (auto* g = gemsLabel.get()) g->SetText(std::to_string(infrastructure::Profile::Gems()));
  tessaro::UiShowHide::ShowAll(transform());
  tessaro::AudioManager::PlayMusic("A", 1);
}

void State_Main::Back() {
  tessaro::GameManager::OpenPopup<tessaro::Popup_Confirm>()->Setup("Quit the game?", true, true, [](bool yes) {
    if (yes) platform::CurrentEngine().RequestQuit();
  });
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
