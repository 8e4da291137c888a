#pragma once
// An ad provider whose every answer the test scripts: it keeps each show
// request's callbacks, answers at once when told how, or never.
#include <functional>
#include <string>
#include <vector>

#include "infrastructure/ad/ad_provider.h"

namespace testing_support {

class ScriptedAdProvider : public infrastructure::IAdProvider {
 public:
  struct Call {
    infrastructure::AdType kind;
    std::string placement;
    OnRewardedSucceed rewarded;  // rewarded and rewarditial requests
    OnSucceed succeeded;         // interstitial requests
    OnFailed failed;

    void Succeed(bool reward = true) const {
      if (rewarded) rewarded(reward);
      else if (succeeded) succeeded();
    }
    void Fail(const std::string& reason) const { failed(reason); }
  };

  // Runs inside each show call, with the call just recorded; none leaves it open.
  std::function<void(const Call&)> onShow;
  std::vector<Call> calls;
  CanLoadPredicate canLoad;
  bool banner = true;
  int bannerSets = 0;

  void SetCanLoad(CanLoadPredicate predicate) override { canLoad = std::move(predicate); }
  void SetBanner(bool value) override {
    banner = value;
    ++bannerSets;
  }
  void ShowRewarditial(const std::string& placement, OnRewardedSucceed onSucceed, OnFailed onFailed) override {
    Record({infrastructure::AdType::Rewarditial, placement, std::move(onSucceed), nullptr, std::move(onFailed)});
  }
  void ShowInterstitial(const std::string& placement, OnSucceed onSucceed, OnFailed onFailed) override {
    Record({infrastructure::AdType::Interstitial, placement, nullptr, std::move(onSucceed), std::move(onFailed)});
  }
  void ShowRewarded(const std::string& placement, OnRewardedSucceed onSucceed, OnFailed onFailed) override {
    Record({infrastructure::AdType::Rewarded, placement, std::move(onSucceed), nullptr, std::move(onFailed)});
  }
  std::string Name() const override { return "ScriptedAdProvider"; }

  const Call& last() const { return calls.back(); }

 private:
  void Record(Call call) {
    calls.push_back(std::move(call));
    if (onShow) onShow(calls.back());
  }
};

}  // namespace testing_support
