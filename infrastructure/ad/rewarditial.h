#pragma once
// The rewarditial ad: a rewarded ad that starts by itself after a countdown
// unless the player declines. Its countdown length persists and may be set
// by the remote configuration ("ad_rewarditial_delay").
namespace infrastructure {

class Rewarditial {
 public:
  static constexpr const char* kDelayKey = "Rewarditial.Delay";
  static constexpr int kDefaultDelay = 5;

  // Seconds of the countdown.
  static int Delay();
  static void SetDelay(int seconds);
};

}  // namespace infrastructure
