/*
 * Drives scripted pointer input through the engine and checks which UI control reacts: clicks,
 * drags, sliders, toggles, text fields and two fingers at once. The fixture puts one canvas in the
 * world; its helpers add buttons that count clicks by name and queue press, move and release
 * events with a frame run after each. The positions assume a 360 by 640 screen, so a control left
 * at the canvas centre is hit at (180, 320). Two small handler components record the drag and
 * pointer events they are sent, and the tests compare those records with hand-worked numbers.
 */
#include <gtest/gtest.h>

#include "platform/ui/canvas_group.h"
#include "platform/ui/input_field.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_builder.h"
#include "support/engine_fixture.h"

using namespace platform;
using namespace platform::ui;

namespace {

// A drag handler standing in for a scrolling list.
class Scroller : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  int begins = 0, drags = 0, ends = 0;
  Vec2 moved{};
  void OnBeginDrag(PointerEventData&) override { ++begins; }
  void OnDrag(PointerEventData& e) override { ++drags; moved += e.delta; }
  void OnEndDrag(PointerEventData&) override { ++ends; }
};

// Notes the pointer of each event it gets.
class Knob : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
 public:
  std::vector<int> downs, ups;
  Vec2 moved{};
  // Stays -1 until a drag arrives, which no pointer id used here equals.
  int dragger = -1;
  void OnPointerDown(PointerEventData& e) override { downs.push_back(e.pointerId); }
  void OnDrag(PointerEventData& e) override {
    moved += e.delta;
    dragger = e.pointerId;
  }
  void OnPointerUp(PointerEventData& e) override { ups.push_back(e.pointerId); }
};

class Pointer : public testing_support::EngineTest {
 protected:
  Object* canvas = CreateCanvas(world());
  // Counts are keyed by name, so buttons sharing a name share a count. Reading a name that was
  // never clicked gives 0, because operator[] adds a zero entry.
  std::map<std::string, int> clicks;

  Button* AddButton(const std::string& name, Vec2 pos, Transform* parent = nullptr) {
    Button* b = CreateButton(parent ? parent : &canvas->transform(), name, name, {100, 100});
    RectOf(b->object())->SetAnchoredPosition(pos);
    // The name is captured by value, since the caller's string may be gone by the time of the
    // click.
    b->onClick.Subscribe([this, name] { ++clicks[name]; });
    return b;
  }
  // Scripted input through the platform, as an input file would feed it.
  void Tap(Vec2 at, Vec2 moveBy = {}) {
    Input& in = engine().input();
    in.Push({InputEvent::Type::PointerDown, at});
    Frames(1);
    // The move is sent in two halves with a frame for each, so a drag spans more than one event:
    // moveBy (0, 30) gives two steps of 15.
    if (moveBy.x != 0 || moveBy.y != 0) {
      in.Push({InputEvent::Type::PointerMove, at + moveBy * 0.5f});
      Frames(1);
      in.Push({InputEvent::Type::PointerMove, at + moveBy});
      Frames(1);
    }
    in.Push({InputEvent::Type::PointerUp, at + moveBy});
    Frames(1);
  }
};

}  // namespace

TEST_F(Pointer, TheTopmostGraphicTakesTheClick) {
  AddButton("Below", {0, 0});
  AddButton("Above", {30, 0});  // later sibling: drawn over the first
  // Below spans x 130 to 230 and Above 160 to 260, so 190 lies on both and the 140 tapped next
  // lies on Below alone.
  Tap({180 + 10, 320});
  EXPECT_EQ(clicks["Above"], 1);
  EXPECT_EQ(clicks["Below"], 0);
  Tap({180 - 40, 320});  // only the lower one is here
  EXPECT_EQ(clicks["Below"], 1);

  // A canvas sorted above wins whatever the creation order.
  Object* front = CreateCanvas(world(), "Front", 5);
  AddButton("Front", {0, 0}, &front->transform());
  // Raises the first canvas from behind the one at order 5 to in front of it, after both were
  // built, so Above takes the next click.
  canvas->GetComponent<Canvas>()->sortingOrder = 10;
  Tap({180 + 10, 320});
  EXPECT_EQ(clicks["Above"], 2);
  EXPECT_EQ(clicks["Front"], 0);
}

TEST_F(Pointer, GroupsBlockOrPassAsSet) {
  // The last two numbers are the clicks expected on the lower and the upper button.
  struct Case { const char* what; float alpha; bool interactable, blocks; int below, above; };
  const Case cases[] = {
      {"plain", 1, true, true, 0, 1},
      {"not interactable but blocking", 1, false, true, 0, 0},
      {"transparent and blocking", 0, true, true, 0, 1},
      {"passing hits through", 1, true, false, 1, 0},
  };
  for (const Case& k : cases) {
    clicks.clear();
    Button* below = AddButton("Below", {0, 0});
    Button* above = AddButton("Above", {0, 0});
    // The group sits on the upper button alone, so a click on the lower one means the hit went
    // through. When the group blocks but is not interactable, neither button clicks.
    auto* g = above->object().AddComponent<CanvasGroup>();
    g->alpha = k.alpha;
    g->interactable = k.interactable;
    g->blocksRaycasts = k.blocks;
    Tap({180, 320});
    EXPECT_EQ(clicks["Below"], k.below) << k.what;
    EXPECT_EQ(clicks["Above"], k.above) << k.what;
    // Both buttons must go before the next case, because its pair takes the same spot and
    // leftovers could catch the tap.
    world().Destroy(&below->object());
    world().Destroy(&above->object());
    Frames(1);
  }
}

TEST_F(Pointer, ClickNeedsTheReleaseOnThePressedObjectAndNoDrag) {
  AddButton("A", {0, 0});
  Tap({180, 320}, {5, 5});  // under the threshold
  EXPECT_EQ(clicks["A"], 1);
  // The button spans x 130 to 230: a release at 210 is still on it, while the later one at 300 is
  // off it.
  Tap({180, 320}, {30, 0});  // moved, but no drag handler and released on it
  EXPECT_EQ(clicks["A"], 2);
  Tap({180, 320}, {120, 0});  // released elsewhere
  EXPECT_EQ(clicks["A"], 2);

  // Inside a scrolling list a drag takes over and cancels the click.
  Object* list = CreateUiObject(world(), &canvas->transform(), "List", {300, 300});
  auto* scroller = list->AddComponent<Scroller>();
  AddButton("Item", {0, 100}, &list->transform());
  // The release at y 450 is still on Item, which spans 370 to 470, so the missing click comes from
  // the list's drag and not from where the pointer was let go.
  Tap({180, 420}, {0, 30});
  EXPECT_EQ(clicks["Item"], 0);
  EXPECT_EQ(scroller->begins, 1);
  EXPECT_EQ(scroller->ends, 1);
  EXPECT_GE(scroller->drags, 1);
  EXPECT_NEAR(scroller->moved.y, 30, 1e-4f);  // y grows upward; the crossing move counts too
  Tap({180, 420}, {0, 4});
  EXPECT_EQ(clicks["Item"], 1);
  EXPECT_EQ(scroller->begins, 1);
}

TEST_F(Pointer, SliderAndToggleFollowThePointer) {
  Image* track = CreateImage(&canvas->transform(), "Slider", Color::White(), {200, 20});
  auto* slider = track->object().AddComponent<Slider>();
  slider->maxValue = 10;
  slider->wholeNumbers = true;
  std::vector<float> values;
  slider->onValueChanged.Subscribe([&](float v) { values.push_back(v); });
  // The track spans x 80 to 280. The pointer passes 230, 180 and 130, which are 7.5, 5 and 2.5 out
  // of 10, and whole numbers round the halves up to 8 and 3.
  Tap({230, 320}, {-100, 0});  // press at 75%, drag to 25%: sliders drag without a threshold
  EXPECT_EQ(values, (std::vector<float>{8, 5, 3}));

  Toggle* toggle = CreateImage(&canvas->transform(), "Toggle")->object().AddComponent<Toggle>();
  RectOf(toggle->object())->SetAnchoredPosition({0, 200});
  std::vector<bool> changes;
  toggle->onValueChanged.Subscribe([&](bool on) { changes.push_back(on); });
  Tap({180, 520});
  Tap({180, 520});
  // The first tap reports false because a new toggle starts switched on.
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

TEST_F(Pointer, InputFieldTakesTypedTextWhileFocused) {
  Image* bg = CreateImage(&canvas->transform(), "Field", Color::White(), {200, 40});
  auto* field = bg->object().AddComponent<InputField>();
  field->textComponent = CreateText(&bg->transform(), "Text", "");
  field->contentType = InputField::ContentType::IntegerNumber;
  field->characterLimit = 4;
  std::vector<std::string> ends;
  field->onEndEdit.Subscribe([&](const std::string& t) { ends.push_back(t); });

  field->InsertText("12");
  EXPECT_EQ(field->text(), "12");  // typed text goes in even before focus when called directly
  field->SetTextWithoutNotify("");
  Tap({180, 320});
  ASSERT_EQ(InputField::focused(), field);
  // The literal is split because a hex escape would otherwise swallow the digits after it. Of the
  // characters offered, the minus sign, 3, 4 and 5 fill the limit of four.
  field->InsertText("-3a4\x01" "567");
  EXPECT_EQ(field->text(), "-345");  // the letter and the control character are refused; four at most
  EXPECT_EQ(field->textComponent->text(), "-345");
  field->DeleteBackward();
  Tap({20, 20});  // a press elsewhere ends the edit
  EXPECT_EQ(InputField::focused(), nullptr);
  // The edit ends once, with the text as it stood after the deletion.
  EXPECT_EQ(ends, std::vector<std::string>{"-34"});
}

TEST_F(Pointer, TwoFingersPressAndDragTwoControlsAtOnce) {
  Knob* knobs[2];
  for (int i = 0; i < 2; ++i) {
    Image* image = CreateImage(&canvas->transform(), "Knob", Color::White(), {100, 100});
    RectOf(image->object())->SetAnchoredPosition({i == 0 ? -100.f : 100.f, 0});
    knobs[i] = image->object().AddComponent<Knob>();
  }
  Input& in = engine().input();
  in.Push({InputEvent::Type::PointerDown, {80, 320}, 0, 1});
  in.Push({InputEvent::Type::PointerDown, {280, 320}, 0, 2});
  Frames(1);
  EXPECT_EQ(knobs[0]->downs, std::vector<int>{1});
  EXPECT_EQ(knobs[1]->downs, std::vector<int>{2});
  for (int step = 1; step <= 3; ++step) {
    // The fingers move in different directions within the same frame, so a mixed-up delta would
    // show in the sums: three steps of 10 give (30, 0) for one knob and (0, -30) for the other.
    in.Push({InputEvent::Type::PointerMove, {80.f + 10 * step, 320}, 0, 1});
    in.Push({InputEvent::Type::PointerMove, {280, 320.f - 10 * step}, 0, 2});
    Frames(1);
  }
  EXPECT_EQ(knobs[0]->moved, Vec2(30, 0));
  EXPECT_EQ(knobs[1]->moved, Vec2(0, -30));
  EXPECT_EQ(knobs[0]->dragger, 1);
  EXPECT_EQ(knobs[1]->dragger, 2);
  in.Push({InputEvent::Type::PointerUp, {280, 290}, 0, 2});
  Frames(1);
  // Lifting the second finger must leave the first knob pressed.
  EXPECT_TRUE(knobs[0]->ups.empty());
  EXPECT_EQ(knobs[1]->ups, std::vector<int>{2});
  in.Push({InputEvent::Type::PointerUp, {110, 320}, 0, 1});
  Frames(1);
  EXPECT_EQ(knobs[0]->ups, std::vector<int>{1});
}
