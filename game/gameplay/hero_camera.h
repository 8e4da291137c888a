#pragma once
// Moves the main camera through the hero's run: a swaying cinematic pose
// before the run and after the finish, a follow pose behind the hero while
// it runs (wider during a fever), and a still camera when the hero falls.
//
// A knock-back shakes the view: the camera carries a child "CameraShake"
// (tagged so, made at start when missing) whose shaker moves it, and the
// child's pose is added to the camera's follow pose. The shake is looks
// only: the hero and the road never see it.
#include "platform/math/vector.h"
#include "platform/render/camera.h"
#include "platform/scene/component.h"

namespace brisk {

class Hero;

class HeroCamera : public platform::Component {
 public:
  static constexpr const char* kShakeTag = "CameraShake";
  // Shakes every hero camera for `seconds` of real time.
  static void Shake(float seconds);

  float fov = 53;                  // target field of view, degrees
  platform::Vec3 position{0, 0, 0};  // camera local position under the hero
  platform::Vec3 rotation{0, 0, 0};  // camera local Euler angles, degrees

  void FollowHero();
  void CinematicStarting();
  void CinematicFinished();
  void DetachFromHero();

  void Start() override;
  void Update() override;

 private:
  struct Pose {
    platform::Vec3 position, rotation;
  };
  void Cinematic(const Pose& pose);
  void Attach();
  float Blend() const;
  // Walls between the camera and the hero turn see-through; the rest are solid.
  void FadeBlockers(const Hero& hero, const platform::Camera& camera) const;
  Hero* CurrentHero() const;
  // The main camera, looked up again only when it went away.
  platform::Camera* MainCamera();

  // The shaken child's offset from rest, added to the camera's pose.
  void ApplyShake(platform::Camera& camera) const;

  platform::Ref<platform::Camera> camera_;
  platform::Ref<platform::Object> shake_;
};

}  // namespace brisk
