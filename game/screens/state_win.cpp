/*
 * Presents the result of a won level and pays out its gems. Start fills the widgets from PlayInfo
 * and launches Present, which reveals them after a delay. Leaving goes through Back, which credits
 * and saves the reward once and then lets LeaveAfter return to the main screen.
 */
#include "framework/screens/game_manager.h"
#include "framework/widgets/ui_show_hide.h"
#include "game/gameplay/feedback.h"
#include "game/model/factory.h"
#include "game/model/play_info.h"
#include "game/screens/ads.h"
#include "game/screens/game_screens.h"
#include "infrastructure/profile/profile.h"
#include "platform/app/engine.h"
#include "platform/scene/object.h"
#include "platform/tasks/waits.h"

namespace brisk {

void State_Win::Start() {
  GameState::Start();
  const auto& result = PlayInfo::result;
  // Needs both: a level that had food, and at least one caught.
  if (auto* h = foodsViewHolder.get()) h->SetActive(PlayInfo::foodId > 0 && result.grabFoods > 0);
  if (auto* h = rewardGemsHolder.get()) h->SetActive(result.reward.gems > 0);
  if (auto* l = rewardGemsLabel.get()) l->SetText("+" + std::to_string(result.reward.gems));
  if (auto* t = titleLabel.get()) t->SetText(PlayInfo::level.name);
  // No rewarded ads on this platform: the claim is never offered.
  if (auto* b = adButton.get()) b->object().SetActive(false);
  if (auto* b = nextButton.get()) {
    b->object().SetActive(true);
    b->onClick.Subscribe([this] { Back(); });
  }
  if (auto* b = noButton.get()) b->onClick.Subscribe([this] { Back(); });
  feedback::PlaySound(Factory::Sounds().win);
  ads::ShowInterstitial("levelEnd");
  StartRoutine(Present());
}

platform::Task<> State_Win::Present() {
  // Holds the widgets back for three seconds after the win sound and the interstitial request.
  co_await platform::Seconds(3);
  tessaro::UiShowHide::ShowAll(transform());
  co_await platform::Seconds(1);
}

void State_Win::Back() {
  // Several buttons lead here, and a second pass would pay the reward again.
  if (leaving_) return;
  leaving_ = true;
  for (auto* b : {adButton.get(), noButton.get(), nextButton.get()})
    if (b) b->SetInteractable(false);
  const int gems = PlayInfo::result.reward.gems;
  infrastructure::Profile::EarnGems(gems, "winPopUp", "win");
  // Saved before the delay below, so quitting during it doesn't lose the gems.
  infrastructure::Profile::Save();
  platform::CurrentEngine().time().SetTimeScale(1);
  // With a reward the screen stays 2.5 seconds longer; with 0 gems the wait is skipped.
  StartRoutine(LeaveAfter(gems > 0 ? 2.5f : 0.f));
}

platform::Task<> State_Win::LeaveAfter(float seconds) {
  if (seconds > 0) co_await platform::Seconds(seconds);
  tessaro::GameManager::ClosePopup(true);
  tessaro::GameManager::OpenState<State_Main>(true);
}

}  // namespace brisk
