#pragma once
// Moves the main camera through the hero's run: a swaying cinematic pose
// before the run and after the finish, a follow pose behind the hero while
// it runs (wider during a fever), and a still camera when the hero falls.
#include "platform/math/vector.h"
#include "platform/render/camera.h"
#include "platform/scene/component.h"

namespace brisk {

class Hero;

class HeroCamera : public platform::Component {
 public:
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

  platform::Ref<platform::Camera> camera_;
};

}  // namespace brisk
