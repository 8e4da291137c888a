/*
 * Drives the main camera from the hero's state. Each frame Update picks one mode, which moves the
 * targets `position`, `rotation` and `fov` and may change the camera's parent; Update then writes
 * the pose to the camera while it hangs under the hero. Start seeds the targets from the camera's
 * local pose, so the first blend begins where the camera stands. The shake goes onto the camera
 * after the pose and is not stored in the targets, so it cannot build up from frame to frame.
 */
#include "game/gameplay/hero_camera.h"

#include <cmath>

#include "game/gameplay/hero.h"
#include "game/gameplay/obstacle.h"
#include "game/gameplay/play_ground.h"
#include "game/model/config.h"
#include "platform/app/engine.h"
#include "framework/shakers/shaker.h"
#include "platform/render/camera.h"
#include "platform/scene/world.h"

namespace brisk {
namespace {

platform::Vec3 LerpAngles(platform::Vec3 from, platform::Vec3 to, float t) {
  // Component by component, the short way round each axis.
  auto one = [t](float a, float b) {
    // fmod keeps the sign and leaves d between -360 and 360, so a single correction is enough.
    // From 350 to 10, d is -340, which becomes 20, and the angle climbs through 360 instead of
    // swinging back.
    float d = std::fmod(b - a, 360.f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return a + d * platform::Clamp01(t);
  };
  return {one(from.x, to.x), one(from.y, to.y), one(from.z, to.z)};
}

float NormalFov() { return float(Config::StaticData().cameraFov.x); }

}  // namespace

Hero* HeroCamera::CurrentHero() const { return PlayGround::hero.get(); }

platform::Camera* HeroCamera::MainCamera() {
  if (!camera_) camera_ = platform::Camera::main();
  return camera_.get();
}

// The share of the remaining gap to close this frame: a blendSpeed of 2 and a frame of 0.02 s give
// 0.04. Steps shrink as the gap does, so the camera eases into its pose.
float HeroCamera::Blend() const {
  return Config::StaticData().cinematicCamera.blendSpeed * platform::CurrentEngine().time().deltaTime();
}

void HeroCamera::Shake(float seconds) { tessaro::widgets::ShakerBase::ShakeAll(seconds, kShakeTag); }

void HeroCamera::Start() {
  platform::Transform* existing = transform().Find(kShakeTag);
  platform::Object* rig = existing ? &existing->object() : world().CreateObject(kShakeTag, &transform());
  // Shake addresses shakers by this tag, so an existing child gets it too. A shaker already on the
  // child keeps its own ranges and speed.
  rig->SetTag(kShakeTag);
  if (!rig->GetComponent<tessaro::widgets::Shaker>()) {
    auto* shaker = rig->AddComponent<tessaro::widgets::Shaker>();
    shaker->moveRange = {0.18f, 0.12f, 0};
    shaker->rotateRange = {1.5f, 0, 3};
    shaker->speed = 9;
  }
  shake_ = rig;
  fov = NormalFov();
  if (platform::Camera* camera = MainCamera()) {
    position = camera->transform().localPosition();
    rotation = camera->transform().localEulerAngles();
  }
}

void HeroCamera::Update() {
  Hero* hero = CurrentHero();
  platform::Camera* camera = MainCamera();
  if (!hero || !camera) return;
  switch (hero->State()) {
    case StateMode::Ready: CinematicStarting(); break;
    case StateMode::Losing:
    case StateMode::Losed: DetachFromHero(); break;
    case StateMode::Finished: CinematicFinished(); break;
    case StateMode::Moving:
    case StateMode::Impulsed: FollowHero(); break;
  }
  // The targets are local to the hero, so they mean nothing for a detached camera, which keeps its
  // last pose. Rewriting the full pose each frame also drops the previous frame's shake.
  if (camera->transform().parent() == &hero->transform()) {
    camera->transform().SetLocalPosition(position);
    camera->transform().SetLocalEulerAngles(rotation);
    ApplyShake(*camera);
  }
  // The view angle changes at 20 degrees a second: going from 53 to 63 takes half a second.
  camera->fieldOfView =
      platform::MoveTowards(camera->fieldOfView, fov, 20 * platform::CurrentEngine().time().deltaTime());
  FadeBlockers(*hero, *camera);
}

void HeroCamera::ApplyShake(platform::Camera& camera) const {
  const platform::Object* rig = shake_.get();
  if (!rig || !rig->GetComponent<tessaro::widgets::Shaker>() || rig == &camera.object()) return;
  // The shaker swings the child about its rest pose (the camera's own origin).
  platform::Transform& t = camera.transform();
  // The offset is turned into the camera's own axes. Position goes first, because the next line
  // changes the rotation used here.
  t.SetLocalPosition(t.localPosition() + t.localRotation() * rig->transform().localPosition());
  t.SetLocalRotation(t.localRotation() * rig->transform().localRotation());
}

void HeroCamera::FadeBlockers(const Hero& hero, const platform::Camera& camera) const {
  // In the hero's space a blocker lies on the camera's side, short of the camera, within the road's width.
  const platform::Mat4 toHero = hero.transform().worldToLocal();
  const platform::Vec3 eye = toHero.MultiplyPoint3x4(camera.transform().position());
  for (Obstacle* obstacle : Obstacle::all()) {
    platform::Vec3 p = toHero.MultiplyPoint3x4(obstacle->transform().position());
    // With the eye at z -8, a block at z -3 and x 1 is between; one at z 3 is on the far side.
    // Each listed obstacle gets an answer every frame, so a block turns solid again once it no
    // longer qualifies.
    bool between = p.z * eye.z > 0 && std::fabs(p.z) > 0.6f && std::fabs(p.z) < std::fabs(eye.z) + 0.5f &&
                   std::fabs(p.x) < 4.f;
    obstacle->SetSeeThrough(between);
  }
}

void HeroCamera::Attach() {
  platform::Camera* camera = MainCamera();
  Hero* hero = CurrentHero();
  // Adopts only a camera without a parent, so calling this every frame is harmless.
  if (camera && hero && !camera->transform().parent()) camera->transform().SetParent(&hero->transform(), true);
}

void HeroCamera::Cinematic(const Pose& pose) {
  fov = NormalFov();
  Attach();
  float t = platform::CurrentEngine().time().time();
  // The sway is added to the goal, so Blend smooths it too. Sines at rates 0.6 and 0.4 repeat
  // after about 10.5 and 15.7 seconds, which keeps the drift from looking like a short loop.
  platform::Vec3 sway{std::sin(0.6f * t), std::cos(0.4f * t), std::sin(0.4f * t)};
  position = platform::Lerp(position, pose.position + sway * 0.3f, Blend());
  platform::Vec3 tilt{std::sin(0.4f * t), std::sin(0.5f * t), std::cos(0.6f * t)};
  rotation = LerpAngles(rotation, pose.rotation + tilt * 0.3f, Blend());
}

void HeroCamera::CinematicStarting() {
  const auto& p = Config::StaticData().cinematicCamera.starting;
  Cinematic({p.position, p.rotation});
}

void HeroCamera::CinematicFinished() {
  const auto& p = Config::StaticData().cinematicCamera.finished;
  Cinematic({p.position, p.rotation});
}

void HeroCamera::FollowHero() {
  Hero* hero = CurrentHero();
  fov = hero && hero->IsImortal() ? float(Config::StaticData().cameraFov.y) : NormalFov();
  Attach();
  const auto& tuning = Config::Gameplay();
  position = platform::Lerp(position, tuning.cameraPosition, Blend());
  rotation = LerpAngles(rotation, tuning.cameraRotation, Blend());
}

void HeroCamera::DetachFromHero() {
  platform::Camera* camera = MainCamera();
  // Runs every frame while the hero falls or is lost; after the first call there is no parent left
  // and it returns here.
  if (!camera || !camera->transform().parent()) return;
  camera->transform().SetParent(nullptr, true);
  fov = NormalFov();
}

}  // namespace brisk
