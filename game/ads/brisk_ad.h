#pragma once
// The game's ads, by what the player is doing rather than by placement: the
// level's mode picks the placement, and a rewarded ad that can't be shown
// tells the player so before the caller hears "no".
//
//   Ad::ShowWinClaim([](bool rewarded) { if (rewarded) PayTheClaim(); });
#include <functional>

#include "infrastructure/ad/ad.h"

namespace brisk {

class Ad {
 public:
  using Place = infrastructure::AdPlace;

  static constexpr const char* kNoAdText = "There's no AD available right now!";
  static constexpr const char* kNoAdOfflineText =
      "There's no AD available right now!\n\nPlease check your internet and try again.";

  // The level-end interstitial of the level's mode, if any.
  static void ShowLevelEnd();
  static void ShowLevelLosing(std::function<void(bool rewarded)> callback);
  static void ShowWinClaim(std::function<void(bool rewarded)> callback);
  // A rewarded ad; when it is not shown the "no AD" notice comes first, and
  // the callback hears false once the notice is gone. Without a placement
  // the callback hears false at once. The callback is called exactly once.
  static void ShowRewarded(const Place* place, std::function<void(bool rewarded)> callback = nullptr);

  // The placements of the current level's mode; none for another mode.
  struct Places {
    static const Place* LevelEnd();
    static const Place* LevelLosing();
    static const Place* LevelWinClaim();
  };

  // Start-up hook: a reward the provider reports after its request gave up
  // is paid as the placement's gems, so the player never loses it.
  static void OnRuntimeInitialize();
};

}  // namespace brisk
