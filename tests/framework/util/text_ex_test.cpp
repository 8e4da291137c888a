// Fitting a text's alignment to the reading direction.
#include "framework/util/text_ex.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/scene/object.h"
#include "platform/ui/ui_builder.h"
#include "support/engine_fixture.h"

namespace {

using platform::ui::TextAnchor;
using namespace tessaro;

// One row of the table: the alignment before the call, the direction, and the alignment expected
// after it.
struct AlignmentCase {
  // Also used as the test's name suffix, so it must be unique and hold only letters, digits or
  // underscores.
  std::string name;
  TextAnchor alignment;
  bool rtl;
  TextAnchor fitted;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const AlignmentCase& c, std::ostream* out) { *out << c.name; }

// All nine alignments in both directions: left and right swap to the reading
// direction within their row, centred ones never move.
const AlignmentCase kAlignments[] = {
    {"UpperLeftRtl", TextAnchor::UpperLeft, true, TextAnchor::UpperRight},
    {"UpperLeftLtr", TextAnchor::UpperLeft, false, TextAnchor::UpperLeft},
    {"UpperCenterRtl", TextAnchor::UpperCenter, true, TextAnchor::UpperCenter},
    {"UpperCenterLtr", TextAnchor::UpperCenter, false, TextAnchor::UpperCenter},
    {"UpperRightRtl", TextAnchor::UpperRight, true, TextAnchor::UpperRight},
    {"UpperRightLtr", TextAnchor::UpperRight, false, TextAnchor::UpperLeft},
    {"MiddleLeftRtl", TextAnchor::MiddleLeft, true, TextAnchor::MiddleRight},
    {"MiddleLeftLtr", TextAnchor::MiddleLeft, false, TextAnchor::MiddleLeft},
    {"MiddleCenterRtl", TextAnchor::MiddleCenter, true, TextAnchor::MiddleCenter},
    {"MiddleCenterLtr", TextAnchor::MiddleCenter, false, TextAnchor::MiddleCenter},
    {"MiddleRightRtl", TextAnchor::MiddleRight, true, TextAnchor::MiddleRight},
    {"MiddleRightLtr", TextAnchor::MiddleRight, false, TextAnchor::MiddleLeft},
    {"LowerLeftRtl", TextAnchor::LowerLeft, true, TextAnchor::LowerRight},
    {"LowerLeftLtr", TextAnchor::LowerLeft, false, TextAnchor::LowerLeft},
    {"LowerCenterRtl", TextAnchor::LowerCenter, true, TextAnchor::LowerCenter},
    {"LowerCenterLtr", TextAnchor::LowerCenter, false, TextAnchor::LowerCenter},
    {"LowerRightRtl", TextAnchor::LowerRight, true, TextAnchor::LowerRight},
    {"LowerRightLtr", TextAnchor::LowerRight, false, TextAnchor::LowerLeft},
};

// WithParamInterface adds the parameter alone. TestWithParam would bring a second testing::Test
// base beside the one from EngineTest.
class FitAlignment : public testing_support::EngineTest, public testing::WithParamInterface<AlignmentCase> {};

TEST_P(FitAlignment, SwapsLeftAndRightToTheReadingDirection) {
  const AlignmentCase& c = GetParam();
  platform::Object* canvas = platform::ui::CreateCanvas(world());
  platform::ui::Text* text = platform::ui::CreateText(&canvas->transform(), "Label", "salam", 20);
  // Set after creation, so the row's value and not the builder's choice is what gets fitted.
  text->alignment = c.alignment;
  EXPECT_EQ(TextEx::FitAlignment(text, c.rtl), text) << "returns the text, so calls chain";
  EXPECT_EQ(text->alignment, c.fitted);
  // A plain left-right swap would fail here: UpperLeft fitted to right-to-left becomes UpperRight,
  // and a second call must leave it UpperRight.
  TextEx::FitAlignment(text, c.rtl);
  EXPECT_EQ(text->alignment, c.fitted) << "fitting twice to one direction changes nothing more";
}

// The lambda turns each row's name into the test name, so a failing row can be picked out or run
// alone.
INSTANTIATE_TEST_SUITE_P(Alignments, FitAlignment, testing::ValuesIn(kAlignments),
                         [](const testing::TestParamInfo<AlignmentCase>& info) { return info.param.name; });

// Needs no world, so it uses a plain TEST with the mesh on the stack.
TEST(FitAlignmentOf3DText, KeepsItsAlignmentInEitherDirection) {
  platform::TextMesh mesh;
  for (const char* anchor : {"left", "center", "right"}) {
    mesh.anchor = anchor;
    // The anchor is not reset between directions, so the second call works on what the first one
    // left.
    for (bool rtl : {true, false}) {
      EXPECT_EQ(TextEx::FitAlignment(&mesh, rtl), &mesh);
      EXPECT_EQ(mesh.anchor, anchor) << (rtl ? "right-to-left" : "left-to-right");
    }
  }
  // The cast picks the overload for UI text, because a bare nullptr would fit both pointer types.
  // Null comes back as null.
  EXPECT_EQ(TextEx::FitAlignment(static_cast<platform::ui::Text*>(nullptr), true), nullptr);
}

}  // namespace
