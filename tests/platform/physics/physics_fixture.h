#pragma once
// A headless engine with helpers that build physics objects, and a component
// that writes down every contact event it gets.
#include <string>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/world.h"
#include "support/engine_fixture.h"

namespace testing_support {

// Lines such as "Gem trigger enter Hero" or "Floor collision stay Box".
class EventLog : public platform::Component {
 public:
  explicit EventLog(std::vector<std::string>* lines = nullptr) : lines_(lines) {}
  void OnTriggerEnter(platform::Collider& c) override { Note("trigger enter", c.object().name()); }
  void OnTriggerStay(platform::Collider& c) override { Note("trigger stay", c.object().name()); }
  void OnTriggerExit(platform::Collider& c) override { Note("trigger exit", c.object().name()); }
  void OnCollisionEnter(const platform::Collision& c) override {
    Note("collision enter", c.object->name());
    lastEnter = c;
  }
  void OnCollisionStay(const platform::Collision& c) override { Note("collision stay", c.object->name()); }
  void OnCollisionExit(const platform::Collision& c) override { Note("collision exit", c.object->name()); }

  std::vector<std::string> own;  // this component's lines, whatever `lines_` is
  platform::Collision lastEnter;
  int Count(const std::string& what) const {
    int n = 0;
    for (auto& l : own) n += l == what;
    return n;
  }

 private:
  void Note(const char* what, const std::string& other) {
    std::string line = std::string(what) + " " + other;
    own.push_back(line);
    if (lines_) lines_->push_back(name() + " " + line);
  }
  std::vector<std::string>* lines_;
};

// Counts physics steps.
class StepCounter : public platform::Component {
 public:
  void FixedUpdate() override { ++steps; }
  int steps = 0;
};

class PhysicsTest : public EngineTest {
 protected:
  // Runs frames until `n` more physics steps have run (a 60 Hz frame runs at most one).
  void Steps(int n) {
    if (!counter_) counter_ = world().CreateObject("Steps")->AddComponent<StepCounter>();
    int until = counter_->steps + n;
    while (counter_->steps < until) Frames(1);
  }
  platform::Object* Make(const std::string& name, platform::Vec3 position, int layer = 0) {
    platform::Object* o = world().CreateObject(name);
    o->transform().SetPosition(position);
    o->SetLayer(layer);
    return o;
  }
  // A static box.
  platform::Object* StaticBox(const std::string& name, platform::Vec3 position, platform::Vec3 size,
                              bool trigger = false, int layer = 0) {
    platform::Object* o = Make(name, position, layer);
    auto* box = o->AddComponent<platform::BoxCollider>();
    box->SetSize(size);
    box->SetTrigger(trigger);
    return o;
  }
  // A dynamic unit box (or sphere) body.
  platform::Object* BodyBox(const std::string& name, platform::Vec3 position, int layer = 0, float mass = 1) {
    platform::Object* o = Make(name, position, layer);
    o->AddComponent<platform::BoxCollider>();
    o->AddComponent<platform::Rigidbody>()->SetMass(mass);
    return o;
  }
  platform::Rigidbody* BodyOf(platform::Object* o) { return o->GetComponent<platform::Rigidbody>(); }
  // Physics steps, as frames of the fixed 0.02 s step (three frames make 2.5 steps).
  void Seconds(float s) { Frames(int(s * 60.f + 0.5f)); }

 private:
  StepCounter* counter_ = nullptr;
};

}  // namespace testing_support
