/*
 * Keeps one Bullet world in step with the physics components of the current engine and drives its
 * fixed step. Each component points at a binding owned here. Adding, moving or changing one mostly
 * sets flags and queues colliders through MarkForSync, and the Bullet side is left to Sync, which
 * OnPhysicsStep runs first. Removal is different: it takes Bullet objects out at once, because
 * they hold raw pointers to shapes about to be freed. After the simulation, poses are written back
 * and only then are events raised.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>

#include "platform/app/engine.h"
#include "platform/scene/object.h"

namespace platform {
namespace {

PhysicsWorld* instance = nullptr;

// The world and the settings belong to one engine; a new engine starts clean.
void EnsureResetHook() {
  // The static's initialiser runs once per process, so however often this is called a single hook
  // is registered.
  static bool registered = [] {
    OnEngineReset([] {
      delete instance;
      instance = nullptr;
      // Assigns into the same static object, so references handed out by Settings() stay valid
      // across a reset.
      Settings() = PhysicsSettings();
    });
    return true;
  }();
  (void)registered;
}

// Bullet asks this when two bounds start to overlap and then keeps the pair, so a changed answer
// takes effect only after Refilter.
struct PairFilter : btOverlapFilterCallback {
  explicit PairFilter(const PhysicsWorld& w) : world(w) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    return world.ShouldPair(static_cast<const btCollisionObject*>(p0->m_clientObject),
                            static_cast<const btCollisionObject*>(p1->m_clientObject));
  }
  const PhysicsWorld& world;
};

// Constant-time removal that frees `item` and does not keep the order. With four entries and
// item.index 1, entry 3 moves to slot 1, gets index 1, and the last slot is popped. Only the
// owning pointers move, so raw pointers to the other bindings stay good.
template <class T>
void SwapRemove(std::vector<std::unique_ptr<T>>& list, T& item) {
  std::size_t i = item.index;
  if (i != list.size() - 1) {
    std::swap(list[i], list.back());
    list[i]->index = i;
  }
  list.pop_back();
}

ShapeKind KindOf(Collider& c) {
  if (dynamic_cast<BoxCollider*>(&c)) return ShapeKind::Box;
  if (dynamic_cast<SphereCollider*>(&c)) return ShapeKind::Sphere;
  if (dynamic_cast<CapsuleCollider*>(&c)) return ShapeKind::Capsule;
  if (dynamic_cast<MeshCollider*>(&c)) return ShapeKind::Mesh;
  return ShapeKind::None;
}

}  // namespace

// All 32 bits of every row are set, so by default each layer interacts with each layer.
PhysicsSettings::PhysicsSettings() { std::fill(std::begin(matrix), std::end(matrix), ~0u); }

PhysicsSettings& Settings() {
  EnsureResetHook();
  static PhysicsSettings settings;
  return settings;
}

PhysicsWorld* PhysicsWorld::Get() {
  if (!HasEngine()) {
    kPhysicsLog.Error("no engine is running");
    return nullptr;
  }
  EnsureResetHook();
  Engine& engine = CurrentEngine();
  // A world left from another engine is never reused: its bindings and its system registration
  // belong to that engine.
  if (instance && &instance->engine_ != &engine) {
    delete instance;
    instance = nullptr;
  }
  if (!instance) instance = new PhysicsWorld(engine);
  return instance;
}

PhysicsWorld* PhysicsWorld::Existing() {
  return instance && HasEngine() && &instance->engine_ == &CurrentEngine() ? instance : nullptr;
}

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine) {
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<OwnedDispatcher>(config_.get(), this);
  dispatcher_->setNearCallback(&PhysicsWorld::NearCallback);
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  // The world keeps raw pointers to the parts made above. They are declared before it in the
  // class, so they are destroyed after it.
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                     config_.get());
  filter_ = std::make_unique<PairFilter>(*this);
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
  // Static objects get their bounds refreshed when they move, not every step.
  world_->setForceUpdateAllAabbs(false);
  world_->setGravity(ToBt(Settings().gravity));
  engine_.AddSystem(this);
}

PhysicsWorld::~PhysicsWorld() {
  engine_.RemoveSystem(this);
  queued_.clear();
  pairs_.clear();
  while (!colliders_.empty()) DestroyCollider(*colliders_.back());
  while (!bodies_.empty()) {
    BodyBinding& bb = *bodies_.back();
    DestroyBodyObject(bb);
    bb.body->binding_ = nullptr;
    bodies_.pop_back();
  }
}

void PhysicsWorld::SettingsChanged() {
  world_->setGravity(ToBt(Settings().gravity));
  // Each rigid body carries its own gravity, and Bullet's world setter passes over sleeping ones,
  // so they are set and woken here. Kinematic bodies and those with gravity off are left alone.
  for (auto& bb : bodies_)
    if (bb->rigid && !bb->kinematic && bb->body->useGravity()) {
      bb->rigid->setGravity(ToBt(Settings().gravity));
      bb->rigid->activate(true);
    }
  refilter_ = true;
}

// --- colliders --------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& c) {
  if (c.binding_) return;
  auto cb = std::make_unique<ColliderBinding>();
  cb->collider = &c;
  cb->transform = &c.transform();
  cb->kind = KindOf(c);
  // Serials only grow and are not reused, unlike `index`, which SwapRemove rewrites. That is why
  // pairs are keyed by serial.
  cb->serial = nextSerial_++;
  cb->index = colliders_.size();
  cb->world = this;
  c.binding_ = cb.get();
  Watch(*cb);
  MarkForSync(*cb);
  colliders_.push_back(std::move(cb));
}

void PhysicsWorld::ColliderChanged(ColliderBinding& cb) {
  cb.settingsChanged = true;
  cb.world->MarkForSync(cb);
}

void PhysicsWorld::Watch(ColliderBinding& cb) {
  Transform& t = const_cast<Transform&>(*cb.transform);
  watched_[&t].push_back(&cb);
  t.SetWatcher(this);
}

void PhysicsWorld::Unwatch(ColliderBinding& cb) {
  auto it = watched_.find(cb.transform);
  if (it == watched_.end()) return;
  std::erase(it->second, &cb);
  // Colliders on one object share its transform. With two of them, removing the first leaves the
  // watcher in place; only removing the second clears it.
  if (!it->second.empty()) return;
  const_cast<Transform*>(cb.transform)->SetWatcher(nullptr);
  watched_.erase(it);
}

void PhysicsWorld::PoseChanged(const Transform& t) {
  if (auto it = watched_.find(&t); it != watched_.end())
    for (ColliderBinding* cb : it->second) MarkForSync(*cb);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
  ColliderBinding* cb = c.binding_;
  if (!cb) return;
  // Must come before DestroyCollider, which frees the binding this call reads.
  DropPairsOf(*cb);
  DestroyCollider(*cb);
  // When removal happens inside an event handler, delivery is already running and must not be
  // started again from here.
  if (!delivering_) DeliverQueued();
}

void PhysicsWorld::ForgetCollider(Collider& c) {
  ColliderBinding* cb = c.binding_;
  if (!cb) return;
  // The collider may be on either side of a pair, so both serials are compared. Queued events go
  // too, so that no handler is given an object being freed.
  std::erase_if(pairs_, [cb](const auto& p) { return p.first.a == cb->serial || p.first.b == cb->serial; });
  std::erase_if(queued_, [&c](const PendingEvent& e) { return e.a.get() == &c || e.b.get() == &c; });
  DestroyCollider(*cb);
}

void PhysicsWorld::DestroyCollider(ColliderBinding& cb) {
  DetachFromBody(cb);
  RemoveStandalone(cb);
  Unwatch(cb);
  // Must follow the detach and removal calls above, since both can queue the binding again. A
  // pointer left in `touched_` would dangle once SwapRemove frees it.
  if (cb.queued) std::erase(touched_, &cb);
  cb.collider->binding_ = nullptr;
  SwapRemove(colliders_, cb);
}

void PhysicsWorld::DetachFromBody(ColliderBinding& cb) {
  if (!cb.body) return;
  BodyBinding& bb = *cb.body;
  // Needs cb.body, so it runs before the pointer is cleared.
  RemoveFromCompound(cb);
  std::erase(bb.attached, &cb);
  cb.body = nullptr;
  cb.built = false;
  MarkForSync(cb);
}

void PhysicsWorld::RemoveFromCompound(ColliderBinding& cb) {
  if (!cb.inCompound) return;
  BodyBinding& bb = *cb.body;
  cb.inCompound = false;
  bb.compoundDirty = true;
  // At once: the compound must never point at a shape that is about to go.
  auto it = std::find(bb.children.begin(), bb.children.end(), &cb);
  if (it == bb.children.end() || !bb.compound) return;
  int index = int(it - bb.children.begin());
  bb.compound->removeChildShapeByIndex(index);  // moves the last child into `index`
  // Repeats Bullet's own move so that child indices keep matching. Removing B from A, B, C, D
  // leaves A, D, C in both lists.
  std::swap(bb.children[index], bb.children.back());
  bb.children.pop_back();
  if (bb.rigid) world_->updateSingleAabb(bb.rigid.get());
}

void PhysicsWorld::RemoveStandalone(ColliderBinding& cb) {
  if (cb.object && cb.inWorld) {
    world_->removeCollisionObject(cb.object.get());
    // Reads the object's flags, so it has to run before the object is reset.
    StaticsChanged(*cb.object);
  }
  cb.inWorld = false;
  // Freed from user to used: the object points at the shape, and a mesh shape points into the
  // arrays.
  cb.object.reset();
  cb.shape.reset();
  cb.meshArrays.reset();
  cb.built = false;
  cb.placed = false;
  MarkForSync(cb);
}

void PhysicsWorld::AddStandalone(ColliderBinding& cb) {
  if (!cb.object || cb.inWorld) return;
  // The group and mask are left wide open because the installed PairFilter decides in their place.
  world_->addCollisionObject(cb.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  cb.inWorld = true;
  StaticsChanged(*cb.object);
}

void PhysicsWorld::Refilter(ColliderBinding& cb) {
  if (!cb.inWorld) return;
  // The static index is not invalidated here: the same object returns to the same place.
  world_->removeCollisionObject(cb.object.get());
  world_->addCollisionObject(cb.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

void PhysicsWorld::Refilter(BodyBinding& bb) {
  if (!bb.rigid) return;
  world_->removeRigidBody(bb.rigid.get());
  world_->addRigidBody(bb.rigid.get());
  // Its pairs are made again only by a body that is awake.
  if (!bb.kinematic) bb.rigid->activate(true);
}

void PhysicsWorld::ColliderMoved(Collider& c) {
  if (c.binding_) {
    c.binding_->needsResolve = true;
    MarkForSync(*c.binding_);
  }
  ResolveSubtree(c.object());
}

void PhysicsWorld::ResolveSubtree(Object& root) {
  root.Visit([this](Object& o) {
    for (auto& comp : o.components())
      if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->binding_) {
        c->binding_->needsResolve = true;
        MarkForSync(*c->binding_);
      }
    return true;
  });
}

// Walks from the collider's own object up to the root. A body without a binding is passed over, so
// a collider below one can still attach to a body higher up.
Rigidbody* PhysicsWorld::FindBody(const Collider& c) {
  for (const Object* o = &c.object(); o; o = o->parent())
    for (auto& comp : o->components())
      if (auto* b = dynamic_cast<Rigidbody*>(comp.get()); b && b->binding_) return b;
  return nullptr;
}

// --- bodies -------------------------------------------------------------------

void PhysicsWorld::AddBody(Rigidbody& b) {
  if (b.binding_) return;
  auto bb = std::make_unique<BodyBinding>();
  bb->body = &b;
  bb->index = bodies_.size();
  b.binding_ = bb.get();
  bodies_.push_back(std::move(bb));
  ResolveSubtree(b.object());
}

void PhysicsWorld::RemoveBody(Rigidbody& b) {
  BodyBinding* bb = b.binding_;
  if (!bb) return;
  // Iterates over a copy, because DetachFromBody erases from bb->attached.
  for (ColliderBinding* cb : std::vector<ColliderBinding*>(bb->attached)) {
    DetachFromBody(*cb);
    RemoveStandalone(*cb);
    cb->needsResolve = true;
    MarkForSync(*cb);
  }
  DestroyBodyObject(*bb);
  b.binding_ = nullptr;
  SwapRemove(bodies_, *bb);
}

// Drops the Bullet side but keeps the binding and its `attached` list, marking those colliders so
// the next sync looks at them. The rigid body is freed first, as it points at the motion state and
// the compound.
void PhysicsWorld::DestroyBodyObject(BodyBinding& bb) {
  if (bb.rigid) world_->removeRigidBody(bb.rigid.get());
  bb.rigid.reset();
  bb.motion.reset();
  bb.compound.reset();
  bb.children.clear();
  for (ColliderBinding* cb : bb.attached) {
    cb->inCompound = false;
    cb->built = false;
    MarkForSync(*cb);
  }
  bb.built = false;
  bb.placed = false;
  bb.compoundDirty = true;
}

void PhysicsWorld::BodyMoved(Rigidbody& b) {
  if (BodyBinding* bb = b.binding_)
    for (ColliderBinding* cb : bb->attached) {
      cb->needsResolve = true;
      MarkForSync(*cb);
    }
  ResolveSubtree(b.object());
}

void PhysicsWorld::SetVelocity(Rigidbody& b, Vec3 v, Vec3 w) {
  BodyBinding* bb = b.binding_;
  if (!bb || !bb->rigid || bb->kinematic) return;
  bb->rigid->setLinearVelocity(ToBt(v));
  bb->rigid->setAngularVelocity(ToBt(w));
  // Setting zero velocity does not wake a sleeping body.
  if (v.SqrLength() > 0 || w.SqrLength() > 0) bb->rigid->activate(true);
}

void PhysicsWorld::Sleep(Rigidbody& b) {
  BodyBinding* bb = b.binding_;
  if (!bb || !bb->rigid || bb->kinematic) return;
  bb->rigid->setLinearVelocity(btVector3(0, 0, 0));
  bb->rigid->setAngularVelocity(btVector3(0, 0, 0));
  bb->rigid->setActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::WakeUp(Rigidbody& b) {
  BodyBinding* bb = b.binding_;
  if (bb && bb->rigid && !bb->kinematic) bb->rigid->activate(true);
}

bool PhysicsWorld::IsSleeping(const Rigidbody& b) const {
  const BodyBinding* bb = b.binding_;
  // Until a Bullet body exists, the component's own flag is the answer. Afterwards a kinematic
  // body never counts as asleep.
  if (!bb || !bb->rigid) return b.sleeping_;
  return !bb->kinematic && bb->rigid->getActivationState() == ISLAND_SLEEPING;
}

Vec3 PhysicsWorld::CenterOfMass(const Rigidbody& b) const {
  const Transform& t = b.transform();
  const BodyBinding* bb = b.binding_;
  Vec3 local = bb ? FromBt(bb->com) : Vec3{};
  // `com` is in the unscaled frame, so scale is not applied. An unrotated object at (0, 2, 0) with
  // com (0, 0.5, 0) gives (0, 2.5, 0); without a binding the result is the object's position.
  return t.position() + t.rotation() * local;
}

// --- the step -------------------------------------------------------------------

void PhysicsWorld::OnPhysicsStep(float step) {
  lastStep_ = step;
  Sync(step);
  // Taken after Sync and before the solver runs, because collisions change the velocities during
  // the step. Kinematic and unbuilt bodies keep the value they had.
  for (auto& bb : bodies_)
    bb->stepVelocity = bb->rigid && !bb->kinematic ? FromBt(bb->rigid->getLinearVelocity()) : bb->stepVelocity;
  // One step of exactly the engine's fixed step: the engine keeps the accumulator.
  world_->stepSimulation(step, 0, step);
  ++stepCount_;
  // Comes before RaiseEvents so that handlers see the poses this step produced.
  for (auto& bb : bodies_) WriteBack(*bb);
  RaiseEvents();
}

}  // namespace platform
