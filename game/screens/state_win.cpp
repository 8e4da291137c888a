#include "framework/screens/game_manager.h"
#include "framework/util/ui_button.h"
#include "framework/util/ui_image.h"
#include "framework/widgets/ui_show_hide.h"
#include "game/ads/brisk_ad.h"
#include "game/gameplay/feedback.h"
#include "game/model/config.h"
#include "game/model/factory.h"
#include "game/model/level_flow.h"
#include "game/model/play_info.h"
#include "game/model/profile.h"
#include "game/model/saturating.h"
#include "game/screens/game_screens.h"
#include "infrastructure/profile/profile.h"
#include "platform/app/engine.h"
#include "platform/scene/object.h"
#include "platform/tasks/waits.h"

namespace brisk {

void State_Win::DeclareMembers(tessaro::LayoutMembers& m) {
  m.Bind("foodsViewHolder", foodsViewHolder);
  m.Bind<FoodView, 3>("foodViews", foodViews, [](tessaro::LayoutMembers& v, FoodView& f) {
    v.Bind("back", f.back);
    v.Bind("foodImage", f.foodImage);
    v.Bind("tick", f.tick);
  });
  m.Bind("rewardGemsHolder", rewardGemsHolder);
  m.Bind("rewardGemsLabel", rewardGemsLabel);
  m.Bind("titleLabel", titleLabel);
  m.Bind("adButton", adButton);
  m.Bind("noButton", noButton);
  m.Bind("nextButton", nextButton);
  m.Bind("gemIcon", gemIcon);
  m.Bind("gemCounter", gemCounter);
}

void State_Win::TakeOver(tessaro::GameState& previous) {
  auto& old = static_cast<State_Win&>(previous);
  leaving_ = old.leaving_;
  claimed_ = old.claimed_;
}

void State_Win::Start() {
  GameState::Start();
  const auto& result = PlayInfo::result;
  const bool caught = PlayInfo::foodId > 0 && result.grabFoods > 0;
  if (auto* h = foodsViewHolder.get()) h->SetActive(caught);
  if (caught) ShowFoods();
  if (auto* h = rewardGemsHolder.get()) h->SetActive(result.reward.gems > 0);
  // The level's gems are in the profile already; the counter shows them only
  // once they have flown in.
  if (auto* c = gemCounter.get()) {
    c->currentValue = float(SaturatingSub(c->Value(), result.reward.gems));
    c->UpdateText();
  }
  ShowReward();
  ShowLevelName(titleLabel.get());
  const bool offer = result.reward.gems > 0 && PlayInfo::level.number > Config::AdPlaces().rewardedMinLevel;
  if (auto* b = adButton.get()) {
    // Labelled while still shown: the helper reads the label among active objects.
    const std::string times = std::to_string(ClaimMultiplier());
    if (auto* label = b->object().GetComponentInChildren<platform::ui::Text>())
      ShowLocalised(label, "Win.Claim", {times}, "CLAIM x" + times);
    b->object().SetActive(offer);
    b->onClick.Subscribe([this] { Claim(); });
  }
  if (auto* b = nextButton.get()) {
    b->object().SetActive(!offer);
    b->onClick.Subscribe([this] { Back(); });
  }
  if (auto* b = noButton.get()) {
    b->object().SetActive(offer);
    b->onClick.Subscribe([this] { Back(); });
  }
  feedback::PlaySound(Factory::Sounds().win);
  Ad::ShowLevelEnd();
  StartRoutine(Present());
}

void State_Win::ShowReward() {
  if (auto* l = rewardGemsLabel.get()) l->SetText("+" + std::to_string(PlayInfo::result.reward.gems));
}

void State_Win::ShowFoods() {
  // The counter was raised by the bookkeeping: foods caught in this group.
  const int filledSlots = ((Profile::Foods() - 1) % 4 + 4) % 4;
  const int firstFood = PlayInfo::foodId / 4 * 4 + 1;
  for (int i = 0; i < int(foodViews.size()); ++i) {
    const FoodView& view = foodViews[i];
    const bool filled = i < filledSlots;
    if (platform::Object* back = view.back.get()) {
      const auto& marks = back->transform().children();
      for (std::size_t k = 0; k < marks.size(); ++k) marks[k]->object().SetActive(filled && k == 0);
    }
    if (auto* image = view.foodImage.get()) {
      if (auto texture = Factory::Followeds::GetSprite(firstFood + i)) image->sprite = platform::ui::MakeSprite(texture);
      tessaro::ImageEx::SetColorAlpha(image, filled ? 1.f : 0.f);
    }
    if (platform::Object* tick = view.tick.get()) tick->SetActive(filled);
  }
}

platform::Task<> State_Win::Present() {
  // Holds the widgets back for three seconds after the win sound and the interstitial request.
  co_await platform::Seconds(3);
  tessaro::UiShowHide::ShowAll(transform());
  co_await platform::Seconds(1);
}

void State_Win::Claim() {
  if (leaving_ || claiming_ || claimed_) return;
  claiming_ = true;
  if (auto* b = adButton.get()) b->SetInteractable(false);
  platform::Ref<State_Win> self(this);
  const int gems = PlayInfo::result.reward.gems;
  Ad::ShowWinClaim([self, gems](bool rewarded) {
    State_Win* screen = self.get();
    if (!screen) {
      // The screen went while the ad played: the reward still goes in.
      if (rewarded) PayClaimOn(gems);
      return;
    }
    screen->claiming_ = false;
    if (rewarded) screen->PayClaim();
    else if (auto* b = screen->adButton.get(); b && !screen->leaving_) b->SetInteractable(true);
    if (screen->backPending_) screen->Back();
  });
}

int State_Win::ClaimMultiplier() { return Config::AdPlaces().campaignWinClaim.reward; }

int State_Win::PayClaimOn(int gems) {
  // The level's gems were paid with its bookkeeping: the claim adds only
  // what the multiplier puts on top, and saves it at once.
  const int multiplied = SaturatingMul(gems, ClaimMultiplier());
  const int extra = SaturatingSub(multiplied, gems);
  if (extra <= 0) return gems;
  infrastructure::Profile::EarnGems(extra, kWinGemsPlace, kWinGemsItem);
  infrastructure::Profile::Save();
  return multiplied;
}

void State_Win::PayClaim() {
  if (claimed_) return;
  claimed_ = true;
  int& gems = PlayInfo::result.reward.gems;
  gems = PayClaimOn(gems);
  ShowReward();
  if (leaving_) return;
  if (auto* b = adButton.get()) b->object().SetActive(false);
  if (auto* b = noButton.get()) b->object().SetActive(false);
  if (auto* b = nextButton.get()) {
    b->object().SetActive(true);
    tessaro::UiShowHide::ShowAll(b->transform());
  }
}

void State_Win::Back() {
  if (leaving_) return;
  // Leaving while the claim's ad is up would fly and save the gems before
  // the claim has multiplied them.
  if (claiming_) {
    backPending_ = true;
    return;
  }
  leaving_ = true;
  for (auto* b : {adButton.get(), noButton.get(), nextButton.get()})
    if (b) b->SetInteractable(false);
  // Nothing is paid here: the gems went in with the level's bookkeeping, and
  // now fly from the reward into the counter.
  const int gems = PlayInfo::result.reward.gems;
  if (auto* icon = gemIcon.get(); icon && gems > 0) UiGemsPresenter::Add(icon->transform(), gems);
  infrastructure::Profile::Save();
  platform::CurrentEngine().time().SetTimeScale(1);
  StartRoutine(LeaveAfter(gems > 0 ? 2.5f : 0.f));
}

platform::Task<> State_Win::LeaveAfter(float seconds) {
  if (seconds > 0) co_await platform::Seconds(seconds);
  tessaro::GameManager::ClosePopup(true);
  tessaro::GameManager::OpenState<State_Main>(true);
}

}  // namespace brisk
