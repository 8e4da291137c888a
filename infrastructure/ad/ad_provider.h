#pragma once
// What shows the ads: the native provider on the device, the fallback
// BriskAdDummy elsewhere. The ad manager registers one and asks it by
// placement name.
//
// A provider answers each show request with one of its two callbacks, on the
// main thread: onSucceed when the ad was shown and closed (rewarded: the user
// earned the reward), onFailed with its reason. The manager copes with
// providers that break this (answering twice, late, never, or throwing).
#include <functional>
#include <string>

#include "infrastructure/ad/ad_place.h"

namespace infrastructure {

class IAdProvider {
 public:
  using CanLoadPredicate = std::function<bool(AdType)>;
  using OnRewardedSucceed = std::function<void(bool rewarded)>;
  using OnSucceed = std::function<void()>;
  using OnFailed = std::function<void(const std::string& reason)>;

  virtual ~IAdProvider() = default;
  // The kinds it may preload: only those the predicate allows.
  virtual void SetCanLoad(CanLoadPredicate canLoad) = 0;
  // Whether it may show its banner.
  virtual void SetBanner(bool banner) = 0;
  virtual void ShowRewarditial(const std::string& placement, OnRewardedSucceed onSucceed, OnFailed onFailed) = 0;
  virtual void ShowInterstitial(const std::string& placement, OnSucceed onSucceed, OnFailed onFailed) = 0;
  virtual void ShowRewarded(const std::string& placement, OnRewardedSucceed onSucceed, OnFailed onFailed) = 0;
  // Its text form in the log.
  virtual std::string Name() const = 0;
};

}  // namespace infrastructure
