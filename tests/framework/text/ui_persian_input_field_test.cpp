/*
 * Checks the component that shows an input field's typed text shaped for right-to-left display.
 * The tests build a field, attach the component and then compare what its own text object shows
 * with what the field holds. Attaching does the setup at once, so the field's label has to be
 * assigned first; without a usable label the component logs a message and disables itself. After
 * that, text changes on the field drive the shown copy, while the field's own text stays as typed.
 */
#include "framework/text/ui_persian_input_field.h"

#include <gtest/gtest.h>

#include "framework/text/persian_text_ui.h"
#include "platform/ui/ui_builder.h"
#include "support/engine_fixture.h"

namespace tessaro {
namespace {

using platform::ui::InputField;
using platform::ui::Text;

class PersianInputField : public testing_support::EngineTest {
 protected:
  // A field with its label on a child object, as UI templates build them.
  InputField* CreateField(bool withLabel = true) {
    platform::Object* canvas = platform::ui::CreateCanvas(world());
    platform::Object* object = platform::ui::CreateUiObject(world(), &canvas->transform(), "NameField", {300, 60});
    auto* field = object->AddComponent<InputField>();
    if (withLabel) {
      label_ = platform::ui::CreateText(&object->transform(), "Text", "", 24, {300, 60});
      // Has to happen before a test adds the component, which looks for the label as it is added.
      field->textComponent = label_;
    }
    return field;
  }

  // Stays null when CreateField is called without a label.
  Text* label_ = nullptr;
};

TEST_F(PersianInputField, ShowsTheTypedTextShapedInACopyOfTheLabel) {
  InputField* field = CreateField();
  auto* persian = field->object().AddComponent<UIPersianInputField>();
  Text* shown = persian->inputText();
  ASSERT_NE(shown, nullptr);
  EXPECT_NE(shown, label_);
  EXPECT_EQ(shown->transform().parent(), label_->transform().parent());
  // The original label is made transparent instead of being removed, so only the shaped copy is
  // visible. The copy is no raycast target, so it can't take pointer hits meant for the field.
  EXPECT_EQ(label_->color.a, 0.f);
  EXPECT_FALSE(shown->raycastTarget);
  EXPECT_EQ(persian->inputField(), field);

  field->SetText("  \u0633\u0644\u0627\u0645 \"x\"\n");
  // Before shaping, the two leading spaces and the final newline are dropped and the double quotes
  // become single ones.
  EXPECT_EQ(shown->text(), localization::PersianTextUI::ShapeText("\u0633\u0644\u0627\u0645 'x'", true));
  EXPECT_EQ(field->text(), "  \u0633\u0644\u0627\u0645 \"x\"\n");  // the field keeps what was typed

  // Enabling shows the field's current text, even one set without notice.
  persian->SetEnabled(false);
  // No change notice goes out, so only the enabling below can bring this text to the copy.
  field->SetTextWithoutNotify("\u0628\u0644\u0627");
  persian->SetEnabled(true);
  EXPECT_EQ(shown->text(), "\uFEFC\uFE91");
}

TEST_F(PersianInputField, WithoutAFieldOrLabelItSaysSoAndStops) {
  platform::Object* bare = world().CreateObject("Bare");
  auto* alone = bare->AddComponent<UIPersianInputField>();
  EXPECT_FALSE(alone->enabled());
  EXPECT_TRUE(log_.Contains("Can't find objects in Bare"));

  InputField* field = CreateField(false);
  // The field exists this time but its textComponent is null, which must end in the same refusal.
  auto* unlabeled = field->object().AddComponent<UIPersianInputField>();
  EXPECT_FALSE(unlabeled->enabled());
  EXPECT_TRUE(log_.Contains("Can't find objects in NameField"));
  EXPECT_EQ(unlabeled->inputText(), nullptr);
}

TEST_F(PersianInputField, ALabelOnTheFieldsOwnObjectIsRefused) {
  InputField* field = CreateField(false);
  Text* own = field->object().AddComponent<Text>();
  own->SetText("typed");
  field->textComponent = own;
  // Taken before the component is added, to show that a refusal leaves the label's alpha alone.
  const platform::Color before = own->color;
  auto* persian = field->object().AddComponent<UIPersianInputField>();
  EXPECT_FALSE(persian->enabled());
  EXPECT_TRUE(log_.Contains("Can't find objects in NameField"));
  EXPECT_EQ(persian->inputText(), nullptr);
  EXPECT_EQ(own->color.a, before.a) << "the label was hidden with nothing to show in its place";
  // No copy of the field's object, which would bring a second field along.
  EXPECT_EQ(world().FindObjectsOfType<InputField>().size(), 1u);
  // The counts cover the whole world, so a stray clone is caught wherever it was parented.
  EXPECT_EQ(world().FindObjectsOfType<UIPersianInputField>().size(), 1u);
  EXPECT_EQ(world().FindObjectsOfType<Text>().size(), 1u);
}

TEST_F(PersianInputField, FieldOutlivingTheComponentIsSafe) {
  InputField* field = CreateField();
  auto* persian = field->object().AddComponent<UIPersianInputField>();
  Text* shown = persian->inputText();
  field->SetText("\u0628");
  world().Destroy(persian);
  // Gives the destruction a frame to take effect before the field changes again.
  Frames(1);
  field->SetText("\u0628\u0628");
  // Still the isolated form of the single beh. Had the change been handled, two joined letters,
  // U+FE90 U+FE91, would show.
  EXPECT_EQ(shown->text(), "\uFE8F");
}

}  // namespace
}  // namespace tessaro
