/*
 * Holds the shape settings of colliders and tells the physics world when they change. Enabling
 * adds a collider to the world, and disabling or destroying takes it out. Shape setters check
 * their input, store it and call MarkShapeDirty, which reaches the world only through a binding;
 * without one the setting is just stored. Loading reads the shared fields first and then those of
 * the shape.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/physics_world.h"
#include "platform/records/math_json.h"
#include "platform/records/record.h"
#include "platform/scene/object.h"

namespace platform {
namespace {

// True means the field was present. The reading works on a copy that starts from the current
// setting, so `out` is written only after ReadMember has returned.
template <class T>
bool Read(const Json& j, const char* name, T& out) {
  if (!j.is_object() || !j.contains(name)) return false;
  T value = out;
  record::ReadMember(j, name, value);
  out = value;
  return true;
}

// A negative half size would swap min() and max(), and Bounds::Contains would then reject every
// point.
Bounds Box(Vec3 center, Vec3 half) { return {center, {std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)}}; }

}  // namespace

// A hit on a child collider of a body gives the body's transform, not the child's.
Transform& Collision::transform() const {
  return rigidbody ? rigidbody->transform() : collider->transform();
}

// --- Collider -------------------------------------------------------------------

Collider::Collider(const Collider& other)
    : Component(other), isTrigger_(other.isTrigger_), center_(other.center_) {}

// The derived shape is already destroyed here, so nothing called from this point may use
// LocalBounds().
Collider::~Collider() {
  if (binding_)
    if (PhysicsWorld* w = PhysicsWorld::Existing()) w->ForgetCollider(*this);
}

void Collider::SetTrigger(bool trigger) {
  isTrigger_ = trigger;
  // The geometry is unchanged, so the shape version is not raised.
  if (binding_) PhysicsWorld::ColliderChanged(*binding_);
}

void Collider::SetCenter(Vec3 center) {
  if (!IsFinite(center)) {
    kPhysicsLog.Error("collider center on \"{}\" is not a finite vector", object().name());
    return;
  }
  center_ = center;
  MarkShapeDirty();
}

void Collider::MarkShapeDirty() {
  // Counts changes even without a binding.
  ++shapeVersion_;
  if (binding_) PhysicsWorld::ColliderChanged(*binding_);
}

Rigidbody* Collider::attachedRigidbody() const {
  // Uses the body stored in the binding while that is current, and otherwise searches for it. A
  // current binding without a body means a static collider.
  if (binding_ && !binding_->needsResolve) return binding_->body ? binding_->body->body : nullptr;
  return PhysicsWorld::FindBody(*this);
}

Bounds Collider::bounds() const {
  Bounds local = LocalBounds();
  const Mat4& m = transform().localToWorld();
  // Starts inside out, so the first corner sets both ends.
  Vec3 lo{INFINITY, INFINITY, INFINITY}, hi = -lo;
  // A rotation can make any corner the outermost, so all eight are transformed. The bits of i pick
  // the signs: 5 is +x, -y, +z. The result encloses the turned local box and can exceed the shape:
  // a sphere of radius 0.5 turned 45 degrees about y gets an x extent of 0.707.
  for (int i = 0; i < 8; ++i) {
    Vec3 corner = local.center + Vec3{i & 1 ? local.extents.x : -local.extents.x,
                                      i & 2 ? local.extents.y : -local.extents.y,
                                      i & 4 ? local.extents.z : -local.extents.z};
    Vec3 p = m.MultiplyPoint3x4(corner);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

Vec3 Collider::ClosestPointOnBounds(Vec3 p) const {
  Bounds b = bounds();
  Vec3 lo = b.min(), hi = b.max();
  return {Clamp(p.x, lo.x, hi.x), Clamp(p.y, lo.y, hi.y), Clamp(p.z, lo.z, hi.z)};
}

void Collider::OnEnable() {
  if (PhysicsWorld* w = PhysicsWorld::Get()) w->AddCollider(*this);
}

void Collider::OnDisable() {
  if (binding_)
    if (PhysicsWorld* w = PhysicsWorld::Existing()) w->RemoveCollider(*this);
}

void Collider::OnDestroy() { OnDisable(); }

void Collider::OnTransformParentChanged() {
  // A new parent can change which body is the nearest one above.
  if (PhysicsWorld* w = PhysicsWorld::Existing()) w->ColliderMoved(*this);
}

void Collider::Load(const Json& j) {
  Read(j, "isTrigger", isTrigger_);
  Vec3 c = center_;
  if (Read(j, "center", c)) center_ = c;
  // Subclasses read their own fields after this returns and do not mark again; they rely on the
  // world rebuilding at its next sync, not during this call.
  MarkShapeDirty();
}

// --- shapes -----------------------------------------------------------------------

void BoxCollider::SetSize(Vec3 size) {
  // Negative sizes are accepted, as LocalBounds takes their absolute value.
  if (!IsFinite(size)) {
    kPhysicsLog.Error("box size on \"{}\" is not a finite vector", object().name());
    return;
  }
  size_ = size;
  MarkShapeDirty();
}

void BoxCollider::Load(const Json& j) {
  Collider::Load(j);
  Vec3 s = size_;
  if (Read(j, "size", s)) size_ = s;
}

Bounds BoxCollider::LocalBounds() const { return Box(center(), size_ * 0.5f); }

void SphereCollider::SetRadius(float radius) {
  // A non-finite radius is ignored without a log entry, and the old one stays.
  if (!std::isfinite(radius)) return;
  radius_ = std::fabs(radius);
  MarkShapeDirty();
}

void SphereCollider::Load(const Json& j) {
  Collider::Load(j);
  float r = radius_;
  if (Read(j, "radius", r) && std::isfinite(r)) radius_ = std::fabs(r);
}

Bounds SphereCollider::LocalBounds() const { return Box(center(), {radius_, radius_, radius_}); }

void CapsuleCollider::SetRadius(float radius) {
  if (!std::isfinite(radius)) return;
  radius_ = std::fabs(radius);
  MarkShapeDirty();
}

void CapsuleCollider::SetHeight(float height) {
  if (!std::isfinite(height)) return;
  height_ = std::fabs(height);
  MarkShapeDirty();
}

void CapsuleCollider::SetDirection(int axis) {
  if (axis < 0 || axis > 2) {
    kPhysicsLog.Error("capsule direction {} on \"{}\" is not 0, 1 or 2", axis, object().name());
    return;
  }
  direction_ = axis;
  MarkShapeDirty();
}

void CapsuleCollider::Load(const Json& j) {
  Collider::Load(j);
  float r = radius_, h = height_;
  int d = direction_;
  if (Read(j, "radius", r) && std::isfinite(r)) radius_ = std::fabs(r);
  if (Read(j, "height", h) && std::isfinite(h)) height_ = std::fabs(h);
  // An axis out of range is reported as a content issue, and the previous direction stays.
  if (Read(j, "direction", d)) {
    if (d >= 0 && d <= 2) direction_ = d;
    else RecordIssues::Report("direction: must be 0, 1 or 2");
  }
}

Bounds CapsuleCollider::LocalBounds() const {
  // The height includes the caps, so the half length cannot be less than the radius. Radius 0.5
  // and height 2 give 1; height 0.6 gives 0.5, the box of a sphere.
  float half = std::max(radius_, height_ * 0.5f);
  Vec3 e{radius_, radius_, radius_};
  (direction_ == 0 ? e.x : direction_ == 1 ? e.y : e.z) = half;
  return Box(center(), e);
}

void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> triangles) {
  // Rounds down to full triangles: 8 indices give 6, and the 2 left over count as one dropped
  // triangle.
  std::size_t whole = triangles.size() - triangles.size() % 3;
  std::vector<std::uint32_t> kept;
  kept.reserve(whole);
  std::size_t dropped = (triangles.size() - whole) ? 1 : 0;
  for (std::size_t i = 0; i < whole; i += 3) {
    std::uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    // The index tests must come first, because && then stops before an index past the end is used
    // to read a vertex.
    bool valid = a < vertices.size() && b < vertices.size() && c < vertices.size() && IsFinite(vertices[a]) &&
                 IsFinite(vertices[b]) && IsFinite(vertices[c]);
    if (!valid) {
      ++dropped;
      continue;
    }
    kept.insert(kept.end(), {a, b, c});
  }
  if (dropped)
    kPhysicsLog.Error("mesh collider on \"{}\": dropped {} triangles with missing or broken vertices",
                      object().name(), dropped);
  // Moved only after the loop, which still reads the vertices. Unused ones are kept so that the
  // indices stay valid, and they count towards LocalBounds.
  vertices_ = std::move(vertices);
  triangles_ = std::move(kept);
  MarkShapeDirty();
}

void MeshCollider::Load(const Json& j) {
  Collider::Load(j);
  // Starts from the current lists, so content that gives only one of them is checked against the
  // other.
  std::vector<Vec3> v = vertices_;
  std::vector<std::uint32_t> t = triangles_;
  bool any = Read(j, "vertices", v);
  // Read stands before `any` so that || cannot skip the triangles once vertices were found.
  any = Read(j, "triangles", t) || any;
  if (any) SetMesh(std::move(v), std::move(t));
}

Bounds MeshCollider::LocalBounds() const {
  // An empty mesh is a box of no size at the centre; the code below needs a first vertex.
  if (vertices_.empty()) return {center(), {}};
  Vec3 lo = vertices_[0], hi = vertices_[0];
  for (Vec3 v : vertices_) {
    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
  }
  // The centre shifts the middle and leaves the extents alone: x from 1 to 3 with a centre of 1
  // gives middle 3, extent 1.
  return {(lo + hi) * 0.5f + center(), (hi - lo) * 0.5f};
}

}  // namespace platform
