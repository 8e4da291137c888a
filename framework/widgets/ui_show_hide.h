#pragma once
// Makes a UI element enter and leave the screen: after a delay it moves in
// (or out) along a direction, scales and fades, shaped by a curve over one
// second of unscaled time, so paused games still animate their menus.
//
// Every enabled element registers itself, so a whole screen is shown or
// hidden with one call on its root:
//   UiShowHide::ShowAll(screen.transform());
//   float seconds = UiShowHide::HideAll(screen.transform());   // destroy after this
//
// In prefabs: { "type": "UiShowHide", "autoShow": "This", "startConfigId": 2,
//               "startConfig": { "delay": 0.1, "direction": [0, 1, 0] }, "hideConfig": { ... },
//               "animator": "Model" }
// "animator" is the child path of the clip player that plays only while the
// element is shown ("" or absent: the one on this object, if any).
#include <string>
#include <vector>

#include "framework/core/base.h"
#include "framework/widgets/ui_show_hide_config.h"
#include "platform/scene/handle.h"
#include "platform/ui/canvas_group.h"

namespace tessaro {

class UiShowHide : public Base {
 public:
  enum class AutoShow { Off = 0, This = 1, ThisAndChildren = 2 };

  // One per direction of travel.
  struct Config {
    float delay = 0;
    platform::AnimationCurve curve = platform::AnimationCurve::EaseInOut(0, 0, 1, 1);
    platform::Vec3 direction{};  // times 600 layout units
    platform::Vec3 scale{1, 1, 1};
    float alpha = 0;
    BRISK_RECORD(Config, delay, curve, direction, scale, alpha)
  };

  struct State {
    float alpha = 1;
    platform::Vec3 position{};  // anchored position, z = 0
    platform::Vec3 scale{1, 1, 1};
  };

  static constexpr float kTravel = 600;

  AutoShow autoShow = AutoShow::Off;
  int startConfigId = 0;
  Config startConfig;
  int hideConfigId = 0;
  Config hideConfig;

  float timer = 1;  // 1 or more: no transition running
  float delayTime = 0;
  bool isShowing = false;
  platform::AnimationCurve curve;
  State initiate, current, destination;
  platform::Ref<platform::ui::CanvasGroup> canvasGroup;
  platform::Ref<platform::Component> animator;  // optional: enabled once shown, disabled when hiding
  std::string animatorPath;                      // where `animator` is found when not set

  UiShowHide() = default;
  UiShowHide(const UiShowHide& o)
      : Base(o), autoShow(o.autoShow), startConfigId(o.startConfigId), startConfig(o.startConfig),
        hideConfigId(o.hideConfigId), hideConfig(o.hideConfig), animatorPath(o.animatorPath) {}

  void Show();
  // The hide delay plus 0.5, or 0 when it was not showing.
  float Hide();
  // Whether it is showing (from Show until Hide); writing shows or hides.
  bool Visible() const override;
  void SetVisible(bool visible) override;

  static void ShowAll(platform::Transform& parent);
  static float HideAll(platform::Transform& parent);
  static void SetVisible(platform::Transform& parent, bool visible);
  // Enabled components, in the order they were enabled.
  static std::vector<UiShowHide*> all();

  bool pending() const { return pending_ != Pending::None; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Start() override;
  void Update() override;
  void Load(const platform::Json& j);

 private:
  enum class Pending { None, Show, Hide };
  // Copies a preset into `config` and returns the delay to use.
  static float Resolve(int id, Config& config);
  State Captured() const;
  State Hidden(const Config& c, float sign) const;
  void ApplyState();
  void ShowStep();
  void HideStep();

  Pending pending_ = Pending::None;
  bool enableAnimatorAtEnd_ = false;
};

}  // namespace tessaro
