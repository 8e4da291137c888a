#pragma once
// A headless engine with the recording analytics back end and a scripted ad
// provider, and helpers that read what the ad manager sent.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "infrastructure/ad/ad.h"
#include "infrastructure/analytics/analytics_fixture.h"
#include "infrastructure/config/config.h"
#include "support/scripted_ad_provider.h"

namespace testing_support {

class AdTest : public AnalyticsTest {
 protected:
  using Ad = infrastructure::Ad;
  using AdType = infrastructure::AdType;

  AdTest() : provider_(std::make_shared<ScriptedAdProvider>()) {}

  void Register() { Ad::Initialize(provider_); }
  static infrastructure::model::AdPlaces& places() { return infrastructure::Config::AdPlaces(); }
  int Sent(const std::string& name) const { return int(recorder_->Events(name).size()); }
  // The "reason" of every "ad_show_failed" so far.
  std::vector<std::string> FailureReasons() const {
    std::vector<std::string> reasons;
    for (const auto& p : Params("ad_show_failed")) reasons.push_back(p["reason"].get<std::string>());
    return reasons;
  }
  void WriteRemoteConfig(const std::string& json) {
    std::ofstream(dataDir() / infrastructure::RecordingAnalytics::kRemoteConfigFile) << json;
    recorder_->FetchRemoteConfig([](bool) {});
  }

  std::shared_ptr<ScriptedAdProvider> provider_;
};

}  // namespace testing_support
