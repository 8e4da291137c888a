#pragma once
// Internal: the Bullet world behind the physics components. One per engine,
// made on first use and dropped with the engine.
//
// Sections: bindings (physics_world.cpp), syncing the scene into Bullet and
// back (physics_sync.cpp), contacts and their events (physics_events.cpp),
// contacts on faces buried inside other static solids (physics_contacts.cpp),
// queries (physics_queries.cpp).
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/app/system.h"
#include "platform/log/log.h"
#include "platform/math/matrix.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/transform.h"

namespace platform {

class Engine;
struct BodyBinding;
class PhysicsWorld;

inline const Logger kPhysicsLog{"Physics"};

// What Bullet's user index says a collision object is.
enum BindingKind : int { kBodyObject = 1, kColliderObject = 2 };

// The collider's class, found once when it joins the world.
enum class ShapeKind : std::uint8_t { Box, Sphere, Capsule, Mesh, None };

// Aligned so that what every sync reads first shares one cache line.
struct alignas(64) ColliderBinding {
  // What every sync reads first: most colliders stop here.
  Collider* collider = nullptr;
  const Transform* transform = nullptr;  // the collider's
  // The transform's world version at the last full sync: while it holds, the
  // pose, the scale and the pose within the body are as they were.
  std::uint32_t syncedVersion = 0;
  bool needsResolve = true;     // the attached body must be looked up again
  bool settingsChanged = true;  // the collider's trigger flag or shape may differ from what was built
  bool built = false;
  bool inCompound = false;  // a solid child of the body's shape
  ShapeKind kind = ShapeKind::None;
  int layer = 0;
  // Standalone colliders (static, triggers, meshes) have their own object.
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;

  std::uint64_t serial = 0;  // stable order of events and overlaps
  std::size_t index = 0;     // place in PhysicsWorld::colliders_
  PhysicsWorld* world = nullptr;
  bool queued = false;  // in the world's list of colliders the next sync looks at
  BodyBinding* body = nullptr;
  std::uint32_t builtVersion = 0;
  bool builtTrigger = false;
  bool warned = false;  // about a mesh on a dynamic body
  Vec3 builtScale{};
  bool inWorld = false;
  Mat4 lastWorld;  // the object's matrix when last seen
  Vec3 placedPoint{};  // the standalone object's origin as last handed to Bullet
  bool placed = false;
  // Compound children: pose in the body object's unscaled frame.
  btTransform childPose = btTransform::getIdentity();
  float volume = 0;
  // Mesh storage that Bullet's mesh shape points into.
  std::vector<btScalar> meshVertices;
  std::vector<int> meshIndices;
  std::unique_ptr<btTriangleIndexVertexArray> meshArrays;
};

struct BodyBinding {
  Rigidbody* body = nullptr;
  std::size_t index = 0;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btDefaultMotionState> motion;
  std::unique_ptr<btRigidBody> rigid;
  std::vector<ColliderBinding*> attached;  // every collider moving with it
  std::vector<ColliderBinding*> children;  // compound children by child index
  bool compoundDirty = true;
  std::uint32_t appliedVersion = 0;
  bool built = false, kinematic = false;
  int layer = 0;
  btVector3 com{0, 0, 0};  // centre of mass in the object's unscaled frame
  Vec3 lastPosition{};     // the object's pose as the world last left it
  Quat lastRotation{};
  bool placed = false;
  Vec3 stepVelocity{};  // linear velocity as the current step began
  float damping[3] = {-1, -1, -1};  // drag, angular drag and step Bullet's damping was made for
};

class PhysicsWorld;

// Carries the world to the pair callback, which Bullet calls with the dispatcher only.
struct OwnedDispatcher : btCollisionDispatcher {
  OwnedDispatcher(btCollisionConfiguration* config, PhysicsWorld* world)
      : btCollisionDispatcher(config), owner(world) {}
  PhysicsWorld* owner;
};

// Watches the transform of every collider: a sync looks only at the colliders
// whose transform changed or that were told of otherwise since the last one.
class PhysicsWorld : public System, private Transform::Watcher {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;

  // The world of the current engine, made when missing; none without an engine.
  static PhysicsWorld* Get();
  // The current world if one exists (never makes one).
  static PhysicsWorld* Existing();

  int order() const override { return -100; }
  void OnPhysicsStep(float step) override;

  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  // Drops a collider that is being freed, without events.
  void ForgetCollider(Collider& c);
  void AddBody(Rigidbody& b);
  void RemoveBody(Rigidbody& b);
  void ColliderMoved(Collider& c);  // its parent changed
  void BodyMoved(Rigidbody& b);
  void SetVelocity(Rigidbody& b, Vec3 v, Vec3 w);
  void Sleep(Rigidbody& b);
  void WakeUp(Rigidbody& b);
  bool IsSleeping(const Rigidbody& b) const;
  void SettingsChanged();  // gravity or the layer matrix
  // The collider's trigger flag or shape changed.
  static void ColliderChanged(ColliderBinding& cb);

  // The nearest live body on the collider's object or above it.
  static Rigidbody* FindBody(const Collider& c);
  Vec3 CenterOfMass(const Rigidbody& b) const;

  // Brings Bullet up to the scene; `step` > 0 also applies forces and moves
  // kinematic bodies for a step of that length.
  void Sync(float step);

  // Queries (physics_queries.cpp).
  bool RayCast(Vec3 from, Vec3 dir, float maxDistance, int mask, QueryTriggers triggers, RaycastHit* hit);
  bool ShapeCast(const btConvexShape& shape, Vec3 from, Quat rotation, Vec3 dir, float maxDistance, int mask,
                 QueryTriggers triggers, RaycastHit* hit);
  std::vector<Collider*> Overlap(btCollisionShape& shape, Vec3 center, Quat rotation, int mask,
                                 QueryTriggers triggers);

  // Filtering shared by the broadphase and the queries.
  bool ShouldPair(const btCollisionObject* a, const btCollisionObject* b) const;
  // The collider behind a Bullet object (and compound child index, -1 when none).
  ColliderBinding* ColliderOf(const btCollisionObject* o, int childIndex) const;
  bool QueryAccepts(const ColliderBinding* c, int mask, QueryTriggers triggers) const;

 private:
  struct PairKey {
    std::uint64_t a, b;
    auto operator<=>(const PairKey&) const = default;
  };
  struct PairState {
    Ref<Collider> a, b;  // a has the lower serial
    bool trigger = false;
    bool entered = false;
    std::uint64_t seenStep = 0;
  };
  enum class Phase { Enter, Stay, Exit };
  struct Touch {  // one pair's contacts found this step
    ColliderBinding* a = nullptr;
    ColliderBinding* b = nullptr;
    bool trigger = false;
    bool asleep = false;  // no body of the pair is awake
    std::vector<ContactPoint> contacts;  // as seen from a
  };
  struct PendingEvent {
    Phase phase;
    PairKey key;
    Ref<Collider> a, b;
    bool trigger;
    Vec3 relativeVelocityOfB{};  // b's velocity minus a's
    std::vector<ContactPoint> contacts;
  };

  // physics_world.cpp
  void DestroyCollider(ColliderBinding& cb);
  void DetachFromBody(ColliderBinding& cb);
  void RemoveFromCompound(ColliderBinding& cb);
  void RemoveStandalone(ColliderBinding& cb);
  void AddStandalone(ColliderBinding& cb);
  void DestroyBodyObject(BodyBinding& bb);
  void ResolveSubtree(Object& root);
  // Out of the world and back in, so the broadphase filters its pairs again.
  void Refilter(ColliderBinding& cb);
  void Refilter(BodyBinding& bb);

  // The next sync looks at the collider (every flag that makes Unchanged false comes with this).
  void MarkForSync(ColliderBinding& cb) {
    if (cb.queued) return;
    cb.queued = true;
    touched_.push_back(&cb);
  }
  void Watch(ColliderBinding& cb);
  void Unwatch(ColliderBinding& cb);
  void PoseChanged(const Transform& t) override;

  // physics_sync.cpp
  void ResolveAttachment(ColliderBinding& cb);
  // Whether the collider can be left as it is (its layer brought up to date).
  // `layersSettled`: no object's layer changed since the last sync, so a
  // collider synced then still has its object's layer.
  bool Unchanged(ColliderBinding& cb, bool layersSettled);
  void SyncCollider(ColliderBinding& cb);
  bool BuildShape(ColliderBinding& cb, Vec3 scale);
  void PlaceStandalone(ColliderBinding& cb);
  // A standalone sphere whose transform only turned: nothing to hand Bullet.
  bool SphereOnlyTurned(const ColliderBinding& cb) const;
  void UpdateChildPose(ColliderBinding& cb);
  void BuildBody(BodyBinding& bb);
  void ApplyBodySettings(BodyBinding& bb, float step);
  void RebuildCompound(BodyBinding& bb);
  void SyncBodyPose(BodyBinding& bb, float step);
  void WriteBack(BodyBinding& bb);
  btTransform ObjectPose(const BodyBinding& bb) const;

  // physics_contacts.cpp
  // Bullet's pair callback: the narrow phase, then the buried-face filter.
  static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                           const btDispatcherInfo& info);
  void DropBuriedContacts(btPersistentManifold& manifold);
  // Whether `point` lies strictly inside a solid static collider other than
  // `self` that would collide with `mover`.
  bool InsideOtherSolid(const btVector3& point, const btCollisionObject* self, const btCollisionObject* mover);
  // The solid static objects by the cells of a grid their bounds reach into,
  // made again when one of them is added, moved or removed.
  void IndexStaticSolids();
  // `o` came, moved or went: when it is a solid static, the index is made again.
  void StaticsChanged(const btCollisionObject& o) {
    if (o.isStaticObject() && o.hasContactResponse()) staticsIndexed_ = false;
  }

  // physics_events.cpp
  // Touching pairs of this step, sorted by pair, a pair possibly split over neighbours.
  void CollectTouches(std::vector<Touch>& touches);
  void MergeTouches();
  bool Awake(const ColliderBinding& cb) const;
  void RaiseEvents();
  void DropPairsOf(const ColliderBinding& cb);
  void Deliver(PendingEvent& e);
  void DeliverQueued();  // unless events are being delivered already
  void DrainQueue();
  Vec3 StepVelocity(const ColliderBinding& cb) const;

  Engine& engine_;
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<btOverlapFilterCallback> filter_;

  std::vector<std::unique_ptr<ColliderBinding>> colliders_;
  // Colliders by their transform (most have one of their own), and those the
  // next sync looks at; `syncing_` holds the list a sync works through.
  std::unordered_map<const Transform*, std::vector<ColliderBinding*>> watched_;
  std::vector<ColliderBinding*> touched_, syncing_;
  std::vector<std::unique_ptr<BodyBinding>> bodies_;
  std::uint64_t nextSerial_ = 1;
  std::uint64_t stepCount_ = 0;
  float lastStep_ = 0.02f;
  bool refilter_ = false;  // the layer matrix changed: pairs are made again
  // Object::layerChanges() as the last sync finished (none before the first).
  std::uint64_t syncedLayerChanges_ = 0;
  bool layersSynced_ = false;

  // The buried-face check's index: level geometry stays put while a level
  // runs, and a cell holds the few solids around a point where the
  // broadphase's trees would be walked from the top for every probe.
  std::unordered_map<std::uint64_t, std::vector<const btCollisionObject*>> staticCells_;
  std::vector<const btCollisionObject*> hugeStatics_;  // too big (or unbounded) for cells
  bool staticsIndexed_ = false;

  std::map<PairKey, PairState> pairs_;
  std::vector<PendingEvent> queued_;  // exits of removed colliders
  std::vector<Touch> touches_;
  bool delivering_ = false;
};

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return {float(q.x()), float(q.y()), float(q.z()), float(q.w())}; }
// A box of these half extents (made usable when tiny) with a margin that fits it.
class FittedBox : public btBoxShape {
 public:
  explicit FittedBox(Vec3 halfExtents);
};
std::unique_ptr<btBoxShape> MakeBoxShape(Vec3 halfExtents);

inline btTransform ToBtTransform(Vec3 p, Quat r) { return btTransform(ToBt(r), ToBt(p)); }

// Process-wide settings, reset with each engine.
struct PhysicsSettings {
  Vec3 gravity{0, -9.81f, 0};
  std::uint32_t matrix[32];  // bit b of matrix[a]: layers a and b interact
  PhysicsSettings();
};
PhysicsSettings& Settings();

}  // namespace platform
