/*
 * Turns calls on Physics into changes of the shared settings or into world queries. The setters
 * check their arguments, write to Settings() and then call Changed(), which tells the world only
 * if there is one. Casts and overlaps turn away non-finite points and directions, put a Bullet
 * shape on the stack where one is needed and pass it to PhysicsWorld, which syncs itself with the
 * scene before testing. With no world to ask, a cast reports no hit and an overlap returns an
 * empty list.
 */
#include "platform/physics/physics.h"

#include <cmath>

#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/resources/component_types.h"
#include "platform/scene/object.h"

namespace platform {
namespace {

bool ValidLayer(int layer) {
  if (layer >= 0 && layer < 32) return true;
  kPhysicsLog.Error("layer {} is not between 0 and 31", layer);
  return false;
}

// Without a world there is nobody to tell: the new values simply stay in Settings().
void Changed() {
  if (PhysicsWorld* w = PhysicsWorld::Existing()) w->SettingsChanged();
}

}  // namespace

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

Transform* RaycastHit::transform() const {
  if (!collider) return nullptr;
  if (Rigidbody* b = rigidbody()) return &b->transform();
  return &collider->transform();
}

Object* RaycastHit::object() const { return collider ? &collider->object() : nullptr; }

Vec3 Physics::gravity() { return Settings().gravity; }

void Physics::SetGravity(Vec3 gravity) {
  if (!IsFinite(gravity)) {
    kPhysicsLog.Error("gravity must be a finite vector");
    return;
  }
  Settings().gravity = gravity;
  Changed();
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (!ValidLayer(a) || !ValidLayer(b)) return;
  // Both rows are written so the matrix stays symmetric, because the pair filter reads only one of
  // them. Ignoring layers 3 and 5 clears bit 5 of m[3] and bit 3 of m[5].
  auto& m = Settings().matrix;
  if (ignore) {
    m[a] &= ~(1u << b);
    m[b] &= ~(1u << a);
  } else {
    m[a] |= 1u << b;
    m[b] |= 1u << a;
  }
  Changed();
}

// A set bit means the layers interact, hence the negation. A bad layer logs an error and counts as
// not ignored.
bool Physics::GetIgnoreLayerCollision(int a, int b) {
  if (!ValidLayer(a) || !ValidLayer(b)) return false;
  return !((Settings().matrix[a] >> b) & 1u);
}

int Physics::CollisionMask(int layer) { return ValidLayer(layer) ? int(Settings().matrix[layer]) : 0; }

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit* hit, float maxDistance, int layerMask,
                      QueryTriggers triggers) {
  // maxDistance is not checked here: infinity is its default, and RayCast caps it and refuses NaN.
  PhysicsWorld* w = PhysicsWorld::Get();
  return w && IsFinite(origin) && IsFinite(direction) &&
         w->RayCast(origin, direction, maxDistance, layerMask, triggers, hit);
}

bool Physics::Raycast(const Ray& ray, RaycastHit* hit, float maxDistance, int layerMask, QueryTriggers triggers) {
  return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::BoxCast(Vec3 center, Vec3 halfExtents, Vec3 direction, Quat rotation, float maxDistance,
                      int layerMask, RaycastHit* hit, QueryTriggers triggers) {
  PhysicsWorld* w = PhysicsWorld::Get();
  if (!w || !IsFinite(center) || !IsFinite(direction) || !IsFinite(halfExtents)) return false;
  // The box lives on this stack frame, which is enough because the sweep is finished when
  // ShapeCast returns.
  FittedBox box(halfExtents);
  return w->ShapeCast(box, center, rotation, direction, maxDistance, layerMask, triggers, hit);
}

bool Physics::SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit* hit, float maxDistance,
                         int layerMask, QueryTriggers triggers) {
  PhysicsWorld* w = PhysicsWorld::Get();
  if (!w || !IsFinite(origin) || !IsFinite(direction) || !std::isfinite(radius)) return false;
  // A negative radius counts by its size, and zero becomes 1e-4 so that Bullet gets a sphere with
  // some extent.
  btSphereShape sphere(std::max(std::fabs(radius), 1e-4f));
  return w->ShapeCast(sphere, origin, {}, direction, maxDistance, layerMask, triggers, hit);
}

std::vector<Collider*> Physics::OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation, int layerMask,
                                           QueryTriggers triggers) {
  PhysicsWorld* w = PhysicsWorld::Get();
  if (!w || !IsFinite(center) || !IsFinite(halfExtents)) return {};
  FittedBox box(halfExtents);
  return w->Overlap(box, center, rotation, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, int layerMask, QueryTriggers triggers) {
  PhysicsWorld* w = PhysicsWorld::Get();
  if (!w || !IsFinite(center) || !std::isfinite(radius)) return {};
  btSphereShape sphere(std::max(std::fabs(radius), 1e-4f));
  return w->Overlap(sphere, center, {}, layerMask, triggers);
}

// A step of 0 brings poses and shapes up to date but leaves forces and a dynamic body's move
// targets for the next real step.
void Physics::SyncTransforms() {
  if (PhysicsWorld* w = PhysicsWorld::Existing()) w->Sync(0);
}

void RegisterPhysicsComponents() {
  ComponentTypes::Register<Rigidbody>("Rigidbody");
  ComponentTypes::Register<BoxCollider>("BoxCollider");
  ComponentTypes::Register<SphereCollider>("SphereCollider");
  ComponentTypes::Register<CapsuleCollider>("CapsuleCollider");
  ComponentTypes::Register<MeshCollider>("MeshCollider");
}

}  // namespace platform
