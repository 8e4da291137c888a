#pragma once
// Colliders give an object a shape in the physics world.
//
// A collider belongs to the nearest Rigidbody on its object or above it; one
// without a body is static, and moving its transform moves it (the world reads
// transforms at every physics step and before every query). A trigger
// collider does not push anything: it reports trigger enter/stay/exit for the
// colliders that overlap it, where at least one side has a Rigidbody. Shapes
// follow the object's world scale.
//
// Content fields (prefab JSON): "isTrigger", "center" and per type "size"
// (box), "radius" (sphere, capsule), "height" and "direction" (capsule, 0 = x,
// 1 = y, 2 = z), "vertices" ([[x, y, z], ...]) and "triangles" (indices, three
// per triangle) for meshes.
#include <cstdint>
#include <vector>

#include "platform/physics/bounds.h"
#include "platform/physics/collision.h"
#include "platform/records/json.h"
#include "platform/scene/component.h"

namespace platform {

class Rigidbody;
struct ColliderBinding;  // the physics world's side, internal

class Collider : public Component {
 public:
  Collider() = default;
  // Copies the settings; the copy joins the world on its own.
  Collider(const Collider& other);
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  // Offset of the shape in the object's local space.
  Vec3 center() const { return center_; }
  void SetCenter(Vec3 center);

  // The body this collider moves with: the nearest live one on its object or
  // above; none for a static collider.
  Rigidbody* attachedRigidbody() const;
  // World-space box around the shape.
  Bounds bounds() const;
  // The closest point of the shape's bounds to `p` (p itself when inside).
  Vec3 ClosestPointOnBounds(Vec3 p) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnTransformParentChanged() override;

  // Reads the shared fields; subclasses add theirs.
  virtual void Load(const Json& j);

 protected:
  // The shape's box in the object's local space (center included, before scale).
  virtual Bounds LocalBounds() const = 0;
  // A setting of the shape changed: the world rebuilds it at the next sync.
  void MarkShapeDirty();

 private:
  friend class PhysicsWorld;
  bool isTrigger_ = false;
  Vec3 center_{};
  ColliderBinding* binding_ = nullptr;
  std::uint32_t shapeVersion_ = 0;
};

class BoxCollider : public Collider {
 public:
  Vec3 size() const { return size_; }
  void SetSize(Vec3 size);
  void Load(const Json& j) override;

 protected:
  Bounds LocalBounds() const override;

 private:
  Vec3 size_{1, 1, 1};
};

class SphereCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);
  void Load(const Json& j) override;

 protected:
  Bounds LocalBounds() const override;

 private:
  float radius_ = 0.5f;
};

// A capsule along one local axis; `height` is the whole length, caps included.
class CapsuleCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);
  float height() const { return height_; }
  void SetHeight(float height);
  int direction() const { return direction_; }  // 0 = x, 1 = y, 2 = z
  void SetDirection(int axis);
  void Load(const Json& j) override;

 protected:
  Bounds LocalBounds() const override;

 private:
  float radius_ = 0.5f, height_ = 2;
  int direction_ = 1;
};

// A static triangle mesh. On a moving body it still only collides as the
// static shape at the body's place (concave shapes do not simulate).
class MeshCollider : public Collider {
 public:
  const std::vector<Vec3>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& triangles() const { return triangles_; }
  // Triangles that name a missing vertex are dropped (and logged).
  void SetMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> triangles);
  void Load(const Json& j) override;

 protected:
  Bounds LocalBounds() const override;

 private:
  std::vector<Vec3> vertices_;
  std::vector<std::uint32_t> triangles_;
};

}  // namespace platform
