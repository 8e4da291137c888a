#pragma once
// The game's screens: the main menu, play and win screens, and the popups
// that close the level loop. Their layouts are the prefabs
// assets/States/<class name>.json; each screen declares the members it binds
// to objects of its layout.
#include <functional>

#include "framework/controls/ui_progress_bar.h"
#include "framework/particles/ui_particle_emitter.h"
#include "framework/screens/game_state.h"
#include "game/ui/resource_presenters.h"
#include "platform/scene/handle.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace brisk {

class PlayerController;

class State_Main : public tessaro::GameState {
 public:
  platform::Ref<platform::ui::Button> playButton, settingsButton, herosButton, levelsButton;
  platform::Ref<platform::ui::Text> levelLabel, gemsLabel;

  void DeclareMembers(tessaro::LayoutMembers& m) override;
  void Start() override;
  void Back() override;
  void StartGame();
};

class State_Playing : public tessaro::GameState {
 public:
  platform::Ref<PlayerController> controller;
  platform::Ref<platform::Object> progressView, totalGemsView, tutorial;
  platform::Ref<tessaro::UIProgressBar> heroProgress, followedProgress;
  platform::Ref<platform::ui::Image> followedImage;
  platform::Ref<platform::ui::Text> levelLabel, gemsLabel;
  platform::Ref<platform::ui::Button> pauseButton;
  // The gem counter: the balance plus the gems picked up, each flying in from
  // where it lay, with a small burst on its icon as it lands.
  platform::Ref<UiGemsPresenter> gemCounter;
  platform::Ref<tessaro::UiParticleEmitter> gemBurst;

  void DeclareMembers(tessaro::LayoutMembers& m) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void Back() override;
  void GameFinishing();
  void GameFinished(bool winner);

 private:
  bool finished_ = false;
};

class State_Win : public tessaro::GameState {
 public:
  platform::Ref<platform::Object> foodsViewHolder, rewardGemsHolder;
  platform::Ref<platform::ui::Text> rewardGemsLabel, titleLabel;
  platform::Ref<platform::ui::Button> adButton, noButton, nextButton;
  // Leaving pays the gems in: they fly from the reward's icon into the counter.
  platform::Ref<platform::ui::RectTransform> gemIcon;
  platform::Ref<UiGemsPresenter> gemCounter;

  void DeclareMembers(tessaro::LayoutMembers& m) override;
  void Start() override;
  void Back() override;
  // The rewarded ad that multiplies the level's gems; pays once.
  void Claim();
  // What the claim multiplies the level's gems by.
  static int ClaimMultiplier();

 private:
  // Pays what multiplying `gems` adds and saves; returns the multiplied gems.
  static int PayClaimOn(int gems);
  void ShowReward();
  void PayClaim();
  platform::Task<> Present();
  platform::Task<> LeaveAfter(float seconds);
  bool leaving_ = false, claiming_ = false, claimed_ = false;
};

// The second chance: two seconds of real time to take a revive.
class Popup_Prelose : public tessaro::GameState {
 public:
  platform::Ref<platform::Object> offerContent, readyContent;
  platform::Ref<platform::ui::Image> progress;
  platform::Ref<platform::ui::Button> adButton, readyButton;
  float timer = 2;

  void DeclareMembers(tessaro::LayoutMembers& m) override;
  Popup_Prelose* Setup(std::function<void(bool)> callback);
  void Close(bool keepmove);
  void Start() override;
  void Update() override;
  void Back() override { Close(false); }

 private:
  void Offer();
  std::function<void(bool)> callback_;
  bool closed_ = false;
};

class Popup_Lose : public tessaro::GameState {
 public:
  platform::Ref<platform::ui::Button> button;

  void DeclareMembers(tessaro::LayoutMembers& m) override { m.Bind("button", button); }
  Popup_Lose* Setup(std::function<void()> onClose);
  void Start() override;
  void Back() override;

 private:
  std::function<void()> onClose_;
  bool pressed_ = false;
};

class Popup_Pause : public tessaro::GameState {
 public:
  platform::Ref<platform::ui::Button> homeButton, resumeButton;

  void DeclareMembers(tessaro::LayoutMembers& m) override {
    m.Bind("homeButton", homeButton);
    m.Bind("resumeButton", resumeButton);
  }
  // `onClose(true)`: the player chose home.
  Popup_Pause* Setup(std::function<void(bool)> onClose);
  void Start() override;
  void Back() override { Choose(false); }

 private:
  void Choose(bool home);
  std::function<void(bool)> onClose_;
  bool chosen_ = false;
};

// Lets layouts name the screens above and the game's style sheet
// ("States/Styles"), and lists the screens for the content check.
void RegisterGameScreens();

}  // namespace brisk
