// The plugin's ad provider through the real bridge and the desktop plugin in
// the Java VM, under seeded fault scripts: fills, latencies, every callback
// order, duplicates, silence, letter cases and reports that are not JSON.
// Every show request completes exactly once, the reward is paid (with the
// completion or late) exactly when the plugin reported one, and the time
// scale is back where it was after each.
//
// The suite runs a seeded sample of 8; BRISK_AD_SCRIPTS=full runs 1,000 scripts
// (or BRISK_AD_SCRIPTS=N that many), BRISK_AD_SCRIPTS_SEED draws another set.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "bridge/ad_provider.h"
#include "bridge/harrowlink.h"
#include "infrastructure/ad/ad.h"
#include "infrastructure/analytics/recording_analytics.h"
#include "infrastructure/config/config.h"
#include "infrastructure/loader/loader.h"
#include "infrastructure/profile/profile.h"
#include "platform/app/engine.h"
#include "platform/records/json.h"
#include "platform/storage/paths.h"
#include "plugin/desktop_plugin.h"
#include "support/capability.h"
#include "support/engine_fixture.h"
#include "support/jvm.h"

namespace {

using harrowlink::AdProvider;
using harrowlink::Harrowlink;
using infrastructure::Ad;
using infrastructure::AdPlace;
using infrastructure::AdType;
using platform::Json;
using Clock = std::chrono::steady_clock;

int ScriptCount() {
  const char* env = std::getenv("BRISK_AD_SCRIPTS");
  if (!env || !*env) return 8;
  if (std::string(env) == "full") return 1000;
  return std::max(1, std::atoi(env));
}

std::uint32_t BaseSeed() {
  const char* env = std::getenv("BRISK_AD_SCRIPTS_SEED");
  return env && *env ? std::uint32_t(std::strtoul(env, nullptr, 10)) : 20270101u;
}

// A fault script, and the longest gap between two callbacks of one show.
struct Drawn {
  Json script;
  double maxDelay;
  float showTimeout;
};

Drawn DrawScript(std::mt19937& rng, std::uint32_t seed) {
  auto pick = [&rng](auto... options) {
    const double values[] = {double(options)...};
    return values[std::uniform_int_distribution<int>(0, int(sizeof...(options)) - 1)(rng)];
  };
  auto weights = [&rng](std::initializer_list<const char*> names) {
    Json w = Json::object();
    for (const char* n : names) w[n] = std::uniform_int_distribution<int>(0, 3)(rng);
    w[*names.begin()] = w[*names.begin()].get<int>() + 1;  // never all zero
    return w;
  };
  const double maxDelay = pick(0.003, 0.012, 0.03);
  Json ad = {{"fill", pick(1, 1, 0.7, 0)},
             {"latency", Json::array({0.001, pick(0.002, 0.02, 0.05)})},
             {"silence", pick(0, 0, 0.25)},
             {"show", weights({"rewarded-closed", "closed-rewarded", "closed", "fail", "silent"})},
             {"duplicates", pick(0, 0.3, 1)},
             {"typeText", weights({"lower", "upper", "title"})},
             {"malformed", pick(0, 0, 0.4)}};
  Json script = {{"seed", seed}, {"callbackDelay", Json::array({0.001, maxDelay})}, {"ads", {{"all", ad}}}};
  return {script, maxDelay, float(pick(0.3, 1.0))};
}

bool IsShowCallback(const std::string& method) {
  return method == "OnAdShowed" || method == "OnAdFailedToShow" || method == "OnAdClosed" || method == "OnAdRewarded";
}

// What one script's run saw, filled in by the wrapped bridge handlers.
struct Seen {
  Clock::time_point lastShowCallback;
  int rewards = 0;  // OnAdRewarded for the kind of the request under way
  AdProvider::AdType kind = AdProvider::AdType::Null;
};

struct Request {
  int completions = 0;
  bool succeed = false, rewarded = false;
  int lateRewards = 0;
};

// What all scripts gave, for the closing line.
struct Tally {
  int scripts = 0, requests = 0, succeeded = 0, failed = 0, rewardsWithTheCompletion = 0, lateRewards = 0;
  std::map<std::string, int> reasons;
};

// Runs one script on its own engine and plugin; failures name the script.
void RunScript(int index, const Drawn& drawn, std::mt19937& rng, Tally& tally) {
  SCOPED_TRACE("script " + std::to_string(index) + ": " + drawn.script.dump());
  testing_support::TempDir dir;
  platform::paths::SetDataDir(dir.path());
  const auto scriptFile = dir.path() / "script.json";
  std::ofstream(scriptFile) << drawn.script.dump();
  Seen seen;
  Request request;
  auto engine = std::make_unique<platform::Engine>();
  auto recorder = std::make_shared<infrastructure::RecordingAnalytics>(std::filesystem::path());
  infrastructure::Analytics::Initialize(recorder);
  infrastructure::Profile::SetLevel(3);
  infrastructure::Config::AdPlaces().showTimeout = drawn.showTimeout;
  harrow::Configure({.dataDir = dir.path(), .script = scriptFile, .seed = std::uint32_t(index)});
  Harrowlink::OnRuntimeInitialize();
  ASSERT_TRUE(Harrowlink::Started());
  AdProvider* provider = AdProvider::Create();
  provider->loadTimeout = 5;
  using Events = Harrowlink::Events;
  struct Slot {
    const char* method;
    Events::Text* slot;
  };
  for (Slot s : {Slot{"OnAdShowed", &Events::OnAdShowed}, Slot{"OnAdFailedToShow", &Events::OnAdShowFailed},
                 Slot{"OnAdClosed", &Events::OnAdClosed}, Slot{"OnAdRewarded", &Events::OnAdRewarded},
                 Slot{"OnAdLoaded", &Events::OnAdLoaded}, Slot{"OnAdFailedToLoad", &Events::OnAdLoadFailed}}) {
    *s.slot = [inner = *s.slot, method = std::string(s.method), &seen](const std::string& text) {
      if (IsShowCallback(method)) {
        // A banner's report has nothing to do with the show under way.
        if (text.find("anner") == std::string::npos) seen.lastShowCallback = Clock::now();
        if (method == "OnAdRewarded" && AdProvider::ParseType(text) == seen.kind) ++seen.rewards;
      }
      inner(text);
    };
  }
  Ad::OnLateReward().Subscribe([&request](const AdPlace&) { ++request.lateRewards; });
  infrastructure::Loader::OnLoadCompleted().Raise();

  // Frames fast or at a pace where a reward just behind the close lands
  // inside the two frames a rewarded ad waits for it.
  const auto pace = std::chrono::microseconds(std::bernoulli_distribution(0.5)(rng) ? 500 : 4000);
  auto frame = [&engine, pace] {
    engine->RunFrames(1);
    std::this_thread::sleep_for(pace);
  };
  // Room for a busy machine: a callback later than this would be counted for the next request.
  const auto quiet = std::chrono::duration<double>(3 * drawn.maxDelay + 0.1);
  const float scales[] = {0.25f, 1.f, 1.5f};
  int requests = 0;
  for (int r = 0; r < 3; ++r) {
    const int which = std::uniform_int_distribution<int>(0, 4)(rng);
    const AdType type = which < 2 ? AdType::Rewarded : which < 4 ? AdType::Interstitial : AdType::Rewarditial;
    // Waits a little for an ad; an unfilled kind is shown anyway, and fails.
    const auto until = Clock::now() + std::chrono::milliseconds(250);
    while (!provider->IsLoaded(type) && Clock::now() < until) frame();
    const float scale = scales[std::uniform_int_distribution<int>(0, 2)(rng)];
    engine->time().SetTimeScale(scale);
    request = {};
    seen.rewards = 0;
    seen.kind = type == AdType::Rewarded ? AdProvider::AdType::Rewarded
                : type == AdType::Interstitial ? AdProvider::AdType::Interstitial
                                               : AdProvider::AdType::Rewarditial;
    seen.lastShowCallback = Clock::now();
    auto done = [&request](bool succeed, bool rewarded) {
      ++request.completions;
      request.succeed = succeed;
      request.rewarded = rewarded;
    };
    ++requests;
    if (type == AdType::Rewarded) Ad::ShowRewarded(infrastructure::Config::AdPlaces().rewardClaim, done);
    else if (type == AdType::Interstitial)
      Ad::ShowInterstitial(infrastructure::Config::AdPlaces().campaignEnd, [&](bool s) { done(s, false); });
    else Ad::ShowRewarditial(AdPlace(AdType::Rewarditial, "video"), done);
    // Until it completed and the plugin has said all it will say about it.
    const auto limit = Clock::now() + std::chrono::seconds(20);
    while ((request.completions == 0 || Clock::now() - seen.lastShowCallback < quiet) && Clock::now() < limit) frame();
    for (int i = 0; i < 5; ++i) frame();

    SCOPED_TRACE("request " + std::to_string(r) + " of type " + std::to_string(int(type)));
    ASSERT_EQ(request.completions, 1);
    EXPECT_FLOAT_EQ(engine->time().timeScale(), scale);
    const int paid = (request.succeed && request.rewarded ? 1 : 0) + request.lateRewards;
    const bool reported = type != AdType::Interstitial && seen.rewards > 0;
    EXPECT_EQ(paid, reported ? 1 : 0) << seen.rewards << " reward callbacks";
    EXPECT_FALSE(provider->Info(seen.kind)->pending);
    ++tally.requests;
    ++(request.succeed ? tally.succeeded : tally.failed);
    tally.rewardsWithTheCompletion += request.succeed && request.rewarded;
    tally.lateRewards += request.lateRewards;
  }
  for (const auto& e : recorder->Events("ad_show_failed"))
    ++tally.reasons[Json::parse(e.json).value("reason", std::string("?"))];
  ++tally.scripts;
  EXPECT_EQ(recorder->Events("ad_show_request").size(), std::size_t(requests));
  EXPECT_EQ(recorder->Events("ad_show_success").size() + recorder->Events("ad_show_failed").size(),
            std::size_t(requests));
  EXPECT_EQ(Ad::OpenRequests(), 0u);
  engine.reset();  // closes the plugin: nothing of this script reaches the next
}

TEST(AdProviderThroughThePlugin, EveryRequestCompletesOncePaysTheReportedRewardAndRestoresTheTimeScale) {
  BRISK_REQUIRE_CAPABILITY("jdk", testing_support::StartJvm(), testing_support::JvmProblem());
  platform::log::Capture quiet;
  const int count = ScriptCount();
  const std::uint32_t base = BaseSeed();
  Tally tally;
  for (int i = 0; i < count; ++i) {
    std::mt19937 rng(base + std::uint32_t(i) * 7919u);
    const Drawn drawn = DrawScript(rng, base + std::uint32_t(i));
    RunScript(i, drawn, rng, tally);
    if (HasFatalFailure() || ::testing::Test::HasNonfatalFailure()) break;  // the first script that fails is enough
  }
  std::cout << "[ scripts ] " << tally.scripts << " scripts, " << tally.requests << " requests: " << tally.succeeded
            << " succeeded (" << tally.rewardsWithTheCompletion << " with the reward), " << tally.failed
            << " failed, " << tally.lateRewards << " rewards paid late; failure reasons:";
  for (const auto& [reason, n] : tally.reasons) std::cout << " \"" << reason << "\" " << n;
  std::cout << std::endl;
}

}  // namespace
