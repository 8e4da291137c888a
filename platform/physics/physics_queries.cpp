// Pair filtering for the broadphase, and the ray, shape-cast and overlap queries.
#include <algorithm>
#include <cmath>

#include "platform/physics/physics_world.h"
#include "platform/scene/object.h"

namespace platform {
namespace {

// Casts are bounded so Bullet never sees an infinite segment.
constexpr float kMaxQueryDistance = 1e5f;

// The range is checked before the shift, since shifting by a negative count or by 32 and more is
// undefined. With mask 5 (bits 0 and 2), layer 2 passes and layer 1 does not.
bool LayerInMask(int layer, int mask) { return layer >= 0 && layer < 32 && (std::uint32_t(mask) >> layer) & 1u; }

// A layer outside 0 to 31 has no row in the matrix and interacts with everything. Only row a is
// read, which relies on both rows of a pair agreeing.
bool Interacts(int a, int b) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return true;
  return (Settings().matrix[a] >> b) & 1u;
}

// What the pair filter needs to know about one side; body stays null for a collider that no body
// carries.
struct Owner {
  const BodyBinding* body = nullptr;
  bool trigger = false;
  bool dynamic = false;
  int layer = 0;
};

// A collider with its own Bullet object keeps dynamic false even when a dynamic body carries it,
// because that object is kinematic to Bullet. A mesh on a dynamic body therefore does not pair
// with static colliders.
Owner OwnerOf(const btCollisionObject* o) {
  Owner w;
  if (o->getUserIndex() == kBodyObject) {
    auto* bb = static_cast<const BodyBinding*>(o->getUserPointer());
    w.body = bb;
    w.dynamic = !bb->kinematic;
    w.layer = bb->layer;
  } else if (o->getUserIndex() == kColliderObject) {
    auto* cb = static_cast<const ColliderBinding*>(o->getUserPointer());
    w.body = cb->body;
    w.trigger = cb->builtTrigger;
    w.layer = cb->layer;
  }
  return w;
}

// Infinity and NaN both become the cap of 1e5, and so does a finite 2e5; 50 stays 50.
float CappedDistance(float d) { return std::isfinite(d) ? std::min(d, kMaxQueryDistance) : kMaxQueryDistance; }

}  // namespace

bool PhysicsWorld::ShouldPair(const btCollisionObject* a, const btCollisionObject* b) const {
  Owner x = OwnerOf(a), y = OwnerOf(b);
  // Pieces of one body never meet each other. The null test matters: two static colliders both
  // have a null body and must not be taken for parts of the same one here.
  if (x.body && x.body == y.body) return false;
  if (!Interacts(x.layer, y.layer)) return false;
  // Something must move: statics (and kinematic solids) do not meet each other.
  if (x.trigger || y.trigger) return x.body || y.body;
  // For two solids a kinematic side does not count as moving, whereas a trigger above pairs with a
  // body of either sort.
  return x.dynamic || y.dynamic;
}

// The layer is read from the object itself, so the mask applies to its present layer. The trigger
// flag is the one the shape was built with, which the sync before each query has brought up to
// date.
bool PhysicsWorld::QueryAccepts(const ColliderBinding* c, int mask, QueryTriggers triggers) const {
  if (!c) return false;
  if (triggers == QueryTriggers::Ignore && c->builtTrigger) return false;
  return LayerInMask(c->collider->object().layer(), mask);
}

namespace {

// Shared by the ray and the sweep callbacks: which collider a result names.
struct QueryFilter {
  const PhysicsWorld* world;
  int mask;
  QueryTriggers triggers;
  // Objects worth testing at all: a body only when one of its pieces may be
  // taken, since every hit on it names one of them (checked again per hit).
  bool Wants(const btCollisionObject* o) const {
    // A body is one Bullet object holding many colliders, so it is worth testing as soon as one
    // piece passes. A body without solid pieces is skipped.
    if (o->getUserIndex() == kBodyObject) {
      const auto& pieces = static_cast<const BodyBinding*>(o->getUserPointer())->children;
      return std::any_of(pieces.begin(), pieces.end(),
                         [this](const ColliderBinding* c) { return world->QueryAccepts(c, mask, triggers); });
    }
    return world->QueryAccepts(world->ColliderOf(o, -1), mask, triggers);
  }
  ColliderBinding* Accept(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info) const {
    // For a compound shape Bullet puts the child's index in m_triangleIndex, and RebuildCompound
    // fills children in the same order as the child shapes. On a mesh collider the same field is a
    // triangle number, so it must not be used as a child index there.
    int child = info && o->getUserIndex() == kBodyObject ? info->m_triangleIndex : -1;
    ColliderBinding* c = world->ColliderOf(o, child);
    return world->QueryAccepts(c, mask, triggers) ? c : nullptr;
  }
};

struct RayCallback : btCollisionWorld::RayResultCallback {
  explicit RayCallback(QueryFilter f) : filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.Wants(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    ColliderBinding* c = filter.Accept(r.m_collisionObject, r.m_localShapeInfo);
    // Returning the unchanged fraction makes Bullet go on as if this hit had not happened, so a
    // filtered piece does not hide what lies behind it. With a best fraction of 0.4, a hit at 0.6
    // is dropped and one at 0.2 replaces it; on a tie the first one found stays.
    if (!c || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    // Bullet may give the normal in the object's own frame; turning it by the object's basis makes
    // it a world normal in both cases.
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    hit = c;
    return r.m_hitFraction;
  }
  QueryFilter filter;
  btVector3 normal{0, 0, 0};
  ColliderBinding* hit = nullptr;
};

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
  explicit SweepCallback(QueryFilter f) : filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.Wants(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    ColliderBinding* c = filter.Accept(r.m_hitCollisionObject, r.m_localShapeInfo);
    if (!c || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    // The point is stored without a transform and ShapeCast hands it out as a world position, so
    // only the normal needs the check for its frame.
    point = r.m_hitPointLocal;
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    hit = c;
    return r.m_hitFraction;
  }
  QueryFilter filter;
  btVector3 point{0, 0, 0}, normal{0, 0, 0};
  ColliderBinding* hit = nullptr;
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  explicit OverlapCallback(QueryFilter f) : filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.Wants(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btManifoldPoint& pt, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet can also report pairs that are close but still apart; a positive distance means they
    // do not touch.
    if (pt.getDistance() > 0) return 0;
    // The probe is object 0; the scene object may come as either side.
    bool probeFirst = w0->getCollisionObject() == probe;
    const btCollisionObject* o = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
    int index = probeFirst ? index1 : index0;
    // Only a body's index names a child piece; for a lone collider -1 is passed so a triangle
    // index is not mistaken for one.
    ColliderBinding* c = world().ColliderOf(o, o->getUserIndex() == kBodyObject ? index : -1);
    // One collider can be pushed several times, once per contact point; Overlap removes the
    // repeats.
    if (world().QueryAccepts(c, filter.mask, filter.triggers)) found.push_back(c);
    return 0;
  }
  const PhysicsWorld& world() const { return *filter.world; }
  QueryFilter filter;
  const btCollisionObject* probe = nullptr;
  std::vector<ColliderBinding*> found;
};

void FillHit(RaycastHit* hit, ColliderBinding* c, Vec3 point, Vec3 normal, float distance) {
  // Callers that only want a yes or no pass null.
  if (!hit) return;
  hit->collider = c->collider;
  hit->point = point;
  hit->normal = normal.Normalized();
  hit->distance = distance;
}

}  // namespace

bool PhysicsWorld::RayCast(Vec3 from, Vec3 dir, float maxDistance, int mask, QueryTriggers triggers,
                           RaycastHit* hit) {
  Vec3 d = dir.Normalized();
  // Written as a negation so that a NaN distance is refused along with zero and negative ones. A
  // direction without length has nowhere to go and counts as a miss.
  if (d.SqrLength() == 0 || !(maxDistance > 0)) return false;
  Sync(0);
  float length = CappedDistance(maxDistance);
  Vec3 to = from + d * length;
  RayCallback cb(QueryFilter{this, mask, triggers});
  world_->rayTest(ToBt(from), ToBt(to), cb);
  if (!cb.hit) return false;
  // The fraction is of the capped length: 0.2 of a 50 unit ray is a distance of 10. The hit point
  // is then rebuilt from the ray itself.
  float distance = float(cb.m_closestHitFraction) * length;
  FillHit(hit, cb.hit, from + d * distance, FromBt(cb.normal), distance);
  return true;
}

bool PhysicsWorld::ShapeCast(const btConvexShape& shape, Vec3 from, Quat rotation, Vec3 dir, float maxDistance,
                             int mask, QueryTriggers triggers, RaycastHit* hit) {
  Vec3 d = dir.Normalized();
  if (d.SqrLength() == 0 || !(maxDistance > 0)) return false;
  Sync(0);
  float length = CappedDistance(maxDistance);
  Quat r = rotation.Normalized();
  SweepCallback cb(QueryFilter{this, mask, triggers});
  // Both ends have the same rotation, so the shape slides without turning. The distance reported
  // is how far its centre travelled, not how far the touched point is from the start.
  world_->convexSweepTest(&shape, ToBtTransform(from, r), ToBtTransform(from + d * length, r), cb);
  if (!cb.hit) return false;
  FillHit(hit, cb.hit, FromBt(cb.point), FromBt(cb.normal), float(cb.m_closestHitFraction) * length);
  return true;
}

std::vector<Collider*> PhysicsWorld::Overlap(btCollisionShape& shape, Vec3 center, Quat rotation, int mask,
                                             QueryTriggers triggers) {
  Sync(0);
  // The probe is never added to the world; contactTest runs it against the world's objects
  // directly, and it only borrows the caller's shape.
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(ToBtTransform(center, rotation.Normalized()));
  OverlapCallback cb(QueryFilter{this, mask, triggers});
  cb.probe = &probe;
  world_->contactTest(&probe, cb);
  // Sorting by serial makes the result independent of the order in which Bullet found the
  // contacts, and it puts repeats side by side, which std::unique needs.
  std::sort(cb.found.begin(), cb.found.end(),
            [](const ColliderBinding* x, const ColliderBinding* y) { return x->serial < y->serial; });
  cb.found.erase(std::unique(cb.found.begin(), cb.found.end()), cb.found.end());
  std::vector<Collider*> out;
  out.reserve(cb.found.size());
  for (ColliderBinding* c : cb.found) out.push_back(c->collider);
  return out;
}

}  // namespace platform
