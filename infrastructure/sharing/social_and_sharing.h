#pragma once
// The application's store page and the store's rating screen. On the device
// the rating screen is the store application's own (an Android view intent
// for the store package with the market address); the desktop has no store
// application, so both open the store's web page for the application in the
// browser, through the desktop's URL opener.
#include <string>
#include <string_view>

namespace infrastructure {

class SocialAndSharing {
 public:
  static constexpr const char* kDefaultStoreAddress = "https://play.google.com";
  static constexpr const char* kStorePackage = "com.android.vending";

  // The store's web page for this application: the store base address,
  // "/store/apps/details" and the query key id set to the application identifier.
  static std::string StorePageAddress();
  // The market address the device's rating intent views.
  static std::string MarketAddress();
  // The store's base address (a setting; default kDefaultStoreAddress).
  static void SetStoreAddress(std::string address);

  static void OpenPage();
  static void RateUs();
};

}  // namespace infrastructure
