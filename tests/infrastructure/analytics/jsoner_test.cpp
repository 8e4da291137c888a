/*
 * Checks the JSON text that the analytics writer builds from key-value members, and the naming of
 * provider flags. The writer is used through static calls: Add and AddParams collect members, and
 * GetJsonAndClear returns them as one object and empties the store. A test must therefore drain
 * what it added, or its members would turn up in the next result. Where escaping matters the text
 * goes through a strict parser; where exact digits matter the raw text is compared.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <nlohmann/json.hpp>

#include "infrastructure/analytics/analytics.h"
#include "platform/log/log.h"
#include "support/capability.h"

namespace infrastructure {
namespace {

using Jsoner = Analytics::Jsoner;

// Strict: no comments, no trailing commas, valid UTF-8 only.
nlohmann::json Parse(const std::string& text) { return nlohmann::json::parse(text); }

TEST(AnalyticsJsoner, TextSurvivesAStrictParser) {
  struct Case {
    const char* label;
    std::string text;
    std::string expected;  // what a reader gets back
  };
  // Appending by char keeps the NUL at index 0 inside the string; a plain literal would end there
  // when converted.
  std::string controls;
  for (int c = 0; c < 0x20; ++c) controls += char(c);
  // Each byte that cannot be decoded becomes its own U+FFFD: the cut-off pair e2 82 gives two, and
  // the three bytes of an encoded surrogate give three.
  const Case cases[] = {
      {"quotes", R"(say "hi")", R"(say "hi")"},
      {"backslashes", R"(C:\path\n\)", R"(C:\path\n\)"},
      {"every control character", controls, controls},
      {"delete", "a\x7f" "b", "a\x7f" "b"},
      {"non-ASCII", "Привет سلام 😀 é", "Привет سلام 😀 é"},
      {"broken UTF-8", "a\xff\xc3(b\xe2\x82", "a\xEF\xBF\xBD\xEF\xBF\xBD(b\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"surrogate encoded", "\xed\xa0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"empty", "", ""},
  };
  for (const auto& c : cases) {
    // The same text serves as key and value, so both escaping paths are covered by one member.
    Jsoner::Add(c.text, c.text);
    std::string json = Jsoner::GetJsonAndClear();
    nlohmann::json parsed;
    ASSERT_NO_THROW(parsed = Parse(json)) << c.label << ": " << json;
    // Stops the test here because begin() below may only be dereferenced when a member exists.
    ASSERT_EQ(parsed.size(), 1u) << c.label;
    EXPECT_EQ(parsed.begin().key(), c.expected) << c.label;
    EXPECT_EQ(parsed.begin().value(), c.expected) << c.label;
  }
}

TEST(AnalyticsJsoner, NumbersAreBareAndNonFiniteOnesStayValid) {
  // JSON has no literal for NaN or infinity, so those are expected as strings while finite numbers
  // stay unquoted.
  Jsoner::Add("i", std::int32_t(-42));
  Jsoner::Add("max", std::numeric_limits<std::int32_t>::max());
  Jsoner::Add("half", 1.5f);
  Jsoner::Add("big", 1e10f);
  Jsoner::Add("small", 1e-5f);
  Jsoner::Add("third", 1.0f / 3.0f);
  Jsoner::Add("nan", std::numeric_limits<float>::quiet_NaN());
  Jsoner::Add("inf", std::numeric_limits<float>::infinity());
  Jsoner::Add("-inf", -std::numeric_limits<float>::infinity());
  std::string json = Jsoner::GetJsonAndClear();
  nlohmann::json j;
  ASSERT_NO_THROW(j = Parse(json)) << json;
  EXPECT_EQ(j["i"], -42);
  EXPECT_EQ(j["max"], 2147483647);
  EXPECT_NE(json.find("\"half\":1.5"), std::string::npos) << json;
  EXPECT_FLOAT_EQ(j["big"].get<float>(), 1e10f);
  EXPECT_FLOAT_EQ(j["small"].get<float>(), 1e-5f);
  // The closing comma is part of the search, so an eighth digit would make it fail.
  EXPECT_NE(json.find("\"third\":0.3333333,"), std::string::npos) << "seven significant digits: " << json;
  EXPECT_EQ(j["nan"], "NaN");
  EXPECT_EQ(j["inf"], "Infinity");
  EXPECT_EQ(j["-inf"], "-Infinity");
}

TEST(AnalyticsJsoner, CommaDecimalLocaleStillWritesAPoint) {
  std::locale before;
  bool installed = true;
  try {
    std::locale::global(std::locale("de_DE.UTF-8"));
  } catch (const std::runtime_error&) {
    installed = false;
  }
  BRISK_REQUIRE_CAPABILITY("locale", installed, "de_DE.UTF-8 is not installed");
  // The C locale steers printf-style calls and the C++ global locale steers new streams, so both
  // are set to German. Either could write 1234.5 with a comma.
  std::setlocale(LC_ALL, "de_DE.UTF-8");
  Jsoner::Add("v", 1234.5f);
  Jsoner::AddParams({"w", 0.25, "n", 1000000});
  std::string json = Jsoner::GetJsonAndClear();
  // Both locales are process-wide, so they are put back before the checks and later tests do not
  // inherit the comma.
  std::locale::global(before);
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(json, R"({"v":1234.5,"w":0.25,"n":1000000})");
  EXPECT_NO_THROW(Parse(json));
}

TEST(AnalyticsJsoner, ParamsKeepTextNumbersAndSkipOtherKinds) {
  EXPECT_EQ(Jsoner::GetJsonAndClear(), "{}");
  // The list is flat, key then value. A value of an unsupported kind takes its key with it, so the
  // pairs after it stay aligned.
  Jsoner::AddParams({"a", "x", "b", 2, "c", 0.5f, "skip-bool", true, "skip-long", std::int64_t(5), "skip-none",
                     nullptr, "d", std::string("y")});
  EXPECT_EQ(Jsoner::GetJsonAndClear(), R"({"a":"x","b":2,"c":0.5,"d":"y"})");
  EXPECT_EQ(Jsoner::GetJsonAndClear(), "{}") << "the members are cleared";
}

TEST(AnalyticsJsoner, OddParamListIsRefused) {
  platform::log::Capture log;
  // Three entries leave "b" without a value, and the complete pair before it is dropped too.
  Jsoner::AddParams({"a", 1, "b"});
  EXPECT_EQ(Jsoner::GetJsonAndClear(), "{}");
  EXPECT_EQ(log.Count("[Analytics] Params must contain pair of Key-Value!"), 1);
}

TEST(AnalyticsProviders, NamesEachFlagOnceInOrder) {
  using P = Analytics::Provider;
  struct Case {
    P providers;
    const char* names;
  };
  // Combined flags carry no order, so the names come in a fixed one. Default and Firebase share a
  // name, which appears once even when both are set.
  const Case cases[] = {
      {P::Default, "firebase"},
      {P::Default | P::Firebase, "firebase"},
      {P::Firebase, "firebase"},
      {P::Yandex | P::Tenjin, "yandex,tenjin"},
      {P::Tenjin | P::Appsflyer | P::Yandex | P::Default, "firebase,yandex,appsflyer,tenjin"},
      {P::None, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Analytics::Design::ProviderNames(c.providers), c.names);
}

}  // namespace
}  // namespace infrastructure
