/*
 * Stores local position, rotation and scale, and works out the world matrix and rotation only when
 * they are read. A setter changes a local value and marks this transform and its descendants
 * dirty; the next read refreshes through the parents and clears the flag. World-space setters
 * convert into the parent's space and then use the local setters.
 */
#include "platform/scene/transform.h"

#include <algorithm>

#include "platform/scene/object.h"

namespace platform {

void Transform::MarkDirty() {
  // Children are dirty already, and so is the matrix: the watcher heard when it went.
  if (dirty_ && rotationDirty_) return;
  dirty_ = rotationDirty_ = true;
  if (watcher_) watcher_->PoseChanged(*this);
  for (Transform* c : children_) c->MarkDirty();
}

// Unlike MarkDirty, this does not stop at a transform that is already dirty, so the whole subtree
// is marked and its watchers are told.
void Transform::ForceDirty() {
  dirty_ = rotationDirty_ = true;
  if (watcher_) watcher_->PoseChanged(*this);
  for (Transform* c : children_) c->ForceDirty();
}

void Transform::SetLocalPosition(Vec3 p) { localPosition_ = p; MarkDirty(); }
void Transform::SetLocalRotation(Quat r) { localRotation_ = r.Normalized(); MarkDirty(); }
void Transform::SetLocalRotationAsIs(Quat r) { localRotation_ = r; MarkDirty(); }
void Transform::SetLocalScale(Vec3 s) { localScale_ = s; MarkDirty(); }

void Transform::RefreshWorld() const {
  Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
  // Reading the parent's matrix refreshes any dirty ancestors first.
  world_ = parent_ ? parent_->localToWorld() * local : local;
  dirty_ = false;
  ++worldVersion_;
}

void Transform::RefreshRotation() const {
  worldRotation_ = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
  rotationDirty_ = false;
}

Mat4 Transform::worldToLocal() const {
  // This read must come before the version check, since it may raise worldVersion_.
  const Mat4& world = localToWorld();
  if (inverseVersion_ != worldVersion_) {
    inverse_ = world.Inverse();
    inverseVersion_ = worldVersion_;
  }
  return inverse_;
}

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  // Multiplies the local scales up the chain and ignores rotation: 2 under a parent of 3 gives 6.
  for (Transform* p = parent_; p; p = p->parent_) s = Scale(s, p->localScale_);
  return s;
}

void Transform::SetPosition(Vec3 p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quat r) {
  SetLocalRotation(parent_ ? parent_->rotation().Inverse() * r : r);
}

void Transform::LookAt(Vec3 target, Vec3 up) {
  Vec3 d = target - position();
  // A target at this very position gives no direction, so the rotation is kept.
  if (d.SqrLength() > 0) SetRotation(Quat::LookRotation(d, up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && (parent == this || parent->IsChildOf(this))) return;  // no cycles
  // The world pose has to be read before the parent link changes.
  Vec3 pos = position();
  Quat rot = rotation();
  Vec3 scale = lossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    if (parent_) {
      Vec3 ps = parent_->lossyScale();
      // World scale 6 under a parent scale of 2 gives local 3; a zero parent scale leaves the
      // world value undivided.
      auto div = [](float a, float b) { return b != 0 ? a / b : a; };
      localScale_ = {div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)};
    } else {
      localScale_ = scale;
    }
    ForceDirty();
    SetRotation(rot);
    SetPosition(pos);
  } else {
    ForceDirty();
  }
  owner_.OnParentChanged();
}

Transform* Transform::GetChild(int index) const {
  return index >= 0 && index < int(children_.size()) ? children_[index] : nullptr;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return int(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  std::erase(s, this);
  // Clamped after the removal: with three siblings, two remain, so a huge index becomes 2, the
  // last place.
  index = std::clamp(index, 0, int(s.size()));
  s.insert(s.begin() + index, this);
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty() && at) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    // The first child with the name wins; a later one of the same name is not tried if the rest of
    // the path fails.
    for (Transform* c : at->children_)
      if (c->object().name() == part) { next = c; break; }
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  // An empty path never leaves this transform and gives none.
  return const_cast<Transform*>(at == this ? nullptr : at);
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* p = this; p; p = p->parent_)
    if (p == other) return true;
  return false;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

}  // namespace platform
