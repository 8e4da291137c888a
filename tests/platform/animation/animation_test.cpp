/*
 * Plays animation clips on scene objects and compares the resulting poses with values worked out
 * by hand. Clips are built from JSON text, added to a player under a name and advanced by running
 * engine frames of 1/60 second. Most curves are straight lines or constants, so the expected value
 * follows directly from the time or from the blend weights. The tests go from single curves
 * through wrap modes, fades and weighted blends to clips loaded by path.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/animation/animation.h"
#include "platform/animation/color_targets.h"
#include "platform/app/engine.h"
#include "platform/ui/image.h"
#include "support/engine_fixture.h"

namespace platform {
namespace {

// Builds a clip from JSON text. Problems found while reading go to the caller's list if there is
// one; otherwise they land in a local list and are dropped.
AnimationClipPtr Clip(const char* json, std::vector<std::string>* problems = nullptr) {
  std::vector<std::string> local;
  return AnimationClip::FromJson(Json::parse(json), "clip", problems ? *problems : local);
}

// A clip holding position.x at `x` for one second.
AnimationClipPtr HoldX(float x) {
  // The joined string is a temporary that lives until the end of the full expression, so the
  // pointer from c_str() stays valid while the clip is parsed.
  return Clip(("{\"curves\": [{\"property\": \"position.x\", \"curve\": {\"keys\": [[0, " + std::to_string(x) +
               "], [1, " + std::to_string(x) + "]]}}]}")
                  .c_str());
}

class AnimationTest : public testing_support::EngineTest {
 protected:
  AnimationTest() {
    object_ = world().CreateObject("Chest");
    player_ = object_->AddComponent<Animation>();
  }
  // 1/60 s frames.
  void Seconds(float s) { Frames(int(s * 60 + 0.5f)); }
  Object* object_;
  Animation* player_;
};

// A component type of the test's own, used to check that color curves reach types registered from
// outside.
struct Tinted : Component {
  Color color;
};

TEST_F(AnimationTest, CurvesDriveTheObjectAndNamedChildren) {
  Object* lid = world().CreateObject("Lid", &object_->transform());
  Object* face = world().CreateObject("Face", &lid->transform());
  auto* image = face->AddComponent<ui::Image>();
  Object* spark = world().CreateObject("Spark", &object_->transform());
  auto* tint = spark->AddComponent<Tinted>();
  // The getter fills in the current color and the setter writes the new one, so a curve for a
  // single channel such as color.g can leave the other channels alone.
  ColorTargets::Register(
      "Tinted", [](Component& c, Color& out) { out = static_cast<Tinted&>(c).color; return true; },
      [](Component& c, Color v) { static_cast<Tinted&>(c).color = v; });

  std::vector<std::string> problems;
  // The last two numbers of a four-number key are slopes. Where they equal the change per second
  // the curve is a straight line: from 0 to 2 in one second with slope 2 gives y = 2t.
  auto clip = Clip(R"({"curves": [
      {"property": "position.y", "curve": {"keys": [[0, 0, 2, 2], [1, 2, 2, 2]]}},
      {"path": "Lid", "property": "rotation.x", "curve": {"keys": [[0, 0, 90, 90], [1, 90, 90, 90]]}},
      {"path": "Lid", "property": "scale.z", "curve": {"keys": [[0, 1], [1, 3]]}},
      {"path": "Lid/Face", "property": "color.a", "curve": {"keys": [[0, 1, -1, -1], [1, 0, -1, -1]]}},
      {"path": "Spark", "property": "color.g", "curve": {"keys": [[0, 0, 1, 1], [1, 1, 1, 1]]}},
      {"path": "Spark", "property": "active", "curve": {"keys": [[0, 1], [0.7, 1], [0.75, 0]]}},
      {"property": "wobble", "curve": {}}]})",
                   &problems);
  // The unknown property is reported with its index, and the other six curves still work.
  EXPECT_EQ(problems, std::vector<std::string>{"curves[6].property: unknown"});
  EXPECT_FLOAT_EQ(clip->length(), 1.f);
  player_->AddClip(clip, "Open");
  ASSERT_TRUE(player_->Play("Open"));
  Seconds(0.5f);
  // The values below are checked against the time the player reached, not against 0.5, since it
  // may be off by a frame or two; 0.04 s is a little over two frames.
  const float t = player_->GetState("Open")->time;
  EXPECT_NEAR(t, 0.5f, 0.04f);
  EXPECT_NEAR(object_->transform().localPosition().y, 2 * t, 0.001f);
  EXPECT_NEAR(lid->transform().localEulerAngles().x, 90 * t, 0.1f);
  EXPECT_NEAR(image->color.a, 1 - t, 0.001f);
  EXPECT_NEAR(tint->color.g, t, 0.001f);
  EXPECT_TRUE(spark->activeSelf());
  // Now at about 0.8 s, past the key at 0.75 that switches the object off.
  Seconds(0.3f);
  EXPECT_FALSE(spark->activeSelf());
  Seconds(0.5f);
  EXPECT_FALSE(player_->IsPlaying()) << "a once clip stops at its end";
  EXPECT_FLOAT_EQ(object_->transform().localPosition().y, 2.f) << "and holds its last pose";
  EXPECT_FLOAT_EQ(lid->transform().localScale().z, 3.f);
  EXPECT_FALSE(player_->Play("Missing"));
}

TEST_F(AnimationTest, WrapModesDecideTheTimeAndTheEnd) {
  // x equals the wrapped time, so after 1.25 s of a one-second clip Loop shows 1.25 - 1 = 0.25 and
  // PingPong, on its way back, 2 - 1.25 = 0.75. Once and ClampForever both hold 1, but only
  // ClampForever still counts as playing.
  struct Case {
    const char* mode;
    float x;
    bool playing;
  } cases[] = {{"Once", 1, false}, {"Loop", 0.25f, true}, {"PingPong", 0.75f, true}, {"ClampForever", 1, true}};
  for (const auto& c : cases) {
    auto clip = Clip((std::string(R"({"wrapMode": ")") + c.mode +
                      R"(", "curves": [{"property": "position.x", "curve": {"keys": [[0, 0, 1, 1], [1, 1, 1, 1]]}}]})")
                         .c_str());
    player_->AddClip(clip, c.mode);
    player_->Play(c.mode);
    Seconds(1.25f);
    EXPECT_NEAR(object_->transform().localPosition().x, c.x, 0.02f) << c.mode;
    EXPECT_EQ(player_->IsPlaying(), c.playing) << c.mode;
    player_->Stop();
  }
}

TEST_F(AnimationTest, CrossFadeBlendsThenStopsTheOthers) {
  player_->AddClip(HoldX(0), "A");
  player_->AddClip(HoldX(10), "B");
  player_->AddClip(HoldX(20), "C");
  player_->Play("A");
  Seconds(0.1f);
  EXPECT_FLOAT_EQ(object_->transform().localPosition().x, 0);
  player_->CrossFade("B", 0.5f);
  Seconds(0.25f);
  // Halfway through the half-second fade both clips weigh the same, so x is about (0 + 10) / 2 =
  // 5. One frame moves it by about 0.33, which the tolerance of 0.4 covers.
  EXPECT_NEAR(object_->transform().localPosition().x, 5.f, 0.4f);
  EXPECT_TRUE(player_->IsPlaying("A"));
  // 0.6 s in total, so the fade is over: B alone sets the pose and A has been stopped.
  Seconds(0.35f);
  EXPECT_FLOAT_EQ(object_->transform().localPosition().x, 10.f);
  EXPECT_FALSE(player_->IsPlaying("A"));
  EXPECT_TRUE(player_->IsPlaying("B"));

  player_->Play("C");
  EXPECT_FALSE(player_->IsPlaying("B")) << "play stops the others";
  Seconds(0.5f);
  EXPECT_NEAR(player_->GetState("C")->time, 0.5f, 0.02f);
  // Rewinding sets the time back to 0 but does not stop the clip.
  player_->Rewind();
  EXPECT_FLOAT_EQ(player_->GetState("C")->time, 0);
  EXPECT_TRUE(player_->IsPlaying());
  player_->Stop();
  EXPECT_FALSE(player_->IsPlaying());
}

TEST_F(AnimationTest, ABlendOverClipsOfDifferentCurvesFollowsEachChangeOfWhatPlays) {
  // A and B animate different properties and children; what a frame sets must
  // follow the clips that play, whichever played before, and a clip whose
  // curves change after it was added (the same clip object) is read anew.
  Object* lid = world().CreateObject("Lid", &object_->transform());
  std::vector<std::string> problems;
  // Kept in a variable because the test edits its curves further down, while the player holds the
  // same object.
  auto a = AnimationClip::FromJson(Json::parse(R"({"curves": [
      {"property": "position.x", "curve": {"keys": [[0, 4], [1, 4]]}},
      {"path": "Lid", "property": "scale.y", "curve": {"keys": [[0, 2], [1, 2]]}}]})"),
                                   "a", problems);
  // Lists the curves it shares with A in a different order, so matching them by position in the
  // list would mix up targets.
  auto b = Clip(R"({"curves": [
      {"path": "Lid", "property": "scale.y", "curve": {"keys": [[0, 6], [1, 6]]}},
      {"property": "position.z", "curve": {"keys": [[0, 8], [1, 8]]}},
      {"property": "position.x", "curve": {"keys": [[0, 12], [1, 12]]}}]})");
  player_->AddClip(a, "A");
  player_->AddClip(b, "B");
  player_->Play("A");
  Frames(1);
  EXPECT_FLOAT_EQ(object_->transform().localPosition().x, 4);
  EXPECT_FLOAT_EQ(lid->transform().localScale().y, 2);
  player_->GetState("A")->weight = 1;
  // Enabled by hand, because Play() would stop A and leave nothing to blend.
  player_->GetState("B")->enabled = true;
  player_->GetState("B")->weight = 3;
  Frames(1);
  // Weights 1 and 3 give (4 + 36) / 4 = 10 for x and (2 + 18) / 4 = 5 for the lid's scale. Only B
  // animates z, so it gets the full 8 and not three quarters of it.
  EXPECT_FLOAT_EQ(object_->transform().localPosition().x, (4 * 1 + 12 * 3) / 4.f);
  EXPECT_FLOAT_EQ(object_->transform().localPosition().z, 8);
  EXPECT_FLOAT_EQ(lid->transform().localScale().y, (2 * 1 + 6 * 3) / 4.f);
  player_->Play("B");
  Frames(1);
  EXPECT_FLOAT_EQ(object_->transform().localPosition().x, 12);
  EXPECT_FLOAT_EQ(lid->transform().localScale().y, 6);
  player_->Play("A");
  // The edit turns the lid's scale curve into one for the object's own y, still with the value 2.
  // The lid then keeps the 6 that B gave it.
  a->curves[1].path = "";
  a->curves[1].property = AnimatedProperty::PositionY;
  Frames(1);
  EXPECT_FLOAT_EQ(object_->transform().localPosition().x, 4);
  EXPECT_FLOAT_EQ(object_->transform().localPosition().y, 2);
  EXPECT_FLOAT_EQ(lid->transform().localScale().y, 6) << "no longer animated";
  a->curves.pop_back();
  // Moves the object away from its pose, so the next frame shows what is still animated: x returns
  // to 4, while y stays 0 because its curve was removed.
  object_->transform().SetLocalPosition({});
  Frames(1);
  EXPECT_FLOAT_EQ(object_->transform().localPosition().x, 4);
  EXPECT_FLOAT_EQ(object_->transform().localPosition().y, 0);
}

TEST_F(AnimationTest, PrefabsNameClipsByPathAndPlayAutomatically) {
  Object* o = world().CreateObject("Gem");
  auto* a = o->AddComponent<Animation>();
  a->Load(Json::parse(R"({"clips": {"Spin": "Animations/Spin", "Gone": "Animations/NoSuchClip"}, "clip": "Spin"})"));
  // The clip that cannot be found is logged once and left out, and the other still loads.
  EXPECT_EQ(a->clipCount(), 1);
  EXPECT_EQ(log_.Count("Animations/NoSuchClip"), 1);
  // Nothing calls Play() here; the "clip" entry names the one that starts by itself.
  Frames(2);
  EXPECT_TRUE(a->IsPlaying("Spin"));
  // A copy takes over the clips but not the playback, so it starts out stopped even though its
  // source is playing.
  Animation copy(*a);
  EXPECT_EQ(copy.clipCount(), 1);
  EXPECT_FALSE(copy.IsPlaying());
}

}  // namespace
}  // namespace platform
