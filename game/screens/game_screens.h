#pragma once
// The game's screens: the main menu, play and win screens, and the popups
// that close the level loop. Their layouts are the prefabs
// assets/States/<class name>.json; each screen declares the members it binds
// to objects of its layout.
#include <array>
#include <functional>
#include <string>
#include <vector>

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
  platform::Ref<platform::ui::Button> playButton, settingsButton, herosButton, levelsButton, languageButton;
  platform::Ref<platform::ui::Text> levelLabel, gemsLabel;

  void DeclareMembers(tessaro::LayoutMembers& m) override;
  void Start() override;
  void Back() override;
  // Prepares the play for the level the profile stands on.
  void ResetLevelModel();
  // Bound to the play button.
  void StartGame();
  // Switches to the next language of the tables (and saves the choice).
  static void NextLanguage();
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
  void TakeOver(tessaro::GameState& previous) override;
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
  // One slot of the current group of foods: the back whose first child marks
  // it filled, the food's picture and its tick.
  struct FoodView {
    platform::Ref<platform::Object> back, tick;
    platform::Ref<platform::ui::Image> foodImage;
  };

  platform::Ref<platform::Object> foodsViewHolder, rewardGemsHolder;
  std::array<FoodView, 3> foodViews;
  platform::Ref<platform::ui::Text> rewardGemsLabel, titleLabel;
  platform::Ref<platform::ui::Button> adButton, noButton, nextButton;
  // Leaving pays the gems in: they fly from the reward's icon into the counter.
  platform::Ref<platform::ui::RectTransform> gemIcon;
  platform::Ref<UiGemsPresenter> gemCounter;

  void DeclareMembers(tessaro::LayoutMembers& m) override;
  void TakeOver(tessaro::GameState& previous) override;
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
  // The three foods of the group the caught food belongs to; the fourth step
  // of a group is the bonus level.
  void ShowFoods();
  void PayClaim();
  platform::Task<> Present();
  platform::Task<> LeaveAfter(float seconds);
  bool leaving_ = false, claiming_ = false, claimed_ = false;
  // Back pressed while the claim's ad was up: carried out once it answers.
  bool backPending_ = false;
};

// The second chance: two seconds of real time to take a revive. Three
// phases: counting down (the offer), paused while the ad plays, and ready
// (revived, no timeout, waiting for the player's tap).
class Popup_Prelose : public tessaro::GameState {
 public:
  platform::Ref<platform::Object> offerContent, readyContent;
  platform::Ref<platform::ui::Image> progress;
  platform::Ref<platform::ui::Button> adButton, readyButton;
  float timer = 2;

  void DeclareMembers(tessaro::LayoutMembers& m) override;
  void TakeOver(tessaro::GameState& previous) override;
  Popup_Prelose* Setup(std::function<void(bool)> callback);
  void Close(bool keepmove);
  void Awake() override;
  void Start() override;
  void Update() override;
  // While counting down, the level is given up. Once revived the player has
  // watched the ad, so back sends the hero on as the ready button does.
  void Back() override { Close(revived_); }
  bool revived() const { return revived_; }

 private:
  void Offer();
  void Revive();
  std::function<void(bool)> callback_;
  bool closed_ = false, revived_ = false;
};

class Popup_Lose : public tessaro::GameState {
 public:
  platform::Ref<platform::ui::Button> button;

  void DeclareMembers(tessaro::LayoutMembers& m) override { m.Bind("button", button); }
  void TakeOver(tessaro::GameState& previous) override;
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
  void TakeOver(tessaro::GameState& previous) override;
  // `onClose(true)`: the player chose home.
  Popup_Pause* Setup(std::function<void(bool)> onClose);
  void Start() override;
  void Back() override { Choose(false); }

 private:
  void Choose(bool home);
  std::function<void(bool)> onClose_;
  bool chosen_ = false;
};

// Gems and an unlocked hero, presented after a chest opening, a hero purchase
// or a one-time reward; it animates in `delay` seconds after it opens.
class Popup_Rewards : public tessaro::GameState {
 public:
  platform::Ref<platform::Object> emptyContent, gemsContent, heroContent;
  platform::Ref<platform::ui::Text> gemsLabel;
  platform::Ref<platform::ui::Image> heroImage;
  platform::Ref<platform::ui::Button> closeButton;
  float delay = 0;

  void DeclareMembers(tessaro::LayoutMembers& m) override;
  // Hero id 0 (or less) is no hero; gems 0 (or less) are none.
  Popup_Rewards* Setup(int gems, int heroId, float delay);
  void Start() override;

 private:
  platform::Task<> Present();
};

// Lets layouts name the screens above and the game's style sheet
// ("States/Styles"), and lists the screens for the content check.
void RegisterGameScreens();

}  // namespace brisk

namespace brisk {
// Shows the level's name ("Level 3", the bonus level's "GEM RUSH") in the
// current language; the model's own name where the tables lack the text.
void ShowLevelName(platform::ui::Text* label);
// Shows a localised text, or `fallback` where the tables lack `key`.
void ShowLocalised(platform::ui::Text* label, const std::string& key, const std::vector<std::string>& args,
                   const std::string& fallback);
}  // namespace brisk
