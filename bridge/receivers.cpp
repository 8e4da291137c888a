// The plugin's callbacks, as the "Harrow" object receives them on any
// thread: each logs its line there and queues the action that raises its
// handler on the main thread. The handler is read when the action runs, so
// one set in between still hears it; booleans are read there too.
#include <array>

#include "bridge/harrowlink.h"
#include "framework/util/mono_ex.h"
#include "platform/log/log.h"

namespace harrowlink {
namespace {

const platform::Logger kLog{"Harrow"};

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

// One line of the plugin's own log, on the calling thread. The developer
// console shows them when it is there; until then they go to the log, as
// plain lines (their first letter, E, W or I, says how serious they are).
void OnLogReceived(std::string_view line) {
  if (line.empty()) return;
  kLog.Info("{}", line);
}

}  // namespace

void Harrowlink::Receive(CallbackQueue& queue, std::string_view method, std::string_view argument) {
  if (method == "OnLogReceived") {
    OnLogReceived(argument);
    return;
  }
  for (const auto& r : kTextReceivers) {
    if (r.method != method) continue;
    kLog.Info("{} : {}", method, argument);
    queue.Append([slot = r.slot, text = std::string(argument)] {
      // A copy: the handler may set its own slot anew while it runs.
      if (auto handler = *slot) handler(text);
    });
    return;
  }
  for (const auto& r : kFlagReceivers) {
    if (r.method != method) continue;
    kLog.Info("{} : {}", method, argument);
    queue.Append([slot = r.slot, text = std::string(argument)] {
      if (auto handler = *slot) handler(tessaro::MonoEx::ToBoolean(text));
    });
    return;
  }
  if (method == "OnRemoteConfigFetchFailed") {
    kLog.Info("{} : {}", method, argument);
    queue.Append([] {
      if (auto handler = Events::OnRemoteConfigFailed) handler();
    });
    return;
  }
  kLog.Warning("No receiver {} for the plugin's callback; dropped", method);
}

}  // namespace harrowlink
