/*
 * Builds UI trees from JSON through Templates::Build and reads the finished components back. A
 * sound prefab must give no problems and the fields it names; a bad one must still give an object,
 * with its faults listed in `problems`.
 */
#include <gtest/gtest.h>

#include "platform/resources/templates.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "support/engine_fixture.h"

using namespace platform;
using namespace platform::ui;

class UiPrefab : public testing_support::EngineTest {};

TEST_F(UiPrefab, PrefabsBuildUiFromTheirFields) {
  Json prefab = Json::parse(R"({
    "name": "Menu",
    "components": [ { "type": "RectTransform" }, { "type": "Canvas", "sortingOrder": 3 } ],
    "children": [ {
      "name": "Play",
      "components": [
        { "type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
          "anchoredPosition": [0, 40], "sizeDelta": [200, 60] },
        { "type": "Image", "color": "#33CC66", "imageType": "Sliced" },
        { "type": "CanvasGroup", "alpha": 0.5 },
        { "type": "Button", "interactable": false } ],
      "children": [ { "name": "Label", "components": [
        { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
        { "type": "Text", "text": "PLAY", "fontSize": 30, "alignment": "MiddleCenter" } ] } ] } ] })");
  std::vector<std::string> problems;
  Object* menu = Templates::Build(world(), prefab, nullptr, problems);
  ASSERT_TRUE(menu);
  // The message is evaluated only when the check fails, so front() is never called on an empty
  // list.
  EXPECT_TRUE(problems.empty()) << problems.front();
  EXPECT_EQ(menu->GetComponent<Canvas>()->sortingOrder, 3);
  Object* play = &menu->transform().Find("Play")->object();
  EXPECT_FALSE(play->GetComponent<Button>()->interactable());
  EXPECT_EQ(play->GetComponent<CanvasGroup>()->alpha, 0.5f);
  auto corners = RectOf(*play)->GetWorldCorners();
  // Play hangs from the bottom centre (180, 0): half its width of 200 to the left gives 80, and
  // the offset lifts it to 40.
  EXPECT_NEAR(corners[0].x, 80, 1e-3f);
  EXPECT_NEAR(corners[0].y, 40, 1e-3f);
  Text* label = menu->transform().Find("Play/Label")->object().GetComponent<Text>();
  EXPECT_EQ(label->text(), "PLAY");
  EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
  // The label stretches over its parent with no size difference, so it takes Play's full width.
  EXPECT_NEAR(RectOf(label->object())->rect().width, 200, 1e-3f);

  // Cleared so that the count below covers only the second build.
  problems.clear();
  Object* bad = Templates::Build(world(), Json::parse(R"({"components": [
      { "type": "Text", "alignment": "Sideways" }, { "type": "Canvas", "renderMode": 7 } ]})"), nullptr, problems);
  ASSERT_TRUE(bad);
  // One problem for each wrong value, an unknown name and an out-of-range number, in component
  // order; the first does not stop the second from being found.
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("alignment"), std::string::npos);
  EXPECT_NE(problems[1].find("renderMode"), std::string::npos);
}
