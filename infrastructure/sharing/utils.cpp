#include "infrastructure/sharing/utils.h"

#include "infrastructure/sharing/share_screenshoter.h"
#include "platform/app/engine.h"
#include "platform/app/per_engine.h"
#include "platform/log/log.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"

namespace infrastructure {
namespace {

const platform::Logger kLog{"Utils"};

struct State {
  std::shared_ptr<Utils::IUtils> utils;
};
State& S() { return platform::PerEngine<State>(); }

template <class F>
void WithBackend(F call) {
  auto utils = S().utils;
  if (!utils) return;
  try {
    call(*utils);
  } catch (const std::exception& e) {
    kLog.Exception(e);
  }
}

}  // namespace

void Utils::Initialize(std::shared_ptr<IUtils> utils) {
  if (!utils || S().utils) return;
  kLog.Info("Initialized with instance: {}", utils->Name());
  S().utils = std::move(utils);
}

std::shared_ptr<Utils::IUtils> Utils::Backend() { return S().utils; }

void Utils::ShareText(std::string_view text) {
  kLog.Info("ShareText {}", text);
  WithBackend([&](IUtils& u) { u.ShareText(std::string(text)); });
}

void Utils::ShareFile(std::string_view path, std::string_view text) {
  kLog.Info("ShareFile {} {}", path, text);
  WithBackend([&](IUtils& u) { u.ShareFile(std::string(path), std::string(text)); });
}

void Utils::ShareLog() {
  kLog.Info("ShareLog");
  WithBackend([](IUtils& u) { u.ShareLog(); });
}

void Utils::ShareScreenshot(std::string_view description) {
  platform::Object* object = platform::CurrentEngine().world().CreateObject(ShareScreenshoter::kObjectName);
  object->AddComponent<ShareScreenshoter>()->description = std::string(description);
}

}  // namespace infrastructure
