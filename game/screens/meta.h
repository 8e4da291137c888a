#pragma once
// The smaller screens and widgets around the level loop: the daily reward
// (its start-up part, its reminder and its button on the main screen), the
// settings popup, the rate-us flow, the worlds popup, the one-time social
// reward, the play-model view and the little helpers of layouts (a button's
// click sound, a view hidden on the first level).
//
// In layouts:
//
//   { "type": "UiDailyReward", "button": ".", "label": "Label", "animator": "Visual" }
//   { "type": "UiPlayModelView", "viewType": "Combo", "label": "Label", "progressBar": "Bar" }
//   { "type": "UiButtonSound" }, { "type": "UiViewOnLevel" }
#include <array>
#include <functional>
#include <string>

#include "framework/animation/simple_animation.h"
#include "framework/controls/ui_progress_bar.h"
#include "framework/core/base.h"
#include "framework/particles/ui_particle_emitter.h"
#include "framework/screens/game_state.h"
#include "game/screens/heroes.h"
#include "platform/math/color.h"
#include "platform/records/json.h"
#include "platform/scene/handle.h"
#include "platform/tasks/task.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace brisk {

// --- the daily reward ---------------------------------------------------------

// The start-up part: at load completion the remote overlay, the first
// session's five-second timer and the reminder's subscription.
class DailyReward {
 public:
  static constexpr const char* kIcon = "app_icon";
  static constexpr const char* kPlacement = "dailyreward";
  // The first daily reward of a new player is ready almost at once.
  static constexpr int kFirstSessionSeconds = 5;
  // A reminder due sooner than this is sent this much later instead.
  static constexpr int kSoonSeconds = 10;
  static constexpr int kLateReminderSeconds = 300;

  // Start-up (moment 4): the load-completed set-up.
  static void Initialize();
  // What the load-completed handler does (tests call it straight).
  static void OnLoadCompleted();
  // The reminder, run whenever notifications are scheduled.
  static void ScheduleReminder();
  // Whether the reminder was subscribed this run (interval and text long enough).
  static bool ReminderSubscribed();

  // Whole seconds until the reward is ready (0 or less: ready); starts the
  // timer with the interval when there is none.
  static int RemainingSeconds();
  static bool Claimable() { return RemainingSeconds() <= 0; }
  // Opens the single chest with the daily reward; the timer restarts only
  // when the chest has paid, so a back or a kill before that keeps the
  // reward. None when not ready or the chest can't open.
  static Popup_Chest* Claim();
  // Rewards paid this run.
  static int ClaimsThisRun();
  static void ResetStatics();
};

// The daily reward's button: the time left, or "DAILY REWARD" once ready.
class UiDailyReward : public LayoutBoundItem {
 public:
  platform::Ref<platform::ui::Button> button;
  platform::Ref<platform::ui::Text> label;
  platform::Ref<tessaro::SimpleAnimation> animator;

  UiDailyReward() = default;
  UiDailyReward(const UiDailyReward& other) : LayoutBoundItem(other) {}

  void Start() override;
  void OnClick();
  // Shows the state of the timer now.
  void Refresh();
  // The live button of the main screen, if one is up.
  static UiDailyReward* Current();

 protected:
  void DeclareMembers(tessaro::LayoutMembers& m) override;

 private:
  platform::Task<> Watch();
  bool subscribed_ = false, ready_ = false, shownOnce_ = false;
};

// --- settings ------------------------------------------------------------------

// Music, sound and vibration switches (kept for later runs), the hidden code
// that switches debug mode on, the mediation test suite and the language.
class Popup_Settings : public tessaro::GameState {
 public:
  platform::Ref<platform::ui::Toggle> musicToggle, soundToggle, vibraToggle;
  platform::Ref<platform::ui::InputField> codeInput;
  platform::Ref<platform::ui::Button> closeButton, languageButton, adTestButton;

  void DeclareMembers(tessaro::LayoutMembers& m) override;
  void Awake() override;
  void Start() override;
  void Back() override;
  // Switches debug mode on when `code` is the configured debug code.
  static bool EnterCode(const std::string& code);
  // The ad mediation test suite, through the native plugin.
  static void TestAdMob();

 private:
  bool closed_ = false;
};

// --- rate us -------------------------------------------------------------------

// The joy counter: +1 for each level result that paid; past 2 the player is
// asked to rate the game, unless a rating of 3 or more was given.
class Rateus {
 public:
  static constexpr const char* kCurrentKey = "Rateing.Current";
  static constexpr const char* kJoyKey = "Rateing.Joy";

  static int Current();
  static void SetCurrent(int stars);
  static int Joy();
  static void SetJoy(int joy);
  static void AddJoy(int value);
  // Opens the prompt with `nextTask` as its close action when the counter
  // is past 2 and no good rating was given (the counter then starts again
  // from its negative); otherwise runs `nextTask` at once.
  static void CheckJoy(std::function<void()> nextTask);
  // Opens the prompt as a player would see it, without a close action.
  static void Test();
};

class Popup_Rateus : public tessaro::GameState {
 public:
  static constexpr int kStars = 5;
  // The store page opens for ratings from this up.
  static constexpr int kGoodRating = 3;

  // The lit stars; star i shows when i is below the rating.
  std::array<platform::Ref<platform::Object>, kStars> stars;
  // What the player taps to give 1 .. 5 stars.
  std::array<platform::Ref<platform::ui::Button>, kStars> starButtons;
  platform::Ref<platform::ui::Button> closeButton, sendButton;

  void DeclareMembers(tessaro::LayoutMembers& m) override;
  void TakeOver(tessaro::GameState& previous) override;
  Popup_Rateus* Setup(std::function<void()> onClose);
  void Awake() override;
  void Start() override;
  void SetRate(int value);
  void Send();
  // Closes, then runs the close action once.
  void Back() override;

 private:
  std::function<void()> onClose_;
  bool closed_ = false;
};

// --- worlds and the social reward ----------------------------------------------------

// The worlds popup: the studio's social page, once its reward was taken.
class Popup_Worlds : public tessaro::GameState {
 public:
  platform::Ref<platform::ui::Button> facebookButton, instagramButton, closeButton;

  void DeclareMembers(tessaro::LayoutMembers& m) override;
  void Start() override;
  void Back() override;

 private:
  bool closed_ = false;
};

// A button that pays 50 gems once for a visit of the studio's social page.
class InstagramReward : public LayoutBoundItem {
 public:
  static constexpr int kGems = 50;

  platform::Ref<platform::ui::Button> button;
  platform::Ref<tessaro::SimpleAnimation> animator;

  InstagramReward() = default;
  InstagramReward(const InstagramReward& other) : LayoutBoundItem(other) {}

  void Start() override;
  void Take();

 protected:
  void DeclareMembers(tessaro::LayoutMembers& m) override;

 private:
  bool subscribed_ = false;
};

// --- the play-model view ---------------------------------------------------------------

// A number of the profile or the play, shown as it changes: the gems (which
// count up), the level's name, the gems picked up of those laid, the combo
// bar (which counts the fever down), the level's reward.
class UiPlayModelView : public LayoutBoundItem {
 public:
  enum class Type { ProfileGems = 0, LevelName = 1, CollectedGems = 2, Combo = 3, RewardGems = 4 };
  static constexpr float kPollSeconds = 0.1f;
  // The fever bar ends a little before the fever does.
  static constexpr float kFeverEnd = 0.5f;
  static constexpr platform::Color kFeverColor{1, 0.25f, 0.2f, 1};
  static constexpr platform::Color kComboColor{0.35f, 0.9f, 0.45f, 1};

  // "viewType" in layouts (a component's "type" is its class).
  Type type = Type::ProfileGems;
  platform::Ref<platform::ui::Text> label;
  platform::Ref<platform::ui::Image> progressImage;
  platform::Ref<tessaro::UIProgressBar> progressBar;
  platform::Ref<tessaro::UiParticleEmitter> particle;
  bool decreasing = false;

  UiPlayModelView() = default;
  UiPlayModelView(const UiPlayModelView& other)
      : LayoutBoundItem(other), type(other.type), decreasing(other.decreasing), typeName_(other.typeName_) {}

  void Start() override;
  // The fever time the bar shows (while it counts down).
  float feverLeft() const { return feverLeft_; }
  // The number the label counts towards or shows.
  int shown() const { return shown_; }

 protected:
  void DeclareMembers(tessaro::LayoutMembers& m) override;

 private:
  platform::Task<> ShowCollected();
  platform::Task<> ShowCombo();
  platform::Task<> FeverCountdown();
  platform::Task<> CountProfileGems();
  platform::Task<> CountRewardGems();
  platform::Task<> CountUp(int from, int to, bool scaleView, bool sound);
  void SetBarColour(const platform::Color& colour);
  std::string typeName_;
  float feverLeft_ = 0;
  int shown_ = 0;
};

// Plays the click sound when its button is pressed (and goes, on an object
// without a button).
class UiButtonSound : public tessaro::Base {
 public:
  void Start() override;
};

// Hidden while the player stands on the first level.
class UiViewOnLevel : public tessaro::Base {
 public:
  void Awake() override;
};

// Lets layouts name the types above, links them into the main screen, and
// adds the "daily" section of the state summary.
void RegisterMetaScreens();
void LinkMetaScreens();
platform::Json MetaSummary();

}  // namespace brisk
