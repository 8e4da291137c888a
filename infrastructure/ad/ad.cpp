/*
 * Holds the ad provider and decides which kinds of ad may load and which placements may show. The
 * provider, the optional show policy, the milestone points and the tally sit in one State per
 * engine, reached through S(). Provider() treats a destroyed scene component as no provider, so
 * another can be registered after it.
 */
#include "infrastructure/ad/ad.h"

#include "infrastructure/ad/ad_state.h"
#include "infrastructure/config/config.h"
#include "infrastructure/loader/loader.h"
#include "infrastructure/profile/profile.h"
#include "platform/app/per_engine.h"
#include "platform/log/log.h"

namespace infrastructure {
namespace {
constexpr platform::Logger kAdLog{"Ad"};
}  // namespace

namespace ad_detail {
State& S() { return platform::PerEngine<State>(); }
}  // namespace ad_detail

using ad_detail::S;

void Ad::Initialize(std::shared_ptr<IProvider> provider) {
  // Taken before the move, which leaves the shared pointer empty.
  IProvider* raw = provider.get();
  Register(std::move(provider), raw, {});
}

void Ad::Register(std::shared_ptr<IProvider> owned, IProvider* provider, std::weak_ptr<platform::LifeToken> life) {
  if (!provider || !NoProvider()) return;
  auto& s = S();
  s.owned = std::move(owned);
  s.provider = provider;
  // Must be read before life is moved away on the next line. An owned provider comes with an empty
  // life, which also counts as expired, so this flag is what lets Provider() tell it from a
  // component that was destroyed.
  s.component = !life.expired();
  s.life = std::move(life);
  provider->SetCanLoad([](Type type) { return CanLoad(type); });
  kAdLog.Info("Initialized with Ad provider: {}", provider->Name());
  Loader::OnLoadCompleted().Subscribe([] { CheckRemoteConfig(); });
}

Ad::IProvider* Ad::Provider() {
  auto& s = S();
  if (s.component && s.life.expired()) return nullptr;
  return s.provider;
}

bool Ad::NoProvider() { return Provider() == nullptr; }

std::string Ad::ProviderName() {
  IProvider* provider = Provider();
  return provider ? provider->Name() : std::string();
}

bool Ad::CanLoad(Type type) {
  const auto& places = Config::AdPlaces();
  const bool noAds = Profile::NoAds();
  switch (type) {
    case Type::Interstitial: return !noAds;
    case Type::Rewarded: return true;
    // The threshold itself is excluded: with bannerMinLevel 5, banners load from level 6.
    case Type::Banner: return Profile::Level() > places.bannerMinLevel && !noAds;
    default: return false;
  }
}

bool Ad::CanShowAdPlace(const Place& place) {
  // A policy that is set replaces the level thresholds and the no-ads flag together. Without one,
  // no-ads blocks interstitials and banners but leaves the rewarded kinds to their thresholds.
  if (const auto& canShow = S().canShow) return canShow(place);
  const auto& places = Config::AdPlaces();
  const int level = Profile::Level();
  const bool noAds = Profile::NoAds();
  switch (place.type) {
    case Type::Interstitial: return level > places.interstitialMinLevel && !noAds;
    case Type::Banner: return !noAds;
    case Type::Rewarded: return level > places.rewardedMinLevel;
    case Type::Rewarditial: return level > places.rewarditialMinLevel;
    default: return false;
  }
}

void Ad::SetCanShow(std::function<bool(const Place&)> canShow) { S().canShow = std::move(canShow); }

void Ad::SetBanner(bool value) {
  IProvider* provider = Provider();
  if (!provider) return;
  // In debug mode a request to show is passed on as false, so the provider is told to hide the
  // banner.
  provider->SetBanner(value && !Config::DebugMode());
}

std::vector<int>& Ad::InterstitialPoints() { return S().interstitialPoints; }
std::vector<int>& Ad::RewardedPoints() { return S().rewardedPoints; }

const Ad::Tally& Ad::RunTally() { return S().tally; }

}  // namespace infrastructure
