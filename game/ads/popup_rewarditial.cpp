/*
 * Runs a countdown that ends in either an ad or a refusal. Setup stores the placement and
 * callback, and Start launches the routine that calls StartAd once the count runs out. StartAd and
 * Back both test and set finished_, so whichever comes first decides the answer and the other
 * returns early.
 */
#include "game/ads/popup_rewarditial.h"

#include <fmt/format.h>

#include "framework/util/mono_ex.h"
#include "framework/util/task_ex.h"
#include "infrastructure/ad/rewarditial.h"
#include "platform/log/log.h"

namespace brisk {
namespace {
constexpr platform::Logger kPopupRewarditialLog{"Popup_Rewarditial"};
}

void Popup_Rewarditial::DeclareMembers(tessaro::LayoutMembers& m) {
  m.Bind("title", title);
  m.Bind("description", description);
  m.Bind("countingLabel", countingLabel);
  m.Bind("noThanksButton", noThanksButton);
}

Popup_Rewarditial* Popup_Rewarditial::Setup(const std::string& titleText, const std::string& descriptionText,
                                            const infrastructure::AdPlace& place,
                                            infrastructure::Ad::Completion onDone) {
  if (auto* t = title.get()) t->SetText(titleText);
  if (auto* d = description.get()) d->SetText(descriptionText);
  adPlace = place;
  callback = std::move(onDone);
  // A second Setup replaces the handler instead of adding one.
  if (auto* b = subscribedNoThanks_.get()) b->onClick.Unsubscribe(noThanksToken_);
  subscribedNoThanks_.reset();
  if (auto* b = noThanksButton.get()) {
    // The handler holds a Ref instead of a bare this, so a click after the popup is gone does
    // nothing.
    platform::Ref<Popup_Rewarditial> self(this);
    noThanksToken_ = b->onClick.Subscribe([self] {
      if (auto* popup = self.get()) popup->Back();
    });
    subscribedNoThanks_ = b;
  }
  return this;
}

void Popup_Rewarditial::Start() {
  GameState::Start();
  StartRoutine(Countdown());
}

platform::Task<> Popup_Rewarditial::Countdown() {
  // Wide enough for any stored delay.
  long long left = static_cast<long long>(infrastructure::Rewarditial::Delay()) + 1;
  // With a delay of 5, left starts at 6 and the label shows 5 down to 0, one second each, so the
  // ad starts after about six seconds.
  while (left > 0) {
    --left;
    if (auto* label = countingLabel.get()) label->SetText(fmt::format(kCountingText, left));
    co_await tessaro::TaskEx::DelayInSeconds(1);
  }
  StartAd();
}

void Popup_Rewarditial::StartAd() {
  if (finished_) return;
  finished_ = true;
  if (adPlace) {
    infrastructure::Ad::ShowRewarditial(*adPlace, callback);
  } else {
    kPopupRewarditialLog.Error("the countdown ended before Setup named a placement; nothing is shown");
    tessaro::MonoEx::SafeInvoke(callback, false, false);
  }
  // Calls the base version because this class's Back() would return at once now that finished_ is
  // set.
  GameState::Back();
}

void Popup_Rewarditial::Back() {
  // Once the ad started, its completion is the answer; a second back while
  // the popup hides changes nothing.
  if (finished_) return;
  finished_ = true;
  GameState::Back();
  tessaro::MonoEx::SafeInvoke(callback, false, false);
}

}  // namespace brisk
