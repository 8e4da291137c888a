#pragma once
// Shakers: shake an object's position, rotation, scale or UI size for a
// while, with a sine or Perlin-noise oscillator. The countdown runs in real
// (unscaled) time, so a paused game still settles, while the oscillator
// follows the scaled clock and freezes with it. The last second fades out;
// when the time is up the captured pose comes back exactly. A shaker idles
// disabled and runs only while shaking.
//
//   ShakerBase::ShakeAll(0.5f, "CameraShake");   // every started shaker on an object tagged so
//
// In prefabs:
//   { "type": "Shaker", "target": "", "mode": "Sinus" | "Perlin", "speed": 8,
//     "moveRange": [0.2, 0.1, 0], "rotateRange": [0, 0, 4], "scaleRange": [0, 0, 0] }
//   { "type": "UiShaker", "target": "", "sizeRange": [20, 20], ... }
//   { "type": "ShakerBroadcaster", "targetTag": "" }
// Content sends "Shake" / "ShakeAll" with the seconds as the argument.
#include <any>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/child_link.h"
#include "framework/core/warn_once.h"
#include "platform/math/quat.h"
#include "platform/records/json.h"
#include "platform/scene/component.h"
#include "platform/ui/rect_transform.h"

namespace tessaro::widgets {

class ShakerBase : public platform::Component {
 public:
  enum class Mode { Sinus = 0, Perlin = 1 };

  ChildLink<platform::Object> target;
  Mode mode = Mode::Sinus;
  float speed = 8;
  platform::Vec3 scaleRange{0, 0, 0};
  float timeOffset = 0;
  float shakeTime = 0;
  platform::Vec3 initialScale{1, 1, 1};

  // Started shakers, in the order they started.
  static std::vector<ShakerBase*>& all();
  static void ShakeAll(float seconds);
  static void ShakeAll(float seconds, std::string_view tag);

  // Shakes for `seconds` (a negative or broken time counts as 0). A shake
  // that is running is lengthened or shortened and keeps its first pose.
  void Shake(float seconds);
  bool shaking() const { return shakeTime > 0; }

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  bool OnMessage(std::string_view method, const std::any& argument) override;
  void Load(const platform::Json& j);

 protected:
  platform::Object* Target() const { return target.Get(*this); }
  // Whether the target can be shaken (reported by the kinds that need more).
  virtual bool CanShake(platform::Object&) { return true; }
  virtual void Capture(platform::Object& target);
  // Applies one step: `t` the oscillator's time, `fade` 0..1.
  virtual void Apply(platform::Object& target, float t, float fade);
  virtual void Restore(platform::Object& target);

  // The oscillator triple and the single value the scale and size use.
  platform::Vec3 Triple(float t) const;
  float Single(float t) const;
};

class Shaker : public ShakerBase {
 public:
  platform::Vec3 rotateRange{0, 0, 0};
  platform::Vec3 moveRange{0, 0, 0};
  platform::Vec3 initialPosition{};
  platform::Quat initialRotation{};

  void Load(const platform::Json& j);

 protected:
  void Capture(platform::Object& target) override;
  void Apply(platform::Object& target, float t, float fade) override;
  void Restore(platform::Object& target) override;
};

class UiShaker : public ShakerBase {
 public:
  platform::Vec2 sizeRange{0, 0};
  platform::Ref<platform::ui::RectTransform> rectTransform;
  platform::Vec2 initialSize{};

  void Load(const platform::Json& j);

 protected:
  bool CanShake(platform::Object& target) override;
  void Capture(platform::Object& target) override;
  void Apply(platform::Object& target, float t, float fade) override;
  void Restore(platform::Object& target) override;

 private:
  WarnOnce noRect_;
};

class ShakerBroadcaster : public platform::Component {
 public:
  std::string targetTag;

  void ShakeAll(float seconds);
  bool OnMessage(std::string_view method, const std::any& argument) override;
  void Load(const platform::Json& j);
};

}  // namespace tessaro::widgets
