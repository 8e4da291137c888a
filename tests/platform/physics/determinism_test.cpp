#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "platform/app/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/object.h"

namespace {

using namespace platform;

// A pile of boxes and balls tumbling onto a floor, some through a trigger.
std::uint64_t SimulateAndHash(int frames) {
  // A new engine per call, so bodies and contacts from one run cannot carry over into the next.
  Engine engine;
  World& w = engine.world();
  Object* floor = w.CreateObject("Floor");
  floor->transform().SetPosition({0, -0.5f, 0});
  floor->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
  Object* zone = w.CreateObject("Zone");
  zone->transform().SetPosition({0, 1, 0});
  auto* trigger = zone->AddComponent<BoxCollider>();
  trigger->SetSize({4, 2, 4});
  trigger->SetTrigger(true);
  std::vector<Object*> bodies;
  for (int i = 0; i < 40; ++i) {
    Object* o = w.CreateObject("Body");
    // Everything derives from i, with no random source. For i = 7 the position is x = 0, y = 2.1,
    // z = 0.3.
    o->transform().SetPosition({float(i % 5) * 0.7f - 1.4f, 1.f + float(i / 5) * 1.1f, float(i % 3) * 0.3f});
    o->transform().SetEulerAngles({float(i * 7), float(i * 13), 0});
    if (i % 2) o->AddComponent<BoxCollider>();
    else o->AddComponent<SphereCollider>();
    auto* b = o->AddComponent<Rigidbody>();
    b->SetMass(1 + float(i % 4));
    b->SetVelocity({float(i % 3) - 1, 0, 0});
    bodies.push_back(o);
  }
  engine.RunFrames(frames);
  std::uint64_t hash = 1469598103934665603ull;
  auto mix = [&](float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, 4);
    // Multiplying after each xor makes the result depend on order, so swapped values change it.
    // Unsigned overflow simply wraps.
    hash = (hash ^ bits) * 1099511628211ull;
  };
  // Walks the bodies in creation order and hashes values only, never addresses, which may differ
  // between runs.
  for (Object* o : bodies) {
    Vec3 p = o->transform().position();
    Quat r = o->transform().rotation();
    for (float f : {p.x, p.y, p.z, r.x, r.y, r.z, r.w}) mix(f);
  }
  return hash;
}

TEST(PhysicsDeterminism, SameInputsGiveTheSameWorld) {
  std::uint64_t first = SimulateAndHash(240);
  std::uint64_t second = SimulateAndHash(240);
  EXPECT_EQ(first, second);
  // Guards against a hash that ignores its input: one frame less must give another number.
  EXPECT_NE(first, SimulateAndHash(239)) << "the hash does see the motion";
}

// The same world on every CPU the game runs on: x86-64 desktops and the
// phones' arm64 (scripts/device-check runs this suite under emulation). After
// a change to the physics or to the scene's maths a new value is expected; a
// value that differs on one CPU only is a floating-point difference between
// them (a fused multiply-add, a library built with other flags) to be found.
TEST(PhysicsDeterminism, TheWorldIsTheSameOnEveryCpu) {
  const std::uint64_t hash = SimulateAndHash(240);
  EXPECT_EQ(hash, 0x903495ea23022c17ull) << "this CPU gives 0x" << std::hex << hash;
}

}  // namespace
