#pragma once
// A headless engine with the recording back end registered, and helpers that
// read what it recorded.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "infrastructure/analytics/analytics.h"
#include "infrastructure/analytics/recording_analytics.h"
#include "platform/records/json.h"
#include "support/engine_fixture.h"

namespace testing_support {

class AnalyticsTest : public EngineTest {
 protected:
  AnalyticsTest() : recorder_(std::make_shared<infrastructure::RecordingAnalytics>(dataDir())) {
    infrastructure::Analytics::Initialize(recorder_);
  }

  // The parameters of every recorded event of that name, parsed strictly.
  std::vector<platform::Json> Params(const std::string& name) const {
    std::vector<platform::Json> out;
    for (const auto& e : recorder_->Events(name)) out.push_back(platform::Json::parse(e.json));
    return out;
  }

  std::shared_ptr<infrastructure::RecordingAnalytics> recorder_;
};

}  // namespace testing_support
