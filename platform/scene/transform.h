#pragma once
// Position, rotation and scale of an object relative to its parent, with the
// parent link. Part of every Object.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/matrix.h"

namespace platform {

class Object;

class Transform {
 public:
  // Keeps a copy of a transform's pose elsewhere (the physics world does).
  class Watcher {
   public:
    // The pose of `t` went out of date: it, or one above it, changed.
    virtual void PoseChanged(const Transform& t) = 0;

   protected:
    ~Watcher() = default;
  };

  explicit Transform(Object& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Object& object() const { return owner_; }

  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalPosition(Vec3 p);
  void SetLocalRotation(Quat r);
  void SetLocalScale(Vec3 s);
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }
  // As SetLocalRotation, for a rotation already of unit length, taken bit
  // for bit: one that localRotation() gave back. Normalising it again could
  // move its last bits, so one worked out once can be handed to many.
  void SetLocalRotationAsIs(Quat r);

  Vec3 position() const {
    const Mat4& m = localToWorld();
    return {m.at(0, 3), m.at(1, 3), m.at(2, 3)};
  }
  Quat rotation() const {
    if (rotationDirty_) RefreshRotation();
    return worldRotation_;
  }
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  Vec3 lossyScale() const;
  void SetPosition(Vec3 p);
  void SetRotation(Quat r);
  void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }

  Vec3 forward() const { return rotation() * Vec3::Forward(); }
  Vec3 right() const { return rotation() * Vec3::Right(); }
  Vec3 up() const { return rotation() * Vec3::Up(); }

  const Mat4& localToWorld() const {
    if (dirty_) RefreshWorld();
    return world_;
  }
  // Goes up each time the world matrix is worked out anew, which a change to
  // this transform or any above it brings about: an unchanged count means an
  // unchanged pose.
  std::uint32_t worldVersion() const {
    localToWorld();
    return worldVersion_;
  }
  Mat4 worldToLocal() const;
  Vec3 TransformPoint(Vec3 p) const { return localToWorld().MultiplyPoint3x4(p); }
  Vec3 InverseTransformPoint(Vec3 p) const { return worldToLocal().MultiplyPoint3x4(p); }
  Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }
  Vec3 InverseTransformDirection(Vec3 d) const { return rotation().Inverse() * d; }
  Vec3 TransformVector(Vec3 v) const { return localToWorld().MultiplyVector(v); }

  // The delta is in world axes, while Rotate below turns about the transform's own axes because
  // its new rotation is multiplied on the right.
  void Translate(Vec3 delta) { SetPosition(position() + delta); }
  void Rotate(Vec3 eulerDegrees) { SetLocalRotation(localRotation_ * Quat::Euler(eulerDegrees)); }
  void LookAt(Vec3 target, Vec3 up = Vec3::Up());

  Transform* parent() const { return parent_; }
  // Places this under `parent` (none for the root); keeps the world pose when asked.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return int(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  // The index only has to exceed any real child count, as SetSiblingIndex clamps it.
  void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  // A direct child by name, or a path "a/b/c" below this.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform* other) const;
  Transform* root();

  // At most one watcher (none to stop watching). It hears each time the pose
  // goes out of date after having been worked out (localToWorld() read), so
  // a copy refreshed by reading the pose stays right until it hears again;
  // what keeps many copies need look only at those it heard of.
  void SetWatcher(Watcher* w) { watcher_ = w; }

 private:
  friend class World;
  void Sever() {
    parent_ = nullptr;
    children_.clear();
    rotationDirty_ = true;  // the parent's rotation no longer counts
  }
  void MarkDirty();
  void ForceDirty();
  void RefreshWorld() const;
  void RefreshRotation() const;

  Object& owner_;
  // World matrix and rotation, each kept until this or an ancestor changes.
  // A flag set here is set on every descendant too. The flags and the count
  // come first, where the checks of many transforms in a row find them.
  mutable bool dirty_ = true;
  mutable bool rotationDirty_ = true;
  mutable std::uint32_t worldVersion_ = 0;
  Transform* parent_ = nullptr;
  Watcher* watcher_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{}, localScale_{1, 1, 1};
  Quat localRotation_{};
  mutable Mat4 world_;
  mutable Quat worldRotation_{};
  // The world matrix's inverse, kept with the version it was made from: the
  // children of a transform that stays put are placed in world space through
  // it again and again (a body written back every step), each time the same.
  mutable Mat4 inverse_;
  mutable std::uint32_t inverseVersion_ = 0;  // none yet: versions start at 1
};

}  // namespace platform
