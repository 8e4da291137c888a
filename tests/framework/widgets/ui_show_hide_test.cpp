/*
 * Checks how a UI element fades, moves and scales in and out, and how its timing, input blocking
 * and clip player follow along. Elements are built with their settings in place before they wake,
 * then Show or Hide is called and frames of a sixtieth of a second are run to sample the motion.
 * Each transition waits out its delay first and starts to move in the frame after that, which is
 * why many frame counts are one higher than the time suggests. Later tests add presets,
 * overshooting curves and a player on a child object.
 */
#include "framework/widgets/ui_show_hide.h"

#include <gtest/gtest.h>

#include "framework/screens/screen_templates.h"
#include "platform/animation/animation.h"
#include "platform/resources/templates.h"
#include "platform/ui/ui_builder.h"
#include "support/engine_fixture.h"

using namespace platform;
using namespace tessaro;

namespace {

class ShowHide : public testing_support::EngineTest {
 protected:
  Object* canvas = ui::CreateCanvas(world());

  // A null parent means the canvas. A startId other than 0 names a preset that is merged into the
  // start settings.
  UiShowHide* Make(Transform* parent, UiShowHide::Config start = {}, UiShowHide::Config hide = {},
                   int startId = 0) {
    // Settings go in before the component wakes, as a template's would.
    world().BeginBuild();
    Object* o = ui::CreateUiObject(world(), parent ? parent : &canvas->transform(), "Element");
    o->AddComponent<ui::CanvasGroup>();
    auto* s = o->AddComponent<UiShowHide>();
    s->startConfig = start;
    s->hideConfig = hide;
    s->startConfigId = startId;
    world().EndBuild();
    return s;
  }
  float alpha(UiShowHide* s) { return s->canvasGroup->alpha; }
  Vec2 position(UiShowHide* s) { return ui::RectOf(s->object())->anchoredPosition(); }
};

// The expected easing curve: 0.5 at half-time and 0.156 after a quarter.
float SmoothStep(float t) { return 3 * t * t - 2 * t * t * t; }

}  // namespace

TEST_F(ShowHide, DefaultsFadeInAndOutOverOneSecondOfUnscaledTime) {
  // A time scale of 0 would freeze the fade if it ran on scaled time.
  for (float timeScale : {1.f, 0.f}) {
    engine().time().SetTimeScale(timeScale);
    UiShowHide* s = Make(nullptr);
    EXPECT_EQ(alpha(s), 0);  // starts hidden
    EXPECT_FALSE(s->canvasGroup->blocksRaycasts);
    s->Show();
    Frames(1);  // the delay of 0 runs out; the transition moves from the next frame
    EXPECT_EQ(s->timer, 0);
    EXPECT_TRUE(s->canvasGroup->blocksRaycasts);
    Frames(30);
    EXPECT_NEAR(alpha(s), SmoothStep(0.5f), 1e-3f) << "time scale " << timeScale;
    EXPECT_EQ(position(s), Vec2(0, 0));
    EXPECT_EQ(s->transform().localScale(), Vec3(1, 1, 1));
    Frames(30);
    EXPECT_NEAR(alpha(s), 1, 1e-5f);

    // The returned time is the delay plus half a second, shorter than the fade itself: the next
    // samples show only a quarter of the way done after 0.25 s.
    EXPECT_NEAR(s->Hide(), 0.5f, 1e-6f);
    EXPECT_FALSE(s->canvasGroup->blocksRaycasts);  // at once
    // One frame for the delay of 0 and 15 of movement, which is 0.25 s.
    Frames(16);
    EXPECT_NEAR(alpha(s), 1 - SmoothStep(0.25f), 1e-3f);
    Frames(50);
    EXPECT_NEAR(alpha(s), 0, 1e-5f);
    // Removed, with a frame to carry it out, before the next time scale builds its own element.
    world().Destroy(&s->object());
    Frames(1);
  }
}

TEST_F(ShowHide, AllOnARootCoversItsEnabledElements) {
  // The delays differ so that the result below shows which element decided it.
  UiShowHide* root = Make(nullptr, {}, UiShowHide::Config{0.2f});
  UiShowHide* child = Make(&root->transform(), {}, UiShowHide::Config{0.7f});
  UiShowHide* hiddenChild = Make(&root->transform());
  hiddenChild->object().SetActive(false);
  UiShowHide* elsewhere = Make(nullptr);
  EXPECT_EQ(UiShowHide::HideAll(root->transform()), 0);  // nothing showing yet

  UiShowHide::ShowAll(root->transform());
  EXPECT_TRUE(root->isShowing);
  EXPECT_TRUE(child->isShowing);
  EXPECT_FALSE(hiddenChild->isShowing);
  EXPECT_FALSE(elsewhere->isShowing);
  // The longest wait counts, not the sum: 0.7 + 0.5 = 1.2 from the child, against 0.7 from the
  // root.
  EXPECT_NEAR(UiShowHide::HideAll(root->transform()), 1.2f, 1e-6f);
  // This element was left out of ShowAll, so it has nothing to hide and adds no time.
  EXPECT_EQ(UiShowHide::HideAll(elsewhere->transform()), 0);
  Object* empty = ui::CreateUiObject(world(), &canvas->transform(), "Empty");
  EXPECT_EQ(UiShowHide::HideAll(empty->transform()), 0);
}

TEST_F(ShowHide, HideDuringTheShowDelayKeepsTheElementOut) {
  UiShowHide::Config in{0.5f};
  in.direction = {0, 1, 0};
  UiShowHide::Config out{};
  out.direction = {0, -1, 0};
  UiShowHide* s = Make(nullptr, in, out);
  // The element waits 600 units back along its direction, so moving up starts from below.
  EXPECT_EQ(position(s), Vec2(0, -600));
  EXPECT_EQ(s->Hide(), 0);  // never shown: nothing changes
  EXPECT_FALSE(s->pending());

  s->Show();
  // About 0.17 s, well inside the show delay of 0.5 s.
  Frames(10);
  EXPECT_GT(s->Hide(), 0);
  // 90 frames are 1.5 s, enough for the cancelled delay and a full transition, so a show that was
  // still alive would be seen.
  for (int i = 0; i < 90; ++i) {
    Frames(1);
    EXPECT_NEAR(position(s).y, -600, 1e-3f);
    EXPECT_NEAR(alpha(s), 0, 1e-6f);
  }
}

TEST_F(ShowHide, PresetDelaysAddUpAndPresetsReplaceTheMotion) {
  UiShowHideConfig::State preset;
  preset.id = 99;
  preset.delay = 0.3f;
  preset.direction = {1, 0, 0};
  // Added to the shared list before the element is made, because the preset is already merged when
  // Make returns.
  UiShowHideConfig::Instance().configs.push_back(preset);
  UiShowHide* s = Make(nullptr, UiShowHide::Config{0.1f}, {}, 99);
  EXPECT_EQ(s->startConfig.direction, Vec3(1, 0, 0));
  EXPECT_EQ(position(s), Vec2(-600, 0));
  Frames(1);
  s->Show();
  // The element's 0.1 and the preset's 0.3 add up to 0.4 s, which is 24 frames.
  Frames(23);  // 0.383 s
  EXPECT_TRUE(s->pending());
  Frames(1);  // 0.4 s
  EXPECT_FALSE(s->pending());
  EXPECT_EQ(s->timer, 0);

  // An id that is not in the list returns the fallback handed in, which may be null.
  EXPECT_EQ(UiShowHideConfig::GetStateById(12345, nullptr), nullptr);
  EXPECT_EQ(UiShowHideConfig::GetStateById(0, &preset), &preset);
}

TEST_F(ShowHide, OvershootingCurvesMovePastTheRestButOpacityStaysInRange) {
  UiShowHide::Config in;
  in.scale = {0.5f, 0.5f, 1};
  // The curve peaks at 1.5 halfway through. Scale follows it: 0.5 + 1.5 × (1 - 0.5) = 1.25.
  // Opacity would reach 1.5 the same way and is held at 1.
  in.curve = AnimationCurve({{0, 0, 0, 0}, {0.5f, 1.5f, 0, 0}, {1, 1, 0, 0}});
  UiShowHide* s = Make(nullptr, in);
  s->Show();
  float maxScale = 0, maxAlpha = 0;
  for (int i = 0; i < 70; ++i) {
    Frames(1);
    maxScale = std::max(maxScale, s->transform().localScale().x);
    maxAlpha = std::max(maxAlpha, alpha(s));
  }
  EXPECT_NEAR(maxScale, 1.25f, 0.01f);
  EXPECT_LE(maxAlpha, 1.f);
  EXPECT_NEAR(s->transform().localScale().x, 1, 1e-5f);
}

TEST_F(ShowHide, VisibleIsWhetherItIsShowing) {
  UiShowHide* s = Make(nullptr, UiShowHide::Config{0.3f}, UiShowHide::Config{0.3f});
  EXPECT_FALSE(s->Visible()) << "starts hidden";
  s->SetVisible(true);
  EXPECT_TRUE(s->Visible()) << "from the call on, while its delay runs";
  // Two seconds cover the 0.3 s delay and the one-second transition.
  Frames(120);
  EXPECT_TRUE(s->Visible());
  s->SetVisible(false);
  EXPECT_FALSE(s->Visible());
  Frames(120);
  EXPECT_FALSE(s->Visible());
}

// An element with a clip player that plays only while the element is shown,
// named in the prefab as a child path.
class ShowHideAnimator : public ShowHide {
 protected:
  // Puts one player on the child and one on the element itself, so a test can tell which was
  // chosen. Each call overwrites both members, so they refer to the latest element.
  UiShowHide* MakeWithAnimator(const char* json) {
    world().BeginBuild();
    Object* o = ui::CreateUiObject(world(), &canvas->transform(), "Element");
    Object* model = ui::CreateUiObject(world(), &o->transform(), "Model");
    player = model->AddComponent<Animation>();
    own = o->AddComponent<Animation>();
    auto* s = o->AddComponent<UiShowHide>();
    s->Load(Json::parse(json));
    world().EndBuild();
    return s;
  }
  Animation* player = nullptr;
  Animation* own = nullptr;
};

TEST_F(ShowHideAnimator, PrefabNamesTheAnimatorOrTheElementsOwnIsUsed) {
  // The template below names its components by type, so the types have to be registered before it
  // is built.
  RegisterFrameworkComponentTypes();
  std::vector<std::string> problems;
  Object* built = Templates::Build(world(), Json::parse(R"({
      "name": "Badge",
      "components": [ { "type": "CanvasGroup" }, { "type": "UiShowHide", "animator": "Model/Spinner" } ],
      "children": [ { "name": "Model", "children": [ { "name": "Spinner", "components": [ { "type": "Animation" } ] } ] } ]
    })"), &canvas->transform(), problems);
  ASSERT_NE(built, nullptr);
  // The streamed part is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(problems.empty()) << problems.front();
  auto* fromPrefab = built->GetComponent<UiShowHide>();
  ASSERT_NE(fromPrefab, nullptr);
  EXPECT_EQ(fromPrefab->animator.get(), built->transform().Find("Model/Spinner")->object().GetComponent<Animation>());

  UiShowHide* named = MakeWithAnimator(R"({"animator": "Model"})");
  EXPECT_EQ(named->animator.get(), player);
  // The copy must look the path up among its own children; a copied pointer would still drive the
  // original's player.
  Object* copy = CloneObject(named->object(), &canvas->transform());
  EXPECT_EQ(copy->GetComponent<UiShowHide>()->animator.get(),
            copy->transform().Find("Model")->object().GetComponent<Animation>())
      << "a copy finds its own";
  UiShowHide* plain = MakeWithAnimator("{}");
  EXPECT_EQ(plain->animator.get(), own) << "without a path, the player on the element itself";
}

TEST_F(ShowHideAnimator, RunsOnlyOnceShownAndStopsWhenHiding) {
  UiShowHide* s = MakeWithAnimator(R"({"animator": "Model"})");
  s->Show();
  Frames(30);
  // Turned off by hand in mid-show, so being on later can only come from the show reaching its
  // end.
  player->SetEnabled(false);  // as a previous hide left it
  Frames(40);
  EXPECT_TRUE(player->enabled()) << "the end of the show turns it on";
  s->Hide();
  EXPECT_FALSE(player->enabled()) << "a hide turns it off at once";
}

TEST_F(ShowHideAnimator, HideWhileTheShowRunsKeepsItOff) {
  UiShowHide* s = Make(nullptr, {}, UiShowHide::Config{1.f});
  Object* model = ui::CreateUiObject(world(), &s->transform(), "Model");
  player = model->AddComponent<Animation>();
  s->animator = player;
  s->Show();
  Frames(30);  // half-way in
  // Left alone, the show would end about 31 frames from here, while the hide's delay lasts 60. In
  // between, the finished show must not turn the player on.
  s->Hide();   // its own step waits a second, past the end of the show
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    ASSERT_FALSE(player->enabled()) << "frame " << i;
  }
}

TEST(ShowHideConfig, PresetsWithoutIdsGetTheNextFreeOnes) {
  UiShowHideConfig c;
  c.configs.resize(4);
  c.configs[1].id = 5;
  c.configs[3].id = 2;
  c.AssignMissingIds();
  // Ids 5 and 2 are taken, so numbering goes on from the highest: 6, then 7. The gaps at 1, 3 and
  // 4 are not filled.
  EXPECT_EQ(c.configs[0].id, 6);
  EXPECT_EQ(c.configs[2].id, 7);
}
