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
#include <cmath>

#include "platform/physics/physics_world.h"

namespace platform {
namespace {

// How far out of a face the probe looks for the solid that covers it.
constexpr btScalar kProbe = 0.01f;
// A probe this close to the covering solid's own surface is not inside it.
constexpr btScalar kInside = 1e-4f;
// A face whose normal leans less than this toward gravity stands across the way.
constexpr btScalar kStanding = 0.5f;
// The index's cells: a few per road piece, so a cell holds the solids that
// meet around one point and a long floor runs through a few dozen.
constexpr btScalar kCell = 2;
// A solid reaching into more cells than this is tested for every probe instead.
constexpr long kMostCells = 4096;

// The cell a coordinate falls in, or none far out (where nothing is indexed).
bool CellOf(btScalar v, long& cell) {
  const btScalar c = std::floor(v / kCell);
  if (!(std::fabs(c) < btScalar(1 << 20))) return false;
  cell = long(c);
  return true;
}

double CellCount(const long lo[3], const long hi[3]) {
  return double(hi[0] - lo[0] + 1) * double(hi[1] - lo[1] + 1) * double(hi[2] - lo[2] + 1);
}

std::uint64_t CellKey(long x, long y, long z) {
  constexpr std::uint64_t kMask = (1u << 21) - 1;
  return (std::uint64_t(x) & kMask) << 42 | (std::uint64_t(y) & kMask) << 21 | (std::uint64_t(z) & kMask);
}

bool Overlaps(const btBroadphaseProxy& p, const btVector3& lo, const btVector3& hi) {
  return p.m_aabbMin.x() <= hi.x() && p.m_aabbMax.x() >= lo.x() && p.m_aabbMin.y() <= hi.y() &&
         p.m_aabbMax.y() >= lo.y() && p.m_aabbMin.z() <= hi.z() && p.m_aabbMax.z() >= lo.z();
}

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

void PhysicsWorld::IndexStaticSolids() {
  staticCells_.clear();
  hugeStatics_.clear();
  staticsIndexed_ = true;
  for (const auto& cb : colliders_) {
    const btCollisionObject* o = cb->object.get();
    if (!cb->inWorld || !IsSolidStatic(o)) continue;
    const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
    long lo[3], hi[3];
    bool bounded = true;
    for (int i = 0; i < 3; ++i)
      bounded = bounded && CellOf(proxy->m_aabbMin[i], lo[i]) && CellOf(proxy->m_aabbMax[i], hi[i]);
    if (!bounded || CellCount(lo, hi) > kMostCells) {
      hugeStatics_.push_back(o);
      continue;
    }
    for (long x = lo[0]; x <= hi[0]; ++x)
      for (long y = lo[1]; y <= hi[1]; ++y)
        for (long z = lo[2]; z <= hi[2]; ++z) staticCells_[CellKey(x, y, z)].push_back(o);
  }
}

bool PhysicsWorld::InsideOtherSolid(const btVector3& point, const btCollisionObject* self,
                                    const btCollisionObject* mover) {
  // A solid that holds the point strictly has its bounds (brought up to date
  // whenever it is placed) around it, so it is in the point's cell or among
  // the huge ones: the answer is the one a walk of the broadphase would give,
  // whatever order the solids are asked in.
  if (!staticsIndexed_) IndexStaticSolids();
  const btVector3 pad(kInside, kInside, kInside);
  const btVector3 lo = point - pad, hi = point + pad;
  auto covers = [&](const btCollisionObject* o) {
    return o != self && Overlaps(*o->getBroadphaseHandle(), lo, hi) && ShouldPair(o, mover) &&
           StrictlyInside(*o, point);
  };
  for (const btCollisionObject* o : hugeStatics_)
    if (covers(o)) return true;
  long cell[3];
  for (int i = 0; i < 3; ++i)
    if (!CellOf(point[i], cell[i])) return false;  // beyond every cell: only huge solids reach there
  auto it = staticCells_.find(CellKey(cell[0], cell[1], cell[2]));
  if (it == staticCells_.end()) return false;
  for (const btCollisionObject* o : it->second)
    if (covers(o)) return true;
  return false;
}

}  // namespace platform
