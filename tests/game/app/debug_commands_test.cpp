// The game's console commands reach their services: the screenshot share
// starts its sharer, and the plugin's debug screens say when there is no plugin.
#include <gtest/gtest.h>

#include "framework/console/console_commands.h"
#include "infrastructure/sharing/share_screenshoter.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "support/engine_fixture.h"

namespace {

class DebugCommands : public testing_support::EngineTest {};

TEST_F(DebugCommands, ShareScreenshotStartsTheSharerAndTheDebugScreensNeedThePlugin) {
  tessaro::ConsoleCommands::RunCommand("share screenshot hello");
  platform::Object* sharer = world().Find(infrastructure::ShareScreenshoter::kObjectName);
  ASSERT_NE(sharer, nullptr);
  auto* component = sharer->GetComponent<infrastructure::ShareScreenshoter>();
  ASSERT_NE(component, nullptr);
  EXPECT_EQ(component->description, "hello");

  tessaro::ConsoleCommands::RunCommand("test admob");
  tessaro::ConsoleCommands::RunCommand("test applovin");
  EXPECT_TRUE(log_.Contains("[Harrow] [Ad] the AdMob debug screen needs the native plugin"));
  EXPECT_TRUE(log_.Contains("[Harrow] [Ad] the AppLovin MAX debug screen needs the native plugin"));
}

}  // namespace
