// The colour animators and colour sets on the headless clock (1/60 s a frame).
#include <gtest/gtest.h>

#include <cmath>

#include "framework/colour/color_animation_broadcaster.h"
#include "framework/colour/color_animations.h"
#include "framework/colour/color_sets.h"
#include "framework/colour/old_ui_color_animation.h"
#include "platform/render/mesh_renderer.h"
#include "platform/resources/templates.h"
#include "platform/ui/ui_builder.h"
#include "support/engine_fixture.h"

using namespace platform;
using namespace tessaro;
using namespace tessaro::widgets;

namespace {

// Four different channel values, so a channel that was swapped or overwritten shows up in a
// comparison.
const Color kTint{0.2f, 0.4f, 0.6f, 0.8f};

MinMaxGradient BlackToWhite() { return MinMaxGradient(Gradient::TwoColors(Color::Black(), Color::White())); }

class Colour : public testing_support::EngineTest {
 protected:
  // The first frame of a run has no length; animators start from the second.
  Colour() {
    RegisterRenderComponents();
    Frames(1);
  }

  // A member initialiser runs before the constructor body, so the canvas is already in the world
  // when the first frame runs.
  Object* canvas = ui::CreateCanvas(world());

  ui::Image* Image(const char* name = "Image") {
    ui::Image* image = ui::CreateImage(&canvas->transform(), name, kTint);
    return image;
  }
  template <class W, class F>
  W* Add(Object& o, F settings) {
    // The build scope closes on return, after the gradient and the caller's settings are on the
    // component, so switches such as autoStart are set before the build ends.
    World::BuildScope build(world());
    auto* w = o.AddComponent<W>();
    w->color = BlackToWhite();
    settings(*w);
    return w;
  }
};

TEST_F(Colour, EachModeRunsTheGradientItsWay) {
  // The samples are taken after 30, 90 and 150 frames, at 0.5, 1.5 and 2.5 s of a one-second
  // gradient. Once has reached the end by the second sample and stays at 1.
  const struct { AnimationMode mode; float atHalf, atOneAndAHalf, atTwoAndAHalf; } cases[] = {
      {AnimationMode::PingPong, 0.5f, 0.5f, 0.5f},  // forward, back, forward
      {AnimationMode::Loop, 0.5f, 0.5f, 0.5f},
      {AnimationMode::Once, 0.5f, 1.f, 1.f},
  };
  for (const auto& c : cases) {
    ui::Image* image = Image();
    auto* a = Add<UiColorAnimation>(image->object(), [&](auto& w) { w.animationMode = c.mode; });
    Frames(30);
    EXPECT_NEAR(image->color.r, c.atHalf, 1e-3f) << int(c.mode);
    Frames(60);
    // A loop loses at most a frame at each turn.
    EXPECT_NEAR(image->color.r, c.atOneAndAHalf, 0.04f) << int(c.mode);
    Frames(60);
    EXPECT_NEAR(image->color.r, c.atTwoAndAHalf, 0.04f) << int(c.mode);
    a->Stop();
    EXPECT_EQ(image->color, kTint);  // the colour it had when it started
    // The image is removed so that the next mode starts on a fresh one.
    world().Destroy(&image->object());
  }
}

TEST_F(Colour, PingPongTurnsRoundAtTheEnds) {
  ui::Image* image = Image();
  // No settings are changed, so this runs the animator's default mode, which turns round at the
  // ends.
  auto* a = Add<UiColorAnimation>(image->object(), [](auto&) {});
  // Sums of frame steps land a hair either side of a whole second: a frame of slack.
  const float frame = 1 / 60.f + 1e-4f;
  // One frame past the end, so the turn has happened whichever side of a whole second the sum fell
  // on.
  Frames(61);
  EXPECT_NEAR(a->time, 1, frame);
  EXPECT_EQ(a->timeDirection, -1);
  // 75 frames are 1.25 s: a quarter of the way back, hence 0.75.
  Frames(14);
  EXPECT_NEAR(image->color.r, 0.75f, frame);  // on the way back
  Frames(47);
  EXPECT_NEAR(a->time, 0, frame);
  EXPECT_EQ(a->timeDirection, 1);
  Frames(14);
  // 136 frames have passed and two turns lie behind, each of which may shift the time by a frame,
  // so the slack is doubled.
  EXPECT_NEAR(image->color.r, 0.25f, 2 * frame);
  EXPECT_EQ(a->timeDirection, 1);
}

TEST_F(Colour, LoopJumpsBackToTheStartAfterEachPass) {
  ui::Image* image = Image();
  auto* a = Add<UiColorAnimation>(image->object(), [](auto& w) { w.animationMode = AnimationMode::Loop; });
  // Starting below any valid time keeps the first frame from counting as a jump.
  float previous = -1;
  int jumps = 0;
  // 130 frames are a little over two seconds, which takes in the jumps at about 1 s and 2 s and
  // stops well before a third.
  for (int i = 0; i < 130; ++i) {
    Frames(1);
    if (a->time < previous) ++jumps;
    previous = a->time;
  }
  EXPECT_EQ(jumps, 2);
}

TEST_F(Colour, CopyModesKeepWhatOtherCodeSet) {
  ui::Image* rgb = Image("Rgb");
  Add<UiColorAnimation>(rgb->object(), [](auto& w) { w.copyMode = CopyMode::RGB; });
  ui::Image* alpha = Image("Alpha");
  Add<UiColorAnimation>(alpha->object(), [](auto& w) {
    w.copyMode = CopyMode::Alpha;
    // White throughout with alpha rising from 0 to 1, so here alpha rather than red tells the
    // position. White also differs from the tint in red and green, so a copied colour would show.
    w.color = MinMaxGradient(Gradient({{Color::White(), 0}}, {{0, 0}, {1, 1}}));
  });
  Frames(10);
  // Written in the middle of the run: an animator that wrote the whole colour would undo both
  // changes on the next of the 20 frames.
  rgb->color.a = 0.3f;    // a fade by other code
  alpha->color.g = 0.9f;  // a tint by other code
  Frames(20);
  EXPECT_NEAR(rgb->color.r, 0.5f, 1e-3f);
  EXPECT_FLOAT_EQ(rgb->color.a, 0.3f);
  EXPECT_NEAR(alpha->color.a, 0.5f, 1e-3f);
  EXPECT_FLOAT_EQ(alpha->color.g, 0.9f);
  EXPECT_FLOAT_EQ(alpha->color.r, kTint.r);
}

TEST_F(Colour, ARendererAnimatorWritesItsOwnCopyOfASharedMaterial) {
  auto shared = std::make_shared<Material>();
  shared->color = kTint;
  MeshRenderer* renderers[2];
  for (auto*& r : renderers) {
    r = world().CreateObject("Crate")->AddComponent<MeshRenderer>();
    // Both renderers point at one material and only the first gets an animator. The test's own
    // pointer is kept to check that the original was not written.
    r->sharedMaterial = shared;
  }
  Add<ColorAnimationAlways>(renderers[0]->object(), [](auto&) {});
  Frames(30);
  // The first renderer's material now differs from the shared one, so it was given its own copy to
  // animate.
  EXPECT_NEAR(renderers[0]->sharedMaterial->color.r, 0.5f, 1e-3f);
  EXPECT_EQ(renderers[1]->sharedMaterial->color, kTint);
  EXPECT_EQ(shared->color, kTint);
}

TEST_F(Colour, ARendererAnimatorWithoutItsMaterialElementDoesNothingAndStaysOutOfItsFamily) {
  auto* r = world().CreateObject("Crate")->AddComponent<MeshRenderer>();
  r->color = kTint;
  // The renderer has nothing at index 1, so there is no colour to read or write.
  auto* a = Add<ColorAnimationAlways>(r->object(), [](auto& w) { w.targetMaterialElement = 1; });
  Frames(30);
  EXPECT_EQ(r->color, kTint);
  EXPECT_FALSE(a->enabled());
  // The family list is shared by the whole class and is what outside code goes through, so an
  // animator without a target must not be in it.
  EXPECT_TRUE(ColorAnimation3D::Family::all().empty());
  // Not even a direct Play brings it to write a colour.
  a->Play(true);
  Frames(5);
  EXPECT_EQ(r->color, kTint);
}

TEST_F(Colour, TheBroadcasterDrivesBothFamiliesByTag) {
  auto* r = world().CreateObject("Crate")->AddComponent<MeshRenderer>();
  r->object().SetTag("Glow");
  // With autoStart off the animators stay idle until the broadcaster calls them, so being enabled
  // below can only come from PlayAll.
  auto* onRenderer = Add<ColorAnimationAlways>(r->object(), [](auto& w) { w.autoStart = false; });
  ui::Image* tagged = Image("Tagged");
  tagged->object().SetTag("Glow");
  auto* onGraphic = Add<UiColorAnimation>(tagged->object(), [](auto& w) { w.autoStart = false; });
  ui::Image* plain = Image("Plain");
  auto* untagged = Add<UiColorAnimation>(plain->object(), [](auto& w) { w.autoStart = false; });
  Frames(1);
  auto* b = world().CreateObject("Broadcaster")->AddComponent<ColorAnimationBroadcaster>();
  b->targetTag = "Glow";
  b->PlayAll(true);
  EXPECT_TRUE(onRenderer->enabled());
  EXPECT_TRUE(onGraphic->enabled());
  EXPECT_FALSE(untagged->enabled());
  Frames(30);
  EXPECT_NEAR(tagged->color.r, 0.5f, 1e-3f);
  // With the tag cleared, the call also reaches animators whose objects carry a tag: both of the
  // Glow ones stop.
  b->targetTag.clear();
  b->StopAll();
  EXPECT_FALSE(onRenderer->enabled() || onGraphic->enabled());
  // Stopping puts back the colour from before the start: the tint on the image and the renderer's
  // untouched white.
  EXPECT_EQ(tagged->color, kTint);
  EXPECT_EQ(r->color, Color::White());
}

TEST_F(Colour, SetsPickTheirEntryAndIgnoreIndexesOutsideTheirList) {
  ui::Image* image = Image();
  auto* set = image->object().AddComponent<UiColorSet>();
  set->list = {Color{1, 0, 0, 1}, Color{0, 1, 0, 1}, Color{0, 0, 1, 1}};
  set->Set(2);
  EXPECT_EQ(image->color, Color(0, 0, 1, 1));
  for (int outside : {3, -1, 1000}) set->Set(outside);
  EXPECT_EQ(image->color, Color(0, 0, 1, 1));
  // Three indexes outside the list leave a single warning in the log, so a faulty caller does not
  // flood it.
  EXPECT_EQ(log_.Count("has no entry"), 1);

  auto* r = world().CreateObject("Crate")->AddComponent<MeshRenderer>();
  auto* colors = r->object().AddComponent<ColorSet>();
  colors->colors = {kTint};
  colors->Set(0);
  EXPECT_EQ(r->color, kTint);
  colors->Set(1);
  EXPECT_EQ(r->color, kTint);
}

TEST_F(Colour, AMaterialSetFromAPrefabSwapsTheRenderersMaterial) {
  const Json prefab = Json::parse(R"({ "name": "Crate", "components": [
      { "type": "MeshRenderer" },
      { "type": "MaterialSet", "materials": [ { "color": "#FF0000" }, { "color": [0, 0, 1, 0.5], "material": "unlit" } ] },
      { "type": "ColorAnimationOnView", "animationMode": "Once", "copyMode": "Alpha", "speed": 2,
        "targetMaterialElement": 0, "autoStart": false,
        "color": { "mode": "Gradient", "gradientMax": { "colorKeys": [ { "color": "#00FF00", "time": 0 } ] } } } ] })");
  std::vector<std::string> problems;
  Object* o = Templates::Build(world(), prefab, nullptr, problems);
  ASSERT_NE(o, nullptr);
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(problems.empty()) << problems.front();
  // The message carries a float, which the set uses as an index: 1 picks the second entry, the
  // half-transparent blue, unlit one.
  o->SendMessage("Set", 1.f);
  auto* r = o->GetComponent<MeshRenderer>();
  ASSERT_NE(r->sharedMaterial, nullptr);
  EXPECT_EQ(r->sharedMaterial->color, Color(0, 0, 1, 0.5f));
  EXPECT_FALSE(r->sharedMaterial->lit);
  auto* a = o->GetComponent<ColorAnimationOnView>();
  EXPECT_EQ(a->animationMode, AnimationMode::Once);
  EXPECT_EQ(a->copyMode, CopyMode::Alpha);
  EXPECT_EQ(a->speed, 2);
  // A single colour key gives the same green at any time. The prefab sets no alpha keys, so the
  // comparison below rebuilds the colour without its alpha.
  const Color green = a->color.Evaluate(0.5f);
  EXPECT_EQ(Color(green.r, green.g, green.b), Color(0, 1, 0));
}

TEST_F(Colour, TheOldAnimatorWithoutLengthLeavesItsGraphicAlone) {
  ui::Image* image = Image();
  // Declared outside the block because the build scope has to close before frames run, while the
  // test still needs the pointer.
  OldUIColorAnimation* a;
  {
    World::BuildScope build(world());
    a = image->object().AddComponent<OldUIColorAnimation>();
    a->gradient = Gradient::TwoColors(Color::Black(), Color::White());
    a->length = 0;
  }
  Frames(10);
  EXPECT_EQ(image->color, kTint);
  // A length of 0 must not be divided by: the time would turn infinite or not a number and stay so
  // after a valid length is set.
  EXPECT_TRUE(std::isfinite(a->time));
  EXPECT_EQ(log_.Count("has a length of 0"), 1);
  a->length = 2;
  a->randomTime = false;
  // The position is reset by hand so that the 60 frames below are measured from the start of the
  // pass.
  a->time = 0;
  Frames(60);
  EXPECT_NEAR(image->color.r, 0.5f, 1e-3f);  // one second of a two-second pass
}

}  // namespace
