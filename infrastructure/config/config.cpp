/*
 * Keeps the debug switch as a stored integer and announces each write through one shared event.
 * Start-up replays a stored "on" through the same setter, so only handlers subscribed before
 * OnInitialize hear it.
 */
#include "infrastructure/config/config.h"

#include "infrastructure/ad/ad.h"
#include "platform/log/log.h"
#include "platform/storage/preferences.h"

namespace infrastructure {
namespace {
const platform::Logger kConfigLog{"Config"};
}

bool Config::IsDebugCode(std::string_view code) {
  const std::string& expected = DebugCode();
  return !expected.empty() && code == expected;
}

bool Config::DebugMode() { return platform::prefs::GetInt(kDebugModeKey, 0) > 0; }

void Config::SetDebugMode(bool on) {
  platform::prefs::SetInt(kDebugModeKey, on ? 1 : 0);
  kConfigLog.Info("Debug mode {}", on ? "on" : "off");
  // Raised after the write, so a handler that calls DebugMode() reads the new state.
  OnDebugModeChanged().Raise(on);
  if (on) Ad::SetBanner(false);
}

platform::Event<bool>& Config::OnDebugModeChanged() {
  static platform::Event<bool> event{"Config.OnDebugModeChanged"};
  return event;
}

void Config::OnInitialize() {
  // Console and banner follow the stored state from the start.
  if (DebugMode()) SetDebugMode(true);
}

}  // namespace infrastructure
