#include <gtest/gtest.h>

#include <fstream>

#include "platform/storage/preferences.h"
#include "support/engine_fixture.h"

namespace {

class PrefsTextTest : public testing_support::EngineTest {};

// A text set from outside (a name typed in, a remote value) may be broken UTF-8.
TEST_F(PrefsTextTest, BrokenUtf8IsSavedRepairedInsteadOfFailingEverySave) {
  platform::prefs::SetString("name", "ab\xff");
  platform::prefs::SetInt("level", 3);
  EXPECT_NO_THROW(Frames(1));
  EXPECT_FALSE(platform::prefs::dirty());
  platform::prefs::Reload();
  EXPECT_EQ(platform::prefs::GetString("name"), "ab\xEF\xBF\xBD");
  EXPECT_EQ(platform::prefs::GetInt("level"), 3);
}

}  // namespace

namespace {

// An edited or damaged preferences file may hold numbers no int can hold.
class PrefsNumbersTest : public testing_support::EngineTest {};

TEST_F(PrefsNumbersTest, AnIntegerNoIntCanHoldReadsAsTheDefault) {
  std::ofstream(dataDir() / "prefs.json")
      << R"({"big": 18446744073709551615, "low": -9000000000, "high": 2147483648, "ok": -2147483648})";
  platform::prefs::Reload();
  EXPECT_EQ(platform::prefs::GetInt("big", 7), 7);
  EXPECT_EQ(platform::prefs::GetInt("low", 7), 7);
  EXPECT_EQ(platform::prefs::GetInt("high", 7), 7);
  EXPECT_EQ(platform::prefs::GetInt("ok", 7), -2147483648);
}

}  // namespace
