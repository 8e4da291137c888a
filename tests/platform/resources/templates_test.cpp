/*
 * Tests how prefabs, written as JSON files or registered as builder functions, become objects in
 * the world, and what is reported when one is broken. The fixture points the resource root at a
 * temporary folder; a test writes its prefabs there and then instantiates or validates them by
 * path. Two test components act as probes: one counts its hooks in file-level counters, the other
 * throws while its fields are read. After a broken build the tests check that the world has left
 * build mode and that components still start, because a world stuck in build mode would hold their
 * hooks back.
 */
#include "platform/resources/templates.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/resources/component_types.h"
#include "platform/resources/resources.h"
#include "support/engine_fixture.h"

namespace {

using testing_support::EngineTest;
using testing_support::TempDir;

// Shared by all Probe instances, since a test has no pointer to the components a prefab creates.
// The fixture's constructor sets both counters back to zero.
int probeStarts = 0;

int probeWakes = 0;

struct Probe : platform::Component {
  void Awake() override { ++probeWakes; }
  void Start() override { ++probeStarts; }
};

// A component whose fields throw something that is no standard exception.
struct Throwing : platform::Component {
  // A handler for std::exception does not catch an int, so only a catch-all around the field
  // reading can turn this into a reported problem.
  void Load(const platform::Json&) { throw 42; }
};

class TemplatesTest : public EngineTest {
 protected:
  // The old root is saved in the initializer, before SetRoot replaces it. Clearing the cache keeps
  // content loaded under that root from being served for the same path here.
  TemplatesTest() : previousRoot_(platform::resources::Root()) {
    platform::ComponentTypes::Register<Probe>("Probe");
    platform::ComponentTypes::Register<Throwing>("Throwing");
    platform::resources::SetRoot(content_.path());
    platform::resources::ClearCache();
    probeStarts = 0;
    probeWakes = 0;
  }
  // Root and cache are global and outlive the fixture; without this, later tests would still look
  // in this test's folder.
  ~TemplatesTest() override {
    platform::resources::SetRoot(previousRoot_);
    platform::resources::ClearCache();
  }
  // Takes the path without its extension, as Instantiate does. The folders come first because
  // ofstream creates none. The stream is a temporary, closed at the end of its statement, so the
  // text is complete before the cache is cleared and a test can rewrite a path and see the new
  // text at once.
  void Write(const std::string& path, const std::string& text) {
    auto file = content_.path() / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
    platform::resources::ClearCache();
  }
  // A sound prefab built after a broken one still starts its components.
  void ExpectLaterComponentsStart() {
    // Lets starts still pending from the broken prefab happen before the count is taken, so the
    // increase of one belongs to the Good prefab alone.
    Frames(1);
    const int before = probeStarts;
    Write("Prefabs/Good", R"({"name": "Good", "components": [{"type": "Probe"}]})");
    ASSERT_NE(platform::Templates::Instantiate("Prefabs/Good"), nullptr);
    Frames(1);
    EXPECT_EQ(probeStarts, before + 1);
  }

 private:
  TempDir content_;
  std::filesystem::path previousRoot_;
};

struct BadPrefab {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  const char* json;
  const char* problem;  // the start of the problem, after the path
};

// Makes googletest show a failing case as its JSON instead of the raw bytes of three pointers.
std::ostream& operator<<(std::ostream& out, const BadPrefab& c) { return out << c.json; }

class BadPrefabTest : public TemplatesTest, public ::testing::WithParamInterface<BadPrefab> {};

// Each case goes through both entry points: Instantiate builds what it can and logs the problem,
// while Validate returns that problem, and no second one, as a string.
TEST_P(BadPrefabTest, IsReportedWithItsPathAndFieldAndTheWorldLeavesBuildMode) {
  const BadPrefab& c = GetParam();
  Write("Prefabs/Bad", c.json);
  platform::Object* built = nullptr;
  EXPECT_NO_THROW(built = platform::Templates::Instantiate("Prefabs/Bad"));
  EXPECT_NE(built, nullptr) << "what can be built is built";
  EXPECT_FALSE(world().building());
  EXPECT_TRUE(log_.Contains(std::string("[Templates] Prefabs/Bad: ") + c.problem)) << c.problem;

  auto problems = platform::Templates::Validate("Prefabs/Bad");
  ASSERT_EQ(problems.size(), 1u);
  // With position 0, rfind can match only at the start, so this is a prefix test and the expected
  // text may stop before the end of the message.
  EXPECT_EQ(problems[0].rfind(c.problem, 0), 0u) << problems[0];
  EXPECT_FALSE(world().building());
  ExpectLaterComponentsStart();
}

// Expected paths run from the root down with zero-based indexes. The three layer cases fail for
// different reasons: 9e82 does not fit an integer, 40 fits but names no layer, and 1.5 is not
// whole.
INSTANTIATE_TEST_SUITE_P(
    Fields, BadPrefabTest,
    ::testing::Values(
        BadPrefab{"ComponentTypeIsAList", R"({"children": [{"components": [{"type": []}]}]})",
                  "children[0].components[0].type: expected a text, not array"},
        BadPrefab{"NameIsANumber", R"({"name": 5})", "name: expected a text, not number"},
        BadPrefab{"ChildNameIsAnObject", R"({"children": [{"name": {}}]})", "children[0].name: expected a text"},
        BadPrefab{"NestedTemplateIsANumber", R"({"template": 3})", "template: expected a text"},
        BadPrefab{"ComponentIsAText", R"({"components": ["Probe"]})", "components[0]: expected an object"},
        BadPrefab{"ChildIsANumber", R"({"children": [4]})", "children[0]: expected an object"},
        BadPrefab{"ComponentsIsAnObject", R"({"components": {"type": "Probe"}})", "components: expected a list"},
        BadPrefab{"LayerOutOfRangeOfAnInteger", R"({"layer": 9e82})", "layer: 9e+82 is out of range"},
        BadPrefab{"LayerPastTheLastLayer", R"({"layer": 40})", "layer: 40 is not a layer"},
        BadPrefab{"LayerFromAFraction", R"({"layer": 1.5})", "layer: 1.5 is not a whole number"},
        BadPrefab{"TagIsABoolean", R"({"tag": true})", "tag: expected a text"},
        BadPrefab{"ActiveIsANumber", R"({"active": 1})", "active: expected true or false"},
        BadPrefab{"EnabledIsAText", R"({"components": [{"type": "Probe", "enabled": "no"}]})",
                  "components[0].enabled: expected true or false"},
        BadPrefab{"FieldsThrowSomethingElse", R"({"components": [{"type": "Throwing"}]})",
                  "components[0] (Throwing): its fields could not be read"}),
    [](const ::testing::TestParamInfo<BadPrefab>& info) { return std::string(info.param.name); });

// Two starts are expected: the Probe on the root and the one beside the component whose type is a
// list. The bad entry is skipped without taking its sibling or the child with it.
TEST_F(TemplatesTest, ABrokenChildLeavesTheRestOfThePrefabBuiltAndStarted) {
  Write("Prefabs/Bad", R"({"name": "Root", "components": [{"type": "Probe"}],
                           "children": [{"name": "Kid", "components": [{"type": []}, {"type": "Probe"}]}]})");
  platform::Object* root = platform::Templates::Instantiate("Prefabs/Bad");
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(root->transform().children().size(), 1u);
  EXPECT_EQ(root->transform().children()[0]->object().name(), "Kid");
  Frames(1);
  EXPECT_EQ(probeStarts, 2);
}

// The object and its Probe exist before the throw, so they stay in the world although Instantiate
// returns null. Their Start depends on build mode having ended, which the count of 1 confirms.
TEST_F(TemplatesTest, ABuilderThatThrowsAnythingEndsBuildModeAndIsLogged) {
  platform::Templates::Register("Code/Broken", [](platform::World& w) -> platform::Object* {
    w.CreateObject("Half")->AddComponent<Probe>();
    throw 7;
  });
  EXPECT_EQ(platform::Templates::Instantiate("Code/Broken"), nullptr);
  EXPECT_FALSE(world().building());
  EXPECT_TRUE(log_.Contains("[Templates] Code/Broken: could not be built"));
  Frames(1);
  EXPECT_EQ(probeStarts, 1) << "the half-built object's component is not held back either";
}

TEST_F(TemplatesTest, AFallbackIsBuiltUntilThePathHasItsOwnFile) {
  Write("Base/Dialog", R"({"name": "BaseDialog"})");
  platform::Templates::AddFallback("Screens/Dialog", "Base/Dialog");
  EXPECT_TRUE(platform::Templates::Has("Screens/Dialog"));
  EXPECT_EQ(platform::Templates::Source("Screens/Dialog"), "Base/Dialog");
  platform::Object* o = platform::Templates::Instantiate("Screens/Dialog");
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->name(), "BaseDialog");
  // The unregistered type is deliberate: Base/Dialog has nothing to report, so one problem proves
  // that Validate read this file.
  Write("Screens/Dialog", R"({"name": "OwnDialog", "components": [{"type": "Nope"}]})");
  EXPECT_EQ(platform::Templates::Source("Screens/Dialog"), "Screens/Dialog");
  auto problems = platform::Templates::Validate("Screens/Dialog");
  ASSERT_EQ(problems.size(), 1u) << "the path's own file is the one checked";
  EXPECT_EQ(platform::Templates::Instantiate("Screens/Dialog")->name(), "OwnDialog");
  EXPECT_FALSE(platform::Templates::Has("Screens/Other"));
}

TEST_F(TemplatesTest, ValidatingWakesNothingOfThePrefab) {
  Write("Prefabs/Woken", R"({"components": [{"type": "Probe"}], "children": [{"components": [{"type": "Probe"}]}]})");
  EXPECT_TRUE(platform::Templates::Validate("Prefabs/Woken").empty());
  // Frames run before the counters are read, so hooks that Validate had merely postponed would
  // show up too.
  Frames(2);
  EXPECT_EQ(probeWakes, 0);
  EXPECT_EQ(probeStarts, 0);
  ASSERT_NE(platform::Templates::Instantiate("Prefabs/Woken"), nullptr);
  EXPECT_EQ(probeWakes, 2) << "an instance wakes as it always did";
}

}  // namespace
