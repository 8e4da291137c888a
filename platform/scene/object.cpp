/*
 * Ties an object's components to its place in the transform tree and to its world. A change of
 * active flag or parent ends in UpdateActiveInHierarchy, which works out the effective state and
 * carries it down to the children. Messages go to the components directly, or through Visit for a
 * whole subtree.
 */
#include "platform/scene/object.h"

#include "platform/scene/world.h"

namespace platform {

Object::Object(World& world, std::string name)
    : world_(world), serial_(world.nextObjectSerial_++), name_(std::move(name)), transform_(*this) {}

Object::~Object() {
  // Children become roots with their local values unchanged; each SetParent removes one from the
  // list, which ends the loop.
  transform_.SetParent(nullptr, false);
  while (!transform_.children().empty()) transform_.children().back()->SetParent(nullptr, false);
}

Object* Object::parent() const {
  return transform_.parent() ? &transform_.parent()->object() : nullptr;
}

Component* Object::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->object_ = this;
  components_.push_back(std::move(component));
  // While the world is building, activation waits in a queue, so hooks do not run on half-built
  // objects.
  if (world_.building()) world_.pendingActivation_.push_back(c);
  else world_.Activate(c);
  return c;
}

void Object::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  UpdateActiveInHierarchy();
}

void Object::OnParentChanged() {
  if (destroyed_) return;
  UpdateActiveInHierarchy();
  for (auto& c : components_)
    if (!c->destroyed_ && c->awoken_) c->OnTransformParentChanged();
}

void Object::UpdateActiveInHierarchy() {
  Object* p = parent();
  bool now = activeSelf_ && !destroyed_ && (p ? p->activeInHierarchy_ : true);
  // Descendants depend on this flag alone, so an unchanged value ends the walk here.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (!world_.building()) {
    // Index loop: a hook may add components to this object.
    for (std::size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (c->destroyed_) continue;
      if (now) {
        world_.Activate(c);
      } else {
        // OnDisable is only due where OnEnable ran, but routines are stopped either way.
        if (c->live_) world_.Disable(c);
        c->StopAllRoutines();
      }
    }
  }
  auto children = transform_.children();  // a hook may reparent
  for (Transform* t : children) t->object().UpdateActiveInHierarchy();
}

void Object::Visit(const std::function<bool(Object&)>& visit) {
  if (!visit(*this)) return;
  auto children = transform_.children();
  for (Transform* t : children) t->object().Visit(visit);
}

bool Object::SendMessage(std::string_view method, const std::any& arg) {
  bool handled = false;
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroyed_) continue;
    try {
      // The call stands left of ||, so later components still get the message once one has handled
      // it.
      handled = c->OnMessage(method, arg) || handled;
    } catch (...) {
      log::ReportException(TypeName(*c), std::current_exception());
    }
  }
  return handled;
}

void Object::BroadcastMessage(std::string_view method, const std::any& arg) {
  Visit([&](Object& o) {
    // Returning false skips the whole subtree below an inactive object.
    if (!o.activeInHierarchy()) return false;
    o.SendMessage(method, arg);
    return true;
  });
}

}  // namespace platform
