// Console commands of the game's services. Those whose services are not in
// the desktop build yet (the rating popup, the mediation test suite) say so
// when typed, and move beside their service when it lands.
#include <exception>
#include <string>

#include "bridge/harrowlink.h"
#include "framework/console/console_commands.h"
#include "platform/log/log.h"

namespace brisk {
namespace {

void TestRateUs() { platform::Logger{"Brisk"}.Info("the rating popup is not in this build"); }
void TestMediation() { platform::Logger{"Brisk"}.Info("the mediation test suite is not in this build"); }
// The plugin's ad-network debug screens. Without the plugin the call does
// nothing, so the console says why nothing opened; the plugin's error is
// logged, and the console goes on.
void OpenDebugScreen(const char* screen, void (*open)()) {
  const platform::Logger log{"Harrow"};
  if (!harrowlink::Harrowlink::objectAdProvider()) {
    log.Info("[Ad] the {} debug screen needs the native plugin", screen);
    return;
  }
  try {
    open();
  } catch (const std::exception& e) {
    log.Exception(e);
  }
}
void TestAdMob() { OpenDebugScreen("AdMob", &harrowlink::Harrowlink::Ad::TestAdMob); }
void TestMax() { OpenDebugScreen("AppLovin MAX", &harrowlink::Harrowlink::Ad::TestMax); }

}  // namespace

TESSARO_CONSOLE_COMMAND("test", "rateus", "Display RateUs window for test.", TestRateUs);
TESSARO_CONSOLE_COMMAND("Test", "admob", "", TestMediation);
TESSARO_CONSOLE_COMMAND("test", "admob", "", TestAdMob);
TESSARO_CONSOLE_COMMAND("test", "applovin", "", TestMax);

}  // namespace brisk
