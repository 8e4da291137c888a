/*
 * Forwards sharing requests to the one registered back end. Text, file and log requests are logged
 * first and then pass through WithBackend, which deals with a missing back end and with errors. A
 * screenshot takes a longer way: ShareScreenshot creates an object whose ShareScreenshoter
 * component captures a file and later calls ShareFile. The console commands at the end call these
 * same functions.
 */
#include "infrastructure/sharing/utils.h"

#include "framework/console/console_commands.h"
#include "infrastructure/sharing/share_screenshoter.h"
#include "platform/app/engine.h"
#include "platform/app/per_engine.h"
#include "platform/log/log.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"

namespace infrastructure {
namespace {

const platform::Logger kUtilsLog{"Utils"};

struct UtilsState {
  std::shared_ptr<Utils::IUtils> utils;
};
UtilsState& GetUtilsState() { return platform::PerEngine<UtilsState>(); }

template <class F>
void WithBackend(F call) {
  // This copy of the shared_ptr keeps the back end alive until the call returns, whatever happens
  // to the state meanwhile.
  auto utils = GetUtilsState().utils;
  if (!utils) return;
  try {
    call(*utils);
  } catch (const std::exception& e) {
    kUtilsLog.Exception(e);
  }
}

}  // namespace

void Utils::Initialize(std::shared_ptr<IUtils> utils) {
  if (!utils || GetUtilsState().utils) return;
  // Name() has to be read before the move below, which leaves utils empty.
  kUtilsLog.Info("Initialized with instance: {}", utils->Name());
  GetUtilsState().utils = std::move(utils);
}

std::shared_ptr<Utils::IUtils> Utils::Backend() { return GetUtilsState().utils; }

void Utils::ShareText(std::string_view text) {
  kUtilsLog.Info("ShareText {}", text);
  WithBackend([&](IUtils& u) { u.ShareText(std::string(text)); });
}

void Utils::ShareFile(std::string_view path, std::string_view text) {
  kUtilsLog.Info("ShareFile {} {}", path, text);
  WithBackend([&](IUtils& u) { u.ShareFile(std::string(path), std::string(text)); });
}

void Utils::ShareLog() {
  kUtilsLog.Info("ShareLog");
  WithBackend([](IUtils& u) { u.ShareLog(); });
}

void Utils::ShareScreenshot(std::string_view description) {
  platform::Object* object = platform::CurrentEngine().world().CreateObject(ShareScreenshoter::kObjectName);
  // Setting the description after AddComponent is early enough: Capture reads it only after it has
  // waited for the end of a frame.
  object->AddComponent<ShareScreenshoter>()->description = std::string(description);
}

// The developer console's test commands of the facade.
namespace {
void ShareTextCommand(std::string text) { Utils::ShareText(text); }
void ShareLogCommand() { Utils::ShareLog(); }
void ShareScreenshotCommand(std::string description) { Utils::ShareScreenshot(description); }
}  // namespace
TESSARO_CONSOLE_COMMAND("share", "text", "(text) : Test share funtion with a text", ShareTextCommand, "text");
TESSARO_CONSOLE_COMMAND("share", "log", ": Test share log", ShareLogCommand);
TESSARO_CONSOLE_COMMAND("share", "screenshot", "(description) : Test sharing screenshot with a description!",
                        ShareScreenshotCommand, "description");

}  // namespace infrastructure
