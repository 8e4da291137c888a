#pragma once
// What a collision hook is told about the other side of a contact.
// Pointers are valid for the duration of the hook call.
#include <vector>

#include "platform/math/vector.h"

namespace platform {

class Collider;
class Object;
class Rigidbody;
class Transform;

struct ContactPoint {
  Vec3 point;                     // world position
  Vec3 normal;                    // from the other collider toward this one
  float separation = 0;           // negative while the shapes overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

struct Collision {
  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // its body; none when it is static
  Object* object = nullptr;        // the other collider's object
  // The other side's velocity minus this side's, as they met (before the
  // contact was resolved). Zero on exit.
  Vec3 relativeVelocity;
  std::vector<ContactPoint> contacts;  // empty on exit

  int contactCount() const { return int(contacts.size()); }
  // The other body's transform when it has one, else the other collider's.
  Transform& transform() const;
};

}  // namespace platform
