#pragma once
// The colour animators: a gradient run over the colour of a target (a UI
// graphic, or one material of a 3D renderer) on normalised time 0..1,
// `speed` passes per second of scaled time:
//
//   PingPong  forward, then back, and so on
//   Loop      forward, then from the start again
//   Once      forward, then holding the end colour until stopped
//
// `copyMode` picks what is written: All, RGB (keeping the target's alpha,
// so a fade set by other code survives) or Alpha (keeping its tint). Stop
// restores the colour the target had when the animator last started.
//
// An animator joins its family's list when it starts with a usable target
// and stays there until destroyed, so a ColorAnimationBroadcaster can start
// and stop them all, or those on objects with a tag.
//
// In prefabs: "autoStart": true, "animationMode": "PingPong", "copyMode": "All",
//   "color": { min/max gradient }, "speed": 1, "target": ""   // child path; "" this object
#include <any>
#include <string_view>

#include "framework/core/bound_event.h"
#include "framework/core/broadcastable.h"
#include "framework/core/child_link.h"
#include "framework/core/enum_field.h"
#include "platform/app/engine.h"
#include "platform/math/min_max.h"
#include "platform/records/math_json.h"
#include "platform/records/record.h"

namespace tessaro {

enum class AnimationMode { PingPong = 0, Loop = 1, Once = 2 };
enum class CopyMode { All = 0, RGB = 1, Alpha = 2 };

// What `copyMode` keeps of `current` when `next` is written.
platform::Color CopyChannels(CopyMode mode, platform::Color next, platform::Color current);

template <class T>
class ColorAnimationBase : public BroadcastableBase<ColorAnimationBase<T>> {
 public:
  using Family = BroadcastableBase<ColorAnimationBase<T>>;

  bool autoStart = true;
  AnimationMode animationMode = AnimationMode::PingPong;
  CopyMode copyMode = CopyMode::All;
  platform::MinMaxGradient color;
  float speed = 1;
  ChildLink<T> target;
  float time = 0;
  float timeDirection = 1;
  platform::Color initialColor = platform::Color::White();

  T* Target() const { return target.Get(*this); }
  virtual bool IsReferenceAvailable() const { return Target() != nullptr; }

  void Play(bool reset) override {
    BeforeAnimate();
    if (IsReferenceAvailable()) this->SetEnabled(true);
    if (reset) time = 0;
  }
  void Stop() override {
    this->SetEnabled(false);
    AfterAnimate();
  }

  void Start() override {
    const bool available = IsReferenceAvailable();
    if (available) this->Register();
    if (autoStart && available) {
      BeforeAnimate();
      this->SetEnabled(true);
    } else {
      this->SetEnabled(false);
    }
  }
  void OnEnable() override {}
  void OnDisable() override {}
  void OnDestroy() override { this->Unregister(); }

  // The operations content can send: "Play" (argument: reset), "Stop".
  bool OnMessage(std::string_view method, const std::any& argument) override {
    if (method == "Play") Play(MessageArgument::Flag(argument, false));
    else if (method == "Stop") Stop();
    else return false;
    return true;
  }

  void Load(const platform::Json& j) {
    if (!j.is_object()) return;
    platform::record::ReadMember(j, "autoStart", autoStart);
    ReadEnum(j, "animationMode", animationMode, {{"PingPong", 0}, {"Loop", 1}, {"Once", 2}});
    ReadEnum(j, "copyMode", copyMode, {{"All", 0}, {"RGB", 1}, {"Alpha", 2}});
    platform::record::ReadMember(j, "color", color);
    platform::record::ReadMember(j, "speed", speed);
    target.Load(j, "target");
  }

 protected:
  virtual platform::Color TargetColor() const = 0;
  virtual void SetTargetColor(platform::Color c) = 0;

  void SetColor() { SetTargetColor(CopyChannels(copyMode, color.Evaluate(time, 1), TargetColor())); }
  void BeforeAnimate() {
    if (IsReferenceAvailable()) initialColor = TargetColor();
  }
  void AfterAnimate() {
    if (IsReferenceAvailable()) SetTargetColor(initialColor);
  }
  // One drive: a frame, or a camera about to draw the object.
  void Animating() {
    if (!IsReferenceAvailable()) return;
    Advance(platform::CurrentEngine().time().deltaTime());
    SetColor();
  }

 private:
  void Advance(float d) {
    switch (animationMode) {
      case AnimationMode::Once:
        if (time < 1) time = platform::Clamp01(time + speed * d);
        break;
      case AnimationMode::Loop:
        time += speed * d;
        if (time > 1) time = 0;
        break;
      case AnimationMode::PingPong:
        time = platform::Clamp01(time + timeDirection * speed * d);
        if (time >= 1 || time <= 0) timeDirection = -timeDirection;
        break;
    }
  }
};

}  // namespace tessaro
