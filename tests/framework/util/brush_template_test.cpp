// Template objects may carry the brush marker; content names it like any
// other component.
#include "framework/util/brush_template.h"

#include <gtest/gtest.h>

#include "framework/screens/screen_templates.h"
#include "platform/resources/templates.h"
#include "platform/scene/object.h"
#include "support/engine_fixture.h"

namespace {

using BrushTemplateTest = testing_support::EngineTest;

TEST_F(BrushTemplateTest, APrefabThatNamesTheMarkerBuildsWithIt) {
  // The prefab names its component by string, so the type has to be registered before Build can
  // find it.
  tessaro::RegisterFrameworkComponentTypes();
  const platform::Json prefab = platform::Json::parse(R"({"name": "Tree", "components": [{"type": "BrushTemplate"}]})");
  std::vector<std::string> problems;
  platform::Object* tree = platform::Templates::Build(world(), prefab, nullptr, problems);
  ASSERT_NE(tree, nullptr);
  // The streamed message is evaluated only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(problems.empty()) << problems.front();
  EXPECT_NE(tree->GetComponent<tessaro::BrushTemplate>(), nullptr);
}

}  // namespace
