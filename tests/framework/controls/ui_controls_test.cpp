// The scroll optimiser, the juicy button and the progress bar.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "framework/controls/ui_juicy_button.h"
#include "framework/controls/ui_progress_bar.h"
#include "framework/controls/ui_scroll_optimizer.h"
#include "framework/particles/ui_particle_renderer.h"
#include "platform/input/input.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_builder.h"
#include "support/engine_fixture.h"

using namespace platform;
using namespace tessaro;

namespace {

// The canvas is made in a member initialiser, so it exists before the members and constructors of
// the derived fixtures that build on it.
class ControlsTest : public testing_support::EngineTest {
 protected:
  Object* canvas = ui::CreateCanvas(world());

  void Tap(Vec2 offsetFromMiddle) {
    const Vec2 at = Vec2{180, 320} + offsetFromMiddle;
    // Press and release get a frame each, so the press has been handled before the release
    // arrives.
    engine().input().Push({InputEvent::Type::PointerDown, at});
    Frames(1);
    engine().input().Push({InputEvent::Type::PointerUp, at});
    Frames(1);
  }
};

// A viewport 300 high over a content rectangle whose rows (100 high, one
// child each) hang down from its top.
class ScrollTest : public ControlsTest {
 protected:
  // The declaration order matters: the viewport needs the canvas of the base class, and the
  // content needs the viewport.
  Object* viewport = ui::CreateUiObject(world(), &canvas->transform(), "Viewport", {200, 300});
  Object* content = ui::CreateUiObject(world(), &viewport->transform(), "Content", {200, 1000});
  UIScrollOptimizer* optimizer = nullptr;

  ScrollTest() {
    for (int i = 0; i < 10; ++i) AddRow();
    optimizer = content->AddComponent<UIScrollOptimizer>();
  }
  void AddRow() {
    // The child count serves as the next index, so rows added later continue below the last one:
    // with ten rows present the new one sits at y = -1000.
    const int i = content->transform().childCount();
    Object* row = ui::CreateUiObject(world(), &content->transform(), "Row" + std::to_string(i), {200, 100});
    ui::RectOf(*row)->SetAnchoredPosition({0, -100.f * float(i)});
    // This child is what the optimiser switches by default; the row object itself stays active.
    ui::CreateImage(&row->transform(), "Content");
  }
  // Which rows have their contents on.
  std::vector<int> shown() const {
    std::vector<int> out;
    for (int i = 0; i < content->transform().childCount(); ++i)
      if (content->transform().GetChild(i)->GetChild(0)->object().activeSelf()) out.push_back(i);
    return out;
  }
  // A positive y moves the content up, which brings lower rows into the viewport.
  void ScrollTo(float y) { ui::RectOf(*content)->SetAnchoredPosition({0, y}); }
};

TEST_F(ScrollTest, OnlyTheRowsInTheViewportKeepTheirContentsAndTheSetFollowsTheScroll) {
  Frames(1);
  // The viewport covers 0 to 300, exactly rows 0 to 2. Row 3 starts at 300 and only touches the
  // edge, which does not count as visible.
  EXPECT_EQ(shown(), (std::vector<int>{0, 1, 2}));
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(content->transform().GetChild(i)->object().activeSelf()) << "rows stay";
  ScrollTo(50);
  Frames(16);  // within a quarter of a second
  // Now 50 to 350 is in view, so row 0 is still partly visible and row 3 has come in.
  EXPECT_EQ(shown(), (std::vector<int>{0, 1, 2, 3}));
  ScrollTo(420);
  Frames(16);
  // 420 to 720 cuts through row 4 at the top and row 7 at the bottom.
  EXPECT_EQ(shown(), (std::vector<int>{4, 5, 6, 7}));

  // Rows added at the end, and rows removed from the middle.
  AddRow();
  AddRow();
  ScrollTo(1000);
  Frames(16);
  // Row 9 ends at 1000 and only touches the view, so the two new rows are the only ones shown.
  EXPECT_EQ(shown(), (std::vector<int>{10, 11}));
  world().Destroy(&content->transform().GetChild(3)->object());
  world().Destroy(&content->transform().GetChild(4)->object());
  Frames(16);
  EXPECT_EQ(content->transform().childCount(), 10);
  // Two rows fewer move the last ones from index 10 and 11 to 8 and 9, while their positions in
  // the content stay the same.
  EXPECT_EQ(shown(), (std::vector<int>{8, 9})) << "the last two rows, now at 8 and 9, keep their places";
}

TEST_F(ScrollTest, WithoutManagingChildrenTheRowsThemselvesGoAndAHorizontalListWorksAlong) {
  // From here the row objects are switched themselves, so the checks read the rows and not their
  // children.
  optimizer->manageChild = false;
  // Stretches the lower edge from 300 to 400, which takes in row 3, while row 4 at 400 only
  // touches it.
  optimizer->extraOffset = {0, 100};
  ScrollTo(0);
  Frames(16);
  std::vector<int> active;
  for (int i = 0; i < 10; ++i)
    if (content->transform().GetChild(i)->object().activeSelf()) active.push_back(i);
  EXPECT_EQ(active, (std::vector<int>{0, 1, 2, 3})) << "the extra offset reaches a row further";

  optimizer->scrollDirection = UIScrollOptimizer::ScrollDirection::Horisontal;
  optimizer->extraOffset = {};
  for (int i = 0; i < 10; ++i) {
    // The vertical part left the rows from 4 on switched off; the horizontal part starts with all
    // of them on.
    content->transform().GetChild(i)->object().SetActive(true);
    ui::RectOf(content->transform().GetChild(i)->object())->SetAnchoredPosition({100.f * float(i), 0});
    ui::RectOf(content->transform().GetChild(i)->object())->SetSizeDelta({100, 100});
  }
  ui::RectOf(*content)->SetAnchoredPosition({-150, 0});
  Frames(16);
  active.clear();
  for (int i = 0; i < 10; ++i)
    if (content->transform().GetChild(i)->object().activeSelf()) active.push_back(i);
  EXPECT_EQ(active, (std::vector<int>{1, 2, 3}));
}

class JuicyTest : public ControlsTest {
 protected:
  UiJuicyButton* juicy = nullptr;
  UiParticleEmitter* sparkles = nullptr;
  int clicks = 0;

  JuicyTest() {
    world().BeginBuild();
    ui::Button* b = ui::CreateButton(&canvas->transform(), "Play", "PLAY", {200, 80});
    // This alpha of 0.5 is what the test finds again in disabledColorAlpha and, while the button
    // is disabled, on the canvas group.
    b->colors.disabledColor = {0.8f, 0.8f, 0.8f, 0.5f};
    Object* fx = ui::CreateUiObject(world(), &b->transform(), "Sparkles", {200, 80});
    fx->AddComponent<UiParticleRenderer>();
    sparkles = fx->AddComponent<UiParticleEmitter>();
    // Off, so that when the emitter plays it was the juicy button that started it.
    sparkles->playOnAwake = false;
    // Added last, when the button, its caption and the emitter below it are in place; none of them
    // is assigned by hand.
    juicy = b->object().AddComponent<UiJuicyButton>();
    world().EndBuild();
    juicy->OnClick.Subscribe([this] { ++clicks; });
  }
};

TEST_F(JuicyTest, ItSparklesWhileUsableAndFadesAndLetsTapsThroughWhenNot) {
  ASSERT_NE(juicy->button.get(), nullptr);
  ASSERT_NE(juicy->caption.get(), nullptr);
  ASSERT_EQ(juicy->particles.size(), 1u);
  EXPECT_EQ(juicy->disabledColorAlpha, 0.5f);
  EXPECT_EQ(juicy->button->colors.disabledColor.a, 1) << "the group fades instead";
  Frames(1);
  EXPECT_TRUE(sparkles->IsPlaying()) << "plays when it starts";
  Tap({0, 0});
  EXPECT_EQ(clicks, 1);

  juicy->SetInteractable(false);
  EXPECT_FALSE(sparkles->IsPlaying());
  EXPECT_EQ(juicy->canvasGroup->alpha, 0.5f);
  // The disabled state lives on the canvas group, so code that reads the button's own flag still
  // sees true.
  EXPECT_TRUE(juicy->button->interactable()) << "the button's own flag is left alone";
  Tap({0, 0});
  EXPECT_EQ(clicks, 1) << "taps pass through";

  juicy->SetInteractable(true);
  EXPECT_TRUE(sparkles->IsPlaying());
  EXPECT_EQ(juicy->canvasGroup->alpha, 1);
  Tap({0, 0});
  EXPECT_EQ(clicks, 2);

  juicy->SetText("NEXT");
  EXPECT_EQ(juicy->caption->text(), "NEXT");
  juicy->SetActive(false);
  // Switching the juicy button acts on the object that holds the button.
  EXPECT_FALSE(juicy->button->object().activeSelf());
}

TEST_F(ControlsTest, AProgressBarShowsTheValueAsAFractionOfItsFullWidth) {
  Object* o = ui::CreateUiObject(world(), &canvas->transform(), "Bar", {200, 10});
  auto* bar = o->AddComponent<UIProgressBar>();
  auto width = [o] { return ui::RectOf(*o)->rect().width; };
  struct Case { float value, max, width; };
  // Width is value / max of 200, kept within 0 and 200: 3 of 5 gives 120, 7 of 5 stops at 200, -1
  // gives 0. A max of 0 gives an empty bar rather than a division by zero. The NAN row expects the
  // same 100 that the row before it left, and INFINITY fills the bar.
  const Case cases[] = {{3, 5, 120}, {7, 5, 200}, {-1, 5, 0}, {1, 0, 0}, {2.5f, 5, 100}, {NAN, 5, 100},
                        {INFINITY, 5, 200}};
  for (const Case& c : cases) {
    bar->Set(c.value, c.max);
    EXPECT_FLOAT_EQ(width(), c.width) << c.value << " of " << c.max;
  }
  // If the current width were taken as the full one, the bar would stay at 0 after the row with
  // -1.
  EXPECT_EQ(bar->initwidth, 200) << "the full width is taken once";
}

}  // namespace
