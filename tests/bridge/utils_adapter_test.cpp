// The utilities back end on the plugin: consent answers mapped, the rating
// answer to its caller, shares recorded by the plugin.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "bridge/harrowlink.h"
#include "bridge/utils.h"
#include "infrastructure/sharing/utils.h"
#include "plugin_fixture.h"
#include "support/case_name.h"

namespace {

using infrastructure::Utils;

// One consent answer as the plugin's script gives it, the value the adapter must return for it,
// and a label used as the test's name suffix.
struct ConsentCase {
  const char* answer;
  Utils::Boolean expected;
  const char* name;
};

class UtilsConsent : public testing_support::PluginTest, public ::testing::WithParamInterface<ConsentCase> {
 protected:
  std::string Script() const override {
    // The answer goes between the quotes of the JSON as it is, so a case holding a quote or a
    // backslash would have to escape it first.
    return std::string(R"({"callbackDelay": 0.001, "rateApp": false, "consent": ")") + GetParam().answer + "\"}";
  }
};

// The match is exact and case-sensitive: "Required" gives True, while "required" and an empty
// answer both fall to Unknown rather than to False.
TEST_P(UtilsConsent, TheConsentAnswerMapsToTrueFalseOrUnknown) {
  harrowlink::Utils utils;
  EXPECT_EQ(utils.IsConsentRequired(), GetParam().expected);
  EXPECT_TRUE(log_.Contains("[Harrow] [Utils] IsConsentRequired"));
}

INSTANTIATE_TEST_SUITE_P(Answers, UtilsConsent,
                         ::testing::Values(ConsentCase{"Required", Utils::Boolean::True, "Required"},
                                           ConsentCase{"NotRequired", Utils::Boolean::False, "NotRequired"},
                                           ConsentCase{"required", Utils::Boolean::Unknown, "LowerCaseRequired"},
                                           ConsentCase{"", Utils::Boolean::Unknown, "Empty"}),
                         [](const auto& info) { return std::string(info.param.name); });

class UtilsOnThePlugin : public testing_support::PluginTest {
 protected:
  std::string Script() const override { return R"({"callbackDelay": 0.001, "rateApp": false})"; }
};

// The first half calls the back end directly; after Initialize the same object is reached through
// the static functions of infrastructure::Utils.
TEST_F(UtilsOnThePlugin, TheRatingAnswerReachesItsCallerAndSharesGoThroughTheFacade) {
  auto utils = std::make_shared<harrowlink::Utils>();
  // An optional keeps "not answered yet" apart from the answer false, which is what the script's
  // rateApp returns here.
  std::optional<bool> rated;
  utils->ShowRateus([&](bool ok) { rated = ok; });
  ASSERT_TRUE(FramesUntil([&] { return rated.has_value(); }));
  EXPECT_FALSE(*rated);
  utils->SetConsent(false);
  EXPECT_TRUE(log_.Contains("[Harrow] [Utils] SetConsent: False"));
  Utils::Initialize(utils);
  EXPECT_TRUE(log_.Contains("[Utils] Initialized with instance: Harrowlink.Utils"));
  Utils::ShareText("new record: 12");
  Utils::ShareFile("/tmp/shot.png", "look");
  Utils::ShareLog();
  // A share is logged twice, once by the facade and once by the back end with the [Harrow] prefix,
  // so the pair shows that the call was passed on.
  EXPECT_TRUE(log_.Contains("[Utils] ShareText new record: 12"));
  EXPECT_TRUE(log_.Contains("[Harrow] [Utils] ShareText new record: 12"));
  EXPECT_TRUE(log_.Contains("[Harrow] [Utils] ShareFile /tmp/shot.png look"));
  EXPECT_TRUE(log_.Contains("[Harrow] [Utils] ShareLog"));
  // The log lines only show that the adapter was entered; this file shows what the plugin itself
  // took, one line for each of the three shares.
  const auto shares = Lines("shares.jsonl");
  ASSERT_EQ(shares.size(), 3u);
  EXPECT_EQ(shares[0]["text"], "new record: 12");
}

}  // namespace
