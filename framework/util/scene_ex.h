#pragma once
// Helpers over scene objects and transforms.
#include "platform/render/material.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"

namespace tessaro {

namespace SceneObjectEx {
// A copy named like the source; under the source's parent with `copyParent`
// (local values kept), with the source's local pose with `copyTransform`.
platform::Object* Clone(platform::Object& source, bool copyParent, bool copyTransform);
template <class T>
T* Clone(platform::Object& source, bool copyParent, bool copyTransform) {
  platform::Object* copy = Clone(source, copyParent, copyTransform);
  return copy ? copy->GetComponent<T>() : nullptr;
}
template <class T>
T* Clone(platform::Component& source, bool copyParent, bool copyTransform) {
  return Clone<T>(source.object(), copyParent, copyTransform);
}
// Clones without a parent, then places the copy under `parent`.
template <class T>
T* Clone(platform::Component& source, platform::Transform* parent, bool worldPositionStays, bool copyTransform) {
  platform::Object* copy = Clone(source.object(), false, copyTransform);
  if (!copy) return nullptr;
  copy->transform().SetParent(parent, worldPositionStays);
  return copy->GetComponent<T>();
}
// The object's own T, else (when asked) the first T below it.
template <class T>
T* GetComponent(platform::Component& self, bool includeChildren, bool includeInactive) {
  if (T* own = self.object().GetComponent<T>()) return own;
  return includeChildren ? self.object().GetComponentInChildren<T>(includeInactive) : nullptr;
}
// Detaches, deactivates and destroys at once (freed at the end of the frame).
void DestroyNow(platform::Object& object);
// Refreshes the material of every renderer on and below the object, inactive
// ones included, so each draws with the current shader of its shader's name.
void RefreshMaterials(platform::Object& object);
// When the material has a shader and no hide flags: looks that shader up again
// by its name and takes the one found (a reloaded shader). A name that finds
// nothing leaves the material as it was.
void RefreshMaterial(platform::Material& material);
}  // namespace SceneObjectEx

namespace TransformEx {
// Local scale, rotation and position; when both are UI rectangles also the
// anchors (maximum, then minimum), the size and the anchored position.
void CopyValuesFrom(platform::Transform& self, const platform::Transform& source);
inline void DestroyNow(platform::Transform& self) { SceneObjectEx::DestroyNow(self.object()); }
// Removes `count` children from `startIndex` (all to the end when negative),
// never more than there are; a start index outside the children removes none.
void RemoveChildren(platform::Transform& self, int startIndex, int count);
void RemoveChildrenBut(platform::Transform& self, int except);
void SetChilderenActive(platform::Transform& self, bool active);
void SetActiveChild(platform::Transform& self, int index);
void LookDirection(platform::Transform& self, platform::Vec3 forward, platform::Vec3 up);
void SetParent(platform::Transform& self, platform::Transform* parent, platform::Vec3 localPosition, platform::Vec3 localScale);
platform::Vec3 GetWorldScale(const platform::Transform& self);
// The child's own T, else the first T below that child.
template <class T>
T* GetChild(platform::Transform& self, int index) {
  platform::Transform* child = self.GetChild(index);
  if (!child) return nullptr;
  if (T* own = child->object().GetComponent<T>()) return own;
  return child->object().GetComponentInChildren<T>(true);
}
template <class T>
T* GetComponentInParent(platform::Transform& self, bool inactives) {
  return self.object().GetComponentInParent<T>(inactives);
}
}  // namespace TransformEx

}  // namespace tessaro
