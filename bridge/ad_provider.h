#pragma once
// The ad provider of the plugin: the ad manager's IAdProvider over the
// plugin's ad service. It keeps one record per full-screen kind (rewarded,
// interstitial, rewarditial) and the banner's state, preloads once a second
// what the manager's load policy allows, turns the plugin's callbacks into
// one completion per show request, sends "ad_showed" for each show report
// and draws a black bar behind the native banner while it is ready.
//
// Completions are released from the provider's per-frame step: at the first
// step after the outcome for interstitials and failures, at the third for a
// closed rewarded ad, so that a "rewarded" callback just behind the close
// still counts. Beyond that the plugin may send anything, in any order, any
// number of times; each request still completes exactly once:
//  - the first outcome of a show decides (a close or reward after a failure,
//    or a failure after a close, releases nothing more);
//  - a second request of a kind while one waits completes the first (its
//    outcome if it has one, else failure "replaced") before it is sent;
//  - a close, reward or failure with no show waiting changes nothing, and a
//    load report only answers a load in flight, so a loaded ad stays loaded;
//  - a show the plugin does not answer within AdPlaces::showTimeout seconds
//    of foreground real time fails "timeout", and a load not answered within
//    loadTimeout seconds is asked again;
//  - a reward reported after its request completed without one is handed to
//    the manager, which pays it once (Ad::OnLateReward);
//  - a native call that throws inside the preload loop is logged, the kind
//    goes back to Empty and the loop goes on.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "infrastructure/ad/ad_provider.h"
#include "platform/events/event.h"
#include "platform/render/texture.h"
#include "platform/scene/component.h"
#include "platform/tasks/task.h"

namespace harrowlink {

class AdProvider : public platform::Component, public infrastructure::IAdProvider {
 public:
  static constexpr const char* kObjectName = "AdProvider";
  static constexpr const char* kReasonReplaced = "replaced";
  static constexpr const char* kReasonTimeout = "timeout";
  static constexpr double kPollSeconds = 1;

  enum class AdState : std::int32_t { Empty = 0, Loading = 1, Ready = 2 };
  // The kinds as the plugin's type texts name them.
  enum class AdType : std::int32_t { Null = 0, Banner = 1, Rewarded = 2, Interstitial = 3, Rewarditial = 4 };

  // One full-screen kind: its preload state and the show waiting on it.
  struct AdInfo {
    std::function<void()> onSucceed;
    std::function<void(const std::string&)> onFailed;
    std::int32_t delayFrame = -1;  // steps before the release; -1: nothing to release
    std::string reason;
    AdState state = AdState::Empty;
    bool rewarded = false;  // the plugin reported the reward of this show
    // --- what keeps every request to one completion ---
    bool pending = false;   // a show request waits for its release
    bool decided = false;   // its outcome has come (the first one stands)
    bool failed = false;    // ... and it is a failure
    double waited = 0;      // foreground seconds the show has waited for an outcome
    double loading = 0;     // foreground seconds the load in flight has waited
    OnRewardedSucceed answer;  // the manager's own callback of a rewarded request
    // That callback once its request completed without a reward, for a
    // reward the plugin reports late.
    OnRewardedSucceed lateReward;
  };

  // What the plugin reports, read from its JSON; members it leaves out, or
  // sends as something else than text, are empty.
  struct AdShowModel {
    std::string format, network, response_id;
  };
  struct AdShowFailedModel {
    std::string format, reason;
  };

  // The plugin's ad calls; the bridge's Ad group unless a test scripts them.
  struct Native {
    virtual ~Native() = default;
    virtual void LoadInterstitial();
    virtual void LoadRewarded();
    virtual void LoadRewarditial();
    virtual void ShowBanner();
    virtual void HideBanner();
    virtual void ShowInterstitial(const std::string& placement);
    virtual void ShowRewarded(const std::string& placement);
    virtual void ShowRewarditial(const std::string& placement);
  };

  AdState banner = AdState::Empty;
  AdInfo rewareded, rewarditial, interstitial;  // the rewarded record keeps its established spelling
  CanLoadPredicate canLoad = [](infrastructure::AdType) { return true; };
  bool bannerAllowed = true;
  // Seconds of foreground real time a load may go unanswered before it is asked again.
  double loadTimeout = 60;
  std::shared_ptr<Native> native = std::make_shared<Native>();

  // The bar's 1x1 texture, black once a provider was made.
  static platform::TexturePtr& bannerTexture();

  // Start-up hook (moment 4): makes and registers the provider when the
  // plugin's ad service is there; otherwise the fallback provider takes over.
  static void Initialize();
  // Makes the persistent "AdProvider" object and registers it with the ad manager.
  static AdProvider* Create();

  // Whether the kind is loaded: the record's state, the banner's for Banner.
  bool IsLoaded(infrastructure::AdType type) const;
  // "REWARDED", "rewarded", "Rewarded" -> Rewarded; anything unknown -> Null.
  static AdType ParseType(std::string_view text);
  // None when the text is not a JSON object.
  static bool ParseShow(const std::string& json, AdShowModel& model);
  static bool ParseShowFailed(const std::string& json, AdShowFailedModel& model);
  // The record of a full-screen kind; none for Banner and Null.
  AdInfo* Info(AdType type);

  // --- the bridge's handlers ---
  void OnAdLoaded(const std::string& type);
  void OnAdLoadFailed(const std::string& type);
  void EndLoad(const std::string& type, AdState outcome, const char* report);
  void OnAdShowed(const std::string& json);
  void OnAdShowFailed(const std::string& json);
  void OnAdClosed(const std::string& type);
  void OnAdRewarded(const std::string& type);

  // One pass of the preload loop.
  void Preload();

  // --- IAdProvider ---
  void SetCanLoad(CanLoadPredicate predicate) override;
  void SetBanner(bool value) override { bannerAllowed = value; }
  void ShowRewarditial(const std::string& placement, OnRewardedSucceed onSucceed, OnFailed onFailed) override;
  void ShowInterstitial(const std::string& placement, OnSucceed onSucceed, OnFailed onFailed) override;
  void ShowRewarded(const std::string& placement, OnRewardedSucceed onSucceed, OnFailed onFailed) override;
  std::string Name() const override { return std::string(kObjectName) + " (Harrowlink.AdProvider)"; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  void Show(AdType type, const std::string& placement, OnRewardedSucceed onRewarded, OnSucceed onSucceed,
            OnFailed onFailed);
  void Release(AdType type, AdInfo& info);
  void Step(AdType type, AdInfo& info, double seconds);
  void LoadIfEmpty(AdType type, AdInfo& info);
  void DrawBanner() const;
  void StartLoop();
  platform::Task<> Loop();
  static double Now();

  platform::EventToken loadCompleted_ = 0, overlay_ = 0;
  double last_ = 0, bannerLoading_ = 0;
  bool paused_ = false, looping_ = false;
};

}  // namespace harrowlink
