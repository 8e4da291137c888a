// The native plugin's callbacks: any bytes as the messages it sends to the
// "Harrow" object, one a line ("<method>\t<text>", a line without a tab is a
// method with no text), delivered as its threads deliver them while the
// profile's cloud save, the remote configuration fetch and the ad handlers
// wait for answers; the main thread then drains them a frame at a time.
#include <memory>
#include <string>
#include <string_view>

#include "bridge/analytics.h"
#include "bridge/harrowlink.h"
#include "bridge/play_services.h"
#include "fuzz/support.h"
#include "game/model/profile.h"
#include "infrastructure/profile/profile.h"
#include "platform/app/engine.h"
#include "platform/jni/messages.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"

namespace {

using harrowlink::Harrowlink;
using Events = Harrowlink::Events;

// Enough messages to interleave every kind; more only repeat the work.
constexpr int kMaxMessages = 64;

// The waits the game has while the plugin answers: a sign-in, a remote
// configuration fetch, and the ad handlers the ad manager reads the plugin's
// JSON through. The cloud load and save follow a sign-in (see Drain).
void Wait(harrowlink::Analytics& analytics) {
  infrastructure::Profile::SignInToSerializer([](bool) {});
  analytics.FetchRemoteConfig([](bool) {});
  const auto heard = [](const std::string& text) { (void)text.size(); };
  Events::OnAdLoaded = heard;
  Events::OnAdLoadFailed = heard;
  Events::OnAdShowed = heard;
  Events::OnAdClosed = heard;
  Events::OnAdRewarded = heard;
  Events::OnAdShowFailed = heard;
  Events::OnRateAppResult = [](bool) {};
}

// A frame of the main thread; once signed in, the profile asks the cloud
// for its record and saves, as start-up does, so later messages answer them.
void Drain(platform::Engine& engine, const harrowlink::PlayServices& cloud, bool& asked) {
  engine.Frame();
  if (asked || !cloud.signedIn()) return;
  asked = true;
  infrastructure::Profile::LoadFromSerializer([](bool) {});
  (void)infrastructure::Profile::Save();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::Engine& engine = brisk_fuzz::Engine();
  static const bool once = [] {
    brisk::Profile::Initialize();
    return true;
  }();
  (void)once;
  Events::Clear();
  engine.world().LoadScene([](platform::World& world) {
    world.CreateObject(Harrowlink::kObjectName)->AddComponent<Harrowlink>();
  });
  auto cloud = std::make_shared<harrowlink::PlayServices>();
  infrastructure::Profile::SetSerializer(cloud);
  harrowlink::Analytics analytics;
  Wait(analytics);

  const std::string text = brisk_fuzz::Text(data, size);
  std::string_view rest = text;
  bool asked = false;
  for (int sent = 0; !rest.empty() && sent < kMaxMessages; ++sent) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    const std::size_t tab = line.find('\t');
    const std::string_view method = line.substr(0, tab);
    const std::string_view argument = tab == std::string_view::npos ? std::string_view{} : line.substr(tab + 1);
    (void)platform::jni::DeliverMessage(Harrowlink::kObjectName, method, argument);
    if (sent % 4 == 3) Drain(engine, *cloud, asked);
  }
  Drain(engine, *cloud, asked);
  Drain(engine, *cloud, asked);
  infrastructure::Profile::SetSerializer(nullptr);
  Events::Clear();
  return 0;
}
