// Contacts on buried faces. Level geometry is built from static boxes laid
// against and into each other (a floor running on under the next one); where a
// box's face lies inside another solid, that face is not a surface at all. A
// body pressed a hair into the floor would still meet such a face edge-on and
// be stopped dead at the seam, so those contact points are dropped before the
// solver sees them. The solid the face is buried in keeps its own contacts.
// A contact can also sit right on the top edge of a buried face, where the
// face meets a top flush with the floor around it (a body that widens or turns
// as it crosses the seam meets the edge so); a point a hair outside that edge
// lies on the floor's surface, not in it, so a point a hair below it is asked
// too. A real wall's face is not buried below the floor's top, so it keeps
// every contact above the floor and still stops what runs into it.
#include "platform/physics/physics_world.h"

namespace platform {
namespace {

// How far out of a face the probe looks for the solid that covers it.
constexpr btScalar kProbe = 0.01f;
// A probe this close to the covering solid's own surface is not inside it.
constexpr btScalar kInside = 1e-4f;
// A face whose normal leans less than this toward gravity stands across the way.
constexpr btScalar kStanding = 0.5f;

bool IsSolidStatic(const btCollisionObject* o) {
  return o->getUserIndex() == kColliderObject && o->isStaticObject() && o->hasContactResponse();
}

bool StrictlyInside(const btCollisionObject& o, const btVector3& point) {
  const btCollisionShape* shape = o.getCollisionShape();
  btVector3 local = o.getWorldTransform().invXform(point);
  switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
      for (int i = 0; i < 3; ++i)
        if (btFabs(local[i]) > half[i] - kInside) return false;
      return true;
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      btScalar r = static_cast<const btSphereShape*>(shape)->getRadius();
      return local.length() < r - kInside;
    }
    default:
      return false;  // meshes have no inside; other shapes are not used for level geometry
  }
}

}  // namespace

void PhysicsWorld::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                const btDispatcherInfo& info) {
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
  if (!pair.m_algorithm) return;
  PhysicsWorld* world = static_cast<OwnedDispatcher&>(dispatcher).owner;
  btManifoldArray manifolds;
  pair.m_algorithm->getAllContactManifolds(manifolds);
  for (int i = 0; i < manifolds.size(); ++i)
    if (manifolds[i]->getNumContacts() > 0) world->DropBuriedContacts(*manifolds[i]);
}

void PhysicsWorld::DropBuriedContacts(btPersistentManifold& m) {
  const btCollisionObject* a = m.getBody0();
  const btCollisionObject* b = m.getBody1();
  const bool staticA = IsSolidStatic(a), staticB = IsSolidStatic(b);
  if (staticA == staticB) return;
  const btCollisionObject* face = staticB ? b : a;
  const btCollisionObject* mover = staticB ? a : b;
  const btVector3 gravity = world_->getGravity();
  const btVector3 down = gravity.length2() > 0 ? gravity.normalized() : btVector3(0, 0, 0);
  for (int i = m.getNumContacts() - 1; i >= 0; --i) {
    const btManifoldPoint& pt = m.getContactPoint(i);
    // Bullet's normal points out of body 1 toward body 0.
    btVector3 out = staticB ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
    btVector3 on = staticB ? pt.m_positionWorldOnB : pt.m_positionWorldOnA;
    const btVector3 outside = on + out * kProbe;
    // Only a face that stands across the way (not a floor or a ceiling) has a top edge to ask below.
    const bool standing = btFabs(out.dot(down)) < kStanding;
    if (InsideOtherSolid(outside, face, mover) || (standing && InsideOtherSolid(outside + down * kProbe, face, mover)))
      m.removeContactPoint(i);
  }
}

bool PhysicsWorld::InsideOtherSolid(const btVector3& point, const btCollisionObject* self,
                                    const btCollisionObject* mover) {
  // Tests each object whose bounds hold the point, until one covers it.
  struct Covering : btBroadphaseAabbCallback {
    Covering(const PhysicsWorld& w, const btVector3& p, const btCollisionObject* s, const btCollisionObject* m)
        : world(w), point(p), self(s), mover(m) {}
    bool process(const btBroadphaseProxy* proxy) override {
      auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (!found && o != self && IsSolidStatic(o) && world.ShouldPair(o, mover) && StrictlyInside(*o, point))
        found = true;
      return true;
    }
    const PhysicsWorld& world;
    const btVector3& point;
    const btCollisionObject* self;
    const btCollisionObject* mover;
    bool found = false;
  } covering(*this, point, self, mover);
  btVector3 pad(kInside, kInside, kInside);
  broadphase_->aabbTest(point - pad, point + pad, covering);
  return covering.found;
}

}  // namespace platform
