#pragma once
// The base of the curve-driven motion widgets: three curves (x, y, z over
// seconds) drive an offset, an angle or a speed of a target object. A widget
// joins its family's list when it starts and stays there until destroyed,
// playing or not, so a broadcaster can start and stop the whole family (or
// the members on objects with a tag). Motion follows the scaled frame time:
// it freezes while the game's time scale is 0.
//
// When every curve ends clamped (post wrap mode "Clamp" or "ClampForever"),
// the motion stops by itself after the latest last key and the target snaps
// back to where it started; a looping curve moves forever.
//
// In prefabs (every motion widget):
//   "autoStart": true, "target": "",        // child path; "" this object
//   "rangeX": { curve }, "rangeY": { curve }, "rangeZ": { curve }
// Fresh widgets hold flat curves over one second, keys (0, 0) and (1, 0).
#include <algorithm>
#include <any>
#include <cstring>
#include <string_view>

#include "framework/core/bound_event.h"
#include "framework/core/broadcastable.h"
#include "framework/core/child_link.h"
#include "platform/app/engine.h"
#include "platform/math/curve.h"
#include "platform/records/record.h"

namespace tessaro {

template <class T>
class AutoMotionBase : public BroadcastableBase<AutoMotionBase<T>> {
 public:
  using Family = BroadcastableBase<AutoMotionBase<T>>;

  bool autoStart = true;
  ChildLink<platform::Object> target;
  platform::AnimationCurve rangeX = FlatSecond(), rangeY = FlatSecond(), rangeZ = FlatSecond();
  float timer = 0;
  float curvesMaxTimeLenght = 0;
  bool curvesAreClamped = false;

  static platform::AnimationCurve FlatSecond() { return platform::AnimationCurve({{0, 0, 0, 0}, {1, 0, 0, 0}}); }

  platform::Object* Target() const { return target.Get(*this); }

  // Starts (or continues) from the target's current state; with reset from time 0.
  void Play(bool reset) override {
    platform::Object* t = Target();
    if (!t) return;
    BeforAction(*t);
    this->SetEnabled(true);
    if (reset) timer = 0;
  }
  // Stops and puts the target back as it was when the motion started.
  void Stop() override {
    this->SetEnabled(false);
    if (platform::Object* t = Target()) AfterAction(*t);
  }

  void Start() override {
    MeasureCurves();
    this->Register();
    if (autoStart) Play(false);
    else this->SetEnabled(false);
  }
  // Membership outlives enabling: a stopped widget must still hear its broadcaster.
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

  // Works out the curves' length and whether they end clamped; Start does it.
  void MeasureCurves() {
    curvesMaxTimeLenght = std::max({LastKeyTime(rangeX), LastKeyTime(rangeY), LastKeyTime(rangeZ)});
    curvesAreClamped = Clamped(rangeX) && Clamped(rangeY) && Clamped(rangeZ);
  }

  void Load(const platform::Json& j) {
    if (!j.is_object()) return;
    platform::record::ReadMember(j, "autoStart", autoStart);
    target.Load(j, "target");
    platform::record::ReadMember(j, "rangeX", rangeX);
    platform::record::ReadMember(j, "rangeY", rangeY);
    platform::record::ReadMember(j, "rangeZ", rangeZ);
  }

 protected:
  virtual void BeforAction(platform::Object& target) = 0;
  virtual void Action(platform::Object& target) = 0;
  virtual void AfterAction(platform::Object& target) = 0;

  // One drive: a frame, or a camera about to draw the object.
  void Drive() {
    if (platform::Object* t = Target()) Action(*t);
  }
  float FrameTime() const { return platform::CurrentEngine().time().deltaTime(); }
  platform::Vec3 Curves() const {
    // The widgets of a family often run the same curves on the same clock
    // (every pickup of a level spins and bobs alike): the family keeps its
    // last reading and hands it on while curves and timer match it to the bit.
    Reading& last = LastReading();
    if (last.known && std::memcmp(&last.timer, &timer, sizeof timer) == 0 && last.x.Identical(rangeX) &&
        last.y.Identical(rangeY) && last.z.Identical(rangeZ))
      return last.value;
    const platform::Vec3 value{rangeX.Evaluate(timer), rangeY.Evaluate(timer), rangeZ.Evaluate(timer)};
    last.known = true;
    last.timer = timer;
    last.x = rangeX;
    last.y = rangeY;
    last.z = rangeZ;
    last.value = value;
    return value;
  }
  void StopWhenDone() {
    if (curvesAreClamped && timer > curvesMaxTimeLenght) Stop();
  }

 private:
  struct Reading {
    bool known = false;
    float timer = 0;
    platform::AnimationCurve x, y, z;  // copies: assigning reuses their storage
    platform::Vec3 value{};
  };
  static Reading& LastReading() {
    static thread_local Reading last;
    return last;
  }
  static float LastKeyTime(const platform::AnimationCurve& c) { return c.keys().empty() ? 0.f : c.keys().back().time; }
  static bool Clamped(const platform::AnimationCurve& c) {
    return c.postWrapMode == platform::WrapMode::Clamp || c.postWrapMode == platform::WrapMode::ClampForever;
  }
};

}  // namespace tessaro
