/*
 * Builds the JSON text of each event and passes it, with the provider names, to the registered
 * back end. The parameter form of the send fills the shared Jsoner buffer, adds the defaults when
 * asked, empties the buffer into a string and calls the text form, which does the sending. The
 * once-per-run form filters by name first. The send lock is held from the first member to the
 * hand-over, so members of two events can't mix; the methods take it again inside each other, so
 * it must be re-entrant.
 */
#include <chrono>
#include <optional>

#include "framework/net/http.h"
#include "infrastructure/analytics/analytics.h"
#include "infrastructure/analytics/events.h"
#include "infrastructure/analytics/send_scope.h"
#include "infrastructure/profile/profile.h"
#include "platform/app/engine.h"

namespace infrastructure {
namespace {

const platform::Logger kDesignLog{"Analytics"};

// When the sender was first used, on a monotonic clock: moving the device's
// date must not change "session_time". The engine's real time when one runs
// (steady in a window, the manual clock headless), the steady clock otherwise.
struct SessionStart {
  bool onEngine = false;
  double seconds = 0;
};

// All of this is guarded by the send lock.
std::optional<SessionStart> startTime;
std::vector<std::string>& Uniques() {
  static std::vector<std::string> uniques = [] {
    std::vector<std::string> v;
    v.reserve(64);
    return v;
  }();
  return uniques;
}
// Scratch space for ProviderNames, cleared at each use and so not reset with the rest. The views
// point at string literals, which outlive it.
std::vector<std::string_view>& ProviderList() {
  static std::vector<std::string_view> names = [] {
    std::vector<std::string_view> v;
    v.reserve(64);
    return v;
  }();
  return names;
}
std::function<Analytics::Params()> onDefaulParams;
std::function<bool()> onlineCheck;

double MonotonicSeconds(bool onEngine) {
  if (onEngine) return platform::CurrentEngine().time().realtime();
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void MarkFirstUse() {
  if (startTime) return;
  const bool onEngine = platform::HasEngine();
  startTime = SessionStart{onEngine, MonotonicSeconds(onEngine)};
}

// Whole seconds since the first use; 0 when the engine it was counted on is gone.
std::int32_t SessionSeconds() {
  // startTime must be set already: AppendDefaults calls MarkFirstUse first. The reading has to
  // come from the clock that gave the start, as the two clocks have unrelated zero points.
  if (startTime->onEngine && !platform::HasEngine()) return 0;
  const double elapsed = MonotonicSeconds(startTime->onEngine) - startTime->seconds;
  // Written as a negation so that NaN gives 0 as well as a negative difference. The upper bound
  // comes before the cast because converting a double beyond the int32 range is undefined; 12.9
  // becomes 12.
  if (!(elapsed > 0)) return 0;
  return elapsed >= 2147483647.0 ? 2147483647 : std::int32_t(elapsed);
}

}  // namespace

namespace analytics_detail {
void ResetDesign() {
  SendScope scope;
  startTime.reset();
  Uniques().clear();
  onDefaulParams = nullptr;
  onlineCheck = nullptr;
}
}  // namespace analytics_detail

std::string Analytics::Design::ProviderNames(Provider providers) {
  analytics_detail::SendScope scope;
  auto& names = ProviderList();
  names.clear();
  // Default and Firebase share one test, so having both flags still gives one "firebase". Default
  // with Yandex gives "firebase,yandex", and None gives an empty text.
  if (HasFlag(providers, Provider::Default) || HasFlag(providers, Provider::Firebase)) names.push_back("firebase");
  if (HasFlag(providers, Provider::Yandex)) names.push_back("yandex");
  if (HasFlag(providers, Provider::Appsflyer)) names.push_back("appsflyer");
  if (HasFlag(providers, Provider::Tenjin)) names.push_back("tenjin");
  std::string joined;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i) joined += ',';
    joined += names[i];
  }
  return joined;
}

void Analytics::Design::NewEvent(std::string_view eventName, std::string_view jsonParams, Provider providers) {
  analytics_detail::SendScope scope;
  // A failure while sending ends here as a log line, so an event can't throw into the feature that
  // sent it.
  try {
    MarkFirstUse();
    std::string names = ProviderNames(providers);
    if (auto b = Backend()) b->LogEvent(names, std::string(eventName), std::string(jsonParams));
  } catch (const std::exception& e) {
    kDesignLog.Error("Can't send event {}: {}", eventName, e.what());
  } catch (...) {
    kDesignLog.Error("Can't send event {}", eventName);
  }
}

void Analytics::Design::NewEvent(Provider providers, std::string_view eventName, bool appendDefaults,
                                 std::span<const Value> params) {
  analytics_detail::SendScope scope;
  // Leaves before the shared buffer is touched, so nothing is built that no one would take out.
  if (!Backend()) return;
  std::string json;
  try {
    MarkFirstUse();
    Jsoner::AddParams(params);
    if (appendDefaults) AppendDefaults();
    json = Jsoner::GetJsonAndClear();
  } catch (const std::exception& e) {
    Jsoner::GetJsonAndClear();  // never leave members for the next event
    kDesignLog.Error("Can't build event {}: {}", eventName, e.what());
    return;
  }
  NewEvent(eventName, json, providers);
}

void Analytics::Design::NewUniqueEvent(Provider providers, std::string_view eventName, bool appendDefaults,
                                       std::span<const Value> params) {
  analytics_detail::SendScope scope;
  auto& uniques = Uniques();
  for (const auto& u : uniques)
    if (u == eventName) return;
  // Recorded before the send, so a send that fails is not tried again under this name in the same
  // run.
  uniques.emplace_back(eventName);
  NewEvent(providers, eventName, appendDefaults, params);
}

void Analytics::Design::AppendDefaults() {
  analytics_detail::SendScope scope;
  MarkFirstUse();
  if (onDefaulParams) {
    try {
      // The hook runs to its end before the first member is added, so if it throws, the buffer is
      // unchanged and the event still gets the members below.
      Jsoner::AddParams(onDefaulParams());
    } catch (const std::exception& e) {
      kDesignLog.Error("Default parameters failed: {}", e.what());
    }
  }
  Jsoner::Add(events::kSessionNumber, std::int32_t(Profile::Sessions()));
  Jsoner::Add(events::kSessionTime, SessionSeconds());
  bool online = tessaro::Http::IsOnline();
  if (onlineCheck) {
    try {
      // If the check throws, online keeps the HTTP client's answer from above.
      online = onlineCheck();
    } catch (const std::exception& e) {
      kDesignLog.Error("Online check failed: {}", e.what());
    }
  }
  Jsoner::Add(events::kInternet, online ? "Online" : "Offline");
}

void Analytics::SetOnDefaulParams(std::function<Params()> hook) {
  analytics_detail::SendScope scope;
  onDefaulParams = std::move(hook);
}

void Analytics::SetOnlineCheck(std::function<bool()> isOnline) {
  analytics_detail::SendScope scope;
  onlineCheck = std::move(isOnline);
}

}  // namespace infrastructure
