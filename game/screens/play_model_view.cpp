/*
 * Runs the worlds popup, the one-time social reward, the number views and two small layout
 * helpers. UiPlayModelView turns its layout's "viewType" into a Type, and Start then writes the
 * level name once or starts a routine that polls the profile or PlayInfo for as long as it runs.
 * The gem routines pass each change to CountUp, while the combo routine hands the bar to
 * FeverCountdown and takes it back through the decreasing flag. InstagramReward and Popup_Worlds
 * share one profile flag: setting it hides the reward and lets the popup show its link button.
 */
#include <algorithm>
#include <cmath>
#include <random>

#include "framework/screens/game_manager.h"
#include "framework/widgets/ui_show_hide.h"
#include "game/gameplay/feedback.h"
#include "game/gameplay/hero.h"
#include "game/gameplay/play_ground.h"
#include "game/model/config.h"
#include "game/model/factory.h"
#include "game/model/play_info.h"
#include "game/model/profile.h"
#include "game/screens/game_screens.h"
#include "game/screens/meta.h"
#include "infrastructure/profile/profile.h"
#include "platform/app/engine.h"
#include "platform/device/url_opener.h"
#include "platform/log/log.h"
#include "platform/scene/object.h"
#include "platform/tasks/waits.h"

namespace brisk {
namespace {

const platform::Logger kPlayModelViewLog{"Meta"};

// The counters' jiggle and click sounds draw from a source of their own:
// the game's seeded rolls (rewards, chests) must not depend on what the
// screens showed.
std::minstd_rand& Jiggle() {
  // One generator for all views, with a fixed seed, so its sequence starts the same in each run.
  static std::minstd_rand source(12345);
  return source;
}
float JiggleScale() { return std::uniform_real_distribution<float>(0.9f, 1.1f)(Jiggle()); }
bool TwoInTen() { return std::uniform_int_distribution<int>(0, 9)(Jiggle()) < 2; }

// Doesn't check for null: callers test the emitter first.
void RestartParticle(tessaro::UiParticleEmitter* emitter) {
  emitter->Stop(true);
  emitter->Play();
}

}  // namespace

// --- worlds -----------------------------------------------------------------------

void Popup_Worlds::DeclareMembers(tessaro::LayoutMembers& m) {
  m.Bind("facebookButton", facebookButton, tessaro::LayoutMembers::Optional);
  m.Bind("instagramButton", instagramButton);
  m.Bind("closeButton", closeButton, tessaro::LayoutMembers::Optional);
}

void Popup_Worlds::Start() {
  if (auto* b = facebookButton.get()) b->object().SetActive(false);
  if (auto* b = instagramButton.get()) {
    b->object().SetActive(Profile::DidCheckInstagram());
    b->onClick.Subscribe([] { platform::device::OpenUrl(Config::Socials().instagramUrlGlobal); });
  }
  if (auto* b = closeButton.get()) b->onClick.Subscribe([this] { Back(); });
  tessaro::UiShowHide::ShowAll(transform());
}

void Popup_Worlds::Back() {
  // A second Back, such as a double tap on the close button, must not close the popup twice.
  if (closed_) return;
  closed_ = true;
  tessaro::GameManager::ClosePopup(this);
}

// --- the social reward ---------------------------------------------------------------

void InstagramReward::DeclareMembers(tessaro::LayoutMembers& m) {
  m.Bind("button", button);
  m.Bind("animator", animator, tessaro::LayoutMembers::Optional);
}

void InstagramReward::Start() {
  EnsureBound();
  if (Profile::DidCheckInstagram()) {
    object().SetActive(false);
    return;
  }
  if (auto* a = animator.get()) a->PlayById(0, false);
  // A Start that runs again must not add a second handler.
  if (auto* b = button.get(); b && !subscribed_) {
    subscribed_ = true;
    b->onClick.Subscribe([this] { Take(); });
  }
}

void InstagramReward::Take() {
  // Once: a second tap (or a second button) pays nothing more.
  if (Profile::DidCheckInstagram()) return;
  // Set before the page opens and the gems are paid, so a further call already stops at the check
  // above.
  Profile::SetDidCheckInstagram(true);
  platform::device::OpenUrl(Config::Socials().instagramUrlGlobal);
  infrastructure::Profile::EarnGems(kGems, "Instagram", "Social");
  infrastructure::Profile::Save();
  if (auto* popup = tessaro::GameManager::OpenPopup<Popup_Rewards>()) popup->Setup(kGems, 0, 0);
  object().SetActive(false);
}

// --- the play-model view ----------------------------------------------------------------

void UiPlayModelView::DeclareMembers(tessaro::LayoutMembers& m) {
  m.Value("viewType", typeName_);
  m.Value("decreasing", decreasing);
  m.Bind("label", label, tessaro::LayoutMembers::Optional);
  m.Bind("progressImage", progressImage, tessaro::LayoutMembers::Optional);
  m.Bind("progressBar", progressBar, tessaro::LayoutMembers::Optional);
  m.Bind("particle", particle, tessaro::LayoutMembers::Optional);
  static constexpr const char* kNames[] = {"ProfileGems", "LevelName", "CollectedGems", "Combo", "RewardGems"};
  // Without a name the type stays as it was: ProfileGems, or the copied view's type.
  if (typeName_.empty()) return;
  // The index becomes the enum value, so kNames must keep the order of Type: "Combo" is found at
  // 3, which is Type::Combo.
  for (int i = 0; i < 5; ++i)
    if (typeName_ == kNames[i]) {
      type = Type(i);
      return;
    }
  kPlayModelViewLog.Warning("\"{}\": no view type \"{}\"; it shows the profile's gems", object().name(), typeName_);
}

void UiPlayModelView::Start() {
  EnsureBound();
  switch (type) {
    case Type::LevelName: ShowLevelName(label.get()); break;
    case Type::CollectedGems: StartRoutine(ShowCollected()); break;
    case Type::Combo: StartRoutine(ShowCombo()); break;
    case Type::ProfileGems: StartRoutine(CountProfileGems()); break;
    case Type::RewardGems: StartRoutine(CountRewardGems()); break;
  }
}

platform::Task<> UiPlayModelView::ShowCollected() {
  for (;;) {
    const auto& result = PlayInfo::result;
    shown_ = result.grabGems;
    if (auto* l = label.get()) l->SetText(std::to_string(result.grabGems) + "/" + std::to_string(result.totalGems));
    co_await platform::Seconds(kPollSeconds);
  }
}

platform::Task<> UiPlayModelView::ShowCombo() {
  for (;;) {
    if (!decreasing) {
      Hero* hero = PlayGround::hero.get();
      if (hero && hero->IsImortal()) {
        // Set before the countdown starts: from here this loop only waits, and its next poll can't
        // start a second countdown on the same bar.
        decreasing = true;
        StartRoutine(FeverCountdown());
      } else {
        const int combo = PlayInfo::result.combo;
        // At least 1, as the fill below divides by it; a combo of 3 out of 4 fills 0.75.
        const int count = std::max(1, Config::Gameplay().comboCount);
        shown_ = combo;
        if (auto* bar = progressBar.get()) {
          bar->object().SetActive(combo > 0);
          bar->Set(float(combo), float(count));
        }
        if (auto* image = progressImage.get()) image->SetFillAmount(float(combo) / float(count));
      }
    }
    co_await platform::Seconds(kPollSeconds);
  }
}

void UiPlayModelView::SetBarColour(const platform::Color& colour) {
  if (auto* bar = progressBar.get())
    if (auto* image = bar->object().GetComponent<platform::ui::Image>()) image->color = colour;
}

platform::Task<> UiPlayModelView::FeverCountdown() {
  SetBarColour(kFeverColor);
  const float duration = Config::Gameplay().comboDuration;
  feverLeft_ = duration;
  if (auto* bar = progressBar.get()) bar->object().SetActive(true);
  // On the frame clock without the time scale: the bar keeps the fever's
  // real length whatever slows the game.
  while (feverLeft_ > kFeverEnd) {
    feverLeft_ -= platform::CurrentEngine().time().unscaledDeltaTime();
    if (auto* bar = progressBar.get()) bar->Set(std::max(feverLeft_, 0.f), duration);
    co_await platform::Frames(1);
  }
  if (auto* bar = progressBar.get()) bar->object().SetActive(false);
  // The bar is already hidden, but control goes back only once the hero's immortality ends (or the
  // hero is gone). Clearing decreasing earlier would let ShowCombo see the same fever and start
  // the countdown again.
  for (;;) {
    Hero* hero = PlayGround::hero.get();
    if (!hero || !hero->IsImortal()) break;
    co_await platform::Frames(1);
  }
  feverLeft_ = 0;
  decreasing = false;
  SetBarColour(kComboColor);
}

// Takes one unscaled second whatever the distance, and counts down as well as up: from 100 to 150,
// t = 0.5 shows 125.
platform::Task<> UiPlayModelView::CountUp(int from, int to, bool scaleView, bool sound) {
  auto& time = platform::CurrentEngine().time();
  // Without a label the jiggle falls back to the view's own transform.
  platform::Transform& scaled = scaleView ? transform() : (label ? label->transform() : transform());
  float t = 0;
  while (t < 1) {
    t = std::min(1.f, t + time.unscaledDeltaTime());
    // Computed in double, since a float no longer holds every whole number above 16,777,216.
    shown_ = int(std::lround(from + double(to - from) * t));
    if (auto* l = label.get()) l->SetText(std::to_string(shown_));
    const float s = JiggleScale();
    scaled.SetLocalScale({s, s, s});
    // The sound needs an emitter too, and the random draw comes last, so it is made only when the
    // other conditions hold.
    if (sound && to > from && particle && TwoInTen()) feedback::PlaySound(Factory::Sounds().getGems);
    co_await platform::Frames(1);
  }
  // The last jiggle left a random scale, so it is put back to 1.
  scaled.SetLocalScale({1, 1, 1});
  shown_ = to;
  if (auto* l = label.get()) l->SetText(std::to_string(to));
}

platform::Task<> UiPlayModelView::CountProfileGems() {
  int last = infrastructure::Profile::Gems();
  shown_ = last;
  if (auto* l = label.get()) l->SetText(std::to_string(last));
  for (;;) {
    const int gems = infrastructure::Profile::Gems();
    if (gems != last) {
      // Only a gain waits for the particles; spent gems count down at once.
      if (gems > last && particle) {
        RestartParticle(particle.get());
        co_await platform::Seconds(1.5f);
      }
      // Read again, as more may have come in during the wait: 100 to 150, then 170, makes one
      // count from 100 to 170. A change during the count itself is found on the next pass, because
      // last is the target and not the newest value.
      const int target = infrastructure::Profile::Gems();
      co_await CountUp(last, target, false, true);
      last = target;
    }
    co_await platform::Frames(1);
  }
}

platform::Task<> UiPlayModelView::CountRewardGems() {
  // Starts from 0 and not from the current reward, so a reward that is already set still counts
  // up.
  int last = 0;
  shown_ = 0;
  if (auto* l = label.get()) l->SetText("0");
  for (;;) {
    const int gems = PlayInfo::result.reward.gems;
    if (gems != last) {
      if (gems > last && particle) RestartParticle(particle.get());
      // Unlike the profile's gems, this wait comes before a drop too, and with or without an
      // emitter.
      co_await platform::Seconds(1);
      const int target = PlayInfo::result.reward.gems;
      co_await CountUp(last, target, true, false);
      last = target;
    }
    co_await platform::Frames(1);
  }
}

// --- small helpers of layouts --------------------------------------------------------------

void UiButtonSound::Start() {
  auto* button = object().GetComponent<platform::ui::Button>();
  if (!button) {
    DestroyScript();
    return;
  }
  button->onClick.Subscribe([] { feedback::PlaySound(Factory::Sounds().buttonClick); });
}

void UiViewOnLevel::Awake() {
  // Checked once, on Awake: a later level change doesn't bring the object back by itself.
  if (infrastructure::Profile::Level() <= 1) object().SetActive(false);
}

}  // namespace brisk
