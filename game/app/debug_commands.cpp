// Console commands whose services are not in the desktop build yet: each
// says so when typed, and moves beside its service when the service lands
// (notifications, sharing, the rating popup, the native plugin's test screens).
#include <string>

#include "framework/console/console_commands.h"
#include "platform/log/log.h"

namespace brisk {
namespace {

void TestNotif(int delayInSeconds) {
  platform::Logger{"LocalPush"}.Info("no notification service in this build; a test notification in {} s is not scheduled",
                                     delayInSeconds);
}
void ShareScreenshot(std::string description) {
  platform::Logger{"Utils"}.Info("no share sheet in this build; the screenshot \"{}\" is not shared", description);
}
void TestRateUs() { platform::Logger{"Brisk"}.Info("the rating popup is not in this build"); }
void TestMediation() { platform::Logger{"Brisk"}.Info("the mediation test suite is not in this build"); }
void TestAdMob() { platform::Logger{"Harrow"}.Info("[Ad] the AdMob debug screen needs the native plugin"); }
void TestMax() { platform::Logger{"Harrow"}.Info("[Ad] the AppLovin MAX debug screen needs the native plugin"); }

}  // namespace

TESSARO_CONSOLE_COMMAND("game", "notif", "(delayInSeconds) : Test local notification system", TestNotif,
                        "delayInSeconds");
TESSARO_CONSOLE_COMMAND("share", "screenshot", "(description) : Test sharing screenshot with a description!",
                        ShareScreenshot, "description");
TESSARO_CONSOLE_COMMAND("test", "rateus", "Display RateUs window for test.", TestRateUs);
TESSARO_CONSOLE_COMMAND("Test", "admob", "", TestMediation);
TESSARO_CONSOLE_COMMAND("test", "admob", "", TestAdMob);
TESSARO_CONSOLE_COMMAND("test", "applovin", "", TestMax);

}  // namespace brisk
