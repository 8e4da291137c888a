// The call groups: one native method of one service object each, with the
// contract's names and JNI types. A group whose service object is absent
// does nothing; an error of the native call reaches the caller.
#include "bridge/harrowlink.h"
#include "bridge/plugin_objects.h"
#include "platform/log/log.h"

namespace harrowlink {
namespace {

// JNI finds a method by its name and signature together: parameter types in brackets, then the
// return type, V for void. A signature that does not match the Java method fails at run time, not
// when this is compiled.
constexpr const char* kNone = "()V";
constexpr const char* kText = "(Ljava/lang/String;)V";
constexpr const char* kTwoTexts = "(Ljava/lang/String;Ljava/lang/String;)V";
constexpr const char* kThreeTexts = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
// J is a Java long, so the middle argument has to be a 64-bit integer. The order is currency,
// value, item.
constexpr const char* kResource = "(Ljava/lang/String;JLjava/lang/String;)V";

using platform::jni::JavaObject;

// The signature is a run-time string, so the number, order and types of the arguments must be kept
// in step with it by hand at each call site. The test on the service comes first, so a null object
// is never called.
template <class... A>
void Call(const JavaObject& service, const char* method, const char* signature, const A&... args) {
  if (service) service.CallVoid(method, signature, args...);
}

// Asked anew for each call instead of kept in a copy, so a group works with what Objects() holds
// at that moment.
const detail::PluginObjects& O() { return detail::Objects(); }

}  // namespace

void Harrowlink::Ad::ShowBanner() { Call(O().adProvider, "showBannerAd", kNone); }
void Harrowlink::Ad::HideBanner() { Call(O().adProvider, "hideBannerAd", kNone); }
void Harrowlink::Ad::LoadInterstitial() { Call(O().adProvider, "loadInterstitialAd", kNone); }
void Harrowlink::Ad::ShowInterstitial(std::string_view placement) {
  Call(O().adProvider, "showInterstitialAd", kText, placement);
}
void Harrowlink::Ad::LoadRewarded() { Call(O().adProvider, "loadRewardedAd", kNone); }
void Harrowlink::Ad::ShowRewarded(std::string_view placement) { Call(O().adProvider, "showRewardedAd", kText, placement); }
void Harrowlink::Ad::LoadRewarditial() { Call(O().adProvider, "loadRewarditialAd", kNone); }
// The C++ name and the Java name are spelled differently. Only the quoted one matters to JNI, so
// renaming this method must leave the text alone.
void Harrowlink::Ad::ShowRewarditital(std::string_view placement) {
  Call(O().adProvider, "showRewarditialAd", kText, placement);
}
void Harrowlink::Ad::TestAdMob() { Call(O().adProvider, "showAdMobDebugger", kNone); }
void Harrowlink::Ad::TestMax() { Call(O().adProvider, "showMaxDebugger", kNone); }

void Harrowlink::Analytics::SetUserProperty(std::string_view key, std::string_view value) {
  Call(O().analytics, "setUserProperty", kTwoTexts, key, value);
}
void Harrowlink::Analytics::EarnResource(std::string_view currency, std::int64_t value, std::string_view item) {
  Call(O().analytics, "earnResource", kResource, currency, value, item);
}
void Harrowlink::Analytics::SpendResource(std::string_view currency, std::int64_t value, std::string_view item) {
  Call(O().analytics, "spendResource", kResource, currency, value, item);
}
void Harrowlink::Analytics::AdShowRequest(std::string_view adType, std::string_view placement) {
  Call(O().analytics, "adShowRequest", kTwoTexts, adType, placement);
}
void Harrowlink::Analytics::AdShowSuccess(std::string_view adType, std::string_view placement) {
  Call(O().analytics, "adShowSuccess", kTwoTexts, adType, placement);
}
void Harrowlink::Analytics::AdShowFailed(std::string_view adType, std::string_view placement,
                                         std::string_view reason) {
  Call(O().analytics, "adShowFailed", kThreeTexts, adType, placement, reason);
}
// The parameters go through as plain text; nothing here parses or checks the JSON.
void Harrowlink::Analytics::LogEvent(std::string_view providers, std::string_view eventName,
                                     std::string_view jsonParams) {
  Call(O().analytics, "logEvent", kThreeTexts, providers, eventName, jsonParams);
}

void Harrowlink::RemoteConfig::FetchRemoteConfig() { Call(O().remoteConfig, "fetchRemoteConfig", kNone); }
std::optional<std::string> Harrowlink::RemoteConfig::GetRemoteConfigValue(std::string_view key,
                                                                          std::string_view defaultValue) {
  // Call returns nothing, so the service is tested here instead. The empty optional lets a caller
  // tell an absent service from an empty answer, and the numeric readers in the analytics adapter
  // turn it into their default.
  if (!O().remoteConfig) return std::nullopt;
  return O().remoteConfig.CallString("getRemoteConfigValue", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;",
                                     key, defaultValue);
}

void Harrowlink::PlayServices::SignIn() { Call(O().playServices, "signIn", kNone); }
// The native method returns void, so the end of this call says nothing about the loaded data.
void Harrowlink::PlayServices::Load(std::string_view filename) { Call(O().playServices, "load", kText, filename); }
void Harrowlink::PlayServices::Save(std::string_view filename, std::string_view data, std::string_view description) {
  Call(O().playServices, "save", kThreeTexts, filename, data, description);
}

// The answer is text, not a bool, and is handed on unread. An absent service and a call that
// yields no string both come out as empty, so the caller cannot tell them apart.
std::string Harrowlink::Utils::IsConsentRequired() {
  if (!O().privacy) return {};
  return O().privacy.CallString("isGdprConsentRequired", "()Ljava/lang/String;").value_or("");
}
// Z is the JNI boolean, so the argument has to stay a bool.
void Harrowlink::Utils::SetConsent(bool accepted) { Call(O().privacy, "setGdprConsent", "(Z)V", accepted); }
void Harrowlink::Utils::ShowRateus() {
  // Logged before the call and also when the object is absent, then as "objectRateApp: null". The
  // test keeps ToString away from a null object.
  platform::log::Info("objectRateApp: " + (O().rateApp ? O().rateApp.ToString() : std::string("null")));
  Call(O().rateApp, "show", kNone);
}
void Harrowlink::Utils::ShareText(std::string_view text) { Call(O().sharing, "shareText", kText, text); }
// Both arguments are texts, so the compiler would not notice a swap: the path goes first.
void Harrowlink::Utils::ShareFile(std::string_view path, std::string_view text) {
  Call(O().sharing, "shareFile", kTwoTexts, path, text);
}
void Harrowlink::Utils::ShareLog() { Call(O().sharing, "shareLog", kNone); }

}  // namespace harrowlink
