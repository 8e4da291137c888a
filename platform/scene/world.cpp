/*
 * Drives components through their life cycle and frees what was destroyed. Activate runs Awake
 * once, Enable runs OnEnable and queues the first Start, RunStarts runs it and enters the
 * component in the hook lists, and RunHook walks one list per phase. Destroy marks and queues, and
 * FreeDoomed deletes later. Hooks can create, disable or destroy things while a walk is under way,
 * so removed list entries are blanked, queues are moved out before they are processed, and state
 * is checked again after hook calls.
 */
#include "platform/scene/world.h"

#include <algorithm>
#include <unordered_set>

#include "platform/app/engine.h"
#include "platform/log/log.h"

namespace platform {

World::World() = default;
World::~World() { Clear(); }

Object* World::CreateObject(std::string name, Transform* parent) {
  // Objects are held by pointer, so their addresses stay fixed when the vector grows.
  objects_.push_back(std::make_unique<Object>(*this, std::move(name)));
  Object* o = objects_.back().get();
  // The new object's local pose is kept, so it is placed relative to the parent.
  if (parent) o->transform().SetParent(parent, false);
  return o;
}

void World::CallSafely(Component* c, const char* hook, void (Component::*fn)()) {
  try {
    (c->*fn)();
  } catch (...) {
    ReportHookFailure(c, hook, std::current_exception());
  }
}

void World::ReportHookFailure(Component* c, const char* hook, std::exception_ptr error) {
  // The component may have left its hook list (and be gone) before it threw.
  const std::string who = c ? fmt::format("{} on \"{}\"", TypeName(*c), c->object().name()) : "a removed component";
  try {
    // Rethrowing is how the exception's type is recovered from the pointer, giving the message
    // when there is one.
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    log::Write(log::Level::Exception, fmt::format("[World] {} of {} failed: {}", hook, who, e.what()));
  } catch (...) {
    log::Write(log::Level::Exception, fmt::format("[World] {} of {} failed", hook, who));
  }
}

void World::Activate(Component* c) {
  if (c->destroyed_ || !c->object_->activeInHierarchy()) return;
  if (!c->awoken_) {
    // Set before the call, so a hook that leads back here can't run Awake twice, and a failed
    // Awake isn't retried.
    c->awoken_ = true;
    CallSafely(c, "Awake", &Component::Awake);
    // Awake may have destroyed the component or deactivated its object.
    if (c->destroyed_ || !c->object_->activeInHierarchy()) return;
  }
  if (c->enabled_ && !c->live_) Enable(c);
}

void World::Enable(Component* c) {
  c->live_ = true;
  CallSafely(c, "OnEnable", &Component::OnEnable);
  // OnEnable may have disabled the component again.
  if (!c->live_) return;
  // Before its first Start a component stays out of the hook lists, so no Update precedes Start.
  // The queued flag prevents a second entry when it is disabled and enabled again while waiting.
  if (!c->started_) {
    if (!c->startQueued_) {
      c->startQueued_ = true;
      startQueue_.push_back(c);
    }
  } else {
    AddToHooks(c);
  }
}

void World::Disable(Component* c) {
  // The state is cleared before the hook runs, so OnDisable sees the component as already off. A
  // waiting start entry is left alone, as RunStarts skips it.
  c->live_ = false;
  RemoveFromHooks(c);
  CallSafely(c, "OnDisable", &Component::OnDisable);
}

void World::AddToHooks(Component* c) {
  for (int h = 0; h < 3; ++h) {
    // A slot of zero or more means the component is already in that list.
    if (c->skip_[h] || c->slot_[h] >= 0) continue;
    c->slot_[h] = int(hooks_[h].items.size());
    hooks_[h].items.push_back(c);
  }
}

void World::RemoveFromHooks(Component* c) {
  for (int h = 0; h < 3; ++h) RemoveFromHook(c, h);
}

void World::RemoveFromHook(Component* c, int hook) {
  int& slot = c->slot_[hook];
  if (slot < 0) return;
  // Blanking keeps the other slot numbers right and doesn't disturb a walk in progress: removing B
  // from A, B, C leaves A, null, C, with C still at 2.
  hooks_[hook].items[slot] = nullptr;
  hooks_[hook].holes = true;
  slot = -1;
}

// Closes the holes in order and renumbers: A, null, C becomes A, C, and C's slot goes from 2 to 1.
// The write position never passes the read position, so it works in place.
void World::Compact(HookList& list, int hook) {
  if (!list.holes) return;
  std::size_t out = 0;
  for (Component* c : list.items) {
    if (!c) continue;
    c->slot_[hook] = int(out);
    list.items[out++] = c;
  }
  list.items.resize(out);
  list.holes = false;
}

void World::RunHook(HookList& list, int hook) {
  static void (Component::*const fns[3])() = {&Component::Update, &Component::LateUpdate,
                                               &Component::FixedUpdate};
  static const char* names[3] = {"Update", "LateUpdate", "FixedUpdate"};
  // Components enabled during the walk run from the next pass on.
  const std::size_t n = list.items.size();
  running_ = hook;
  // One try block around the whole walk (entering it costs nothing); a hook
  // that throws is reported and the walk resumes after it.
  auto fn = fns[hook];
  // Declared outside the try block so the handler knows which entry threw.
  std::size_t i = 0;
  while (i < n) {
    try {
      for (; i < n; ++i)
        if (Component* c = list.items[i]) (c->*fn)();
    } catch (...) {
      ReportHookFailure(list.items[i], names[hook], std::current_exception());
      // Without this step the walk would call the failing hook again forever.
      ++i;
    }
  }
  running_ = -1;
  Compact(list, hook);
}

void World::RunStarts() {
  // Start may enable further components, which land in the fresh queue and are started in this
  // same call.
  while (!startQueue_.empty()) {
    auto batch = std::move(startQueue_);
    startQueue_.clear();
    for (auto& ref : batch) {
      Component* c = ref.get();
      if (!c) continue;
      // Cleared even if the component is skipped below, so a later Enable can queue it again.
      c->startQueued_ = false;
      if (!c->live_ || c->started_ || c->destroyed_) continue;
      c->started_ = true;
      CallSafely(c, "Start", &Component::Start);
      if (c->live_ && !c->destroyed_) AddToHooks(c);
    }
  }
}

void World::RunFixedUpdate() { RunHook(hooks_[kFixed], kFixed); }
void World::RunUpdate() { RunHook(hooks_[kUpdate], kUpdate); }
void World::RunLateUpdate() { RunHook(hooks_[kLate], kLate); }

void World::EndBuild() {
  // Only the end of the outermost nested build goes on.
  if (--buildDepth_ > 0) return;
  // Moved out first, because an Awake run below may begin and end a build of its own.
  auto pending = std::move(pendingActivation_);
  pendingActivation_.clear();
  for (auto& ref : pending)
    if (Component* c = ref.get()) Activate(c);
}

void World::Destroy(Object* o, float delay) {
  if (!o || o->destroyed_) return;
  if (delay > 0) {
    // Stored as references that turn null if the target is freed earlier. At time 12.0 a delay of
    // 1.5 gives a due time of 13.5.
    delayed_.push_back({CurrentEngine().time().timeAsDouble() + delay, o, nullptr});
    return;
  }
  // Detaching removes it from the parent's child list, which the later freeing doesn't do.
  o->transform().SetParent(nullptr, true);
  o->SetActive(false);
  // Marking the whole subtree makes a later Destroy on anything inside it return at once.
  o->Visit([](Object& x) {
    x.destroyed_ = true;
    return true;
  });
  doomedObjects_.push_back(o);
}

void World::Destroy(Component* c, float delay) {
  if (!c || c->destroyed_) return;
  if (delay > 0) {
    delayed_.push_back({CurrentEngine().time().timeAsDouble() + delay, nullptr, c});
    return;
  }
  if (c->live_) Disable(c);
  c->StopAllRoutines();
  c->destroyed_ = true;
  doomedComponents_.push_back(c);
}

void World::DontDestroyOnLoad(Object* o) {
  if (!o) return;
  // A child would go with its root in LoadScene, so it becomes a root itself.
  if (o->parent()) o->transform().SetParent(nullptr, true);
  o->persistent_ = true;
}

void World::LoadScene(const std::function<void(World&)>& build) {
  for (Object* root : Roots())
    if (!root->persistent_) Destroy(root);
  // Freed now and not at the end of the frame, so the old scene's OnDestroy hooks run before the
  // new one is built.
  FreeDoomed();
  if (build) build(*this);
}

Object* World::Find(std::string_view name, bool includeInactive) const {
  for (auto& o : objects_)
    if (!o->destroyed_ && o->name() == name && (includeInactive || o->activeInHierarchy())) return o.get();
  return nullptr;
}

std::vector<Object*> World::Roots() const {
  std::vector<Object*> out;
  for (auto& o : objects_)
    if (!o->destroyed_ && !o->parent()) out.push_back(o.get());
  return out;
}

std::size_t World::objectCount() const {
  return std::count_if(objects_.begin(), objects_.end(), [](auto& o) { return !o->destroyed_; });
}

void World::RunEndOfFrame(double now) {
  if (!delayed_.empty()) {
    std::vector<Delayed> due;
    std::erase_if(delayed_, [&](Delayed& d) {
      // The small tolerance lets an entry due exactly now pass despite rounding.
      if (d.due > now + 1e-9) return false;
      due.push_back(d);
      return true;
    });
    // Runs on a separate list because Destroy can call hooks that add new delayed entries.
    for (auto& d : due) {
      if (Object* o = d.object.get()) Destroy(o);
      if (Component* c = d.component.get()) Destroy(c);
    }
  }
  FreeDoomed();
}

void World::FreeDoomed() {
  // OnDestroy hooks may destroy more, so this repeats until both queues are empty.
  while (!doomedComponents_.empty() || !doomedObjects_.empty()) {
    auto components = std::move(doomedComponents_);
    doomedComponents_.clear();
    // Components go before objects, since freeing an object deletes its components and would leave
    // these raw pointers dangling.
    for (Component* c : components) {
      if (c->awoken_) CallSafely(c, "OnDestroy", &Component::OnDestroy);
      RemoveFromHooks(c);
      auto& list = c->object_->components_;
      std::erase_if(list, [c](auto& p) { return p.get() == c; });
    }
    auto objects = std::move(doomedObjects_);
    doomedObjects_.clear();
    if (objects.empty()) continue;
    std::unordered_set<Object*> freed;
    for (Object* root : objects)
      root->Visit([&](Object& o) {
        freed.insert(&o);
        for (auto& c : o.components_) {
          RemoveFromHooks(c.get());
          if (c->awoken_ && !c->destroyed_) {
            // Set before the hook, so a Destroy of the same component from inside OnDestroy does
            // nothing.
            c->destroyed_ = true;
            CallSafely(c.get(), "OnDestroy", &Component::OnDestroy);
          }
          c->destroyed_ = true;
        }
        return true;
      });
    // Links are cut only after the hooks above have run, so OnDestroy can still walk the tree.
    for (Object* o : freed) {
      o->destroyed_ = true;
      o->transform_.Sever();  // the whole subtree goes at once
    }
    // Children go before their parents so no transform outlives its parent link.
    std::stable_partition(objects_.begin(), objects_.end(), [&](auto& p) { return !freed.count(p.get()); });
    while (!objects_.empty() && freed.count(objects_.back().get())) objects_.pop_back();
  }
}

void World::BroadcastPause(bool paused) {
  // Indexed, with the size read each time, because a hook may add objects and reallocate the
  // vector.
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    Object* o = objects_[i].get();
    if (o->destroyed_ || !o->activeInHierarchy()) continue;
    for (std::size_t k = 0; k < o->components_.size(); ++k) {
      Component* c = o->components_[k].get();
      if (!c->live_) continue;
      try {
        c->OnApplicationPause(paused);
      } catch (...) {
        log::ReportException(TypeName(*c), std::current_exception());
      }
    }
  }
}

void World::BroadcastQuit() {
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    Object* o = objects_[i].get();
    if (o->destroyed_) continue;
    for (std::size_t k = 0; k < o->components_.size(); ++k) {
      Component* c = o->components_[k].get();
      // Inactive objects and disabled components are told too, as long as their Awake has run.
      if (!c->awoken_ || c->destroyed_) continue;
      CallSafely(c, "OnApplicationQuit", &Component::OnApplicationQuit);
    }
  }
}

void World::Clear() {
  for (Object* root : Roots()) {
    // Marks objects without disabling them, so OnDestroy runs here but OnDisable doesn't.
    root->Visit([](Object& o) {
      o.destroyed_ = true;
      return true;
    });
    doomedObjects_.push_back(root);
  }
  FreeDoomed();
  // Also drops objects that OnDestroy hooks created during the call above.
  objects_.clear();
  startQueue_.clear();
  pendingActivation_.clear();
  delayed_.clear();
  for (auto& h : hooks_) h.items.clear();
}

}  // namespace platform
