/*
 * Connects a component to its object, the world and the scheduler. SetEnabled decides whether a
 * change calls for activation or disabling and leaves that work to the world. Routines are held
 * here until they finish or StopAllRoutines cancels them.
 */
#include "platform/scene/component.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "platform/tasks/scheduler.h"

namespace platform {

Component::~Component() = default;

// These accessors need an attached component: `object_` is null until Object::Attach sets it, so
// constructors can't use them.
Transform& Component::transform() const { return object_->transform(); }
World& Component::world() const { return object_->world(); }
const std::string& Component::name() const { return object_->name(); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && object_ && object_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The flag is already stored, so a change made while detached, inactive or building is kept
  // without running hooks.
  if (!object_ || destroyed_ || !object_->activeInHierarchy() || object_->world().building()) return;
  if (enabled) object_->world().Activate(this);
  else if (live_) object_->world().Disable(this);
}

// The base hooks take the component off their list the first time they run,
// so classes that do not override them cost nothing per frame.
void Component::Update() {
  // An override that calls this base version takes itself off the list too.
  skip_[World::kUpdate] = true;
  world().RemoveFromHook(this, World::kUpdate);
}
void Component::LateUpdate() {
  skip_[World::kLate] = true;
  world().RemoveFromHook(this, World::kLate);
}
void Component::FixedUpdate() {
  skip_[World::kFixed] = true;
  world().RemoveFromHook(this, World::kFixed);
}

bool Component::StartRoutine(Task<> routine) {
  routine.Detach();
  // An inactive object has no later deactivation to stop the routine, so it is dropped now.
  if (routine.done() || destroyed_ || !object_->activeInHierarchy()) {
    routine.Reset();
    return false;
  }
  // Finished routines are swept out only once eight are held, which spares most starts the scan.
  if (routines_.size() >= 8) std::erase_if(routines_, [](Task<>& t) { return t.done(); });
  routines_.push_back(std::move(routine));
  return true;
}

void Component::StopAllRoutines() {
  if (routines_.empty()) return;
  // Emptied before cancelling, so a call that comes back here meanwhile finds nothing to cancel
  // twice.
  auto doomed = std::move(routines_);
  routines_.clear();
  Scheduler& s = CurrentScheduler();
  for (auto& t : doomed) s.Cancel(std::move(t));
}

std::size_t Component::runningRoutines() const {
  return std::count_if(routines_.begin(), routines_.end(), [](const Task<>& t) { return !t.done(); });
}

std::string TypeName(const Component& c) {
  const char* raw = typeid(c).name();
  int status = 0;
  // The result is allocated with malloc, hence the free below.
  char* demangled = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
  std::string out = status == 0 && demangled ? demangled : raw;
  std::free(demangled);
  return out;
}

}  // namespace platform
