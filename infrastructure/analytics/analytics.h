#pragma once
// The analytics and remote-configuration facade. Every event of the system
// goes through it: a name plus flat key/value parameters become one flat JSON
// object text, optionally with the default parameters, and go with the list of
// provider names to the one registered back end.
//
//   Analytics::Design::NewEvent(Analytics::Provider::Default, "ad_show_request", true,
//                               {"ad_format", "rewarded", "placement", "reward_claim"});
//   int limit = Analytics::RemoteConfig::Get("ad_limit", 3);
//
// The first back end registered wins; without one every operation does
// nothing and every getter returns its default. Building and sending one event
// is one indivisible step under one lock, so error reports from any thread's
// log lines may interleave with events from the main thread.
// The event names and parameter keys live in infrastructure/analytics/events.h.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/log/log.h"
#include "platform/tasks/task.h"

namespace infrastructure {

class Analytics {
 public:
  // Flag set of the analytics services an event goes to.
  enum class Provider : std::int32_t { None = 0, Default = 1, Firebase = 2, Yandex = 4, Appsflyer = 8, Tenjin = 16 };

  // One element of a parameter list: text, 32-bit integer or float; values of
  // any other kind (and absent ones) are skipped by the builder.
  class Value {
   public:
    struct Other {};
    Value() = default;
    Value(std::nullptr_t) {}
    Value(const char* text) { if (text) v_ = std::string(text); }
    Value(std::string text) : v_(std::move(text)) {}
    Value(std::string_view text) : v_(std::string(text)) {}
    Value(std::int32_t number) : v_(number) {}
    Value(float number) : v_(number) {}
    Value(double number) : v_(float(number)) {}
    template <class T, std::enable_if_t<!std::is_convertible_v<const T&, std::string_view>, int> = 0>
    Value(const T&) : v_(Other{}) {}

    const std::string* text() const { return std::get_if<std::string>(&v_); }
    const std::int32_t* integer() const { return std::get_if<std::int32_t>(&v_); }
    const float* number() const { return std::get_if<float>(&v_); }

   private:
    std::variant<std::monostate, std::string, std::int32_t, float, Other> v_;
  };
  using Params = std::vector<Value>;

  // The back end (the native adapter on the device, a recorder on the desktop).
  class IAnalytics {
   public:
    virtual ~IAnalytics() = default;
    virtual void SetUserProperty(const std::string& key, const std::string& value) = 0;
    // Calls `onReceived` exactly once, on the main thread.
    virtual void FetchRemoteConfig(std::function<void(bool success)> onReceived) = 0;
    virtual std::string GetRemoteConfigValue(const std::string& key, const std::string& defaultValue) = 0;
    virtual float GetRemoteConfigValue(const std::string& key, float defaultValue) = 0;
    virtual std::int32_t GetRemoteConfigValue(const std::string& key, std::int32_t defaultValue) = 0;
    // May be called on any thread (error reports).
    virtual void LogEvent(const std::string& providers, const std::string& eventName,
                          const std::string& jsonParams) = 0;
    // The text form used in the log.
    virtual std::string Name() const = 0;
  };

  // The JSON builder behind every event: one flat object of text and number
  // members, always valid JSON (strings escaped, broken UTF-8 replaced,
  // non-finite numbers written as text), the same under every locale.
  class Jsoner {
   public:
    static void AddParams(std::initializer_list<Value> params) { AddParams(std::span(params.begin(), params.size())); }
    static void AddParams(const Params& params) { AddParams(std::span(params.data(), params.size())); }
    static void AddParams(std::span<const Value> params);
    static void Add(std::string_view key, std::string_view value);
    static void Add(std::string_view key, const char* value) { Add(key, std::string_view(value ? value : "")); }
    static void Add(std::string_view key, std::int32_t value);
    static void Add(std::string_view key, float value);
    static void Add(std::string_view key, double value) { Add(key, float(value)); }
    // "{}" without members; the members are cleared either way.
    static std::string GetJsonAndClear();
    // Appends `text` as the contents of a JSON string.
    static void AppendEscaped(std::string& out, std::string_view text);
  };

  class Design {
   public:
    // Sends a ready JSON text.
    static void NewEvent(std::string_view eventName, std::string_view jsonParams, Provider providers);
    // Builds the JSON from `params` (and the defaults when asked) and sends it.
    static void NewEvent(Provider providers, std::string_view eventName, bool appendDefaults,
                         std::initializer_list<Value> params = {}) {
      NewEvent(providers, eventName, appendDefaults, std::span(params.begin(), params.size()));
    }
    static void NewEvent(Provider providers, std::string_view eventName, bool appendDefaults, const Params& params) {
      NewEvent(providers, eventName, appendDefaults, std::span(params.data(), params.size()));
    }
    static void NewEvent(Provider providers, std::string_view eventName, bool appendDefaults,
                         std::span<const Value> params);
    // The same, at most once per run for each event name.
    static void NewUniqueEvent(Provider providers, std::string_view eventName, bool appendDefaults,
                               std::initializer_list<Value> params = {}) {
      NewUniqueEvent(providers, eventName, appendDefaults, std::span(params.begin(), params.size()));
    }
    static void NewUniqueEvent(Provider providers, std::string_view eventName, bool appendDefaults,
                               std::span<const Value> params);
    // Adds "session_number", "session_time" and "internet" to the JSON being built.
    static void AppendDefaults();
    // "firebase,yandex": the names of the flags, each once.
    static std::string ProviderNames(Provider providers);
  };

  // Earnings and spendings, summed per item and sent once a second.
  class Resources {
   public:
    static void Earn(std::string_view item, std::string_view currency, std::int32_t value,
                     Provider providers = Provider::Default);
    static void Spend(std::string_view item, std::string_view currency, std::int32_t value,
                      Provider providers = Provider::Default);
    // Sends and clears what was collected (one pass of the sending loop).
    static void SendCached();
    // The sending loop: a pass every second of real time, for the whole run.
    static platform::Task<> CheckAndSend();
    static std::size_t CachedCount();
  };

  class Crash {
   public:
    // Sends "brisk_error" with the type, the description and one member per stack line.
    static void Report(std::string_view type, std::string_view description, const std::vector<std::string>& stack);
  };

  // Ad events; `Place` is any placement with `type` and `name` (the ad manager's).
  class Ad {
   public:
    static std::string GetFormatString(int type);
    template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
    static std::string GetFormatString(E type) { return GetFormatString(int(type)); }
    template <class Place>
    static void Request(const Place& place, Provider providers = Provider::Default) {
      Send("ad_show_request", int(place.type), place.name, nullptr, providers);
    }
    template <class Place>
    static void Succeed(const Place& place, Provider providers = Provider::Default) {
      Send("ad_show_success", int(place.type), place.name, nullptr, providers);
    }
    template <class Place>
    static void Failed(const Place& place, std::string_view reason, Provider providers = Provider::Default) {
      Send("ad_show_failed", int(place.type), place.name, &reason, providers);
    }
    static void Send(std::string_view eventName, int type, std::string_view placement, const std::string_view* reason,
                     Provider providers);
  };

  class RemoteConfig {
   public:
    static std::string Get(std::string_view key, std::string_view defaultValue);
    static std::string Get(std::string_view key, const char* defaultValue) {
      return Get(key, std::string_view(defaultValue ? defaultValue : ""));
    }
    static std::int32_t Get(std::string_view key, std::int32_t defaultValue);
    static float Get(std::string_view key, float defaultValue);
    static float Get(std::string_view key, double defaultValue) { return Get(key, float(defaultValue)); }
  };

  // Registers the back end (ignored when it is none or one is registered):
  // pre-load action 10 (start fetching), post-load action 80 (wait for the
  // configuration, set the user properties), the log hook and the resource loop.
  static void Initialize(std::shared_ptr<IAnalytics> backend);
  static std::shared_ptr<IAnalytics> Backend();
  static void SetUserProperty(const std::string& key, const std::string& value);

  // The log hook: errors and exceptions are reported as "exception", warnings
  // as "warning", plain messages not at all. Any thread.
  static void ApplicationLog(std::string_view condition, std::string_view stackTrace, platform::log::Level severity);

  // One fetch attempt after `delay` seconds of real time; failures retry up to the fifth attempt.
  static platform::Task<> WaitAndFetchRemoteConfig(float delay);
  // Post-load action 80.
  static platform::Task<> WaitForRemoteConfig();
  static int RemoteConfigTries();
  static bool RemoteConfigReceived();

  // Extra default parameters (key/value pairs); nothing in the game sets it.
  static void SetOnDefaulParams(std::function<Params()> hook);
  // Replaces where "internet" comes from (the HTTP client's connectivity check).
  static void SetOnlineCheck(std::function<bool()> isOnline);

  static constexpr int kMaxRemoteConfigTries = 5;
  static constexpr float kRemoteConfigWaitSeconds = 3;
};

constexpr Analytics::Provider operator|(Analytics::Provider a, Analytics::Provider b) {
  return Analytics::Provider(std::int32_t(a) | std::int32_t(b));
}
constexpr bool HasFlag(Analytics::Provider set, Analytics::Provider flag) {
  return (std::int32_t(set) & std::int32_t(flag)) != 0;
}

}  // namespace infrastructure
