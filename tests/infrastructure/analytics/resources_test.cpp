#include <gtest/gtest.h>

#include "infrastructure/analytics/analytics_fixture.h"
#include "infrastructure/analytics/events.h"

namespace infrastructure {
namespace {

using P = Analytics::Provider;

class AnalyticsResources : public testing_support::AnalyticsTest {};

// Item, currency and providers are separate parts of the key: texts that
// join to the same string still make separate events.
TEST_F(AnalyticsResources, ItemsMergeOnlyWhenEveryPartOfTheKeyMatches) {
  Analytics::Resources::Earn("a", "bgems", 1);
  Analytics::Resources::Earn("ab", "gems", 2);
  Analytics::Resources::Earn("ab", "gems", 3);
  Analytics::Resources::Earn("x", "gems1", 4);
  Analytics::Resources::Earn("x", "gems", 5, P(1) | P::Default);  // same providers as the default
  Analytics::Resources::Earn("x", "gems", 6, P::Yandex);
  Analytics::Resources::Spend("ab", "gems", 7);
  Frames(65);
  std::vector<std::tuple<std::string, std::string, int>> earned;
  for (const auto& e : recorder_->Events(events::kEarnVirtualCurrency)) {
    auto j = platform::Json::parse(e.json);
    earned.emplace_back(j["item_category"], j["currency"], j["value"].get<int>());
  }
  using T = std::tuple<std::string, std::string, int>;
  EXPECT_EQ(earned, (std::vector<T>{{"a", "bgems", 1}, {"ab", "gems", 5}, {"x", "gems1", 4}, {"x", "gems", 5},
                                    {"x", "gems", 6}}));
  auto spent = Params(events::kSpendVirtualCurrency);
  ASSERT_EQ(spent.size(), 1u);
  EXPECT_EQ(spent[0]["value"], 7);
}

}  // namespace
}  // namespace infrastructure
