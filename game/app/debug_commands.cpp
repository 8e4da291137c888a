// Console commands of the game's services: the rating popup, the mediation
// test suite and the plugin's ad-network debug screens.
#include <exception>
#include <string>

#include "bridge/harrowlink.h"
#include "framework/console/console_commands.h"
#include "game/screens/meta.h"
#include "platform/log/log.h"

namespace brisk {
namespace {

void TestRateUs() { Rateus::Test(); }
void TestMediation() { Popup_Settings::TestAdMob(); }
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
