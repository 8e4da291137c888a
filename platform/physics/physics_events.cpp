// Contacts found by a step, turned into enter/stay/exit events per collider pair.
#include <algorithm>

#include "platform/physics/physics_world.h"
#include "platform/scene/object.h"

namespace platform {
namespace {

// Solid pairs count as touching within this gap; Bullet keeps points a little
// apart from each other before they meet.
constexpr float kTouchSlop = 0.01f;
// Cap on the points kept per collider pair. It is applied while a manifold is read and again when
// manifolds merge; further points are dropped.
constexpr std::size_t kMaxContacts = 16;

// The enabled state is read right before each call, since an earlier hook may have changed it. An
// exception is logged and ends only that component's hook, so the remaining components still get
// the event and the caller goes on to clear delivering_.
template <class F>
void CallHooks(Object& o, F&& hook) {
  if (o.destroyed()) return;
  // Index loop: a hook may add components.
  for (std::size_t i = 0; i < o.components().size(); ++i) {
    Component* c = o.components()[i].get();
    if (!c->isActiveAndEnabled()) continue;
    try {
      hook(*c);
    } catch (...) {
      log::ReportException(TypeName(*c), std::current_exception());
    }
  }
}

}  // namespace

// A body's Bullet object stands for several colliders, so childIndex picks one from its children.
// Without a usable index the answer is clear only when there is exactly one child; with more the
// result is null, and callers must handle that.
ColliderBinding* PhysicsWorld::ColliderOf(const btCollisionObject* o, int childIndex) const {
  if (!o) return nullptr;
  if (o->getUserIndex() == kColliderObject) return static_cast<ColliderBinding*>(o->getUserPointer());
  if (o->getUserIndex() != kBodyObject) return nullptr;
  auto* bb = static_cast<BodyBinding*>(o->getUserPointer());
  if (childIndex >= 0 && std::size_t(childIndex) < bb->children.size()) return bb->children[childIndex];
  return bb->children.size() == 1 ? bb->children[0] : nullptr;
}

Vec3 PhysicsWorld::StepVelocity(const ColliderBinding& cb) const {
  return cb.body ? cb.body->stepVelocity : Vec3{};
}

// A static collider has no body and counts as not awake, so a sleeping box on a static floor is a
// pair where nothing is awake.
bool PhysicsWorld::Awake(const ColliderBinding& cb) const {
  return cb.body && cb.body->rigid && cb.body->rigid->isActive();
}

// Adds at most one Touch per manifold, created at the first point close enough to count. The
// collider with the lower serial becomes a, so a pair has the same key at each step whichever way
// round Bullet lists it. The final sort puts touches of the same pair next to each other, which
// MergeTouches relies on.
void PhysicsWorld::CollectTouches(std::vector<Touch>& touches) {
  int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    // Every point of a manifold is between the same two pieces (compound
    // children get a manifold each).
    Touch* touch = nullptr;
    bool flip = false;
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      if (!touch) {
        ColliderBinding* c0 = ColliderOf(m->getBody0(), pt.m_index0);
        ColliderBinding* c1 = ColliderOf(m->getBody1(), pt.m_index1);
        if (!c0 || !c1 || c0 == c1) break;
        bool trigger = c0->builtTrigger || c1->builtTrigger;
        // Triggers must really touch or overlap, while solids may be 0.01 apart: a gap of 0.005
        // counts for a solid pair but not for a trigger.
        if (pt.getDistance() > (trigger ? 0.f : kTouchSlop)) continue;
        // With serials 7 and 3 this is true: 3 becomes a, and the normals below are negated so
        // that they still point toward a.
        flip = c0->serial > c1->serial;
        // The pointer leads into the vector and would dangle once it grows. It is used only within
        // this manifold, which adds no second element.
        touch = &touches.emplace_back();
        touch->a = flip ? c1 : c0;
        touch->b = flip ? c0 : c1;
        touch->trigger = trigger;
        touch->asleep = !Awake(*c0) && !Awake(*c1);
        if (trigger || touch->asleep) break;
      } else if (pt.getDistance() > kTouchSlop) {
        continue;
      }
      if (touch->contacts.size() >= kMaxContacts) break;
      ContactPoint cp;
      cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * btScalar(0.5));
      // Bullet's normal points from body 1 toward body 0.
      cp.normal = FromBt(flip ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB);
      cp.separation = float(pt.getDistance());
      cp.thisCollider = touch->a->collider;
      cp.otherCollider = touch->b->collider;
      touch->contacts.push_back(cp);
    }
  }
  std::sort(touches.begin(), touches.end(), [](const Touch& x, const Touch& y) {
    return std::tie(x.a->serial, x.b->serial) < std::tie(y.a->serial, y.b->serial);
  });
}

void PhysicsWorld::MergeTouches() {
  // Pieces of one pair may come in several manifolds; they sit side by side.
  std::size_t out = 0;
  // Compacts in place, with out as the number of pairs kept: (1,2), (1,2), (1,4) ends with out at
  // 2. A merged pair is asleep only if all its pieces are.
  for (std::size_t i = 0; i < touches_.size(); ++i) {
    if (out > 0 && touches_[out - 1].a == touches_[i].a && touches_[out - 1].b == touches_[i].b) {
      Touch& into = touches_[out - 1];
      into.asleep = into.asleep && touches_[i].asleep;
      for (ContactPoint& cp : touches_[i].contacts)
        if (into.contacts.size() < kMaxContacts) into.contacts.push_back(cp);
      continue;
    }
    if (out != i) touches_[out] = std::move(touches_[i]);
    ++out;
  }
  touches_.resize(out);
}

// Compares this step's touches with pairs_, the record of contacts from earlier steps. All events
// are gathered before the first hook runs, because hooks may remove colliders and so change
// pairs_.
void PhysicsWorld::RaiseEvents() {
  touches_.clear();
  CollectTouches(touches_);
  std::vector<PendingEvent> exits, enters, stays;
  auto exitOf = [](const PairKey& key, const PairState& p) {
    return PendingEvent{Phase::Exit, key, p.a, p.b, p.trigger, {}, {}};
  };
  MergeTouches();
  for (Touch& touch : touches_) {
    PairKey key{touch.a->serial, touch.b->serial};
    auto it = pairs_.find(key);
    if (it != pairs_.end() && it->second.trigger != touch.trigger) {
      // A collider turned into a trigger (or back): the old kind of contact ends.
      if (it->second.entered) exits.push_back(exitOf(key, it->second));
      pairs_.erase(it);
      it = pairs_.end();
    }
    if (it != pairs_.end()) {
      it->second.seenStep = stepCount_;
      // Resting pairs where nothing is awake keep their contact quietly.
      if (touch.asleep) continue;
    } else {
      // The entry starts with entered false, which Deliver sets once the enter event goes out.
      // `it` is left at its end value, and that is what selects Enter below.
      pairs_[key] = PairState{touch.a->collider, touch.b->collider, touch.trigger, false, stepCount_};
    }
    // Velocity of b as seen from a: if a moves at (2, 0, 0) toward a static b, this is (-2, 0, 0).
    Vec3 relative = StepVelocity(*touch.b) - StepVelocity(*touch.a);
    PendingEvent e{it == pairs_.end() ? Phase::Enter : Phase::Stay, key, touch.a->collider, touch.b->collider,
                   touch.trigger, relative, std::move(touch.contacts)};
    (e.phase == Phase::Enter ? enters : stays).push_back(std::move(e));
  }
  // Pairs not stamped with this step's count no longer touch. One whose enter was never delivered
  // disappears without an exit.
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    if (it->second.seenStep == stepCount_) {
      ++it;
      continue;
    }
    if (it->second.entered) exits.push_back(exitOf(it->first, it->second));
    it = pairs_.erase(it);
  }
  // While this is set, DeliverQueued returns at once, so a hook that removes a collider does not
  // start a nested delivery; the loop below drains the queue after each event.
  delivering_ = true;
  for (auto* list : {&exits, &enters, &stays})
    for (PendingEvent& e : *list) {
      Deliver(e);
      DrainQueue();  // exits of colliders that hook removed
    }
  delivering_ = false;
}

// Only queues the exits and erases the pairs. Erasing also makes Deliver skip any enter or stay
// still waiting for them.
void PhysicsWorld::DropPairsOf(const ColliderBinding& cb) {
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    if (it->first.a != cb.serial && it->first.b != cb.serial) {
      ++it;
      continue;
    }
    if (it->second.entered)
      queued_.push_back(PendingEvent{Phase::Exit, it->first, it->second.a, it->second.b, it->second.trigger, {}, {}});
    it = pairs_.erase(it);
  }
}

void PhysicsWorld::DeliverQueued() {
  if (delivering_) return;
  delivering_ = true;
  DrainQueue();
  delivering_ = false;
}

void PhysicsWorld::DrainQueue() {
  while (!queued_.empty()) {
    // The event is taken off the queue before delivery, as its hooks may append more and move the
    // elements.
    PendingEvent q = std::move(queued_.front());
    queued_.erase(queued_.begin());
    Deliver(q);
  }
}

// Tells both sides, a first. Nothing is sent if either collider is gone. An exit skips the lookup
// in pairs_, since its pair was erased when the event was made.
void PhysicsWorld::Deliver(PendingEvent& e) {
  Collider* a = e.a.get();
  Collider* b = e.b.get();
  if (!a || !b) return;
  if (e.phase != Phase::Exit) {
    // The pair may have ended (a collider removed) while earlier events ran.
    auto it = pairs_.find(e.key);
    if (it == pairs_.end() || !a->binding_ || !b->binding_) return;
    if (e.phase == Phase::Enter) it->second.entered = true;
    else if (!it->second.entered) return;
  }
  // A collider that has lost its binding, as can happen by the time of an exit, has its body
  // looked up through FindBody instead.
  auto bodyOf = [](Collider& c) -> Rigidbody* {
    if (c.binding_) return c.binding_->body ? c.binding_->body->body : nullptr;
    return FindBody(c);
  };
  for (int side = 0; side < 2; ++side) {
    Collider& self = side == 0 ? *a : *b;
    Collider& other = side == 0 ? *b : *a;
    Object* receivers[2] = {&self.object(), nullptr};
    // The second receiver is set only when the body sits on another object; otherwise the same
    // components would be called twice.
    if (Rigidbody* body = bodyOf(self); body && &body->object() != &self.object()) receivers[1] = &body->object();
    if (e.trigger) {
      for (Object* o : receivers) {
        if (!o) continue;
        CallHooks(*o, [&](Component& c) {
          if (e.phase == Phase::Enter) c.OnTriggerEnter(other);
          else if (e.phase == Phase::Stay) c.OnTriggerStay(other);
          else c.OnTriggerExit(other);
        });
      }
      continue;
    }
    Collision collision;
    collision.collider = &other;
    collision.rigidbody = bodyOf(other);
    collision.object = &other.object();
    collision.relativeVelocity = side == 0 ? e.relativeVelocityOfB : -e.relativeVelocityOfB;
    // The points are as seen from a; b sees them turned around.
    if (side == 1)
      for (ContactPoint& cp : e.contacts) {
        cp.normal = -cp.normal;
        std::swap(cp.thisCollider, cp.otherCollider);
      }
    collision.contacts = std::move(e.contacts);
    for (Object* o : receivers) {
      if (!o) continue;
      CallHooks(*o, [&](Component& c) {
        if (e.phase == Phase::Enter) c.OnCollisionEnter(collision);
        else if (e.phase == Phase::Stay) c.OnCollisionStay(collision);
        else c.OnCollisionExit(collision);
      });
    }
    // Hands the points back so that the second pass, for b, still has them to turn around.
    e.contacts = std::move(collision.contacts);
  }
}

}  // namespace platform
