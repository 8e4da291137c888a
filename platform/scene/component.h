#pragma once
// A Component is attached to one Object and overrides the hooks it needs.
// Hooks: Awake (created), OnEnable, Start (before the first update), Update,
// LateUpdate, FixedUpdate (each physics step), OnDisable, OnDestroy; trigger
// and collision enter/stay/exit; application pause and quit; named messages.
#include <any>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/handle.h"
#include "platform/tasks/task.h"

namespace platform {

class Object;
class Transform;
class World;
class Collider;
struct Collision;

class Component : public Tracked {
 public:
  Component() = default;
  // Copies settings only; identity and state are new (used by cloning).
  Component(const Component& other) : Tracked(other), enabled_(other.enabled_) {}
  Component& operator=(const Component&) = delete;
  ~Component() override;

  Object& object() const { return *object_; }
  bool attached() const { return object_ != nullptr; }  // on an object yet
  Transform& transform() const;
  World& world() const;
  const std::string& name() const;
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool destroyed() const { return destroyed_; }

  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent(bool includeInactive = false) const;

  // Runs a routine owned by this component: it stops when the object is
  // deactivated or destroyed. Returns false (and drops it) when already finished.
  bool StartRoutine(Task<> routine);
  void StopAllRoutines();
  std::size_t runningRoutines() const;

  // --- hooks -------------------------------------------------------------
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update();
  virtual void LateUpdate();
  virtual void FixedUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnApplicationPause(bool) {}
  virtual void OnApplicationQuit() {}
  virtual void OnTransformParentChanged() {}
  // A message by method name; returns whether this component handled it.
  virtual bool OnMessage(std::string_view, const std::any&) { return false; }

 private:
  friend class Object;
  friend class World;
  void SetActiveState(bool active);

  Object* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;       // OnEnable called and OnDisable not yet
  bool destroyed_ = false;
  bool startQueued_ = false;
  int slot_[3] = {-1, -1, -1};  // places in the world's update, late and fixed lists
  bool skip_[3] = {false, false, false};  // hooks the class does not override
  std::vector<Task<>> routines_;
};

// Demangled class name, for logs.
std::string TypeName(const Component& c);

}  // namespace platform
