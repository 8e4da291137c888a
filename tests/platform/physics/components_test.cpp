/*
 * Checks the two ways physics objects come about other than by direct calls: built from a JSON
 * template, or cloned from an existing object. Template tests pass a problem list through Build
 * and then read the settings back from the components. The clone test sets up its originals first,
 * copies them, and lets the simulation run to show that the copies take part in it.
 */
#include <gtest/gtest.h>

#include "platform/records/record.h"
#include "platform/resources/component_types.h"
#include "platform/resources/templates.h"
#include "platform/scene/object.h"
#include "tests/platform/physics/physics_fixture.h"

namespace testing_support {
namespace {

using namespace platform;

class PhysicsComponents : public PhysicsTest {
 protected:
  // Runs ahead of each test body, so type names such as "BoxCollider" are registered when Build
  // meets them in the JSON.
  PhysicsComponents() { RegisterPhysicsComponents(); }
  // Messages are added to the caller's list. A bad field does not make the result null: the object
  // is still built and the field keeps its default.
  Object* Build(const char* text, std::vector<std::string>& problems) {
    return Templates::Build(world(), Json::parse(text), nullptr, problems);
  }
};

TEST_F(PhysicsComponents, PrefabDeclaresCollidersAndBodies) {
  std::vector<std::string> problems;
  Object* o = Build(R"({"name": "Crate", "layer": 11, "position": [0, 4, 0], "components": [
      {"type": "BoxCollider", "size": [1, 2, 1], "center": [0, 1, 0], "isTrigger": true},
      {"type": "SphereCollider", "radius": 0.25},
      {"type": "CapsuleCollider", "radius": 0.3, "height": 1.5, "direction": 2},
      {"type": "MeshCollider", "vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]], "triangles": [0, 1, 2]},
      {"type": "Rigidbody", "mass": 10, "drag": 2, "angularDrag": 0.5, "useGravity": false,
       "constraints": ["FreezeRotation", "FreezePositionX"]}]})",
                    problems);
  // The message is evaluated only when the check fails. The list then has at least one entry, so
  // front() is valid.
  EXPECT_TRUE(problems.empty()) << problems.front();
  ASSERT_NE(o, nullptr);
  auto* box = o->GetComponent<BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->size(), (Vec3{1, 2, 1}));
  EXPECT_EQ(box->center(), (Vec3{0, 1, 0}));
  EXPECT_TRUE(box->isTrigger());
  EXPECT_FLOAT_EQ(o->GetComponent<SphereCollider>()->radius(), 0.25f);
  auto* capsule = o->GetComponent<CapsuleCollider>();
  EXPECT_EQ(capsule->direction(), 2);
  EXPECT_FLOAT_EQ(capsule->height(), 1.5f);
  EXPECT_EQ(o->GetComponent<MeshCollider>()->triangles().size(), 3u);
  auto* body = o->GetComponent<Rigidbody>();
  EXPECT_FLOAT_EQ(body->mass(), 10);
  EXPECT_FLOAT_EQ(body->drag(), 2);
  EXPECT_FLOAT_EQ(body->angularDrag(), 0.5f);
  EXPECT_FALSE(body->useGravity());
  // The names in the JSON array are combined into one bit mask.
  EXPECT_EQ(body->constraints(), kFreezeRotation | kFreezePositionX);
  // The Rigidbody comes last in the template, so colliders added before it must be linked to it
  // too.
  EXPECT_EQ(box->attachedRigidbody(), body);
  // World bounds add the object's position to the local centre: 4 + 1 = 5. Extents are half sizes,
  // so a height of 2 gives 1.
  Bounds b = box->bounds();
  EXPECT_NEAR(b.center.y, 5.f, 1e-4f);
  EXPECT_NEAR(b.extents.y, 1.f, 1e-4f);
}

TEST_F(PhysicsComponents, BadFieldsAreReportedAndKeepDefaults) {
  std::vector<std::string> problems;
  Object* o = Build(R"({"components": [
      {"type": "BoxCollider", "size": "big"},
      {"type": "CapsuleCollider", "direction": 7},
      {"type": "MeshCollider", "vertices": [[0, 0, 0]], "triangles": [0, 1, 2, 0]},
      {"type": "Rigidbody", "mass": -1, "constraints": ["FreezeEverything"]}]})",
                    problems);
  ASSERT_NE(o, nullptr);
  // Called on the spot, so joined is a plain string holding all messages. Each failed check below
  // can then print the full list.
  auto joined = [&] {
    std::string all;
    for (auto& p : problems) all += p + "\n";
    return all;
  }();
  // A message names the place by component index, type and field, which tells apart two components
  // of the same type.
  EXPECT_NE(joined.find("components[0] (BoxCollider).size"), std::string::npos) << joined;
  EXPECT_NE(joined.find("components[1] (CapsuleCollider).direction"), std::string::npos) << joined;
  EXPECT_NE(joined.find("components[3] (Rigidbody).mass"), std::string::npos) << joined;
  EXPECT_NE(joined.find("components[3] (Rigidbody).constraints"), std::string::npos) << joined;
  EXPECT_EQ(o->GetComponent<BoxCollider>()->size(), Vec3::One());
  EXPECT_EQ(o->GetComponent<CapsuleCollider>()->direction(), 1);
  EXPECT_TRUE(o->GetComponent<MeshCollider>()->triangles().empty());
  // With one vertex, the triangle 0, 1, 2 points at vertices that do not exist, and the last 0
  // starts a triangle that is never completed. Both count as dropped, and this goes to the log.
  // The object had no name in the JSON and is called "Object" here.
  EXPECT_TRUE(log_.Contains("[Physics] mesh collider on \"Object\": dropped 2 triangles"));
  EXPECT_FLOAT_EQ(o->GetComponent<Rigidbody>()->mass(), 1);
  Seconds(0.5f);  // the world copes with all of it
}

TEST_F(PhysicsComponents, CloneCopiesSettingsAndJoinsTheWorld) {
  // Without gravity the bodies stay at the height of the triggers for the whole run.
  Physics::SetGravity({});
  Object* gem = StaticBox("Gem", {0, 0, 5}, {1, 1, 1}, true, 13);
  gem->GetComponent<BoxCollider>()->SetCenter({0, 0.5f, 0});
  Object* hero = BodyBox("Hero", {0, 0, 0}, 9, 3);
  BodyOf(hero)->SetDrag(0.25f);
  BodyOf(hero)->SetConstraints(kFreezeRotation);
  Object* copy = CloneObject(*gem);
  copy->transform().SetPosition({0, 0, 10});
  // Added to the copy after cloning, so the original gem has no log and the count below comes from
  // the copy alone.
  copy->AddComponent<EventLog>();
  Object* heroCopy = CloneObject(*hero);
  // Moved aside so that the second body is not in the path of the first one along z.
  heroCopy->transform().SetPosition({5, 0, 0});
  auto* cb = copy->GetComponent<BoxCollider>();
  ASSERT_NE(cb, nullptr);
  EXPECT_TRUE(cb->isTrigger());
  EXPECT_EQ(cb->center(), (Vec3{0, 0.5f, 0}));
  Rigidbody* body = BodyOf(heroCopy);
  ASSERT_NE(body, nullptr);
  EXPECT_FLOAT_EQ(body->mass(), 3);
  EXPECT_FLOAT_EQ(body->drag(), 0.25f);
  EXPECT_EQ(body->constraints(), kFreezeRotation);
  // The cloned collider has to belong to the cloned body, not still to the one it was copied from.
  EXPECT_EQ(heroCopy->GetComponent<Collider>()->attachedRigidbody(), body);
  // The copy is a trigger of its own.
  BodyOf(hero)->SetVelocity({0, 0, 8});
  // With drag 0.25 a speed of 8 carries the hero roughly 12 units in this time, enough to pass the
  // gem at 5 and reach the copy at 10.
  Seconds(2);
  EXPECT_EQ(copy->GetComponent<EventLog>()->Count("trigger enter Hero"), 1);
}

TEST_F(PhysicsComponents, RegisteringTwiceIsHarmless) {
  // The fixture's constructor has already registered the types once, so this is the second time.
  RegisterPhysicsComponents();
  ASSERT_NE(ComponentTypes::Find("Rigidbody"), nullptr);
  EXPECT_NE(ComponentTypes::Find("MeshCollider"), nullptr);
}

}  // namespace
}  // namespace testing_support
