#include <gtest/gtest.h>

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
