/*
 * Keeps one ad of each full-screen kind and a banner loaded through the plugin, and turns the
 * plugin's callbacks into one answer per show request. A polling loop starts loads for the kinds
 * that are empty, and the load reports move their state on. A show request fills its kind's record
 * before the plugin is called; the callbacks then just mark the outcome there, and the per-frame
 * update releases it to the caller. The same update times out loads and shows that get no answer.
 * Awake leaves the component disabled, and StartLoop enables it once the game's loading has
 * completed.
 */
#include "bridge/ad_provider.h"

#include <cctype>
#include <exception>
#include <utility>

#include "bridge/harrowlink.h"
#include "framework/util/task_ex.h"
#include "infrastructure/ad/ad.h"
#include "infrastructure/ad/brisk_ad_dummy.h"
#include "infrastructure/analytics/analytics.h"
#include "infrastructure/analytics/events.h"
#include "infrastructure/config/config.h"
#include "infrastructure/loader/loader.h"
#include "platform/app/engine.h"
#include "platform/app/per_engine.h"
#include "platform/log/log.h"
#include "platform/records/json.h"
#include "platform/render/overlay.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"

namespace harrowlink {
namespace {

const platform::Logger kAdProviderLog{"Harrow"};
using Events = Harrowlink::Events;
using Kind = infrastructure::AdType;

// One opaque white pixel, made separately for each instance so that engines don't share a texture;
// Create then paints it black.
struct BannerLook {
  platform::TexturePtr texture = [] {
    auto t = std::make_shared<platform::Texture>();
    t->width = t->height = 1;
    t->rgba.assign(4, 255);
    return t;
  }();
};

const char* KindName(AdProvider::AdType type) {
  switch (type) {
    case AdProvider::AdType::Banner: return "banner";
    case AdProvider::AdType::Rewarded: return "rewarded";
    case AdProvider::AdType::Interstitial: return "interstitial";
    case AdProvider::AdType::Rewarditial: return "rewarditial";
    default: return "null";
  }
}

// Null would also come out as Interstitial, so callers pass a real kind.
Kind ManagerKind(AdProvider::AdType type) {
  switch (type) {
    case AdProvider::AdType::Banner: return Kind::Banner;
    case AdProvider::AdType::Rewarded: return Kind::Rewarded;
    case AdProvider::AdType::Rewarditial: return Kind::Rewarditial;
    default: return Kind::Interstitial;
  }
}

std::string Text(const platform::Json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Parsing with exceptions off marks bad text as discarded instead of throwing. Valid JSON that is
// not an object, such as a number or an array, is refused too.
bool ParseObject(const std::string& json, platform::Json& out) {
  out = platform::Json::parse(json, nullptr, false);
  return !out.is_discarded() && out.is_object();
}

// Calls `f` when it is set; an error it raises is logged and the caller goes on.
template <class F, class... A>
void Safely(const F& f, A&&... args) {
  if (!f) return;
  try {
    f(std::forward<A>(args)...);
  } catch (...) {
    kAdProviderLog.Exception(std::current_exception());
  }
}

// A limit of zero or less falls back to the model's default; taken as it stands, it would fail a
// waiting show at its first step.
float ShowLimit() {
  const float limit = infrastructure::Config::AdPlaces().showTimeout;
  return limit > 0 ? limit : infrastructure::model::AdPlaces{}.showTimeout;
}

}  // namespace

// --- the plugin's calls ---
void AdProvider::Native::LoadInterstitial() { Harrowlink::Ad::LoadInterstitial(); }
void AdProvider::Native::LoadRewarded() { Harrowlink::Ad::LoadRewarded(); }
void AdProvider::Native::LoadRewarditial() { Harrowlink::Ad::LoadRewarditial(); }
void AdProvider::Native::ShowBanner() { Harrowlink::Ad::ShowBanner(); }
void AdProvider::Native::HideBanner() { Harrowlink::Ad::HideBanner(); }
void AdProvider::Native::ShowInterstitial(const std::string& placement) { Harrowlink::Ad::ShowInterstitial(placement); }
void AdProvider::Native::ShowRewarded(const std::string& placement) { Harrowlink::Ad::ShowRewarded(placement); }
void AdProvider::Native::ShowRewarditial(const std::string& placement) {
  Harrowlink::Ad::ShowRewarditital(placement);
}

platform::TexturePtr& AdProvider::bannerTexture() { return platform::PerEngine<BannerLook>().texture; }

void AdProvider::Initialize() {
  if (!Harrowlink::objectAdProvider()) {
    kAdProviderLog.Info("[Ad] The plugin's ad service is absent; the fallback provider will show the ads");
    return;
  }
  Create();
}

// Awake subscribes to the end of loading only when that is still to come, so when it has already
// passed, the loop has to be started from here.
AdProvider* AdProvider::Create() {
  platform::World& world = platform::CurrentEngine().world();
  platform::Object* object = world.CreateObject(kObjectName);
  world.DontDestroyOnLoad(object);
  AdProvider* provider = object->AddComponent<AdProvider>();
  infrastructure::Ad::Initialize(*provider);
  platform::TexturePtr& texture = bannerTexture();
  texture->SetPixel(0, 0, platform::Color::Black());
  ++texture->version;
  // Made after loading completed (a late start): it runs at once.
  if (infrastructure::Loader::Completed()) provider->StartLoop();
  return provider;
}

double AdProvider::Now() { return platform::CurrentEngine().time().realtime(); }

void AdProvider::Awake() {
  // The event handlers stay assigned after this component is gone, so each one holds a Ref and
  // checks it at the call instead of capturing a bare pointer.
  platform::Ref<AdProvider> self(this);
  auto bind = [self](void (AdProvider::*handler)(const std::string&)) {
    return [self, handler](const std::string& text) {
      if (AdProvider* p = self.get(); p && !p->destroyed()) (p->*handler)(text);
    };
  };
  Events::OnAdLoaded = bind(&AdProvider::OnAdLoaded);
  Events::OnAdLoadFailed = bind(&AdProvider::OnAdLoadFailed);
  Events::OnAdShowed = bind(&AdProvider::OnAdShowed);
  Events::OnAdShowFailed = bind(&AdProvider::OnAdShowFailed);
  Events::OnAdClosed = bind(&AdProvider::OnAdClosed);
  Events::OnAdRewarded = bind(&AdProvider::OnAdRewarded);
  if (!infrastructure::Loader::Completed()) {
    loadCompleted_ = infrastructure::Loader::OnLoadCompleted().Subscribe([self] {
      if (AdProvider* p = self.get(); p && !p->destroyed()) p->StartLoop();
    });
  }
  last_ = Now();
  // Nothing is released, timed or drawn before loading has completed.
  SetEnabled(false);
}

// May be called more than once: a second call enables the component again but never starts a
// second loop, which would double the polling.
void AdProvider::StartLoop() {
  SetEnabled(true);
  if (looping_) return;
  looping_ = StartRoutine(Loop());
}

platform::Task<> AdProvider::Loop() {
  for (;;) {
    Preload();
    co_await tessaro::TaskEx::DelayInSeconds(float(kPollSeconds));
  }
}

void AdProvider::OnEnable() {
  // Restarting the clock here keeps the time spent disabled out of the load and show timers.
  last_ = Now();
  overlay_ = platform::overlay::OnDraw().Subscribe([this] { DrawBanner(); });
}

// The draw callback captures a bare this, so it must not stay subscribed while the component is
// disabled or after it is gone.
void AdProvider::OnDisable() {
  platform::overlay::OnDraw().Unsubscribe(overlay_);
  overlay_ = 0;
}

void AdProvider::OnDestroy() {
  if (loadCompleted_) infrastructure::Loader::OnLoadCompleted().Unsubscribe(loadCompleted_);
  loadCompleted_ = 0;
}

// Update counts no time while paused_ is set, and resetting last_ at both ends keeps the paused
// stretch from arriving as one large step on resume.
void AdProvider::OnApplicationPause(bool paused) {
  paused_ = paused;
  last_ = Now();
}

// An empty predicate means every kind may load. Storing a callable matters, because the preload
// pass takes an unset canLoad as a refusal.
void AdProvider::SetCanLoad(CanLoadPredicate predicate) {
  if (predicate) canLoad = std::move(predicate);
  else canLoad = [](Kind) { return true; };
}

bool AdProvider::IsLoaded(Kind type) const {
  switch (type) {
    case Kind::Interstitial: return interstitial.state == AdState::Ready;
    case Kind::Rewarded: return rewareded.state == AdState::Ready;
    case Kind::Rewarditial: return rewarditial.state == AdState::Ready;
    case Kind::Banner: return banner == AdState::Ready;
    default: return false;
  }
}

// Case is ignored, so "Rewarded" and "REWARDED" both match. Unknown or empty text gives Null,
// which the callbacks drop. The unsigned char cast is needed because tolower is undefined for
// negative values.
AdProvider::AdType AdProvider::ParseType(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "banner") return AdType::Banner;
  if (lower == "rewarded") return AdType::Rewarded;
  if (lower == "interstitial") return AdType::Interstitial;
  if (lower == "rewarditial") return AdType::Rewarditial;
  return AdType::Null;
}

bool AdProvider::ParseShow(const std::string& json, AdShowModel& model) {
  platform::Json j;
  if (!ParseObject(json, j)) return false;
  model = {Text(j, "format"), Text(j, "network"), Text(j, "response_id")};
  return true;
}

// False means the text was no JSON object. A missing or non-string field is left empty and still
// parses, so a failure without a format ends up as the Null kind.
bool AdProvider::ParseShowFailed(const std::string& json, AdShowFailedModel& model) {
  platform::Json j;
  if (!ParseObject(json, j)) return false;
  model = {Text(j, "format"), Text(j, "reason")};
  return true;
}

// Banner and Null have no record and give nullptr; callers that dereference the result must rule
// both out first.
AdProvider::AdInfo* AdProvider::Info(AdType type) {
  switch (type) {
    case AdType::Rewarded: return &rewareded;
    case AdType::Interstitial: return &interstitial;
    case AdType::Rewarditial: return &rewarditial;
    default: return nullptr;
  }
}

// --- the preload loop ---

void AdProvider::LoadIfEmpty(AdType type, AdInfo& info) {
  if (info.state != AdState::Empty) return;
  try {
    if (!canLoad || !canLoad(ManagerKind(type))) return;
    // The state changes before the plugin is called, so a report that arrives during the call
    // finds a load in flight and is accepted by EndLoad.
    info.state = AdState::Loading;
    info.loading = 0;
    switch (type) {
      case AdType::Interstitial: native->LoadInterstitial(); break;
      case AdType::Rewarditial: native->LoadRewarditial(); break;
      default: native->LoadRewarded(); break;
    }
  } catch (...) {
    // The next pass asks again.
    info.state = AdState::Empty;
    kAdProviderLog.Warning("[Ad] Loading the {} ad failed; it is asked again at the next pass", KindName(type));
    kAdProviderLog.Exception(std::current_exception());
  }
}

void AdProvider::Preload() {
  LoadIfEmpty(AdType::Interstitial, interstitial);
  LoadIfEmpty(AdType::Rewarditial, rewarditial);
  LoadIfEmpty(AdType::Rewarded, rewareded);
  try {
    // ShowBanner doubles as the banner's load request. If permission goes while the banner is
    // still loading, nothing happens until it is Ready; the next pass then hides it.
    const bool allowed = bannerAllowed && canLoad && canLoad(Kind::Banner);
    if (allowed) {
      if (banner == AdState::Empty) {
        banner = AdState::Loading;
        bannerLoading_ = 0;
        native->ShowBanner();
      }
    } else if (banner == AdState::Ready) {
      banner = AdState::Empty;
      native->HideBanner();
    }
  } catch (...) {
    if (banner == AdState::Loading) banner = AdState::Empty;
    kAdProviderLog.Warning("[Ad] The banner call failed; it is asked again at the next pass");
    kAdProviderLog.Exception(std::current_exception());
  }
}

// --- show requests ---

void AdProvider::ShowInterstitial(const std::string& placement, OnSucceed onSucceed, OnFailed onFailed) {
  Show(AdType::Interstitial, placement, nullptr, std::move(onSucceed), std::move(onFailed));
}

void AdProvider::ShowRewarded(const std::string& placement, OnRewardedSucceed onSucceed, OnFailed onFailed) {
  Show(AdType::Rewarded, placement, std::move(onSucceed), nullptr, std::move(onFailed));
}

void AdProvider::ShowRewarditial(const std::string& placement, OnRewardedSucceed onSucceed, OnFailed onFailed) {
  Show(AdType::Rewarditial, placement, std::move(onSucceed), nullptr, std::move(onFailed));
}

// Takes one of the three full-screen kinds, with either onRewarded or onSucceed set. It doesn't
// check that an ad is loaded; the plugin is asked regardless. If that call throws, the record is
// cleared and the exception goes on to the caller without either callback being run.
void AdProvider::Show(AdType type, const std::string& placement, OnRewardedSucceed onRewarded,
                      OnSucceed onSucceed, OnFailed onFailed) {
  AdInfo& info = *Info(type);
  if (info.pending) {
    // The one waiting gets its answer first: its outcome if it has one.
    if (!info.decided) {
      kAdProviderLog.Warning("[Ad] A new {} request for {} replaces one still waiting; that one fails", KindName(type), placement);
      // A request that already has its outcome skips this and keeps it: a rewarded ad closed a
      // moment ago still completes as a success, not as replaced.
      info.decided = info.failed = true;
      info.onSucceed = nullptr;
      info.reason = kReasonReplaced;
    }
    Release(type, info);
  }
  info.rewarded = false;
  info.delayFrame = -1;
  info.reason.clear();
  info.pending = true;
  info.decided = info.failed = false;
  info.waited = 0;
  // From here on a reward counts for the new request, so the earlier request's claim to a late one
  // ends.
  info.lateReward = nullptr;
  info.onFailed = std::move(onFailed);
  // Copied before onRewarded is moved into the completion below; Release may keep this copy for a
  // reward that comes late.
  info.answer = onRewarded;
  if (onRewarded) {
    // The reward flag is read when the completion is released, not now.
    AdInfo* record = &info;
    info.onSucceed = [record, answer = std::move(onRewarded)] {
      Safely(answer, record->rewarded);
    };
  } else {
    info.onSucceed = std::move(onSucceed);
  }
  try {
    switch (type) {
      case AdType::Interstitial: native->ShowInterstitial(placement); break;
      case AdType::Rewarditial: native->ShowRewarditial(placement); break;
      default: native->ShowRewarded(placement); break;
    }
  } catch (...) {
    // The manager completes the request with the error; nothing waits here.
    info.pending = false;
    info.onSucceed = nullptr;
    info.onFailed = nullptr;
    info.answer = nullptr;
    throw;
  }
}

// --- the plugin's callbacks ---

// A load report ends the load in flight for its kind; one for a kind that is
// idle or loaded already is ignored, so a loaded ad stays loaded.
void AdProvider::EndLoad(const std::string& text, AdState outcome, const char* report) {
  // The report must match a load in flight. After a timeout has set the state back to Empty, for
  // instance, a late "loaded" is ignored until the loop has asked again.
  const AdType type = ParseType(text);
  if (type == AdType::Null) return;
  AdState& state = type == AdType::Banner ? banner : Info(type)->state;
  if (state != AdState::Loading) {
    kAdProviderLog.Info("[Ad] {} {} with no load asked; ignored", KindName(type), report);
    return;
  }
  state = outcome;
}

void AdProvider::OnAdLoaded(const std::string& text) { EndLoad(text, AdState::Ready, "loaded"); }

void AdProvider::OnAdLoadFailed(const std::string& text) { EndLoad(text, AdState::Empty, "failed to load"); }

// Feeds analytics and nothing else: the request stays undecided until a close, a reward, a failure
// or the timeout.
void AdProvider::OnAdShowed(const std::string& json) {
  AdShowModel model;
  if (!ParseShow(json, model)) {
    kAdProviderLog.Warning("[Ad] The show report is not a JSON object; no \"ad_showed\" is sent: {}", json);
    return;
  }
  namespace events = infrastructure::events;
  infrastructure::Analytics::Design::NewEvent(
      events::kProviders, events::kAdShowed, true,
      {events::kFormat, model.format, events::kNetwork, model.network, events::kResponseId, model.response_id});
}

void AdProvider::OnAdShowFailed(const std::string& json) {
  AdShowFailedModel model;
  if (!ParseShowFailed(json, model)) {
    // Its kind is unknown: the request it belongs to times out if nothing else answers it.
    kAdProviderLog.Warning("[Ad] The show failure is not a JSON object; ignored: {}", json);
    return;
  }
  const AdType type = ParseType(model.format);
  if (type == AdType::Null) return;
  // An Empty banner is no longer drawn, and the next preload pass asks for it again if it is still
  // allowed.
  if (type == AdType::Banner) {
    banner = AdState::Empty;
    return;
  }
  AdInfo& info = *Info(type);
  if (!info.pending || info.decided) {
    kAdProviderLog.Info("[Ad] {} failed to show ({}) after {}; ignored", KindName(type), model.reason,
              info.pending ? "the show's outcome came" : "no show waiting");
    return;
  }
  // The first outcome wins. Dropping the other callback leaves Release just one to run, and a
  // delay of 0 leaves that to the next Step, outside the plugin's callback.
  info.decided = info.failed = true;
  info.onSucceed = nullptr;
  info.reason = model.reason;
  info.delayFrame = 0;
}

// A close counts as success even without a reward: the completion of a rewarded kind then runs
// with false.
void AdProvider::OnAdClosed(const std::string& text) {
  const AdType type = ParseType(text);
  if (type == AdType::Null) return;
  if (type == AdType::Banner) {
    banner = AdState::Empty;
    return;
  }
  AdInfo& info = *Info(type);
  if (!info.pending || info.decided) {
    kAdProviderLog.Info("[Ad] {} closed after {}; ignored", KindName(type),
              info.pending ? "the show's outcome came" : "no show waiting");
    return;
  }
  info.decided = true;
  info.onFailed = nullptr;
  // A rewarded ad waits two more steps for a reward on its way.
  info.delayFrame = type == AdType::Interstitial ? 0 : 2;
}

// A reward decides the request by itself, before or after the close. Coming after it, the reward
// cuts the remaining delay to 0; coming first, it makes the later close ignored.
void AdProvider::OnAdRewarded(const std::string& text) {
  const AdType type = ParseType(text);
  if (type != AdType::Rewarded && type != AdType::Rewarditial) return;
  AdInfo& info = *Info(type);
  if (!info.pending) {
    // Taken out of the record before it is called, so it pays once and the callback is free to
    // start another show of the same kind.
    if (auto late = std::move(info.lateReward)) {
      info.lateReward = nullptr;
      kAdProviderLog.Warning("[Ad] The {} reward came after its request completed; it is handed on", KindName(type));
      Safely(late, true);
      return;
    }
    kAdProviderLog.Info("[Ad] {} rewarded with no show waiting; ignored", KindName(type));
    return;
  }
  if (info.failed || info.rewarded) {
    kAdProviderLog.Info("[Ad] {} rewarded after {}; ignored", KindName(type), info.failed ? "the show failed" : "its reward");
    return;
  }
  info.rewarded = info.decided = true;
  info.onFailed = nullptr;
  info.delayFrame = 0;
}

// --- the per-frame step ---

void AdProvider::Update() {
  const double now = Now();
  const double step = paused_ ? 0 : now - last_;
  last_ = now;
  Step(AdType::Rewarded, rewareded, step);
  Step(AdType::Interstitial, interstitial, step);
  Step(AdType::Rewarditial, rewarditial, step);
  // The time is added only while the banner is loading, since the first test short-circuits;
  // Preload sets the counter back to 0 for each new load.
  if (banner == AdState::Loading && (bannerLoading_ += step) >= loadTimeout) {
    kAdProviderLog.Warning("[Ad] The banner has not loaded in {} s; it is asked again", loadTimeout);
    banner = AdState::Empty;
  }
}

void AdProvider::Step(AdType type, AdInfo& info, double seconds) {
  if (info.state == AdState::Loading && (info.loading += seconds) >= loadTimeout) {
    kAdProviderLog.Warning("[Ad] The {} ad has not loaded in {} s; it is asked again", KindName(type), loadTimeout);
    info.state = AdState::Empty;
  }
  // The wait stops counting once an outcome is in. On a timeout the delay becomes 0, so the code
  // below releases the request within this same step.
  if (info.pending && !info.decided && (info.waited += seconds) >= ShowLimit()) {
    kAdProviderLog.Warning("[Ad] The {} show has had no answer in {} s; it fails", KindName(type), ShowLimit());
    info.decided = info.failed = true;
    info.onSucceed = nullptr;
    info.reason = kReasonTimeout;
    info.delayFrame = 0;
  }
  if (info.delayFrame < 0) return;
  // Compares the value before the decrement: from 2, two steps bring it to 1 and 0 and the third
  // releases; from 0, the first step does.
  if (info.delayFrame-- != 0) return;
  Release(type, info);
}

void AdProvider::Release(AdType type, AdInfo& info) {
  // The shown ad is spent; a load still in flight goes on.
  if (info.state == AdState::Ready) info.state = AdState::Empty;
  // The callbacks and the reason go into locals because a callback may call Show, which refills
  // this record. The rewarded flag is left alone, as the completion reads it when it runs.
  auto onSucceed = std::move(info.onSucceed);
  auto onFailed = std::move(info.onFailed);
  const std::string reason = info.reason;
  const bool failed = info.failed;
  info.onSucceed = nullptr;
  info.onFailed = nullptr;
  info.delayFrame = -1;
  info.pending = info.decided = info.failed = false;
  // A reward may still come for a request that ends without one (closed, or
  // given up), never for one the plugin failed.
  const bool mayComeLate = type != AdType::Interstitial && !info.rewarded && (!failed || reason == kReasonTimeout);
  // A rewarded ad closed without its reward answers false now and keeps the callback, so a reward
  // reported later calls it again with true. A replaced request or one the plugin failed keeps
  // nothing.
  info.lateReward = mayComeLate ? std::move(info.answer) : nullptr;
  info.answer = nullptr;
  // The callbacks may ask for the next ad at once: the record is ready for it.
  Safely(onSucceed);
  Safely(onFailed, reason);
}

// The one-pixel texture is stretched over the banner's rectangle, computed afresh at each draw
// from the current screen size and the configured height.
void AdProvider::DrawBanner() const {
  if (banner != AdState::Ready) return;
  const platform::Vec2 screen = platform::CurrentEngine().input().screenSize();
  platform::overlay::DrawTexture(
      infrastructure::BriskAdDummy::BannerRect(screen, infrastructure::Config::AdPlaces().bannerHeight),
      bannerTexture());
}

}  // namespace harrowlink
