// Error reports, ad events and the typed remote-configuration getters.
#include <fmt/format.h>

#include "infrastructure/analytics/analytics.h"
#include "infrastructure/analytics/events.h"
#include "infrastructure/analytics/send_scope.h"

namespace infrastructure {
namespace {

const platform::Logger kReportsLog{"Analytics"};

// T picks the back end's overload, so the default's type decides how the value is read. With no
// back end, or when the read throws a std::exception, the caller gets its default back.
template <class T>
T GetRemote(std::string_view key, T defaultValue) {
  auto b = Analytics::Backend();
  if (!b) return defaultValue;
  try {
    return b->GetRemoteConfigValue(std::string(key), defaultValue);
  } catch (const std::exception& e) {
    kReportsLog.Error("Can't read remote config {}: {}", key, e.what());
    return defaultValue;
  }
}

}  // namespace

void Analytics::Crash::Report(std::string_view type, std::string_view description,
                              const std::vector<std::string>& stack) {
  // Taken before the first Add and held until the event is sent, so another thread's builder calls
  // can't mix their fields into this report.
  analytics_detail::SendScope scope;
  // Leaves before anything is added; fields added without being sent would stay in the builder for
  // the next event.
  if (!Backend()) return;
  Jsoner::Add("type", type);
  Jsoner::Add("description", description);
  // Two frames become "stack0" and "stack1"; an empty stack adds no field.
  for (std::size_t i = 0; i < stack.size(); ++i) Jsoner::Add(fmt::format("stack{}", i), std::string_view(stack[i]));
  Design::NewEvent(events::kBriskError, Jsoner::GetJsonAndClear(), Provider::Default);
}

std::string Analytics::Ad::GetFormatString(int type) {
  switch (type) {
    case 0: return "interstitial";
    case 1: return "rewarded";
    case 2: return "banner";
    case 3: return "rewarditial";
    // Any other number, such as 4 or -1, is still sent, as "unknown".
    default: return "unknown";
  }
}

void Analytics::Ad::Send(std::string_view eventName, int type, std::string_view placement,
                         const std::string_view* reason, Provider providers) {
  std::string format = GetFormatString(type);
  // A null reason leaves the field out, while a pointer to an empty text still passes it on.
  if (reason)
    Design::NewEvent(providers, eventName, true,
                     {events::kAdFormat, format, events::kPlacement, placement, events::kReason, *reason});
  else
    Design::NewEvent(providers, eventName, true, {events::kAdFormat, format, events::kPlacement, placement});
}

std::string Analytics::RemoteConfig::Get(std::string_view key, std::string_view defaultValue) {
  return GetRemote<std::string>(key, std::string(defaultValue));
}
std::int32_t Analytics::RemoteConfig::Get(std::string_view key, std::int32_t defaultValue) {
  return GetRemote<std::int32_t>(key, defaultValue);
}
float Analytics::RemoteConfig::Get(std::string_view key, float defaultValue) {
  return GetRemote<float>(key, defaultValue);
}

}  // namespace infrastructure
