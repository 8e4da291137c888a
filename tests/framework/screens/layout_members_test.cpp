// A screen's members bound to the objects its layout names: by name, by path
// or as the screen's own object, in lists and groups, before the screen's
// Awake; and every way a name can miss is one problem naming the member.
#include "framework/screens/layout_members.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "framework/screens/screen_templates.h"
#include "platform/resources/templates.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "support/engine_fixture.h"

namespace {

using platform::Json;
using platform::Object;
using platform::Ref;
namespace ui = platform::ui;

// Has a member for each form of binding the tests use: a component, a plain object, an optional
// member, a fixed-size list, a list of groups and a plain value. The keys are fields of the
// screen's component entry in the layout; DeclareMembers ties each key to its member, and the
// tests read the members after the build.
class Screen_Probe : public tessaro::GameState {
 public:
  struct Slot {
    Ref<Object> tick;
    Ref<ui::Image> icon;
  };
  Ref<ui::Button> button;
  Ref<ui::Text> label;
  Ref<Object> panel, self;
  Ref<ui::Button> extra;  // optional
  std::array<Ref<ui::Image>, 2> dots;
  std::array<Slot, 2> slots;
  // The layout used by the tests gives 3.5, so a value that was never read would still show as 2.
  float timer = 2;
  // Noted inside Awake, because once the build has returned a test can no longer tell which came
  // first, the binding or Awake.
  bool awakeSawButton = false;

  void DeclareMembers(tessaro::LayoutMembers& m) override {
    m.Bind("button", button);
    m.Bind("label", label);
    m.Bind("panel", panel);
    m.Bind("self", self);
    // The flag is what makes a missing key acceptable. "panel" is declared without it, and leaving
    // that one out is reported as a problem.
    m.Bind("extra", extra, tessaro::LayoutMembers::Optional);
    m.Bind("dots", dots);
    // The lambda declares one entry under its short names. The list name and index are put in
    // front of them in a report, so a miss in the second entry reads "slots[1].tick".
    m.Bind<Slot, 2>("slots", slots, [](tessaro::LayoutMembers& s, Slot& slot) {
      s.Bind("tick", slot.tick);
      s.Bind("icon", slot.icon);
    });
    m.Value("timer", timer);
  }
  void Awake() override { awakeSawButton = button.get() != nullptr; }
};

// The layout's objects: Panel/Play (a button with a label "Text"), Title
// (a text), two slots each with a Tick and an Icon, and two dots.
Json Layout(const Json& fields) {
  // "Tick" and "Icon" occur under both slots, so the bare name is ambiguous while "Slot1/Tick" is
  // not. Renaming or adding objects here can change what the miss cases below report.
  Json layout = Json::parse(R"({"name": "Screen", "components": [{"type": "Screen_Probe"}], "children": [
    {"name": "Panel", "children": [
      {"name": "Play", "components": [{"type": "Image"}, {"type": "Button"}],
       "children": [{"name": "Text", "components": [{"type": "Text"}]}]}]},
    {"name": "Title", "components": [{"type": "Text"}]},
    {"name": "Slot1", "children": [{"name": "Tick"}, {"name": "Icon", "components": [{"type": "Image"}]}]},
    {"name": "Slot2", "children": [{"name": "Tick"}, {"name": "Icon", "components": [{"type": "Image"}]}]},
    {"name": "Dot1", "components": [{"type": "Image"}]},
    {"name": "Dot2", "components": [{"type": "Image"}]}]})");
  // The fields land beside "type" in the screen's own component entry, which is why each expected
  // problem starts with "components[0] (Screen_Probe).". A field called "type" would replace the
  // component's type.
  for (auto it = fields.begin(); it != fields.end(); ++it) layout["components"][0][it.key()] = *it;
  return layout;
}

// A layout without problems, which the miss cases copy and then spoil in one place. It has no
// "extra" key, so it binds without a problem only because that member is optional.
const Json kBound = Json::parse(R"({"button": "Play", "label": "Title", "panel": "Panel", "self": ".",
  "dots": ["Dot1", "Dot2"],
  "slots": [{"tick": "Slot1/Tick", "icon": "Slot1/Icon"}, {"tick": "Slot2/Tick", "icon": "Slot2/Icon"}],
  "timer": 3.5})");

class LayoutMembersTest : public testing_support::EngineTest {
 protected:
  // The type must be registered before Build, since the layout refers to it only by the text
  // "Screen_Probe".
  LayoutMembersTest() { tessaro::RegisterScreenType<Screen_Probe>(); }
  // Clears the problems first, so the list holds those of the latest build only. Null means that
  // no root was built or that the root has no Screen_Probe, so callers assert the result before
  // using it.
  Screen_Probe* Build(const Json& fields) {
    problems.clear();
    Object* root = platform::Templates::Build(world(), Layout(fields), nullptr, problems);
    return root ? root->GetComponent<Screen_Probe>() : nullptr;
  }
  std::vector<std::string> problems;
};

TEST_F(LayoutMembersTest, NamesPathsListsAndGroupsBindBeforeTheScreenWakes) {
  Screen_Probe* s = Build(kBound);
  ASSERT_NE(s, nullptr);
  // The streamed part is evaluated only when the expectation fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(problems.empty()) << problems.front();
  Object& root = s->object();
  EXPECT_EQ(s->button.get(), root.transform().Find("Panel/Play")->object().GetComponent<ui::Button>());
  EXPECT_EQ(s->label.get(), root.transform().Find("Title")->object().GetComponent<ui::Text>());
  EXPECT_EQ(s->panel.get(), &root.transform().Find("Panel")->object());
  EXPECT_EQ(s->self.get(), &root);
  EXPECT_EQ(s->extra.get(), nullptr) << "an optional member the layout leaves out stays empty, quietly";
  for (int i = 0; i < 2; ++i) {
    // Object names count from 1 and the arrays from 0: i = 0 checks Slot1 and Dot1.
    const std::string slot = "Slot" + std::to_string(i + 1);
    EXPECT_EQ(s->dots[i].get(), root.transform().Find("Dot" + std::to_string(i + 1))->object().GetComponent<ui::Image>());
    EXPECT_EQ(s->slots[i].tick.get(), &root.transform().Find(slot + "/Tick")->object());
    EXPECT_EQ(s->slots[i].icon.get(), root.transform().Find(slot + "/Icon")->object().GetComponent<ui::Image>());
  }
  EXPECT_FLOAT_EQ(s->timer, 3.5f);
  EXPECT_TRUE(s->awakeSawButton) << "members are bound before Awake";
}

struct Miss {
  const char* name;
  Json fields;       // replace or add these fields of the bound layout
  const char* problem;  // the whole problem, after the screen component's place
  // Stays null for cases where no single member is checked for being empty, such as an undeclared
  // key.
  const char* emptied = nullptr;  // the member left empty
};

// GoogleTest prints a parameter through this operator, so a failure shows the case's name instead
// of raw bytes.
std::ostream& operator<<(std::ostream& out, const Miss& c) { return out << c.name; }

class LayoutMissTest : public LayoutMembersTest, public ::testing::WithParamInterface<Miss> {};

TEST_P(LayoutMissTest, IsOneProblemNamingTheMemberAndTheRestStillBinds) {
  Json fields = kBound;
  for (auto it = GetParam().fields.begin(); it != GetParam().fields.end(); ++it) {
    // A JSON null stands for "take the key out": {"panel", nullptr} erases "panel", while
    // {"buton", "Play"} adds a key and leaves the correct "button" in place.
    if (it->is_null()) fields.erase(it.key());
    else fields[it.key()] = *it;
  }
  Screen_Probe* s = Build(fields);
  // A miss does not stop the build: the screen must still exist for its other members to be
  // checked.
  ASSERT_NE(s, nullptr);
  // Also fails when there are no problems at all, hence the test for empty before back().
  ASSERT_EQ(problems.size(), 1u) << (problems.empty() ? "no problem" : problems.back());
  const std::string expected = std::string("components[0] (Screen_Probe).") + GetParam().problem;
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test. The "timer: " case relies on that: it fixes the member's name and leaves the rest of the
  // message open.
  EXPECT_EQ(problems[0].rfind(expected, 0), 0u) << problems[0];
  if (const char* member = GetParam().emptied) {
    const std::string m = member;
    // A name other than the first three falls through to slots[1].tick, which is what "slots"
    // means here. A case that empties another member needs its own branch, or it would check the
    // wrong one.
    const bool empty = m == "button" ? !s->button : m == "label" ? !s->label : m == "panel" ? !s->panel : !s->slots[1].tick;
    EXPECT_TRUE(empty) << m;
  }
  EXPECT_TRUE(s->self) << "the other members are bound";
}

// Each case spoils one thing, so exactly one problem is expected; "Tick" gives a count of 2
// because both slots have one. The last argument turns the case's name into the test's name, so
// names must be unique and made of characters GoogleTest accepts there, without spaces.
INSTANTIATE_TEST_SUITE_P(
    Layouts, LayoutMissTest,
    ::testing::Values(
        Miss{"NameOfNoObject", {{"button", "Start"}}, "button: no object named \"Start\"", "button"},
        Miss{"NameOfTwoObjects", {{"label", "Tick"}}, "label: 2 objects are named \"Tick\"; give its path", "label"},
        Miss{"PathOfNoObject", {{"panel", "Panel/Gone"}}, "panel: no object at \"Panel/Gone\"", "panel"},
        Miss{"ObjectWithoutTheComponent", {{"button", "Title"}}, "button: \"Title\" has no Button", "button"},
        Miss{"RequiredMemberLeftOut", {{"panel", nullptr}}, "panel: not bound: the layout names no object for it", "panel"},
        Miss{"MemberThatIsNotAText", {{"label", 4}}, "label: expected the name or path of an object, not number", "label"},
        Miss{"MemberNoScreenDeclares", {{"buton", "Play"}}, "buton: no such member"},
        Miss{"ListOfTheWrongLength", Json::parse(R"({"dots": ["Dot1"]})"), "dots: expected 2 entries, not 1"},
        Miss{"GroupMemberOfNoObject",
             Json::parse(R"({"slots": [{"tick": "Slot1/Tick", "icon": "Slot1/Icon"},
                                       {"tick": "Slot3/Tick", "icon": "Slot2/Icon"}]})"),
             "slots[1].tick: no object at \"Slot3/Tick\"", "slots"},
        Miss{"ValueOfTheWrongType", {{"timer", "two"}}, "timer: "}),
    [](const ::testing::TestParamInfo<Miss>& info) { return std::string(info.param.name); });

}  // namespace
