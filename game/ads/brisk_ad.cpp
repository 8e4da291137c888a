/*
 * Picks an ad placement from the current level's mode, shows it and reduces the outcome to one yes
 * or no. Both level-specific rewarded calls go through ShowRewarded, which wraps the caller's
 * callback in a shared Answer. The ad's completion either gives that answer directly or hands it
 * to a notice, where the button and the destroy hook share it and the first to call Give wins.
 */
#include "game/ads/brisk_ad.h"

#include <memory>

#include "framework/net/http.h"
#include "framework/screens/game_manager.h"
#include "framework/screens/popup_confirm.h"
#include "framework/util/mono_ex.h"
#include "game/model/config.h"
#include "game/model/play_info.h"
#include "infrastructure/profile/profile.h"
#include "platform/log/log.h"
#include "platform/scene/object.h"

namespace brisk {
namespace {

constexpr platform::Logger kBriskAdLog{"Ad"};

using infrastructure::model::AdPlaces;

// The member pointers let one switch serve all three placement families: in Bonus mode LevelEnd()
// gets the address of bonusEnd. Callers must handle the null returned for other modes.
const Ad::Place* ForMode(const Ad::Place AdPlaces::*campaign, const Ad::Place AdPlaces::*bonus,
                         const Ad::Place AdPlaces::*challenge) {
  const AdPlaces& places = Config::AdPlaces();
  switch (PlayInfo::level.mode) {
    case info::Level::Campaign: return &(places.*campaign);
    case info::Level::Bonus: return &(places.*bonus);
    case info::Level::Challenging: return &(places.*challenge);
    default: return nullptr;
  }
}

// The caller's answer, given once: by the notice's button or back key, or
// when the notice is destroyed some other way.
struct Answer {
  std::function<void(bool)> callback;
  void Give(bool rewarded) {
    // The callback leaves the field before it runs, so a nested Give finds nothing to call. The
    // explicit null matters because a moved-from std::function has an unspecified value.
    if (auto c = std::move(callback)) {
      callback = nullptr;
      tessaro::MonoEx::SafeInvoke(c, rewarded);
    }
  }
};

class NoAdNoticeGone : public platform::Component {
 public:
  std::shared_ptr<Answer> answer;
  void OnDestroy() override {
    // Does nothing if the button has already answered.
    if (answer) answer->Give(false);
  }
};

void ShowNoAdNotice(const std::shared_ptr<Answer>& answer) {
  auto* popup = tessaro::GameManager::OpenPopup<tessaro::Popup_Confirm>();
  if (!popup) {
    // With no popup there is no button or destroy hook to answer later, so it answers now.
    answer->Give(false);
    return;
  }
  popup->object().AddComponent<NoAdNoticeGone>()->answer = answer;
  popup->Setup(tessaro::Http::IsOnline() ? Ad::kNoAdText : Ad::kNoAdOfflineText, true, false,
               [answer](bool) { answer->Give(false); });
}

}  // namespace

const Ad::Place* Ad::Places::LevelEnd() {
  return ForMode(&AdPlaces::campaignEnd, &AdPlaces::bonusEnd, &AdPlaces::challengeEnd);
}
const Ad::Place* Ad::Places::LevelLosing() {
  return ForMode(&AdPlaces::campaignLosing, &AdPlaces::bonusLosing, &AdPlaces::challengeLosing);
}
const Ad::Place* Ad::Places::LevelWinClaim() {
  return ForMode(&AdPlaces::campaignWinClaim, &AdPlaces::bonusWinClaim, &AdPlaces::challengeWinClaim);
}

void Ad::ShowLevelEnd() {
  if (const Place* place = Places::LevelEnd()) infrastructure::Ad::ShowInterstitial(*place);
}

void Ad::ShowLevelLosing(std::function<void(bool)> callback) { ShowRewarded(Places::LevelLosing(), std::move(callback)); }

void Ad::ShowWinClaim(std::function<void(bool)> callback) { ShowRewarded(Places::LevelWinClaim(), std::move(callback)); }

void Ad::ShowRewarded(const Place* place, std::function<void(bool)> callback) {
  auto answer = std::make_shared<Answer>(Answer{std::move(callback)});
  if (!place) {
    answer->Give(false);
    return;
  }
  infrastructure::Ad::ShowRewarded(*place, [answer](bool succeed, bool rewarded) {
    // An ad that was shown but not rewarded gives false with no notice; only a failure to show
    // opens one.
    if (succeed) answer->Give(rewarded);
    else ShowNoAdNotice(answer);
  });
}

void Ad::OnRuntimeInitialize() {
  infrastructure::Ad::OnLateReward().Subscribe([](const Place& place) {
    kBriskAdLog.Info("{}: paying the late reward of {} gems", place.name, place.reward);
    infrastructure::Profile::EarnGems(place);
    infrastructure::Profile::Save();
  });
}

}  // namespace brisk
