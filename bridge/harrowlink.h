#pragma once
// The bridge to the studio's native plugin: the only code that talks to it.
//
// At start-up (moment 3) it puts the component below on the persistent
// object "Harrow", creates the plugin's main object ("io.quillon.harrow.Harrow")
// and asks it for its seven service objects. The call groups (Ad, Analytics,
// RemoteConfig, PlayServices, Utils) each call one method of one service
// object through JNI; a group whose service object is absent does nothing.
// The plugin calls back by sending messages to "Harrow" from any thread:
// each receiver logs a line and queues its action, and the component runs
// the queue once a frame on the main thread, raising the handler set in
// Harrowlink::Events at that moment.
//
// Without the plugin (no Java VM, or the class missing) creating the main
// object fails, the error is logged, and every group does nothing for the run.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "bridge/callback_queue.h"
#include "platform/jni/java_object.h"
#include "platform/jni/messages.h"
#include "platform/scene/component.h"

namespace harrowlink {

class Harrowlink : public platform::Component {
 public:
  static constexpr const char* kObjectName = "Harrow";
  static constexpr const char* kPluginClass = "io.quillon.harrow.Harrow";

  // Single-slot handlers: setting one replaces the previous. Main thread only.
  struct Events {
    using Text = std::function<void(const std::string&)>;
    using Flag = std::function<void(bool)>;
    static inline Text OnAdLoaded;
    static inline Text OnAdLoadFailed;
    static inline Text OnAdShowed;      // the show report's JSON
    static inline Text OnAdClosed;
    static inline Text OnAdRewarded;
    static inline Text OnAdShowFailed;  // the show failure's JSON
    static inline Text OnRemoteConfigFetched;
    static inline std::function<void()> OnRemoteConfigFailed;
    static inline Flag OnPlayServiceSigninResult;
    static inline Flag OnPlayServiceSaveResult;
    static inline Text OnPlayServiceLoadData;
    static inline Flag OnRateAppResult;
    // Empties every slot (a new run).
    static void Clear();
  };

  // --- call groups (main thread; a Java error of the call reaches the caller) ---
  struct Ad {
    static void ShowBanner();
    static void HideBanner();
    static void LoadInterstitial();
    static void ShowInterstitial(std::string_view placement);
    static void LoadRewarded();
    static void ShowRewarded(std::string_view placement);
    static void LoadRewarditial();
    static void ShowRewarditital(std::string_view placement);
    static void TestAdMob();
    static void TestMax();
  };
  struct Analytics {
    static void SetUserProperty(std::string_view key, std::string_view value);
    static void EarnResource(std::string_view currency, std::int64_t value, std::string_view item);
    static void SpendResource(std::string_view currency, std::int64_t value, std::string_view item);
    static void AdShowRequest(std::string_view adType, std::string_view placement);
    static void AdShowSuccess(std::string_view adType, std::string_view placement);
    static void AdShowFailed(std::string_view adType, std::string_view placement, std::string_view reason);
    static void LogEvent(std::string_view providers, std::string_view eventName, std::string_view jsonParams);
  };
  struct RemoteConfig {
    static void FetchRemoteConfig();
    // None when the service object is absent (or the plugin answers null).
    static std::optional<std::string> GetRemoteConfigValue(std::string_view key, std::string_view defaultValue);
  };
  struct PlayServices {
    static void SignIn();
    static void Load(std::string_view filename);
    static void Save(std::string_view filename, std::string_view data, std::string_view description);
  };
  struct Utils {
    // The empty text when the service object is absent.
    static std::string IsConsentRequired();
    static void SetConsent(bool accepted);
    static void ShowRateus();
    static void ShareText(std::string_view text);
    static void ShareFile(std::string_view path, std::string_view text);
    static void ShareLog();
  };

  // Start-up hook (moment 3).
  static void OnRuntimeInitialize();
  // Whether start-up made the plugin's main object.
  static bool Started();
  // Whether the plugin can be made at all: a Java VM runs and has its class.
  // (Asked before moment 3, by the services that choose a back end earlier.)
  static bool PluginAvailable();
  // The service objects; null until start-up obtained them.
  static const platform::jni::JavaObject& objectAdProvider();
  static const platform::jni::JavaObject& objectAnalytics();
  static const platform::jni::JavaObject& objectRemoteConfig();
  static const platform::jni::JavaObject& objectPlayServices();
  static const platform::jni::JavaObject& objectRateApp();
  static const platform::jni::JavaObject& objectSharing();
  static const platform::jni::JavaObject& objectPrivacy();
  // The getter call: the named method's object, or null with the warning
  // "[Harrow]  Error! Can't find field name <object>-><method>" and the error.
  static platform::jni::JavaObject CallJava(const platform::jni::JavaObject& object, const char* method);

  // Queues `action` for the next drain; any thread.
  void CallInMainThread(CallbackQueue::Action action) { mainThreadActions_->Append(std::move(action)); }
  // A callback as the plugin sends it (what the "Harrow" object receives); any thread.
  void Receive(std::string_view method, std::string_view argument) { Receive(*mainThreadActions_, method, argument); }
  static void Receive(CallbackQueue& queue, std::string_view method, std::string_view argument);
  CallbackQueue& mainThreadActions() { return *mainThreadActions_; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<CallbackQueue> mainThreadActions_ = std::make_shared<CallbackQueue>();
  std::unique_ptr<platform::jni::MessageListener> listener_;
};

}  // namespace harrowlink
