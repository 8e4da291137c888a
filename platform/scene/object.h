#pragma once
// A named scene object: active flag, layer, tag, a transform, its components
// and its children. The World owns every object.
#include <any>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/transform.h"

namespace platform {

class Object : public Tracked {
 public:
  Object(World& world, std::string name);
  ~Object() override;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  World& world() const { return world_; }
  // Goes up with each object its world makes: the order of the world's list,
  // which FindObjectsOfType walks.
  std::uint64_t serial() const { return serial_; }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) {
    if (layer == layer_) return;
    layer_ = layer;
    layerChanges_.fetch_add(1, std::memory_order_relaxed);
  }
  // Goes up whenever any object's layer changes: while it holds, every layer
  // is as it was (physics then need not look at each collider's).
  static std::uint64_t layerChanges() { return layerChanges_.load(std::memory_order_relaxed); }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Object* parent() const;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool persistent() const { return persistent_; }
  bool destroyed() const { return destroyed_; }

  template <class T, class... A>
  T* AddComponent(A&&... args) {
    // The component is built from the caller's arguments alone, before Attach receives it, so T's
    // constructor isn't handed its object. The static_cast relies on Attach returning the
    // component it was given.
    return static_cast<T*>(Attach(std::make_unique<T>(std::forward<A>(args)...)));
  }
  Component* Attach(std::unique_ptr<Component> component);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  template <class T>
  T* GetComponent() const {
    // The first match in list order wins, and T may be a base class or interface because the
    // runtime type is tested.
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Own component first, then depth-first below; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    const_cast<Object*>(this)->Visit([&](Object& o) {
      // Returning false skips only the children of the current object, so siblings are still
      // visited after a match. This test keeps them from overwriting the result.
      if (found) return false;
      // Cuts off the whole branch, and applies to the starting object too: called on an inactive
      // object, the default search returns null even if it holds a T.
      if (!includeInactive && !o.activeInHierarchy()) return false;
      found = o.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    const_cast<Object*>(this)->Visit([&](Object& o) {
      if (!includeInactive && !o.activeInHierarchy()) return false;
      for (T* t : o.GetComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    // Unlike the downward searches, an inactive object here is passed over and the walk goes on to
    // its parent.
    for (const Object* o = this; o; o = o->parent())
      if (includeInactive || o->activeInHierarchy())
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }

  // Depth-first over this object and everything below it; returning false
  // from `visit` skips that object's children.
  void Visit(const std::function<bool(Object&)>& visit);

  // Calls OnMessage(method, arg) on this object's components.
  bool SendMessage(std::string_view method, const std::any& arg = {});
  // The same on every object below too.
  void BroadcastMessage(std::string_view method, const std::any& arg = {});

  // Called by Transform when the parent changes.
  void OnParentChanged();

 private:
  friend class World;
  friend class Component;
  void UpdateActiveInHierarchy();

  World& world_;
  std::uint64_t serial_;
  std::string name_;
  std::string tag_;
  int layer_ = 0;
  static inline std::atomic<std::uint64_t> layerChanges_{0};
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  // LoadScene tests this on root objects only.
  bool persistent_ = false;
  bool destroyed_ = false;
};

// Defined here because the bodies need the complete Object type. They dereference object_
// unchecked, so it must be set before any of them is called.
template <class T> T* Component::GetComponent() const { return object_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool i) const { return object_->GetComponentInChildren<T>(i); }
template <class T> T* Component::GetComponentInParent(bool i) const { return object_->GetComponentInParent<T>(i); }

}  // namespace platform
