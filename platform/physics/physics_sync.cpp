// Bringing Bullet up to the scene before a step or a query, and the scene up
// to Bullet after a step.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/physics/physics_world.h"
#include "platform/scene/object.h"

namespace platform {
namespace {

constexpr float kMinExtent = 1e-4f;
constexpr float kBoxMargin = 0.04f;

Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float MaxOf(Vec3 v) { return std::max(v.x, std::max(v.y, v.z)); }

// Compares bits, not values: 0 and -0 differ, which costs at most a needless placement, while a
// NaN equals itself and does not look like a move on every sync.
bool SameMatrix(const Mat4& a, const Mat4& b) { return std::memcmp(a.m, b.m, sizeof(a.m)) == 0; }

std::unique_ptr<btCollisionShape> CapsuleShape(float radius, float height, int axis) {
  // The height runs from tip to tip but Bullet wants only the straight part between the cap
  // centres: radius 0.5 and height 2 give 1. A height below the diameter gives 0, in effect a
  // sphere.
  float cylinder = std::max(0.f, height - 2 * radius);
  switch (axis) {
    case 0: return std::make_unique<btCapsuleShapeX>(radius, cylinder);
    case 2: return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    default: return std::make_unique<btCapsuleShape>(radius, cylinder);
  }
}

// Mirrored sizes lose their sign and flat ones get a tiny thickness, so Bullet is never given a
// zero or negative extent.
Vec3 UsableHalf(Vec3 half) {
  return {std::max(std::fabs(half.x), kMinExtent), std::max(std::fabs(half.y), kMinExtent),
          std::max(std::fabs(half.z), kMinExtent)};
}

}  // namespace

FittedBox::FittedBox(Vec3 halfExtents) : btBoxShape(ToBt(UsableHalf(halfExtents))) {
  // Half extents of (1, 1, 0.02) give a margin of 0.01, half the thinnest side, while a unit box
  // keeps the full 0.04.
  Vec3 half = UsableHalf(halfExtents);
  // Bullet keeps the margin inside the box: small boxes need a small one.
  setMargin(std::min(kBoxMargin, std::min(half.x, std::min(half.y, half.z)) * 0.5f));
}

std::unique_ptr<btBoxShape> MakeBoxShape(Vec3 half) { return std::make_unique<FittedBox>(half); }

// --- colliders -------------------------------------------------------------

void PhysicsWorld::ResolveAttachment(ColliderBinding& cb) {
  cb.needsResolve = false;
  Rigidbody* rb = FindBody(*cb.collider);
  BodyBinding* want = rb ? rb->binding_ : nullptr;
  // Still on the same body, or still on none: the existing shape and placement can stay.
  if (want == cb.body) return;
  // The ties to the old body and the lone Bullet object are undone while cb.body still names the
  // old body. SyncCollider then decides afresh how the collider is represented.
  DetachFromBody(cb);
  RemoveStandalone(cb);
  cb.body = want;
  if (want) want->attached.push_back(&cb);
}

// Makes the Bullet shape at the given size, which must be the absolute scale, because Bullet's
// poses carry no scale. False means there is nothing to collide with; the shape is then null and
// the volume 0. The volume serves as the piece's weight when RebuildCompound finds the centre of
// mass.
bool PhysicsWorld::BuildShape(ColliderBinding& cb, Vec3 scale) {
  Collider& c = *cb.collider;
  // The shape goes before the mesh arrays, because a mesh shape points into them.
  cb.shape.reset();
  cb.meshArrays.reset();
  cb.volume = 0;
  switch (cb.kind) {
    case ShapeKind::Box: {
      // A size of (2, 1, 1) under scale (1, 2, 1) gives half extents (1, 1, 0.5) and volume 4. A
      // flat box has volume 0 and so no say in the centre of mass, though its shape is thickened.
      Vec3 half = Abs(Scale(static_cast<BoxCollider&>(c).size(), scale)) * 0.5f;
      cb.shape = MakeBoxShape(half);
      cb.volume = 8 * half.x * half.y * half.z;
      break;
    }
    case ShapeKind::Sphere: {
      // A sphere cannot be stretched, so the largest axis decides: radius 0.5 under scale (1, 3,
      // 2) becomes 1.5.
      float r = std::max(kMinExtent, std::fabs(static_cast<SphereCollider&>(c).radius()) * MaxOf(scale));
      cb.shape = std::make_unique<btSphereShape>(r);
      cb.volume = 4.18879f * r * r * r;
      break;
    }
    case ShapeKind::Capsule: {
      auto& capsule = static_cast<CapsuleCollider&>(c);
      int axis = std::clamp(capsule.direction(), 0, 2);
      // The height follows the scale of the capsule's own axis and the radius the larger of the
      // other two. Upright with radius 0.5, height 2 and scale (2, 3, 1), the radius becomes 1 and
      // the height 6.
      float along = axis == 0 ? scale.x : axis == 1 ? scale.y : scale.z;
      float across = axis == 0 ? std::max(scale.y, scale.z) : axis == 1 ? std::max(scale.x, scale.z)
                                                                         : std::max(scale.x, scale.y);
      float r = std::max(kMinExtent, std::fabs(capsule.radius()) * across);
      // Keeping the height at two radii or more stops the cylinder part of the volume below from
      // going negative.
      float h = std::max(2 * r, std::fabs(capsule.height()) * along);
      cb.shape = CapsuleShape(r, h, axis);
      cb.volume = 3.14159265f * r * r * (h - 2 * r) + 4.18879f * r * r * r;
      break;
    }
    case ShapeKind::Mesh: {
      auto& mesh = static_cast<MeshCollider&>(c);
      // A mesh without triangles gets no shape. SyncCollider has already marked it as built, so it
      // is tried again only when something about it changes.
      if (mesh.triangles().empty()) return false;
      // The scale and centre are baked into the vertices; the shape is static.
      Vec3 signedScale = c.transform().lossyScale();
      cb.meshVertices.clear();
      for (Vec3 v : mesh.vertices()) {
        Vec3 p = Scale(v + c.center(), signedScale);
        cb.meshVertices.insert(cb.meshVertices.end(), {p.x, p.y, p.z});
      }
      cb.meshIndices.assign(mesh.triangles().begin(), mesh.triangles().end());
      // Bullet keeps pointers to these vertices and indices rather than copies, so the vectors in
      // the binding must stay untouched for as long as the shape lives.
      cb.meshArrays = std::make_unique<btTriangleIndexVertexArray>(
          int(cb.meshIndices.size() / 3), cb.meshIndices.data(), int(3 * sizeof(int)),
          int(mesh.vertices().size()), cb.meshVertices.data(), int(3 * sizeof(btScalar)));
      cb.shape = std::make_unique<btBvhTriangleMeshShape>(cb.meshArrays.get(), true);
      break;
    }
    case ShapeKind::None:
      break;
  }
  return cb.shape != nullptr;
}

void PhysicsWorld::PlaceStandalone(ColliderBinding& cb) {
  Collider& c = *cb.collider;
  const Transform& t = c.transform();
  // A mesh has its centre in the vertices already; adding it here would shift it twice.
  Vec3 p = cb.kind == ShapeKind::Mesh ? t.position() : t.TransformPoint(c.center());
  // Kept so that SphereOnlyTurned can tell later whether the centre really moved.
  cb.placedPoint = p;
  btTransform pose = ToBtTransform(p, t.rotation());
  cb.object->setWorldTransform(pose);
  cb.object->setInterpolationWorldTransform(pose);
  // On the first placement the object is not in the world yet and has no broadphase bounds to
  // update; AddStandalone comes after it.
  if (cb.inWorld) {
    world_->updateSingleAabb(cb.object.get());
    StaticsChanged(*cb.object);
  }
  cb.lastWorld = t.localToWorld();
  cb.placed = true;
}

bool PhysicsWorld::SphereOnlyTurned(const ColliderBinding& cb) const {
  // A spinning pickup turns every frame, but a ball's shape, box and contacts
  // do not depend on its turn: with the centre where it was (to the bit) and
  // the scale unchanged (checked by the caller), Bullet's copy may stay.
  if (cb.kind != ShapeKind::Sphere) return false;
  // This is the same computation PlaceStandalone used, so an unmoved centre can come out with
  // identical bits.
  Vec3 p = cb.transform->TransformPoint(cb.collider->center());
  return std::memcmp(&p, &cb.placedPoint, sizeof p) == 0;
}

// Finds where a piece sits in its body's frame by walking from the collider up to the body. A
// centre of (1, 0, 0) on an unturned child with scale 2 at (0, 1, 0) becomes (2, 1, 0).
void PhysicsWorld::UpdateChildPose(ColliderBinding& cb) {
  Collider& c = *cb.collider;
  const Transform* bodyTransform = &cb.body->body->transform();
  // Composed from local poses, so a moving body does not make its children drift.
  Vec3 p = c.center();
  Quat r{};
  for (const Transform* t = &c.transform(); t && t != bodyTransform; t = t->parent()) {
    p = t->localRotation() * Scale(t->localScale(), p) + t->localPosition();
    r = t->localRotation() * r;
  }
  // The body's own scale comes last and without its position or rotation, since Bullet applies
  // those through the body's pose.
  p = Scale(bodyTransform->lossyScale(), p);
  btTransform pose = ToBtTransform(p, r.Normalized());
  // Only a real difference marks the compound, because rebuilding it also recomputes mass, inertia
  // and centre of mass.
  if (!(pose == cb.childPose)) {
    cb.childPose = pose;
    cb.body->compoundDirty = true;
  }
}

// The cheap test that spares most idle colliders a SyncCollider call. It also deals with a layer
// change by itself, since that needs new filtering but no new shape.
inline bool PhysicsWorld::Unchanged(ColliderBinding& cb, bool layersSettled) {
  const Transform& t = *cb.transform;
  if (t.worldVersion() != cb.syncedVersion || !cb.built || cb.needsResolve || cb.settingsChanged) return false;
  // Nothing moved or changed since the last sync, unless the layer did.
  if (!layersSettled && cb.shape && !cb.inCompound && t.object().layer() != cb.layer) {
    // Pieces inside a compound are left out above: they are filtered by their body's layer.
    cb.layer = t.object().layer();
    Refilter(cb);
  }
  return true;
}

// Brings one collider up to date by the least work that will do: a rebuild when its shape, trigger
// state, scale or representation changed, a new pose when it only moved, a new filter when only
// its layer differs. A solid piece on a body goes into the compound; triggers, meshes and
// colliders without a body get a Bullet object of their own.
void PhysicsWorld::SyncCollider(ColliderBinding& cb) {
  const Transform& t = *cb.transform;
  // Noted before the early returns below, so a collider that ends up without a shape is not worked
  // on again in every sync.
  cb.syncedVersion = t.worldVersion();
  cb.settingsChanged = false;
  Collider& c = *cb.collider;
  if (cb.needsResolve) ResolveAttachment(cb);
  const Object& o = c.object();
  bool isMesh = cb.kind == ShapeKind::Mesh;
  bool wantCompound = cb.body && !c.isTrigger_ && !isMesh;
  bool changed = !cb.built || cb.builtVersion != c.shapeVersion_ || cb.builtTrigger != c.isTrigger_ ||
                 wantCompound != cb.inCompound;
  bool moved = !cb.placed || !SameMatrix(t.localToWorld(), cb.lastWorld);
  Vec3 scale = cb.builtScale;
  // The scale is read for compound pieces even when nothing seems to have moved, since lastWorld
  // is kept up only for colliders placed on their own.
  if (moved || changed || cb.inCompound) {
    scale = Abs(t.lossyScale());
    if (!(scale == cb.builtScale)) changed = true;
  }
  int layer = o.layer();
  if (changed) {
    // The old shape must be out of the compound and the world before BuildShape frees it, or
    // Bullet would be left with a dangling pointer.
    RemoveFromCompound(cb);
    RemoveStandalone(cb);
    cb.built = true;
    cb.builtVersion = c.shapeVersion_;
    cb.builtTrigger = c.isTrigger_;
    cb.builtScale = scale;
    cb.layer = layer;
    if (!BuildShape(cb, scale)) return;
    // The exchange stands last so the flag is set only when the warning really applies, which
    // limits it to one per collider.
    if (isMesh && cb.body && !cb.body->body->isKinematic() && !std::exchange(cb.warned, true))
      kPhysicsLog.Warning("mesh collider on \"{}\" moves with a dynamic body; it only collides as a static shape",
                          c.object().name());
    if (wantCompound) {
      cb.inCompound = true;
      // Marked here as well as in UpdateChildPose: a new shape can have the very pose the old one
      // had, and the compound still has to take it in.
      cb.body->compoundDirty = true;
      UpdateChildPose(cb);
      return;
    }
    cb.object = std::make_unique<btCollisionObject>();
    cb.object->setCollisionShape(cb.shape.get());
    // The pointer and the index belong together: the index says which binding type the pointer is
    // cast to when Bullet hands the object back.
    cb.object->setUserPointer(&cb);
    cb.object->setUserIndex(kColliderObject);
    // A piece carried by a body moves with it and is kinematic; the rest is static. The flag also
    // decides what counts as level geometry when buried contacts are dropped.
    int flags = cb.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    cb.object->setCollisionFlags(flags);
    // Body-borne pieces stay awake so they keep testing against resting shapes.
    cb.object->forceActivationState(cb.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    // Placed before it is added, so it enters the broadphase with its real bounds.
    PlaceStandalone(cb);
    AddStandalone(cb);
    return;
  }
  if (!cb.shape) return;
  if (cb.inCompound) {
    UpdateChildPose(cb);
    return;
  }
  if (moved) {
    // The matrix is still recorded for a ball that only turned, so the same turn does not count as
    // a move next time.
    if (SphereOnlyTurned(cb)) cb.lastWorld = t.localToWorld();
    else PlaceStandalone(cb);
  }
  if (layer != cb.layer) {
    cb.layer = layer;
    Refilter(cb);
  }
}

// --- bodies ----------------------------------------------------------------

btTransform PhysicsWorld::ObjectPose(const BodyBinding& bb) const {
  // The pose of the object's origin. Bullet's body pose differs from it by the centre of mass,
  // bb.com.
  const Transform& t = bb.body->transform();
  return ToBtTransform(t.position(), t.rotation());
}

// Creates the Bullet body with an empty compound and provisional inertia. RebuildCompound must run
// before the next step to add the pieces and the real mass properties, which the dirty flag
// ensures within the same Sync.
void PhysicsWorld::BuildBody(BodyBinding& bb) {
  Rigidbody& rb = *bb.body;
  bb.kinematic = rb.isKinematic_;
  bb.layer = rb.object().layer();
  bb.compound = std::make_unique<btCompoundShape>(true, int(bb.attached.size()));
  btTransform pose = ObjectPose(bb);
  // Bullet asks a kinematic body's motion state for its new pose. Dynamic bodies have none:
  // SyncBodyPose and WriteBack use their world transform directly.
  if (bb.kinematic) bb.motion = std::make_unique<btDefaultMotionState>(pose);
  // Bullet treats mass 0 as immovable, so a dynamic body gets at least kMinMass.
  btRigidBody::btRigidBodyConstructionInfo info(bb.kinematic ? 0.f : std::max(rb.mass_, Rigidbody::kMinMass), bb.motion.get(),
                                                bb.compound.get(), btVector3(1, 1, 1));
  info.m_startWorldTransform = pose;
  info.m_linearSleepingThreshold = 0.1f;
  info.m_angularSleepingThreshold = 0.1f;
  bb.rigid = std::make_unique<btRigidBody>(info);
  bb.rigid->setUserPointer(&bb);
  bb.rigid->setUserIndex(kBodyObject);
  if (bb.kinematic) {
    // The kinematic flag has to be set before the body joins the world, which files bodies
    // according to their flags.
    bb.rigid->setCollisionFlags(bb.rigid->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    bb.rigid->forceActivationState(DISABLE_DEACTIVATION);
  }
  world_->addRigidBody(bb.rigid.get());
  bb.built = true;
  bb.compoundDirty = true;
  bb.com = btVector3(0, 0, 0);
  // One off the current version, so ApplyBodySettings is sure to see a difference and apply the
  // constraints.
  bb.appliedVersion = rb.settingsVersion_ - 1;
  // Marks the cached damping as stale; it is worked out at the next sync with a real step.
  bb.damping[0] = -1;
  bb.lastPosition = rb.transform().position();
  bb.lastRotation = rb.transform().rotation();
  bb.placed = true;
  // Motion set before the body existed.
  if (!bb.kinematic) {
    bb.rigid->setLinearVelocity(ToBt(rb.velocity_));
    bb.rigid->setAngularVelocity(ToBt(rb.angularVelocity_));
    if (rb.sleeping_) bb.rigid->setActivationState(ISLAND_SLEEPING);
  }
}

void PhysicsWorld::ApplyBodySettings(BodyBinding& bb, float step) {
  Rigidbody& rb = *bb.body;
  // The motion state, flags and mass are chosen when the body is built, so switching between
  // kinematic and dynamic takes a new body.
  if (rb.isKinematic_ != bb.kinematic) {
    DestroyBodyObject(bb);
    BuildBody(bb);
  }
  if (int layer = rb.object().layer(); layer != bb.layer) {
    bb.layer = layer;
    Refilter(bb);
  }
  if (bb.appliedVersion != rb.settingsVersion_) {
    bb.appliedVersion = rb.settingsVersion_;
    bb.compoundDirty = true;  // mass and inertia
    int f = rb.constraints_;
    // A factor of 0 cancels motion along that axis: with only kFreezePositionY set the factor is
    // (1, 0, 1).
    bb.rigid->setLinearFactor(btVector3(f & kFreezePositionX ? 0 : 1, f & kFreezePositionY ? 0 : 1,
                                        f & kFreezePositionZ ? 0 : 1));
    bb.rigid->setAngularFactor(btVector3(f & kFreezeRotationX ? 0 : 1, f & kFreezeRotationY ? 0 : 1,
                                         f & kFreezeRotationZ ? 0 : 1));
    bb.damping[0] = -1;
  }
  // Damping depends on the step length as well, so it is recomputed when any of the three differ.
  // Syncs for queries have step 0, which would divide by zero below.
  if (!bb.kinematic && step > 0 &&
      (bb.damping[0] != rb.drag_ || bb.damping[1] != rb.angularDrag_ || bb.damping[2] != step)) {
    // Bullet scales velocity by (1 - d)^step; drag means 1 / (1 + drag * step) per step.
    auto damping = [step](float drag) {
      // Drag 2 at step 0.02 should leave 1 / 1.04, about 0.9615, of the velocity. Raised to the
      // power 50 that is about 0.141, so d is about 0.859, and Bullet's own power of 0.02 brings
      // it back to 0.9615.
      return 1.f - std::pow(1.f / (1.f + std::max(0.f, drag) * step), 1.f / step);
    };
    bb.rigid->setDamping(damping(rb.drag_), damping(rb.angularDrag_));
    bb.damping[0] = rb.drag_;
    bb.damping[1] = rb.angularDrag_;
    bb.damping[2] = step;
  }
}

// Refills the compound from the attached solid pieces, shifts them so the centre of mass is at the
// origin as Bullet requires, and renews the mass properties. The collider syncs must come first,
// since shapes, volumes and child poses are read here.
void PhysicsWorld::RebuildCompound(BodyBinding& bb) {
  bb.compoundDirty = false;
  Rigidbody& rb = *bb.body;
  btCompoundShape& cs = *bb.compound;
  while (cs.getNumChildShapes() > 0) cs.removeChildShapeByIndex(cs.getNumChildShapes() - 1);
  // Emptied and refilled together with the compound: a hit's child index is looked up in this
  // list, so both must keep the same order.
  bb.children.clear();
  // The centre of mass is the volume-weighted centre of the solid pieces.
  btVector3 com(0, 0, 0);
  btScalar total = 0;
  for (ColliderBinding* cb : bb.attached)
    if (cb->inCompound && cb->shape) {
      // Volumes 1 at x = 0 and 3 at x = 4 put the centre at x = 3; the pieces then sit at -3 and
      // 1.
      com += cb->childPose.getOrigin() * cb->volume;
      total += cb->volume;
    }
  // With no pieces, or only flat ones, the centre stays at the object's origin and nothing is
  // divided by zero.
  if (total > 0) com /= total;
  for (ColliderBinding* cb : bb.attached) {
    if (!cb->inCompound || !cb->shape) continue;
    btTransform local = cb->childPose;
    local.setOrigin(local.getOrigin() - com);
    cs.addChildShape(local, cb->shape.get());
    bb.children.push_back(cb);
  }
  cs.recalculateLocalAabb();
  if (bb.kinematic) {
    bb.rigid->setMassProps(0, btVector3(0, 0, 0));
  } else {
    btScalar mass = std::max(rb.mass_, Rigidbody::kMinMass);
    // Stands in for a body without pieces, which has no shape to take an inertia from but should
    // still be able to turn.
    btVector3 inertia(mass / 6, mass / 6, mass / 6);
    if (!bb.children.empty()) cs.calculateLocalInertia(mass, inertia);
    // Bullet reads a zero inertia as one that cannot be turned about that axis, so each component
    // is kept slightly above zero.
    for (int i = 0; i < 3; ++i) inertia[i] = std::max(inertia[i], mass * btScalar(1e-6));
    bb.rigid->setMassProps(mass, inertia);
    bb.rigid->updateInertiaTensor();
    // Bullet keeps gravity as a force: it must follow the mass.
    if (rb.useGravity_) {
      // The flag stops the world from putting its own gravity on a body that opted out, and must
      // be cleared again when the body opts back in. setGravity multiplies by the mass, so it
      // follows setMassProps.
      bb.rigid->setFlags(bb.rigid->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
      bb.rigid->setGravity(world_->getGravity());
    } else {
      bb.rigid->setFlags(bb.rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
      bb.rigid->setGravity(btVector3(0, 0, 0));
    }
  }
  // Keep the object where it is while the centre of mass moves.
  btTransform object = bb.rigid->getWorldTransform() * btTransform(btQuaternion::getIdentity(), -bb.com);
  // The object's pose above was taken with the old centre, so the new one may be stored only now.
  // A body at x = 10 with centre 2 has its object at 8; a new centre of 3 puts the body at 11.
  bb.com = com;
  btTransform pose = object * btTransform(btQuaternion::getIdentity(), com);
  bb.rigid->setWorldTransform(pose);
  bb.rigid->setInterpolationWorldTransform(pose);
  if (bb.motion) bb.motion->setWorldTransform(pose);
  // The pieces may reach further than before, so the broadphase needs new bounds.
  world_->updateSingleAabb(bb.rigid.get());
}

// Passes the scene's pose, and on a real step the pending moves and forces, to Bullet. It uses
// bb.com, so the compound must have been rebuilt first.
void PhysicsWorld::SyncBodyPose(BodyBinding& bb, float step) {
  Rigidbody& rb = *bb.body;
  Transform& t = rb.transform();
  btTransform toCom(btQuaternion::getIdentity(), bb.com);
  if (bb.kinematic) {
    // Targets are only read here; WriteBack clears them after the step. Where only one is set, the
    // transform supplies the other half.
    Vec3 p = rb.hasMoveTarget_ ? rb.movePosition_ : t.position();
    Quat r = rb.hasRotateTarget_ ? rb.moveRotation_ : t.rotation();
    btTransform target = ToBtTransform(p, r) * toCom;
    bb.motion->setWorldTransform(target);
    // Measured from the pose of the last write-back and published by WriteBack as the body's
    // velocity.
    if (step > 0) {
      // Bullet turns the move from the last step's pose into the body's velocity.
      bb.stepVelocity = (p - bb.lastPosition) / step;
    } else {
      bb.rigid->setWorldTransform(target);  // queries see it; the next step still moves it
      world_->updateSingleAabb(bb.rigid.get());
    }
    return;
  }
  // A query must not use up a dynamic body's targets, so they wait for a sync with a real step.
  bool useTargets = step > 0 && (rb.hasMoveTarget_ || rb.hasRotateTarget_);
  Vec3 p = t.position();
  Quat r = t.rotation();
  // The last pose is what WriteBack read from the transform, so any difference means something
  // else moved the object since.
  if (useTargets || !(p == bb.lastPosition) || !(r == bb.lastRotation)) {
    if (useTargets) {
      if (rb.hasMoveTarget_) t.SetPosition(rb.movePosition_);
      if (rb.hasRotateTarget_) t.SetRotation(rb.moveRotation_);
      rb.hasMoveTarget_ = rb.hasRotateTarget_ = false;
      // Read back from the transform, since only one of the two may have had a target and these
      // values are compared exactly next time.
      p = t.position();
      r = t.rotation();
    }
    btTransform pose = ToBtTransform(p, r) * toCom;
    bb.rigid->setWorldTransform(pose);
    bb.rigid->setInterpolationWorldTransform(pose);
    world_->updateSingleAabb(bb.rigid.get());
    // A teleport wakes the body, unless it was put to sleep on purpose.
    if (!rb.keepAsleep_) bb.rigid->activate(true);
    bb.lastPosition = p;
    bb.lastRotation = r;
  }
  // Forces stay gathered through any number of queries and are spent once, on the step.
  if (step <= 0) return;
  auto nonZero = [](Vec3 v) { return v.SqrLength() > 0; };
  if (nonZero(rb.force_) || nonZero(rb.torque_) || nonZero(rb.torqueImpulse_)) {
    // Bullet does not apply forces to a sleeping body, so it has to wake first.
    bb.rigid->activate(true);
    bb.rigid->applyTorqueImpulse(ToBt(rb.torqueImpulse_));
    bb.rigid->applyCentralForce(ToBt(rb.force_));
    bb.rigid->applyTorque(ToBt(rb.torque_));
    // Cleared so the same push does not act again in the next step.
    rb.force_ = rb.torque_ = rb.torqueImpulse_ = Vec3{};
  }
}

// Copies the result of a step to the transform and the Rigidbody.
void PhysicsWorld::WriteBack(BodyBinding& bb) {
  if (!bb.rigid) return;
  Rigidbody& rb = *bb.body;
  Transform& t = rb.transform();
  if (bb.kinematic) {
    if (rb.hasMoveTarget_) t.SetPosition(rb.movePosition_);
    if (rb.hasRotateTarget_) t.SetRotation(rb.moveRotation_);
    // The targets have been reached and must not pull the body again in the next step.
    rb.hasMoveTarget_ = rb.hasRotateTarget_ = false;
    rb.velocity_ = bb.stepVelocity;
    rb.angularVelocity_ = FromBt(bb.rigid->getAngularVelocity());
  } else {
    bool asleep = bb.rigid->getActivationState() == ISLAND_SLEEPING;
    // A body that slept through the whole step has not moved.
    if (asleep && rb.sleeping_) return;
    btTransform object = bb.rigid->getWorldTransform() * btTransform(btQuaternion::getIdentity(), -bb.com);
    t.SetPosition(FromBt(object.getOrigin()));
    t.SetRotation(FromBt(object.getRotation()));
    rb.velocity_ = FromBt(bb.rigid->getLinearVelocity());
    rb.angularVelocity_ = FromBt(bb.rigid->getAngularVelocity());
    // A body that fell asleep during this step is still written once, with its resting pose; the
    // early return takes effect from the next step on.
    rb.sleeping_ = asleep;
  }
  // Read back from the transform instead of reusing Bullet's values, so rounding inside the
  // transform does not look like a teleport in SyncBodyPose and wake the body.
  bb.lastPosition = t.position();
  bb.lastRotation = t.rotation();
}

// --- the whole sync ------------------------------------------------------------

void PhysicsWorld::Sync(float step) {
  // Bodies come first so that colliders can attach to them. The order after that matters too:
  // colliders make shapes and child poses, compounds turn those into a centre of mass, and body
  // poses are set from that centre.
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    BodyBinding& bb = *bodies_[i];
    if (!bb.built) BuildBody(bb);
    ApplyBodySettings(bb, step);
  }
  // Every sync leaves each standalone collider with its object's layer, so
  // while no layer changes anywhere the unchanged ones need no look at theirs.
  const std::uint64_t layerChanges = Object::layerChanges();
  const bool layersSettled = layersSynced_ && layerChanges == syncedLayerChanges_;
  if (layersSettled) {
    // Any other collider is as the last sync left it. Taken in the order of
    // the whole list, so Bullet is handed new objects as a full pass would.
    syncing_.swap(touched_);
    std::sort(syncing_.begin(), syncing_.end(),
              [](const ColliderBinding* a, const ColliderBinding* b) { return a->index < b->index; });
    for (ColliderBinding* cb : syncing_) {
      // Cleared before the work, because touched_ is a separate list by now: a collider touched
      // from here on can queue for the next sync.
      cb->queued = false;
      if (!Unchanged(*cb, true)) SyncCollider(*cb);
    }
    // Left empty, since the next swap makes this the list that collects touched colliders.
    syncing_.clear();
  } else {
    // The full pass below visits the queued colliders anyway, so the queue is just emptied.
    for (ColliderBinding* cb : touched_) cb->queued = false;
    touched_.clear();
    for (std::size_t i = 0; i < colliders_.size(); ++i)
      if (ColliderBinding& cb = *colliders_[i]; !Unchanged(cb, false)) SyncCollider(cb);
  }
  for (auto& bb : bodies_)
    if (bb->compoundDirty) RebuildCompound(*bb);
  // Runs for every body, as transforms, targets and forces can change without the compound doing
  // so.
  for (auto& bb : bodies_) SyncBodyPose(*bb, step);
  if (refilter_) {
    // Pairs were made under the old matrix: let the broadphase find them again.
    refilter_ = false;
    for (auto& cb : colliders_) Refilter(*cb);
    for (auto& bb : bodies_) Refilter(*bb);
  }
  // Stores the count read before the colliders were visited, so a layer change made during this
  // sync still triggers a full pass next time.
  syncedLayerChanges_ = layerChanges;
  layersSynced_ = true;
}

}  // namespace platform
