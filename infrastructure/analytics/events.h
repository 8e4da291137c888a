#pragma once
// The catalogue of every analytics event and user property the system sends,
// in one place, so a feature names its events from here rather than spelling
// them out. All events go to Analytics::Provider::Default ("firebase").
//
//   using namespace infrastructure::events;
//   Analytics::Design::NewUniqueEvent(kProviders, kAppLoadingProfile, false);
#include <string>
#include <string_view>

#include "infrastructure/analytics/analytics.h"

namespace infrastructure::events {

inline constexpr Analytics::Provider kProviders = Analytics::Provider::Default;

// --- start-up (once per run, "{}") ---------------------------------------------
inline constexpr const char* kAppLoadingOpen = "app_loading_open";            // loading popup opens
inline constexpr const char* kAppLoadingSignin = "app_loading_signin";        // post-load 20, before the cloud sign-in
inline constexpr const char* kAppLoadingProfile = "app_loading_profile";      // post-load 50, before the profile loads
inline constexpr const char* kAppLoadingCompleted = "app_loading_completed";  // post-load 100
inline constexpr const char* kAppLoadingClosed = "app_loading_closed";        // loading popup closes; with defaults
inline constexpr const char* kAppManualSignin = "app_manual_signin";          // a sign-in asked through the profile

// --- ads (with defaults) ------------------------------------------------------
inline constexpr const char* kAdShowRequest = "ad_show_request";  // "ad_format", "placement"
inline constexpr const char* kAdShowSuccess = "ad_show_success";  // "ad_format", "placement"
inline constexpr const char* kAdShowFailed = "ad_show_failed";    // "ad_format", "placement", "reason"
inline constexpr const char* kAdShowed = "ad_showed";             // "format", "network", "response_id"
// Milestones, without defaults and with "{}": "interstitial_impression_5", "rewarded_impression_2".
inline std::string InterstitialImpression(int count) { return "interstitial_impression_" + std::to_string(count); }
inline std::string RewardedImpression(int count) { return "rewarded_impression_" + std::to_string(count); }

// --- resources (batched per second, with defaults) ----------------------------------
inline constexpr const char* kEarnVirtualCurrency = "earn_virtual_currency";    // "currency", "value", "item_category"
inline constexpr const char* kSpendVirtualCurrency = "spend_virtual_currency";  // the same

// --- errors (without defaults) -----------------------------------------------------
inline constexpr const char* kBriskError = "brisk_error";  // "type", "description", "stack0", "stack1", ...

// --- notifications and frame rate (with defaults) --------------------------------
inline constexpr const char* kNotifOpen = "notif_open";      // "title", "delay" (decimal text)
inline constexpr const char* kFpsAverage = "fps_average";    // "value" (decimal text), every 31 s
inline constexpr const char* kFpsCritical = "fps_critical";  // "value" (decimal text), with fps_average

// --- parameter keys ---------------------------------------------------------------
inline constexpr const char* kAdFormat = "ad_format";
inline constexpr const char* kPlacement = "placement";
inline constexpr const char* kReason = "reason";
inline constexpr const char* kFormat = "format";
inline constexpr const char* kNetwork = "network";
inline constexpr const char* kResponseId = "response_id";
inline constexpr const char* kCurrency = "currency";
inline constexpr const char* kValue = "value";
inline constexpr const char* kItemCategory = "item_category";
inline constexpr const char* kTitle = "title";
inline constexpr const char* kDelay = "delay";
inline constexpr const char* kSessionNumber = "session_number";
inline constexpr const char* kSessionTime = "session_time";
inline constexpr const char* kInternet = "internet";

// --- resource currencies, and the places and items of the game's earnings ---------
inline constexpr const char* kGems = "gems";
inline constexpr const char* kCoins = "coins";
inline constexpr const char* kKeys = "keys";
namespace places {
inline constexpr const char* kFirstSession = "FirstSession";  // item "preset": the preset's gems
inline constexpr const char* kInstagram = "Instagram";        // item "Social": 50
inline constexpr const char* kChestPopUp = "chestPopUp";      // item "chest"
inline constexpr const char* kChest = "chest";                // item "chest"
inline constexpr const char* kHeroPopUp = "heroPopUp";        // item "hero", a spending
inline constexpr const char* kShop = "shop";                  // item "rewarded": 500
inline constexpr const char* kWinPopUp = "winPopUp";          // item "win"
}  // namespace places
namespace items {
inline constexpr const char* kPreset = "preset";
inline constexpr const char* kSocial = "Social";
inline constexpr const char* kChest = "chest";
inline constexpr const char* kHero = "hero";
inline constexpr const char* kRewarded = "rewarded";
inline constexpr const char* kWin = "win";
}  // namespace items

// --- user properties -----------------------------------------------------------------
inline constexpr const char* kMarket = "market";      // "google", post-load 80
inline constexpr const char* kMarketValue = "google";
inline constexpr const char* kAppType = "app_type";   // "standard", post-load 80
inline constexpr const char* kAppTypeValue = "standard";
// A/B test: remote "ab_test_name" T and "ab_test_variant" V set the property "T_variant" = V.
inline constexpr const char* kAbTestName = "ab_test_name";
inline constexpr const char* kAbTestVariant = "ab_test_variant";
inline std::string AbTestProperty(std::string_view testName) { return std::string(testName) + "_variant"; }

}  // namespace infrastructure::events
