/*
 * Steps in as ad provider when Ad has none by the time its post-load action runs, and answers each
 * show request inside the call itself. The banner takes another path: while the component is
 * enabled it is subscribed to the overlay's draw event, and each draw checks the switch and the
 * predicate set through SetBanner and SetCanLoad. The banner's texture and style are kept per
 * engine, not in the component, so they can be reached before a dummy exists.
 */
#include "infrastructure/ad/brisk_ad_dummy.h"

#include <algorithm>
#include <cmath>

#include "framework/util/mono_ex.h"
#include "infrastructure/ad/ad.h"
#include "infrastructure/config/config.h"
#include "infrastructure/loader/loader.h"
#include "platform/app/engine.h"
#include "platform/app/per_engine.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "platform/tasks/waits.h"

namespace infrastructure {
namespace {

// The single pixel starts as opaque white, four bytes of 255; CreateIfNoProvider paints it black.
struct Look {
  platform::TexturePtr texture = [] {
    auto t = std::make_shared<platform::Texture>();
    t->width = t->height = 1;
    t->rgba.assign(4, 255);
    return t;
  }();
  BriskAdDummy::TextStyle style;
};

Look& TheLook() { return platform::PerEngine<Look>(); }

}  // namespace

platform::TexturePtr& BriskAdDummy::bannerTexture() { return TheLook().texture; }
BriskAdDummy::TextStyle& BriskAdDummy::bannerStyle() { return TheLook().style; }

void BriskAdDummy::OnRuntimeInitialize() { Loader::AddPostloadAction(kPostloadOrder, &CreateIfNoProvider); }

platform::Task<> BriskAdDummy::CreateIfNoProvider() {
  if (Ad::NoProvider()) {
    platform::World& world = platform::CurrentEngine().world();
    platform::Object* object = world.CreateObject(kObjectName);
    // The object owns the dummy and Ad receives it by reference, so it has to outlive scene
    // changes.
    world.DontDestroyOnLoad(object);
    BriskAdDummy* dummy = object->AddComponent<BriskAdDummy>();
    Ad::Initialize(*dummy);
    platform::TexturePtr& texture = bannerTexture();
    texture->SetPixel(0, 0, platform::Color::Black());
    // The pixel is edited in place, in the same texture object, so the version number is what
    // shows the change.
    ++texture->version;
    TextStyle& style = bannerStyle();
    style.alignment = platform::ui::TextAnchor::UpperCenter;
    style.background = texture;
    style.textColor = platform::Color::White();
  }
  // Reached on both paths. This co_await also makes the function a coroutine, without which it
  // would have to return a task itself.
  co_await platform::NextFrame();
}

// The result is in whole pixels. A height of 0.1 on a 1080 by 1920 screen gives a bar 192 high
// starting at y 1728; a height of 2 is held to 1 and covers the screen.
platform::overlay::Rect BriskAdDummy::BannerRect(platform::Vec2 screen, float bannerHeight) {
  // NaN fails both comparisons and ends at 0.
  const float fraction = bannerHeight > 0 ? std::min(bannerHeight, 1.f) : 0.f;
  const float height = std::round(fraction * screen.y);
  return {0, screen.y - height, screen.x, height};
}

// The predicate is tested before the call because calling an empty std::function throws. Until
// SetCanLoad has run, no banner shows.
bool BriskAdDummy::BannerShown() const { return banner && canLoad && canLoad(AdType::Banner); }

// The callback runs before this returns, so a caller must have its own bookkeeping ready first.
// Failure is never reported.
void BriskAdDummy::ShowRewarditial(const std::string&, OnRewardedSucceed onSucceed, OnFailed) {
  tessaro::MonoEx::SafeInvoke(onSucceed, true);
}

void BriskAdDummy::ShowInterstitial(const std::string&, OnSucceed onSucceed, OnFailed) {
  tessaro::MonoEx::SafeInvoke(onSucceed);
}

void BriskAdDummy::ShowRewarded(const std::string&, OnRewardedSucceed onSucceed, OnFailed) {
  tessaro::MonoEx::SafeInvoke(onSucceed, true);
}

void BriskAdDummy::OnEnable() {
  overlayToken_ = platform::overlay::OnDraw().Subscribe([this] { DrawBanner(); });
}

void BriskAdDummy::OnDisable() {
  platform::overlay::OnDraw().Unsubscribe(overlayToken_);
  overlayToken_ = 0;
}

// The height is read at every draw, so a value changed by the remote configuration applies from
// the next one.
void BriskAdDummy::DrawBanner() const {
  if (!BannerShown()) return;
  const platform::Vec2 screen = platform::CurrentEngine().input().screenSize();
  platform::overlay::DrawTexture(BannerRect(screen, Config::AdPlaces().bannerHeight), bannerTexture());
}

}  // namespace infrastructure
