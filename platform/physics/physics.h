#pragma once
// The physics world's settings and queries.
//
// The world steps in the frame's physics steps: physics-step hooks, then the
// simulation step, then contact and trigger events, then routines waiting for
// a physics step. Events go to every live component of both objects (and of
// the body's object when the collider sits on a child of it), in this order
// within a step: exits, enters, stays. A pair where no body is awake (a box
// asleep on the floor) keeps its contact without stay events. Disabling or
// destroying a collider ends its contacts at once with exit events.
//
// Layers are the objects' layers (0 to 31); a pair of layers may be told not
// to interact at all. A body's layer is its object's layer. Layer masks have
// bit `1 << layer` set for each layer they take in.
//
// Queries see the transforms as they are at the call.
#include <limits>
#include <vector>

#include "platform/math/quat.h"

namespace platform {

class Collider;
class Object;
class Rigidbody;
class Transform;
struct Ray;

enum class QueryTriggers { Collide, Ignore };

struct RaycastHit {
  Vec3 point;
  Vec3 normal;
  float distance = 0;
  Collider* collider = nullptr;  // valid until objects are destroyed
  Rigidbody* rigidbody() const;
  // The hit body's transform when there is one, else the collider's.
  Transform* transform() const;
  Object* object() const;  // the collider's object
};

class Physics {
 public:
  static constexpr int kAllLayers = ~0;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  static Vec3 gravity();
  static void SetGravity(Vec3 gravity);  // default (0, -9.81, 0)
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  // The layers that `layer` interacts with, as a mask.
  static int CollisionMask(int layer);

  // The nearest hit along the ray; `direction` need not be unit length.
  static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit* hit = nullptr, float maxDistance = kInfinity,
                      int layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide);
  static bool Raycast(const Ray& ray, RaycastHit* hit = nullptr, float maxDistance = kInfinity,
                      int layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide);
  // Sweeps a box (half size `halfExtents`, turned by `rotation`) from `center`
  // along `direction`; reports the nearest collider it meets.
  static bool BoxCast(Vec3 center, Vec3 halfExtents, Vec3 direction, Quat rotation = {},
                      float maxDistance = kInfinity, int layerMask = kAllLayers, RaycastHit* hit = nullptr,
                      QueryTriggers triggers = QueryTriggers::Collide);
  static bool SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit* hit = nullptr,
                         float maxDistance = kInfinity, int layerMask = kAllLayers,
                         QueryTriggers triggers = QueryTriggers::Collide);
  // Colliders overlapping the box or sphere, in a stable order.
  static std::vector<Collider*> OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation = {},
                                           int layerMask = kAllLayers,
                                           QueryTriggers triggers = QueryTriggers::Collide);
  static std::vector<Collider*> OverlapSphere(Vec3 center, float radius, int layerMask = kAllLayers,
                                              QueryTriggers triggers = QueryTriggers::Collide);

  // Brings the world up to the transforms now (queries do this themselves).
  static void SyncTransforms();
};

// Registers Rigidbody, BoxCollider, SphereCollider, CapsuleCollider and
// MeshCollider with the component types, so prefabs can name them and
// cloning copies them. Safe to call more than once.
void RegisterPhysicsComponents();

}  // namespace platform
