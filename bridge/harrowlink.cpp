#include "bridge/harrowlink.h"

#include "bridge/plugin_objects.h"
#include "platform/app/engine.h"
#include "platform/app/per_engine.h"
#include "platform/jni/vm.h"
#include "platform/log/log.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"

namespace harrowlink {
namespace {

const platform::Logger kHarrowlinkLog{"Harrow"};

// A run that ends closes its plugin, so nothing it still had on its way
// reaches the next run. The desktop plugin offers "close"; a plugin without
// it lives as long as the process does.
void ClosePlugin(const platform::jni::JavaObject& main) {
  if (!main) return;
  try {
    if (main.HasMethod("close", "()V")) main.CallVoid("close", "()V");
  } catch (const std::exception& e) {
    kHarrowlinkLog.Exception(e);
  }
}

void ResetBridge() {
  detail::PluginObjects& objects = detail::Objects();
  ClosePlugin(objects.main);
  objects = {};
  Harrowlink::Events::Clear();
}

const bool kHarrowlinkResetRegistered = (platform::OnEngineReset(&ResetBridge), true);

}  // namespace

namespace detail {
PluginObjects& Objects() {
  (void)kHarrowlinkResetRegistered;
  static PluginObjects objects;
  return objects;
}
}  // namespace detail

void Harrowlink::Events::Clear() {
  OnAdLoaded = nullptr;
  OnAdLoadFailed = nullptr;
  OnAdShowed = nullptr;
  OnAdClosed = nullptr;
  OnAdRewarded = nullptr;
  OnAdShowFailed = nullptr;
  OnRemoteConfigFetched = nullptr;
  OnRemoteConfigFailed = nullptr;
  OnPlayServiceSigninResult = nullptr;
  OnPlayServiceSaveResult = nullptr;
  OnPlayServiceLoadData = nullptr;
  OnRateAppResult = nullptr;
}

void Harrowlink::OnRuntimeInitialize() {
  kHarrowlinkLog.Info("Initializing Harrow...");
  platform::World& world = platform::CurrentEngine().world();
  platform::Object* object = world.CreateObject(kObjectName);
  world.DontDestroyOnLoad(object);
  // The receiver exists before the plugin does, so every callback finds it.
  object->AddComponent<Harrowlink>();
  detail::PluginObjects& objects = detail::Objects();
  // Throws off the device (no VM, no class): the start-up step ends and is
  // logged, and every group does nothing for the run.
  platform::jni::JavaObject main = platform::jni::JavaObject::New(kPluginClass);
  objects.adProvider = CallJava(main, "getAd");
  objects.analytics = CallJava(main, "getAnalytics");
  objects.remoteConfig = CallJava(main, "getRemoteConfig");
  objects.playServices = CallJava(main, "getPlayServices");
  objects.rateApp = CallJava(main, "getRateApp");
  objects.sharing = CallJava(main, "getSharing");
  objects.privacy = CallJava(main, "getPrivacy");
  objects.main = std::move(main);
  kHarrowlinkLog.Info("Initialized Harrow");
}

bool Harrowlink::Started() { return bool(detail::Objects().main); }

bool Harrowlink::PluginAvailable() {
  if (!platform::jni::VmRunning()) return false;
  // The class is looked up, not made: making it is start-up's work.
  return platform::jni::JavaObject::HasClass(kPluginClass);
}

platform::jni::JavaObject Harrowlink::CallJava(const platform::jni::JavaObject& object, const char* method) {
  try {
    return object.CallObject(method, "()Ljava/lang/Object;");
  } catch (const std::exception& e) {
    std::string name;
    try {
      name = object.ToString();
    } catch (const std::exception&) {
      name = object.ClassName();
    }
    kHarrowlinkLog.Warning(" Error! Can't find field name {}->{}", name, method);
    kHarrowlinkLog.Exception(e);
    return {};
  }
}

const platform::jni::JavaObject& Harrowlink::objectAdProvider() { return detail::Objects().adProvider; }
const platform::jni::JavaObject& Harrowlink::objectAnalytics() { return detail::Objects().analytics; }
const platform::jni::JavaObject& Harrowlink::objectRemoteConfig() { return detail::Objects().remoteConfig; }
const platform::jni::JavaObject& Harrowlink::objectPlayServices() { return detail::Objects().playServices; }
const platform::jni::JavaObject& Harrowlink::objectRateApp() { return detail::Objects().rateApp; }
const platform::jni::JavaObject& Harrowlink::objectSharing() { return detail::Objects().sharing; }
const platform::jni::JavaObject& Harrowlink::objectPrivacy() { return detail::Objects().privacy; }

void Harrowlink::Awake() {
  // The listener holds the queue, not the component: a delivery under way
  // when the component goes still has somewhere to put its action.
  listener_ = platform::jni::ListenForMessages(
      kObjectName, [queue = mainThreadActions_](std::string_view method, std::string_view argument) {
        Receive(*queue, method, argument);
      });
}

void Harrowlink::Update() { mainThreadActions_->Drain(); }

void Harrowlink::OnDestroy() {
  ClosePlugin(detail::Objects().main);
  listener_.reset();
}

}  // namespace harrowlink
