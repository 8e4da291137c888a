/*
 * Builds the application's store addresses from its identifier and a configurable base address,
 * and opens the web page. OpenPage and RateUs open the same address; RateUs also logs the market
 * address.
 */
#include "infrastructure/sharing/social_and_sharing.h"

#include "platform/app/per_engine.h"
#include "platform/device/device.h"
#include "platform/device/url_opener.h"
#include "platform/log/log.h"

namespace infrastructure {
namespace {

const platform::Logger kSocialAndSharingLog{"Utils"};

struct Settings {
  std::string storeAddress = SocialAndSharing::kDefaultStoreAddress;
};
Settings& GetSharingSettings() { return platform::PerEngine<Settings>(); }

}  // namespace

std::string SocialAndSharing::StorePageAddress() {
  // A copy, so trimming leaves the setting as it was given. The path added below starts with a
  // slash, so a base ending in "//" loses both; an empty base yields the path alone.
  std::string base = GetSharingSettings().storeAddress;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + "/store/apps/details?id=" + platform::device::EscapeQueryValue(platform::device::ApplicationId());
}

std::string SocialAndSharing::MarketAddress() { return "market://details?id=" + platform::device::ApplicationId(); }

void SocialAndSharing::SetStoreAddress(std::string address) { GetSharingSettings().storeAddress = std::move(address); }

void SocialAndSharing::OpenPage() { platform::device::OpenUrl(StorePageAddress()); }

void SocialAndSharing::RateUs() {
  kSocialAndSharingLog.Info("RateUs: the store's rating screen ({} for {}) opens as the store page here", MarketAddress(),
            kStorePackage);
  platform::device::OpenUrl(StorePageAddress());
}

}  // namespace infrastructure
