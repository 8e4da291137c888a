// Styles by name: a component gets its style's fields for its own type under
// its own fields, styles extend others, a later sheet overrides an earlier
// one, and colour names become colours; every name that misses is one
// problem of the prefab, and the field keeps its default.
#include "platform/resources/styles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/resources/component_types.h"
#include "platform/resources/resources.h"
#include "platform/resources/templates.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "support/engine_fixture.h"

namespace {

using platform::Color;
using platform::Json;
namespace ui = platform::ui;

// Keeps the fields it was built from.
struct Fields : platform::Component {
  // The JSON as the component receives it, after styles are merged and colour names replaced, so a
  // test can inspect the result directly.
  Json got;
  void Load(const Json& j) { got = j; }
};

class StylesTest : public testing_support::EngineTest {
 protected:
  // The old content root is stored before SetRoot replaces it, so that the destructor can put it
  // back.
  StylesTest() : previousRoot_(platform::resources::Root()) {
    platform::ComponentTypes::Register<Fields>("Fields");
    platform::resources::SetRoot(content_.path());
    // Label and Title form a chain, Loop and Loop2 extend each other, and Orphan extends a style
    // that neither sheet defines.
    Write("Sheets/Base", R"({
      "colors": {"ink": "#FFFFFF", "play": [0.98, 0.62, 0.12, 1]},
      "styles": {
        "Label": {"Text": {"color": "ink", "fontSize": 18, "alignment": "MiddleCenter"}},
        "Title": {"extends": "Label", "Text": {"fontSize": 40}},
        "Button": {"Image": {"color": "play"}, "Fields": {"look": "base"}},
        "Loop": {"extends": "Loop2"}, "Loop2": {"extends": "Loop"},
        "Orphan": {"extends": "Gone"}}})");
    // Redefines "play" and "Button". Its Button has no Image part, which shows whether a later
    // style replaces the earlier one or is merged with it.
    Write("Sheets/Game", R"({
      "colors": {"play": "#FF0000"},
      "styles": {"Button": {"extends": "Label", "Fields": {"look": "game", "nested": {"edgeColor": "ink"}}}}})");
    // The order matters: the sheet added last wins where both define a name.
    platform::Styles::AddSheet("Sheets/Base");
    platform::Styles::AddSheet("Sheets/Game");
  }
  // The root and the cache outlive this fixture, so both are reset; otherwise later tests could
  // get content from this temporary folder.
  ~StylesTest() override {
    platform::resources::SetRoot(previousRoot_);
    platform::resources::ClearCache();
  }
  // Takes a resource name without its extension, so "Sheets/Base" becomes Sheets/Base.json under
  // the root. The stream is a temporary that closes at the end of its statement, so the text is on
  // disk before the cache is cleared.
  void Write(const std::string& path, const std::string& text) {
    auto file = content_.path() / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
    platform::resources::ClearCache();
  }
  platform::Object* Build(const std::string& json) {
    // Each build reports only its own problems.
    problems.clear();
    return platform::Templates::Build(world(), Json::parse(json), nullptr, problems);
  }
  std::vector<std::string> problems;

 private:
  testing_support::TempDir content_;
  std::filesystem::path previousRoot_;
};

TEST_F(StylesTest, AStyleSetsFieldsUnderTheComponentsOwnAlongItsChain) {
  // Text is assembled from three layers: Label gives size 18, centring and the colour "ink", Title
  // raises the size to 40, and the component's own black replaces "ink".
  platform::Object* o = Build(R"({"style": "Title", "components": [{"type": "Text", "text": "Hi", "color": "#000000"}]})");
  ASSERT_NE(o, nullptr);
  // The message is evaluated only when the check fails, and then the list has a first entry.
  EXPECT_TRUE(problems.empty()) << problems.front();
  auto* t = o->GetComponent<ui::Text>();
  EXPECT_EQ(t->text(), "Hi");
  EXPECT_EQ(t->fontSize, 40) << "the style's own field over the one it extends";
  EXPECT_EQ(t->alignment, ui::TextAnchor::MiddleCenter) << "from the style it extends";
  EXPECT_EQ(t->color, (Color{0, 0, 0, 1})) << "the component's own field wins";
}

TEST_F(StylesTest, TheLaterSheetOverridesNamesAndColourNamesBecomeColoursAtAnyDepth) {
  platform::Object* o = Build(R"({"style": "Button", "components": [{"type": "Image"}, {"type": "Fields"}],
                                  "children": [{"components": [{"type": "Image", "color": "play"}]}]})");
  ASSERT_NE(o, nullptr);
  EXPECT_TRUE(problems.empty()) << problems.front();
  const Json& got = o->GetComponent<Fields>()->got;
  EXPECT_EQ(got["look"], "game") << "the game's Button, not the base one";
  // "ink" is defined in the base sheet but used by the game's, so colour names are shared between
  // sheets. The name is replaced even inside a nested object.
  EXPECT_EQ(got["nested"]["edgeColor"], "#FFFFFF");
  // The Button it extends from, Label, has only a Text part, so the image keeps its default white.
  EXPECT_EQ(o->GetComponent<ui::Image>()->color, Color::White()) << "the game's Button sets no image colour";
  const auto* child = o->transform().children()[0]->object().GetComponent<ui::Image>();
  EXPECT_EQ(child->color, (Color{1, 0, 0, 1})) << "a colour name without a style, from the later sheet";
}

struct StyleMiss {
  const char* name;
  const char* prefab;
  const char* problem;
};

// Lets failure messages show the case's name instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const StyleMiss& c) { return out << c.name; }

// Builds on StylesTest, so both sheets are loaded for each case.
class StyleMissTest : public StylesTest, public ::testing::WithParamInterface<StyleMiss> {};

TEST_P(StyleMissTest, IsOneProblemAndTheFieldsKeepTheirDefaults) {
  platform::Object* o = Build(GetParam().prefab);
  ASSERT_NE(o, nullptr) << "what can be built is built";
  ASSERT_EQ(problems.size(), 1u) << (problems.empty() ? "none" : problems.back());
  // The whole text is compared, so rewording a message in the style code means changing the table
  // below.
  EXPECT_EQ(problems[0], GetParam().problem);
  const auto* t = o->GetComponent<ui::Text>();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->color, Color::White());
  EXPECT_EQ(t->text(), "kept") << "the component's own fields are still read";
}

// For "Loop" the chain runs from Loop to Loop2 and back to Loop, so the message names Loop2 as the
// one that closes the circle. A colour problem also carries the path to its field, with the
// component's index and type.
INSTANTIATE_TEST_SUITE_P(
    Names, StyleMissTest,
    ::testing::Values(
        StyleMiss{"UnknownStyle", R"({"style": "Lable", "components": [{"type": "Text", "text": "kept"}]})",
                  "style: no style named \"Lable\""},
        StyleMiss{"StyleExtendingNoStyle", R"({"style": "Orphan", "components": [{"type": "Text", "text": "kept"}]})",
                  "style: \"Orphan\" extends \"Gone\", which is no style"},
        StyleMiss{"StylesExtendingEachOther", R"({"style": "Loop", "components": [{"type": "Text", "text": "kept"}]})",
                  "style: \"Loop2\" extends \"Loop\" in a loop"},
        StyleMiss{"StyleThatIsNotAText", R"({"style": 3, "components": [{"type": "Text", "text": "kept"}]})",
                  "style: expected a text, not number"},
        StyleMiss{"UnknownColour", R"({"components": [{"type": "Text", "text": "kept", "color": "inc"}]})",
                  "components[0] (Text).color: no colour named \"inc\""}),
    [](const ::testing::TestParamInfo<StyleMiss>& info) { return std::string(info.param.name); });

}  // namespace
