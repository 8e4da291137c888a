// The plugin's callbacks, as the "Harrow" object receives them on any
// thread: each logs its line there and queues the action that raises its
// handler on the main thread. The handler is read when the action runs, so
// one set in between still hears it; booleans are read there too. The
// plugin's own log lines go to the developer console at once.
#include <array>

#include "bridge/harrowlink.h"
#include "framework/console/console.h"
#include "framework/util/mono_ex.h"
#include "platform/log/log.h"

namespace harrowlink {
namespace {

const platform::Logger kReceiversLog{"Harrow"};

using Events = Harrowlink::Events;
using TextSlot = Events::Text*;
using FlagSlot = Events::Flag*;

struct TextReceiver {
  std::string_view method;
  TextSlot slot;
};
struct FlagReceiver {
  std::string_view method;
  FlagSlot slot;
};

const std::array<TextReceiver, 8> kTextReceivers = {{
    {"OnAdLoaded", &Events::OnAdLoaded},
    {"OnAdFailedToLoad", &Events::OnAdLoadFailed},
    {"OnAdShowed", &Events::OnAdShowed},
    {"OnAdClosed", &Events::OnAdClosed},
    {"OnAdRewarded", &Events::OnAdRewarded},
    {"OnAdFailedToShow", &Events::OnAdShowFailed},
    {"OnRemoteConfigFetched", &Events::OnRemoteConfigFetched},
    {"OnLoadResult", &Events::OnPlayServiceLoadData},
}};
const std::array<FlagReceiver, 3> kFlagReceivers = {{
    {"OnSignInResult", &Events::OnPlayServiceSigninResult},
    {"OnSaveResult", &Events::OnPlayServiceSaveResult},
    {"OnRateAppResult", &Events::OnRateAppResult},
}};

// One line of the plugin's own log, on the calling thread, coloured by its
// first letter (E, W, anything else). The console keeps it even before it is
// shown. While no console shows the log, the line goes to the log as well, so
// a run without a console still has the plugin's side of the story; while one
// does, the log's own copy would only repeat it there in the wrong colour.
constexpr platform::Color kPluginError{0.5f, 0, 0, 1};
constexpr platform::Color kPluginWarning{0.5f, 0.4607843f, 0.007843138f, 1};
constexpr platform::Color kPluginOther{0.5f, 0.5f, 0.5f, 1};

void OnLogReceived(std::string_view line) {
  if (line.empty()) return;
  const platform::Color color = line.front() == 'E' ? kPluginError : line.front() == 'W' ? kPluginWarning : kPluginOther;
  const bool toLog = !tessaro::Console::CapturesLog();
  tessaro::Console::AddLog(std::string(line), color);
  if (toLog) kReceiversLog.Info("{}", line);
}

}  // namespace

void Harrowlink::Receive(CallbackQueue& queue, std::string_view method, std::string_view argument) {
  if (method == "OnLogReceived") {
    OnLogReceived(argument);
    return;
  }
  for (const auto& r : kTextReceivers) {
    if (r.method != method) continue;
    kReceiversLog.Info("{} : {}", method, argument);
    queue.Append([slot = r.slot, text = std::string(argument)] {
      // A copy: the handler may set its own slot anew while it runs.
      if (auto handler = *slot) handler(text);
    });
    return;
  }
  for (const auto& r : kFlagReceivers) {
    if (r.method != method) continue;
    kReceiversLog.Info("{} : {}", method, argument);
    queue.Append([slot = r.slot, text = std::string(argument)] {
      if (auto handler = *slot) handler(tessaro::MonoEx::ToBoolean(text));
    });
    return;
  }
  if (method == "OnRemoteConfigFetchFailed") {
    kReceiversLog.Info("{} : {}", method, argument);
    queue.Append([] {
      if (auto handler = Events::OnRemoteConfigFailed) handler();
    });
    return;
  }
  kReceiversLog.Warning("No receiver {} for the plugin's callback; dropped", method);
}

}  // namespace harrowlink
