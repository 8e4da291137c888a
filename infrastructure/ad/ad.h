#pragma once
// The ad manager: the one gate every ad of the system goes through. Code
// names a placement of the catalogue (Config::AdPlaces()), asks to show it
// and gets a completion:
//
//   Ad::ShowRewarded(Config::AdPlaces().rewardClaim, [](bool succeed, bool rewarded) { ... });
//
// The manager applies the show policy (player level thresholds, the no-ads
// flag), reports the request and its outcome to analytics, asks the
// registered provider, restores the game's time scale when the ad ends,
// counts impressions across runs and sends the milestone events.
//
// Every request completes exactly once. One the show policy refuses, or of a
// placement of the wrong kind, completes at once as not shown. One that
// passes sends "ad_show_request" and then exactly one "ad_show_success" or
// "ad_show_failed": with the provider's answer, with "no_provider" when none
// is registered, "vantor_exception" when asking the provider throws before it
// answered, or "timeout" when it has not answered within
// AdPlaces::showTimeout seconds of real time in the foreground. A second
// answer, or one after the request completed, is logged and ignored, except
// that a reward reported after a request gave up is raised on OnLateReward,
// so that it is never lost.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "infrastructure/ad/ad_place.h"
#include "infrastructure/ad/ad_provider.h"
#include "platform/events/event.h"
#include "platform/scene/handle.h"

namespace infrastructure {

class Ad {
 public:
  using Type = AdType;
  using Place = AdPlace;
  using IProvider = IAdProvider;
  using Completion = std::function<void(bool succeed, bool rewarded)>;

  static constexpr const char* kInterstitialCountKey = "Ad.Interstitial.Count";
  static constexpr const char* kRewardedCountKey = "Ad.Rewarded.Count";
  // Failure reasons of the manager's own.
  static constexpr const char* kReasonException = "vantor_exception";
  static constexpr const char* kReasonTimeout = "timeout";
  static constexpr const char* kReasonNoProvider = "no_provider";

  // --- the provider ---
  // Registers `provider` unless a live one is registered: gives it the load
  // policy and subscribes the remote configuration handler to load-completed.
  static void Initialize(std::shared_ptr<IProvider> provider);
  // A provider that is a scene component, held weakly: once destroyed it
  // counts as gone.
  template <class C>
    requires std::is_base_of_v<IProvider, C> && std::is_base_of_v<platform::Tracked, C>
  static void Initialize(C& component) {
    Register(nullptr, &component, static_cast<const platform::Tracked&>(component).life());
  }
  static bool NoProvider();
  // The registered provider's text form; empty without one.
  static std::string ProviderName();
  // Fixed off: the game keeps running under an ad.
  static constexpr bool FreezTimeWhenShowingAd() { return false; }

  // --- policies ---
  // Whether the provider may preload a kind of ad.
  static bool CanLoad(Type type);
  static bool CanShowAdPlace(const Place& place);
  // When set, it alone decides whether a placement may show; nothing in the
  // game sets it.
  static void SetCanShow(std::function<bool(const Place&)> canShow);

  // --- showing ---
  static void ShowInterstitial(const Place& place, std::function<void(bool succeed)> callback = nullptr);
  static void ShowRewarded(const Place& place, Completion callback = nullptr);
  static void ShowRewarditial(const Place& place, Completion callback = nullptr);
  // Requests the provider has not answered yet.
  static std::size_t OpenRequests();
  // Raised with the placement when a provider reports a reward for a request
  // that had already completed without one (timed out, or failed by a throw).
  static platform::Event<const Place&>& OnLateReward();

  // --- the banner ---
  // With true the provider shows its banner unless debug mode is on; with
  // false it hides it. Nothing happens without a provider.
  static void SetBanner(bool value);

  // --- impressions, persisted across runs ---
  static int InterstitialCount();
  static void SetInterstitialCount(int count);
  static int RewardedCount();
  static void SetRewardedCount(int count);
  // Extra counts that send a milestone event, from the remote configuration.
  static std::vector<int>& InterstitialPoints();
  static std::vector<int>& RewardedPoints();

  // --- remote configuration ---
  // Reads the thresholds, the banner height, the rewarditial delay and the
  // milestone points; subscribed to load-completed by Initialize.
  static void CheckRemoteConfig();
  // "3,10" -> {3, 10}; an empty or unreadable piece is 0.
  static std::vector<int> ParsePoints(const std::string& text);

  // --- what this run asked for and got (the state summary) ---
  struct Counts {
    int requests = 0, successes = 0, failures = 0;
  };
  struct Tally {
    Counts total;
    std::map<std::string, Counts> byPlacement;
  };
  static const Tally& RunTally();

 private:
  static void Register(std::shared_ptr<IProvider> owned, IProvider* provider, std::weak_ptr<platform::LifeToken> life);
  static IProvider* Provider();
  static void Show(const Place& place, Completion completion);
  friend class AdWatch;
};

}  // namespace infrastructure
