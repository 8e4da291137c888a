/*
 * Keeps a body's settings, velocities and pending forces, and passes changes on to the physics
 * world when one exists. A new velocity is stripped of its frozen axes, stored and sent to the
 * world at once, while forces in Force mode and move targets are only stored here for
 * PhysicsWorld, a friend class, to pick up. Changes to mass, gravity, kinematic state and
 * constraints raise settingsVersion_. OnEnable adds the body to the world; OnDisable and the
 * destructor take it out while binding_ is set.
 */
#include "platform/physics/rigidbody.h"

#include <cmath>
#include <string>
#include <utility>

#include "platform/app/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/records/record.h"
#include "platform/scene/object.h"

namespace platform {
namespace {

// Frozen axes keep no velocity, whoever sets it.
Vec3 Unfrozen(Vec3 v, int flags, int xFlag) {
  // The Y and Z flags must sit directly above the X flag: with kFreezeRotationX (16) this tests
  // 16, 32 and 64.
  return {flags & xFlag ? 0.f : v.x, flags & (xFlag << 1) ? 0.f : v.y, flags & (xFlag << 2) ? 0.f : v.z};
}

// The last three names set several bits at once, for example FreezePosition gives 2 + 4 + 8 = 14.
const std::pair<const char*, int> kConstraintNames[] = {
    {"None", kFreezeNone},
    {"FreezePositionX", kFreezePositionX},
    {"FreezePositionY", kFreezePositionY},
    {"FreezePositionZ", kFreezePositionZ},
    {"FreezeRotationX", kFreezeRotationX},
    {"FreezeRotationY", kFreezeRotationY},
    {"FreezeRotationZ", kFreezeRotationZ},
    {"FreezePosition", kFreezePosition},
    {"FreezeRotation", kFreezeRotation},
    {"FreezeAll", kFreezeAll},
};

// A number of flags, or a list of flag names.
bool ReadConstraints(const Json& j, int& out) {
  if (j.is_number_integer()) {
    out = j.get<int>() & kFreezeAll;
    return true;
  }
  if (!j.is_array()) return false;
  // Gathered in a local, so one unknown entry leaves the caller's flags untouched.
  // ["FreezePositionY", "FreezeRotation"] gives 4 | 112 = 116, and an empty list gives 0.
  int flags = 0;
  for (const Json& item : j) {
    bool known = false;
    if (item.is_string())
      for (auto& [name, value] : kConstraintNames)
        if (item.get<std::string>() == name) {
          flags |= value;
          known = true;
        }
    if (!known) return false;
  }
  out = flags;
  return true;
}

}  // namespace

// Members not listed take their initializers from the class, above all a null binding_: a copied
// binding would make this object act on the original's place in the world.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass_(other.mass_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      useGravity_(other.useGravity_),
      isKinematic_(other.isKinematic_),
      constraints_(other.constraints_) {}

Rigidbody::~Rigidbody() {
  if (binding_)
    if (PhysicsWorld* w = PhysicsWorld::Existing()) w->RemoveBody(*this);
}

void Rigidbody::SetMass(float mass) {
  // Written as a negated >= so that NaN, which fails every comparison, is caught too. The minimum
  // also keeps the division by mass_ in AddForce away from zero.
  if (!(mass >= kMinMass) || !std::isfinite(mass)) {
    kPhysicsLog.Warning("mass {} on \"{}\" is not usable; {} is used", mass, object().name(), kMinMass);
    mass = kMinMass;
  }
  mass_ = mass;
  ++settingsVersion_;
}

// Negative, NaN and infinite drag all become 0, without a log message.
void Rigidbody::SetDrag(float drag) { drag_ = std::isfinite(drag) && drag > 0 ? drag : 0.f; }
void Rigidbody::SetAngularDrag(float drag) { angularDrag_ = std::isfinite(drag) && drag > 0 ? drag : 0.f; }

void Rigidbody::SetUseGravity(bool use) {
  useGravity_ = use;
  ++settingsVersion_;
  if (use) WakeUp();
}

void Rigidbody::SetKinematic(bool kinematic) {
  isKinematic_ = kinematic;
  ++settingsVersion_;
}

void Rigidbody::SetConstraints(int flags) {
  // The mask drops bits that name no axis: 3 becomes 2, which is kFreezePositionX.
  constraints_ = flags & kFreezeAll;
  ++settingsVersion_;
  // Setting the same velocity again clears the newly frozen axes of both velocities and sends the
  // result to the world, so constraints_ must be assigned first.
  SetVelocity(velocity_);
}

void Rigidbody::SetFreezeRotation(bool freeze) {
  SetConstraints(freeze ? constraints_ | kFreezeRotation : constraints_ & ~kFreezeRotation);
}

void Rigidbody::SetVelocity(Vec3 v) {
  if (!IsFinite(v)) {
    kPhysicsLog.Error("velocity of \"{}\" is not a finite vector", object().name());
    return;
  }
  velocity_ = Unfrozen(v, constraints_, kFreezePositionX);
  // Filtered here as well because SetConstraints relies on this one call for both velocities.
  angularVelocity_ = Unfrozen(angularVelocity_, constraints_, kFreezeRotationX);
  // A zero velocity, or one whose moving axes are all frozen, leaves a sleeping body asleep.
  if (velocity_.SqrLength() > 0) sleeping_ = keepAsleep_ = false;
  if (PhysicsWorld* w = PhysicsWorld::Existing()) w->SetVelocity(*this, velocity_, angularVelocity_);
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
  if (!IsFinite(w)) {
    kPhysicsLog.Error("angular velocity of \"{}\" is not a finite vector", object().name());
    return;
  }
  angularVelocity_ = Unfrozen(w, constraints_, kFreezeRotationX);
  if (angularVelocity_.SqrLength() > 0) sleeping_ = keepAsleep_ = false;
  if (PhysicsWorld* world = PhysicsWorld::Existing()) world->SetVelocity(*this, velocity_, angularVelocity_);
}

Vec3 Rigidbody::GetPointVelocity(Vec3 worldPoint) const {
  // The spin adds angular velocity × offset from the centre of mass: turning at (0, 0, 2), a point
  // at offset (1, 0, 0) gains (0, 2, 0).
  return velocity_ + Cross(angularVelocity_, worldPoint - worldCenterOfMass());
}

Vec3 Rigidbody::position() const { return transform().position(); }
Quat Rigidbody::rotation() const { return transform().rotation(); }

Vec3 Rigidbody::worldCenterOfMass() const {
  // Without a world the object's position stands in for the centre of mass.
  if (PhysicsWorld* w = PhysicsWorld::Existing()) return w->CenterOfMass(*this);
  return position();
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  if (!IsFinite(force)) {
    kPhysicsLog.Error("force on \"{}\" is not a finite vector", object().name());
    return;
  }
  if (isKinematic_ || force.SqrLength() == 0) return;
  // Force and Acceleration add up in force_, the latter scaled by mass so both are stored as
  // forces. The other two change velocity now: an impulse of 10 on a mass of 2 adds 5.
  switch (mode) {
    case ForceMode::Force: force_ += force; break;
    case ForceMode::Acceleration: force_ += force * mass_; break;
    case ForceMode::Impulse: SetVelocity(velocity_ + force / mass_); break;
    case ForceMode::VelocityChange: SetVelocity(velocity_ + force); break;
  }
  sleeping_ = false;
  // Needed for the accumulating modes, which don't go through SetVelocity and would otherwise
  // leave the body asleep.
  WakeUp();
}

void Rigidbody::AddRelativeForce(Vec3 localForce, ForceMode mode) { AddForce(rotation() * localForce, mode); }

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
  if (!IsFinite(torque)) {
    kPhysicsLog.Error("torque on \"{}\" is not a finite vector", object().name());
    return;
  }
  if (isKinematic_ || torque.SqrLength() == 0) return;
  switch (mode) {
    case ForceMode::Force: torque_ += torque; break;
    // Kept apart from torque_ and not turned into a velocity here, unlike a linear impulse.
    case ForceMode::Impulse: torqueImpulse_ += torque; break;
    case ForceMode::VelocityChange: SetAngularVelocity(angularVelocity_ + torque); break;
    case ForceMode::Acceleration:
      // Turned into a velocity change for one fixed step: 10 with a step of 0.02 adds 0.2 radians
      // per second.
      SetAngularVelocity(angularVelocity_ + torque * CurrentEngine().time().fixedDeltaTime());
      break;
  }
  sleeping_ = false;
  WakeUp();
}

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
  AddForce(force, mode);
  // A force whose line passes through the centre of mass gives a zero torque, which AddTorque
  // ignores.
  AddTorque(Cross(worldPoint - worldCenterOfMass(), force), mode);
}

void Rigidbody::MovePosition(Vec3 position) {
  if (!IsFinite(position)) {
    kPhysicsLog.Error("move target of \"{}\" is not a finite vector", object().name());
    return;
  }
  // Only the latest target is kept; a second call replaces the first.
  movePosition_ = position;
  hasMoveTarget_ = true;
}

void Rigidbody::MoveRotation(Quat rotation) {
  moveRotation_ = rotation.Normalized();
  hasRotateTarget_ = true;
}

void Rigidbody::Sleep() {
  // keepAsleep_ is set here only, which tells a requested sleep from other rest.
  sleeping_ = keepAsleep_ = true;
  velocity_ = angularVelocity_ = Vec3{};
  if (PhysicsWorld* w = PhysicsWorld::Existing()) w->Sleep(*this);
}

void Rigidbody::WakeUp() {
  sleeping_ = keepAsleep_ = false;
  if (PhysicsWorld* w = PhysicsWorld::Existing()) w->WakeUp(*this);
}

bool Rigidbody::IsSleeping() const {
  // The world's answer wins; the local flag counts only when there is no world.
  if (PhysicsWorld* w = PhysicsWorld::Existing()) return w->IsSleeping(*this);
  return sleeping_;
}

void Rigidbody::OnEnable() {
  // The one call to Get() here; the other methods use Existing() and skip the world when it
  // returns null.
  if (PhysicsWorld* w = PhysicsWorld::Get()) w->AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (binding_)
    if (PhysicsWorld* w = PhysicsWorld::Existing()) w->RemoveBody(*this);
}

void Rigidbody::OnDestroy() { OnDisable(); }

void Rigidbody::OnTransformParentChanged() {
  if (PhysicsWorld* w = PhysicsWorld::Existing()) w->BodyMoved(*this);
}

void Rigidbody::Load(const Json& j) {
  if (!j.is_object()) return;
  // Returns true only when the field is present and a number, so absent or mistyped fields keep
  // their current setting.
  auto number = [&](const char* name, float& out) {
    auto it = j.find(name);
    if (it == j.end()) return false;
    if (!it->is_number()) {
      RecordIssues::Report(std::string(name) + ": expected a number");
      return false;
    }
    out = it->get<float>();
    return true;
  };
  auto flag = [&](const char* name, bool& out) {
    auto it = j.find(name);
    if (it == j.end()) return false;
    if (!it->is_boolean()) {
      RecordIssues::Report(std::string(name) + ": expected true or false");
      return false;
    }
    out = it->get<bool>();
    return true;
  };
  float value = 0;
  if (number("mass", value)) {
    // Unlike SetMass, an unusable mass is reported and the current one kept, not replaced by the
    // minimum.
    if (value >= kMinMass && std::isfinite(value)) mass_ = value;
    else RecordIssues::Report("mass: must be above zero");
  }
  if (number("drag", value)) SetDrag(value);
  if (number("angularDrag", value)) SetAngularDrag(value);
  flag("useGravity", useGravity_);
  flag("isKinematic", isKinematic_);
  bool freeze = false;
  // False does not clear anything. This must come before "constraints", which replaces the flags
  // when it is valid: freezeRotation true with constraints 4 ends as 4.
  if (flag("freezeRotation", freeze) && freeze) constraints_ |= kFreezeRotation;
  if (auto it = j.find("constraints"); it != j.end() && !ReadConstraints(*it, constraints_))
    RecordIssues::Report("constraints: expected a number or a list of flag names");
  // One increase covers the fields written directly above, which bypass their setters.
  ++settingsVersion_;
}

}  // namespace platform
