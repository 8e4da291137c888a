#pragma once
// The fallback ad provider, for where no ad network is: every ad is "shown"
// at once and succeeds with its reward, and the banner is a black bar at the
// bottom of the screen, drawn on the platform's overlay when the banner
// policy allows it. It registers itself at the end of start-up (post-load
// action 1000) only when no other provider has.
#include <string>

#include "infrastructure/ad/ad_provider.h"
#include "platform/events/event.h"
#include "platform/math/vector.h"
#include "platform/render/overlay.h"
#include "platform/render/texture.h"
#include "platform/scene/component.h"
#include "platform/tasks/task.h"
#include "platform/ui/text_layout.h"

namespace infrastructure {

class BriskAdDummy : public platform::Component, public IAdProvider {
 public:
  static constexpr const char* kObjectName = "BriskAd.Dummy";
  static constexpr int kPostloadOrder = 1000;

  // How a banner's text would sit on it.
  struct TextStyle {
    platform::ui::TextAnchor alignment = platform::ui::TextAnchor::UpperLeft;
    platform::TexturePtr background;
    platform::Color textColor = platform::Color::Black();
  };
  // The banner's 1x1 texture (black once the dummy registered) and style.
  static platform::TexturePtr& bannerTexture();
  static TextStyle& bannerStyle();

  CanLoadPredicate canLoad;  // none until registered
  bool banner = true;

  // Start-up hook (moment 4): registers post-load action 1000.
  static void OnRuntimeInitialize();
  // The action: creates and registers the dummy when no provider is registered.
  static platform::Task<> CreateIfNoProvider();

  // Every kind is always ready.
  bool IsLoaded(AdType) const { return true; }
  // Where the banner goes on a screen of `screen` pixels: the full width at
  // the bottom, `bannerHeight` of the screen's height (from the top-left
  // corner, y down). A height outside 0 to 1 is held to it.
  static platform::overlay::Rect BannerRect(platform::Vec2 screen, float bannerHeight);
  // Whether the banner shows now: switched on and allowed to load.
  bool BannerShown() const;

  // --- IAdProvider ---
  void SetCanLoad(CanLoadPredicate predicate) override { canLoad = std::move(predicate); }
  void SetBanner(bool value) override { banner = value; }
  void ShowRewarditial(const std::string& placement, OnRewardedSucceed onSucceed, OnFailed onFailed) override;
  void ShowInterstitial(const std::string& placement, OnSucceed onSucceed, OnFailed onFailed) override;
  void ShowRewarded(const std::string& placement, OnRewardedSucceed onSucceed, OnFailed onFailed) override;
  std::string Name() const override { return std::string(kObjectName) + " (Infrastructure.BriskAdDummy)"; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  void DrawBanner() const;
  platform::EventToken overlayToken_ = 0;
};

}  // namespace infrastructure
