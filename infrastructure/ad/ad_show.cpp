// Show requests: from the call through the provider's answer (or the lack of
// one) to the single completion.
#include <algorithm>
#include <exception>

#include "framework/util/mono_ex.h"
#include "infrastructure/ad/ad_state.h"
#include "infrastructure/analytics/analytics.h"
#include "infrastructure/config/config.h"
#include "platform/app/engine.h"
#include "platform/log/log.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"

namespace infrastructure {

// Times out the requests a provider leaves unanswered. It counts real time
// while the application is in the foreground: an ad that sends the player to
// another app (a store page) may still answer when they come back.
class AdWatch : public platform::Component {
 public:
  // Without this the first step would be measured from 0 and could use up a request's whole time
  // at once.
  void Awake() override { last_ = Now(); }
  void Update() override;
  // Restarting the clock on both changes keeps the time away out of the count. If the game pauses
  // at 100 s and returns at 160 s, the next step starts from 160.
  void OnApplicationPause(bool paused) override {
    paused_ = paused;
    last_ = Now();
  }

 private:
  static double Now() { return platform::CurrentEngine().time().realtime(); }
  double last_ = 0;
  bool paused_ = false;
};

namespace {

constexpr platform::Logger kAdShowLog{"Ad"};
using ad_detail::Request;
using ad_detail::S;
using RequestPtr = std::shared_ptr<Request>;

// The member pointer picks which counter to raise, so requests, successes and failures share this
// code. The per-placement entry is created the first time its name is counted.
void Count(const AdPlace& place, int Ad::Counts::*counter) {
  auto& tally = S().tally;
  ++(tally.total.*counter);
  ++(tally.byPlacement[place.name].*counter);
}

float TimeScale() { return platform::HasEngine() ? platform::CurrentEngine().time().timeScale() : 1.f; }
void SetTimeScale(float scale) {
  if (platform::HasEngine()) platform::CurrentEngine().time().SetTimeScale(scale);
}

// Matches by address, and finds nothing for a request that was never listed, as when there is no
// provider. The erase may drop the list's last reference, so the caller must hold its own pointer.
void Close(Request& request) {
  request.done = true;
  auto& open = S().open;
  open.erase(std::remove_if(open.begin(), open.end(), [&](const RequestPtr& r) { return r.get() == &request; }),
             open.end());
}

// The order matters. The request is closed and the reward marked before any outside code runs, so
// a second answer arriving from inside the completion cannot complete or pay it again. The time
// scale is restored before the completion, so the game's code runs at the speed it had when it
// asked.
void Succeed(const RequestPtr& request, bool rewarded) {
  Close(*request);
  request->rewardPaid = rewarded;
  SetTimeScale(request->timeScale);
  Analytics::Ad::Succeed(request->place);
  Count(request->place, &Ad::Counts::successes);
  tessaro::MonoEx::SafeInvoke(request->completion, true, rewarded);
  ad_detail::CountImpression(request->place);
}

// Closes and restores in the same order as Succeed. rewardPaid stays false, which lets Answer
// still hand on a reward that arrives after the failure.
void Fail(const RequestPtr& request, const std::string& reason) {
  Close(*request);
  SetTimeScale(request->timeScale);
  Analytics::Ad::Failed(request->place, reason);
  Count(request->place, &Ad::Counts::failures);
  tessaro::MonoEx::SafeInvoke(request->completion, false, false);
}

// Every answer of the provider comes here; the first one that finds the
// request open completes it.
void Answer(const RequestPtr& request, bool succeed, bool rewarded, const std::string& reason) {
  // Set for late answers too, so it tells whether the provider ever replied, while done tells
  // whether the request completed.
  request->answered = true;
  if (!request->done) {
    if (succeed) Succeed(request, rewarded);
    else Fail(request, reason);
    return;
  }
  const std::string& name = request->place.name;
  // A request that completed without its reward (given up, failed by a
  // throw, or closed before the reward came) still pays it, once.
  if (succeed && rewarded && !request->rewardPaid) {
    // Marked before the event is raised, so a handler that triggers another answer cannot be paid
    // twice. For example, a request times out, then two rewarded successes arrive: the first
    // raises the event, the second is only logged.
    request->rewardPaid = true;
    kAdShowLog.Warning("{}: the provider reported a reward after the request had completed; it is handed on", name);
    Ad::OnLateReward().Raise(request->place);
    return;
  }
  kAdShowLog.Warning("{}: the provider answered {} after the request had completed; ignored", name,
               succeed ? "success" : "failure (" + reason + ")");
}

// One watch serves all open requests and is created when the first of them is about to go to a
// provider. Without an engine there is no watch, and an unanswered request stays open.
void EnsureWatch() {
  auto& s = S();
  if (s.watch || !platform::HasEngine()) return;
  platform::World& world = platform::CurrentEngine().world();
  platform::Object* object = world.CreateObject("Ad");
  // The watch must survive scene changes, or requests open at that moment would no longer time
  // out.
  world.DontDestroyOnLoad(object);
  s.watch = object->AddComponent<AdWatch>();
}

void Mismatch(const char* operation, const AdPlace& place) {
  kAdShowLog.Error("Type mismatch on {}({})!", operation, AdPlace::kTextForm);
  kAdShowLog.Info("{} is a placement of type \"{}\": not shown", place.name,
            Analytics::Ad::GetFormatString(place.type));
}

}  // namespace

void AdWatch::Update() {
  const double now = Now();
  // A frame that still runs while paused charges nothing, yet last_ moves on, so that time is not
  // charged later either.
  const double step = paused_ ? 0 : now - last_;
  last_ = now;
  const auto open = S().open;  // completing a request changes the list
  for (const RequestPtr& request : open) {
    // The loop runs over a copy, so a request closed by an earlier completion in this same pass is
    // still in it and must not fail again.
    if (request->done) continue;
    // With 0.4 s left and a step of 0.5 s the rest is -0.1, and the request fails in this frame.
    request->remaining -= step;
    if (request->remaining > 0) continue;
    kAdShowLog.Warning("{}: the provider has not answered in {} s; the request fails", request->place.name,
                 Config::AdPlaces().showTimeout);
    Fail(request, Ad::kReasonTimeout);
  }
}

// Each call ends in one completion, which may run before Show returns. A placement the policy
// refuses completes at once with false, false and is neither counted nor sent to analytics as a
// request.
void Ad::Show(const Place& place, Completion completion) {
  if (!CanShowAdPlace(place)) {
    tessaro::MonoEx::SafeInvoke(completion, false, false);
    return;
  }
  auto request = std::make_shared<Request>(Request{place, std::move(completion)});
  // Must be read before the freeze below, since this is the value that Succeed and Fail put back.
  request->timeScale = TimeScale();
  const float limit = Config::AdPlaces().showTimeout;
  // A limit of zero, below zero or NaN would fail the request on the watch's next update, so the
  // model's built-in default is used instead.
  request->remaining = limit > 0 ? limit : model::AdPlaces{}.showTimeout;
  try {
    if (FreezTimeWhenShowingAd()) SetTimeScale(0);
    Analytics::Ad::Request(place);
    Count(place, &Counts::requests);
    IProvider* provider = Provider();
    if (!provider) {
      kAdShowLog.Warning("No ad provider is registered; {} is not shown", place.name);
      Fail(request, kReasonNoProvider);
      return;
    }
    // Listed before the provider is called, because it may answer inside the call, as BriskAdDummy
    // does. Listed afterwards, a finished request would stay in the list.
    S().open.push_back(request);
    EnsureWatch();
    // Both callbacks share ownership of the request, so an answer that comes long after the
    // timeout still finds it alive.
    auto onFailed = [request](const std::string& reason) { Answer(request, false, false, reason); };
    auto onRewarded = [request](bool rewarded) { Answer(request, true, rewarded, {}); };
    switch (place.type) {
      case Type::Interstitial:
        provider->ShowInterstitial(place.name, [request] { Answer(request, true, false, {}); }, onFailed);
        break;
      case Type::Rewarded: provider->ShowRewarded(place.name, onRewarded, onFailed); break;
      case Type::Rewarditial: provider->ShowRewarditial(place.name, onRewarded, onFailed); break;
      // Banners end here: they are switched through SetBanner, and the provider has no show call
      // for them.
      default: Fail(request, "unsupported_type"); break;
    }
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    if (request->done) {
      // It answered first: the answer stands.
      kAdShowLog.Warning("{}: the provider threw after answering", place.name);
      kAdShowLog.Exception(error);
      return;
    }
    SetTimeScale(request->timeScale);
    kAdShowLog.Exception(error);
    // The provider may have kept the callbacks before it threw. If one is called later, Answer
    // finds the request done and only a reward is still handed on.
    Fail(request, kReasonException);
  }
}

// A placement of another kind is refused before Show, so it counts neither as a request nor as a
// failure. The wrapper drops the rewarded flag, which is false for every interstitial.
void Ad::ShowInterstitial(const Place& place, std::function<void(bool)> callback) {
  if (place.type != Type::Interstitial) {
    Mismatch("Ad.ShowInterstitial", place);
    tessaro::MonoEx::SafeInvoke(callback, false);
    return;
  }
  Show(place, [callback = std::move(callback)](bool succeed, bool) { tessaro::MonoEx::SafeInvoke(callback, succeed); });
}

void Ad::ShowRewarded(const Place& place, Completion callback) {
  if (place.type != Type::Rewarded) {
    Mismatch("Ad.ShowRewarded", place);
    tessaro::MonoEx::SafeInvoke(callback, false, false);
    return;
  }
  Show(place, std::move(callback));
}

void Ad::ShowRewarditial(const Place& place, Completion callback) {
  if (place.type != Type::Rewarditial) {
    Mismatch("Ad.ShowRewarded", place);
    tessaro::MonoEx::SafeInvoke(callback, false, false);
    return;
  }
  Show(place, std::move(callback));
}

// Counts the requests handed to a provider and not yet completed; those refused or without a
// provider never enter the list.
std::size_t Ad::OpenRequests() { return S().open.size(); }

// The event lives as long as the process. Initialising the second static registers the reset hook
// exactly once, on the first call, so subscribers of one engine do not stay for the next.
platform::Event<const Ad::Place&>& Ad::OnLateReward() {
  static platform::Event<const Place&> event{"Ad.OnLateReward"};
  static const bool resets = [] {
    platform::OnEngineReset([] { event.Clear(); });
    return true;
  }();
  (void)resets;
  return event;
}

}  // namespace infrastructure
