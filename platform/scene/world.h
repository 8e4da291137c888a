#pragma once
// The world owns every scene object and runs their hooks in the frame's phases.
//
// Destruction is deferred: Destroy(x) detaches and deactivates x at once and
// frees it at the end of the frame; Destroy(x, seconds) does so later on
// scaled time. Persistent objects survive LoadScene.
#include <exception>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/scene/object.h"

namespace platform {

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Object* CreateObject(std::string name, Transform* parent = nullptr);
  void Destroy(Object* object, float delaySeconds = 0);
  void Destroy(Component* component, float delaySeconds = 0);
  void DontDestroyOnLoad(Object* object);
  // Destroys every object that is not persistent, then runs `build`.
  void LoadScene(const std::function<void(World&)>& build);

  // First active object with this name (inactive ones too when asked).
  Object* Find(std::string_view name, bool includeInactive = false) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (auto& o : objects_)
      if (!o->destroyed_ && (includeInactive || o->activeInHierarchy()))
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto& o : objects_)
      if (!o->destroyed_ && (includeInactive || o->activeInHierarchy()))
        for (T* t : o->GetComponents<T>()) out.push_back(t);
    return out;
  }
  std::vector<Object*> Roots() const;
  std::size_t objectCount() const;

  // While building (a template being instantiated), Awake and OnEnable wait
  // until the outermost build ends, so settings are applied first.
  void BeginBuild() { ++buildDepth_; }
  void EndBuild();
  bool building() const { return buildDepth_ > 0; }

  // Build mode for the life of the scope, ended on every path out of it
  // (a throw included): a build left open would hold back every later
  // component's Awake, OnEnable and Start for good.
  class BuildScope {
   public:
    explicit BuildScope(World& world) : world_(world) { world_.BeginBuild(); }
    ~BuildScope() { world_.EndBuild(); }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    World& world_;
  };

  // Frame phases, called by the engine.
  void RunStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  void RunEndOfFrame(double scaledTime);
  void BroadcastPause(bool paused);
  void BroadcastQuit();
  // Frees everything now (shutdown).
  void Clear();

 private:
  friend class Object;
  friend class Component;
  struct HookList {
    std::vector<Component*> items;
    bool holes = false;
  };
  enum Hook { kUpdate = 0, kLate = 1, kFixed = 2 };

  void Activate(Component* c);        // awake (once) and enable if live
  void Enable(Component* c);
  void Disable(Component* c);
  void AddToHooks(Component* c);
  void RemoveFromHooks(Component* c);
  void RemoveFromHook(Component* c, int hook);
  void RunHook(HookList& list, int hook);
  void Compact(HookList& list, int hook);
  void FreeDoomed();
  void CallSafely(Component* c, const char* hook, void (Component::*fn)());
  static void ReportHookFailure(Component* c, const char* hook, std::exception_ptr error);

  std::vector<std::unique_ptr<Object>> objects_;
  HookList hooks_[3];
  std::vector<Ref<Component>> startQueue_;
  std::vector<Ref<Component>> pendingActivation_;
  struct Delayed {
    double due;
    Ref<Object> object;
    Ref<Component> component;
  };
  std::vector<Delayed> delayed_;
  std::vector<Object*> doomedObjects_;
  std::vector<Component*> doomedComponents_;
  int buildDepth_ = 0;
  std::uint64_t nextObjectSerial_ = 1;
  int running_ = -1;  // hook list being walked
};

}  // namespace platform
