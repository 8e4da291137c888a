#pragma once
// A rigid body moves its object by physics. Its shape is made of the solid
// colliders on its object and on the objects below it (down to the next body).
//
// Dynamic bodies integrate gravity, forces and contacts at each physics step
// and write their pose into the transform; setting the transform from code
// teleports the body. Kinematic bodies follow their transform (or
// MovePosition / MoveRotation) and push dynamic bodies out of the way.
// A body that has rested for a while sleeps until something touches it, a
// force is added or its velocity is set.
//
// Drag slows the body by 1 / (1 + drag * step) each step; angular velocities
// are in radians per second.
//
// Content fields (prefab JSON): "mass", "drag", "angularDrag", "useGravity",
// "isKinematic", "constraints" (a number of the flags below, or a list of
// their names such as ["FreezeRotation", "FreezePositionY"]).
#include <cstdint>

#include "platform/math/quat.h"
#include "platform/records/json.h"
#include "platform/scene/component.h"

namespace platform {

struct BodyBinding;  // the physics world's side, internal

enum class ForceMode {
  Force,           // mass * distance / time^2, over the step
  Impulse,         // mass * distance / time, at once
  VelocityChange,  // distance / time, at once, whatever the mass
  Acceleration,    // distance / time^2, over the step, whatever the mass
};

// Axes a body may not move along or turn about (world axes).
enum RigidbodyConstraints : int {
  kFreezeNone = 0,
  kFreezePositionX = 1 << 1,
  kFreezePositionY = 1 << 2,
  kFreezePositionZ = 1 << 3,
  kFreezeRotationX = 1 << 4,
  kFreezeRotationY = 1 << 5,
  kFreezeRotationZ = 1 << 6,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
  kFreezeAll = kFreezePosition | kFreezeRotation,
};

class Rigidbody : public Component {
 public:
  // The least mass the world is given: a zero mass would make a body static.
  static constexpr float kMinMass = 1e-4f;
  Rigidbody() = default;
  // Copies the settings (not the motion); the copy joins the world on its own.
  Rigidbody(const Rigidbody& other);
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void SetMass(float mass);  // kept above zero
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  bool isKinematic() const { return isKinematic_; }
  void SetKinematic(bool kinematic);
  int constraints() const { return constraints_; }
  void SetConstraints(int flags);
  void SetFreezeRotation(bool freeze);

  Vec3 velocity() const { return velocity_; }
  void SetVelocity(Vec3 v);  // wakes the body when not zero
  Vec3 angularVelocity() const { return angularVelocity_; }
  void SetAngularVelocity(Vec3 radiansPerSecond);
  // Velocity of a world point moving with the body.
  Vec3 GetPointVelocity(Vec3 worldPoint) const;

  // The pose of the body (its object's world pose).
  Vec3 position() const;
  Quat rotation() const;
  // World centre of mass: the centre of its colliders' volumes, as of the last step.
  Vec3 worldCenterOfMass() const;

  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(Vec3 localForce, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
  // Kinematic bodies travel to the pose during the next step, pushing what is
  // in the way; dynamic bodies are placed there at the next step.
  void MovePosition(Vec3 position);
  void MoveRotation(Quat rotation);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnTransformParentChanged() override;
  void Load(const Json& j);

 private:
  friend class PhysicsWorld;

  float mass_ = 1, drag_ = 0, angularDrag_ = 0.05f;
  bool useGravity_ = true, isKinematic_ = false;
  int constraints_ = kFreezeNone;
  Vec3 velocity_{}, angularVelocity_{};
  // Forces and torque impulses gathered since the last step, applied at the next one.
  Vec3 force_{}, torque_{}, torqueImpulse_{};
  bool hasMoveTarget_ = false, hasRotateTarget_ = false;
  Vec3 movePosition_{};
  Quat moveRotation_{};
  bool sleeping_ = false;
  bool keepAsleep_ = false;  // Sleep() was called: a teleport does not wake it
  std::uint32_t settingsVersion_ = 0;  // bumped by setters the world must apply
  BodyBinding* binding_ = nullptr;
};

}  // namespace platform
