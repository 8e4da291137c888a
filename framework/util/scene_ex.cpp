/*
 * Copies, removes, shows and places scene objects, and renews their materials. The removal helpers
 * all end in SceneObjectEx::DestroyNow, which detaches the object first; the loops over children
 * depend on the child list shrinking at that moment. Clone uses TransformEx::CopyValuesFrom to
 * take over the source's pose.
 */
#include "framework/util/scene_ex.h"

#include <algorithm>

#include "platform/render/mesh_renderer.h"
#include "platform/render/shader.h"
#include "platform/render/sprite_renderer.h"
#include "platform/resources/templates.h"
#include "platform/scene/world.h"
#include "platform/ui/rect_transform.h"

namespace tessaro {

platform::Object* SceneObjectEx::Clone(platform::Object& source, bool copyParent, bool copyTransform) {
  platform::Transform* parent = copyParent ? source.transform().parent() : nullptr;
  platform::Object* copy = platform::CloneObject(source, parent);
  if (!copy) return nullptr;
  // Sets the source's exact name, whatever name the cloning gave the copy.
  copy->SetName(source.name());
  if (copyTransform) TransformEx::CopyValuesFrom(copy->transform(), source.transform());
  return copy;
}

void SceneObjectEx::DestroyNow(platform::Object& object) {
  // Detaching comes first so that the old parent's child count and indices are right immediately,
  // although the object is freed later.
  object.transform().SetParent(nullptr, true);
  object.SetActive(false);
  object.world().Destroy(&object);
}

void SceneObjectEx::RefreshMaterials(platform::Object& object) {
  auto refresh = [](const platform::MaterialPtr& material) {
    if (material) RefreshMaterial(*material);
  };
  // Works on the shared material, so other users of that material see the new shader too; a
  // material used by several renderers is simply refreshed again.
  for (auto* r : object.GetComponentsInChildren<platform::MeshRenderer>(true)) refresh(r->sharedMaterial);
  for (auto* r : object.GetComponentsInChildren<platform::SpriteRenderer>(true)) refresh(r->sharedMaterial);
}

void SceneObjectEx::RefreshMaterial(platform::Material& material) {
  if (!material.shader || material.hideFlags != 0) return;
  if (platform::ShaderPtr current = platform::FindShader(material.shader->name)) material.SetShader(std::move(current));
}

void TransformEx::CopyValuesFrom(platform::Transform& self, const platform::Transform& source) {
  self.SetLocalScale(source.localScale());
  self.SetLocalRotation(source.localRotation());
  self.SetLocalPosition(source.localPosition());
  platform::ui::RectTransform* to = platform::ui::RectOf(self.object());
  const platform::ui::RectTransform* from = platform::ui::RectOf(source.object());
  // Without a rectangle on both sides, only the three local values above are copied.
  if (!to || !from) return;
  to->SetAnchorMax(from->anchorMax());
  to->SetAnchorMin(from->anchorMin());
  to->SetSizeDelta(from->sizeDelta());
  to->SetAnchoredPosition3D(from->anchoredPosition3D());
}

void TransformEx::RemoveChildren(platform::Transform& self, int startIndex, int count) {
  if (count == 0 || startIndex < 0 || startIndex >= self.childCount()) return;
  const int available = self.childCount() - startIndex;
  // With 5 children and startIndex 1, available is 4: a count of 10 removes 4, a count of -1 also
  // 4, and a count of 2 removes 2.
  const int removing = count < 0 ? available : std::min(count, available);
  // The index stays at startIndex because each removal detaches the child and moves the next one
  // into its place.
  for (int i = 0; i < removing; ++i)
    if (platform::Transform* child = self.GetChild(startIndex)) DestroyNow(*child);
}

void TransformEx::RemoveChildrenBut(platform::Transform& self, int except) {
  // Gathered before anything is destroyed, since removal shifts the indices that `except` is
  // compared with. An `except` outside the children removes them all.
  std::vector<platform::Transform*> doomed;
  for (int i = 0; i < self.childCount(); ++i)
    if (i != except) doomed.push_back(self.GetChild(i));
  for (auto* child : doomed) DestroyNow(*child);
}

void TransformEx::SetChilderenActive(platform::Transform& self, bool active) {
  // Walks a copy of the list, so the loop stays valid if switching a child changes the parent's
  // children. Children already in the wanted state are not touched.
  for (auto* child : std::vector<platform::Transform*>(self.children()))
    if (child->object().activeSelf() != active) child->object().SetActive(active);
}

void TransformEx::SetActiveChild(platform::Transform& self, int index) {
  auto children = self.children();
  // An index outside the children, such as -1, deactivates all of them.
  for (int i = 0; i < int(children.size()); ++i) children[i]->object().SetActive(i == index);
}

void TransformEx::LookDirection(platform::Transform& self, platform::Vec3 forward, platform::Vec3 up) {
  // LookAt takes a point, so the direction is added to the own world position.
  self.LookAt(self.position() + forward, up);
}

void TransformEx::SetParent(platform::Transform& self, platform::Transform* parent, platform::Vec3 localPosition,
                            platform::Vec3 localScale) {
  // The local scale and position are written after the move, so they are relative to the new
  // parent; rotation is not set here.
  self.SetParent(parent, false);
  self.SetLocalScale(localScale);
  self.SetLocalPosition(localPosition);
}

platform::Vec3 TransformEx::GetWorldScale(const platform::Transform& self) {
  platform::Vec3 scale{1, 1, 1};
  // Multiplies local scales component by component up to the root: 2 under a parent of 3 gives 6.
  // Rotations are not considered, so under rotated, unevenly scaled parents this is only an
  // approximation.
  for (const platform::Transform* t = &self; t; t = t->parent()) {
    const platform::Vec3 s = t->localScale();
    scale = {scale.x * s.x, scale.y * s.y, scale.z * s.z};
  }
  return scale;
}

}  // namespace tessaro
