/*
 * Runs small levels put together from named pieces and checks what their gates, openings, dead
 * zones, effectors, pickups and key spots do to the hero and to the counters of the run. Many
 * tests load pieces through the fixture, send the hero off with Go and step frames until a state
 * or counter changes; others build bare objects and drive those. Results are read from shared
 * state such as PlayInfo, PlayGround and the obstacle list, so several tests note a count first
 * and compare against it afterwards. Ref handles show whether an object has been removed.
 */
#include <gtest/gtest.h>

#include "game/gameplay/auto_rotate.h"
#include "game/gameplay/bots/level_run.h"
#include "game/gameplay/effector.h"
#include "game/gameplay/followed.h"
#include "game/gameplay/gameplay_fixture.h"
#include "game/gameplay/hero_illusion.h"
#include "game/gameplay/layers.h"
#include "game/gameplay/level_triggers.h"
#include "game/gameplay/obstacle.h"
#include "game/gameplay/opening.h"
#include "game/gameplay/particle_effect.h"
#include "game/gameplay/play_ground.h"
#include "game/gameplay/road.h"
#include "game/model/play_info.h"
#include "game/model/settings.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace gameplay_test {
namespace {

using brisk::PlayInfo;
using brisk::StateMode;
namespace Layer = brisk::PhysicsLayer;

class LevelObjectsTest : public GameplayTest {
 protected:
  // The obstacle blocks of the named obstacle group in the level.
  std::vector<platform::Object*> Blocks(const std::string& group) {
    // The result follows the order of the group's direct children; deeper descendants are not
    // searched. An unknown group gives an empty list, so a caller that depends on the blocks has
    // to check the size.
    std::vector<platform::Object*> out;
    if (platform::Object* g = FindInLevel(group))
      for (platform::Transform* t : g->transform().children())
        if (t->object().GetComponent<brisk::Obstacle>()) out.push_back(&t->object());
    return out;
  }
};

// Hitting the tall gate with a middle-sized hero: a knock-back always, flight
// only from level 2 on.
struct HitCase {
  int level;
  bool fliesOff;
};
// Each case plays the same piece at another level, so the level number is what decides between
// staying put and flying off.
class ObstacleHitTest : public LevelObjectsTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(ObstacleHitTest, HitsKnockBackAndFlyOffFromLevelTwoOn) {
  brisk::Hero* hero = LoadLevel({"Piece3"}, GetParam().level);
  auto blocks = Blocks("TallGate");
  ASSERT_EQ(blocks.size(), 3u);
  for (auto* b : blocks) EXPECT_EQ(b->layer(), Layer::Obstacle);
  // Taken before the hit, so the later checks can tell how many obstacles left the shared list.
  const std::size_t listed = brisk::Obstacle::all().size();
  hero->Go();
  ASSERT_TRUE(RunUntil([&] { return hero->State() == StateMode::Impulsed; }));
  // The wait ends on the hero's state; the blocks are judged one frame after it.
  Frames(1);
  int flying = 0;
  for (auto* b : blocks)
    if (b->layer() == Layer::FlyingObstacle) {
      ++flying;
      // A flying block stops being an obstacle altogether: it changes layer, loses its Obstacle
      // component and has a Rigidbody to carry it.
      EXPECT_EQ(b->GetComponent<brisk::Obstacle>(), nullptr);
      EXPECT_NE(b->GetComponent<platform::Rigidbody>(), nullptr);
    }
  if (!GetParam().fliesOff) {
    EXPECT_EQ(flying, 0);
    EXPECT_EQ(brisk::Obstacle::all().size(), listed);
    return;
  }
  EXPECT_GE(flying, 1);
  // The list must shrink by exactly the blocks that fly: if two of the three fly, it is two
  // shorter, and the block left standing stays listed.
  EXPECT_EQ(brisk::Obstacle::all().size(), listed - flying);
  // The raw pointers in blocks can't be read once their objects are destroyed. The Refs are taken
  // while the blocks still exist and turn false when they go.
  std::vector<platform::Ref<platform::Object>> refs(blocks.begin(), blocks.end());
  // Four seconds at 60 frames a second is 240 frames, and two more leave room for the removal
  // itself.
  Frames(4 * 60 + 2);
  int gone = 0;
  for (auto& b : refs) gone += b ? 0 : 1;
  EXPECT_EQ(gone, flying) << "flying blocks vanish 4 seconds later";
}

INSTANTIATE_TEST_SUITE_P(Levels, ObstacleHitTest, ::testing::Values(HitCase{1, false}, HitCase{2, true}, HitCase{7, true}),
                         [](const auto& info) {
                           // HitCase{1, false} becomes Level1_StaysPut. The level alone keeps the
                           // names distinct, and the ending tells the expected result.
                           return "Level" + std::to_string(info.param.level) +
                                  (info.param.fliesOff ? "_FliesOff" : "_StaysPut");
                         });

TEST_F(LevelObjectsTest, DuringAFeverObstaclesStillFlyButDoNotKnockBack) {
  brisk::Hero* hero = LoadLevel({"Piece3"}, 2);
  hero->Go();
  hero->SetImortal(true);
  auto blocks = Blocks("TallGate");
  // The hero stays in the Moving state when it hits the gate in a fever, so the hit has to be
  // recognised by a block changing to the flying layer.
  auto anyFlying = [&] {
    for (auto* b : blocks)
      if (b->layer() == Layer::FlyingObstacle) return true;
    return false;
  };
  ASSERT_TRUE(RunUntil(anyFlying, 300));
  // Half a second more gives a knock-back that comes late the time to show up before the count is
  // checked.
  Frames(30);
  EXPECT_EQ(hero->tally().knockBacks, 0);
  EXPECT_EQ(hero->State(), StateMode::Moving);
}

TEST_F(LevelObjectsTest, PassingAGateCountsAComboAndHidesTheIllusion) {
  brisk::Hero* hero = LoadLevel({"Piece1"}, 2);
  brisk::HeroIllusion* illusion = brisk::PlayGround::heroIllusion.get();
  ASSERT_NE(illusion, nullptr);
  hero->Go();
  // The illusion must be seen to appear before the combo is awaited. Without this step the later
  // check that it is hidden would also pass if it had never been shown.
  ASSERT_TRUE(RunUntil([&] { return illusion->visibled; }, 300));
  ASSERT_TRUE(RunUntil([&] { return PlayInfo::result.combo == 1; }, 300));
  EXPECT_EQ(hero->tally().knockBacks, 0) << "a middle hero fits a middle gate";
  EXPECT_FALSE(illusion->visibled);
  // Hidden, the illusion hangs under the hero again and not under the gate or the piece.
  EXPECT_EQ(illusion->transform().parent(), &hero->transform());
}

TEST_F(LevelObjectsTest, TheOpeningsOfAWorldComeAsFindObjectsOfTypeGivesThem) {
  // The bots read the openings from the openings alone; the list must stay
  // the one a walk over every object gives, in its order, whatever changes.
  LoadLevel({"Piece1", "Piece2", "Piece1"}, 2);
  platform::World& w = world();
  // Compares the two lists element by element, order included, and returns the one from the full
  // walk. The text names the change just made, so a failure tells which step broke the match.
  auto same = [&](const char* after) {
    const std::vector<brisk::Opening*> want = w.FindObjectsOfType<brisk::Opening>();
    EXPECT_EQ(brisk::Opening::InWorld(w), want) << after;
    return want;
  };
  // This first list is kept for the whole test. Its indexes 0, 1 and 2 go on naming the same
  // openings although the list in the world changes with each step.
  std::vector<brisk::Opening*> openings = same("the level loads");
  ASSERT_GE(openings.size(), 3u);
  openings[1]->object().SetActive(false);
  same("an opening's object is put away");
  // Putting the parent away leaves the opening's own object switched on, so this tests activity
  // inherited from above, not the object's own flag.
  platform::Object* parent = openings[2]->object().parent();
  ASSERT_NE(parent, nullptr);
  parent->SetActive(false);
  same("an opening's parent is put away");
  // Both are switched on again so that the steps below start from a world where these openings
  // count as active.
  openings[1]->object().SetActive(true);
  parent->SetActive(true);
  // An opening added to an object made before the others comes where its object stands.
  platform::Object* first = w.Roots().front();
  first->AddComponent<brisk::Opening>()->shape = "tall";
  same("an opening is added to the first object");
  platform::Object* late = w.CreateObject("Late");
  // Two openings on one object have the same place in the hierarchy, so their order among
  // themselves must match too.
  late->AddComponent<brisk::Opening>();
  late->AddComponent<brisk::Opening>()->shape = "flat";
  same("an object with two openings is made");
  // Destroys the component alone, while the later call destroys a whole object with its opening.
  // Both are compared at once, before a frame has passed, and again after one.
  w.Destroy(openings[0]);
  same("an opening is destroyed");
  w.Destroy(&openings[2]->object());
  same("an opening's object is destroyed");
  Frames(1);
  same("the destroyed are freed");
}

TEST_F(LevelObjectsTest, ADeadZoneEndsTheRunOnce) {
  brisk::Hero* hero = LoadLevel({"Piece5"}, 2);
  brisk::HeroIllusion* illusion = brisk::PlayGround::heroIllusion.get();
  ASSERT_NE(FindInLevel("Pit"), nullptr);
  int falls = 0;
  // The comparison adds 1 for a change to Losing and 0 for another state, so falls counts how
  // often the run was ended and not how long it stayed lost.
  hero->OnStateChanged = [&](StateMode state) { falls += state == StateMode::Losing; };
  hero->Go();
  ASSERT_TRUE(RunUntil([&] { return hero->State() == StateMode::Losing; }, 600))
      << "a middle hero falls between the rails";
  EXPECT_FALSE(illusion->object().activeSelf());
  Frames(60);  // down the pit, through the rest of the dead zone
  EXPECT_EQ(falls, 1) << "one fall ends the run once";
  EXPECT_EQ(hero->State(), StateMode::Losing);
}

// A dead zone that fired for good let a revived hero that fell into the same
// pit lie at its bottom, running on the spot, with no way to win or lose.
TEST_F(LevelObjectsTest, ARevivedHeroThatFallsInAgainEndsTheRunAgain) {
  brisk::Hero* hero = LoadLevel({"Piece5"}, 2);
  hero->Go();
  ASSERT_TRUE(RunUntil([&] { return hero->State() == StateMode::Losing; }, 600));
  hero->Revived();  // flat, over the waypoint in the middle of the rails
  Frames(2);
  hero->Go();
  hero->AddSize(10);  // tall at once: too thin for the rails
  // The wait ends on any state other than Moving, so a hero that gets across is reported by the
  // next line as a wrong state and not as a timeout.
  ASSERT_TRUE(RunUntil([&] { return hero->State() != StateMode::Moving; }, 600)) << "still running in the pit";
  EXPECT_EQ(hero->State(), StateMode::Losing);
}

TEST_F(LevelObjectsTest, AFlatHeroBridgesTheRails) {
  brisk::Hero* hero = LoadLevel({"Piece5"}, 2);
  hero->AddSize(-10);
  hero->Go();
  // Either ending stops the wait, so a fall shows up at once as the wrong state.
  ASSERT_TRUE(RunUntil([&] { return hero->State() == StateMode::Finished || hero->State() == StateMode::Losing; }));
  EXPECT_EQ(hero->State(), StateMode::Finished);
}

TEST_F(LevelObjectsTest, AFeverEffectorStaysArmedOutsideAFeverAndBlastsOnlyItsPiece) {
  brisk::Hero* hero = LoadLevel({"Piece6", "Piece3"}, 2);
  platform::Object* spot = FindInLevel("Grenade");
  ASSERT_NE(spot, nullptr);
  auto* effector = spot->GetComponent<brisk::Effector>();
  ASSERT_NE(effector, nullptr);
  ASSERT_EQ(effector->trigType, brisk::Effector::TrigType::Fever);
  // Perform is called by hand, with no hero near the spot, so the fever is the one condition that
  // differs between this call and the next.
  effector->Perform();
  EXPECT_FALSE(effector->destroyed()) << "outside a fever it waits";

  // The colour is set before the blast because the burst takes its tint from it; the blue of 0.6
  // is looked for in the effect below.
  brisk::HeroIllusion::Color() = {0.2f, 0.4f, 0.6f, 1};
  hero->SetImortal(true);
  effector->Perform();
  EXPECT_TRUE(effector->destroyed());
  auto* burst = brisk::PlayGround::instance->transform().Find("Burst");
  ASSERT_NE(burst, nullptr) << "the particle moves under the playground";
  auto* effect = burst->object().GetComponent<brisk::ParticleEffect>();
  EXPECT_TRUE(effect->playing);
  EXPECT_FLOAT_EQ(effect->startColor.b, 0.6f);
  EXPECT_FLOAT_EQ(effect->startColor.a, 1.f) << "keeps its own alpha";

  // Climbs from the effector to the nearest ancestor with a Road, which is the piece that the
  // blast must stay within.
  platform::Transform* blasted = spot->transform().parent();
  while (blasted && !blasted->object().GetComponent<brisk::Road>()) blasted = blasted->parent();
  ASSERT_NE(blasted, nullptr);
  int inside = 0, outside = 0;
  // Piece3 has a gate as well and serves as the control: a blast that reached too far would be
  // counted in outside.
  for (platform::Object* root : {FindInLevel("Piece6"), FindInLevel("Piece3")})
    root->Visit([&](platform::Object& o) {
      if (o.layer() == Layer::FlyingObstacle) (root->transform().IsChildOf(blasted) ? inside : outside)++;
      return true;
    });
  EXPECT_EQ(inside, 6) << "both gates of its own piece";
  EXPECT_EQ(outside, 0);
}

TEST_F(LevelObjectsTest, EffectorsVibrateOnlyWithTheSettingWhileGemsAlwaysDo) {
  brisk::Hero* hero = LoadLevel({"Piece1"}, 2);
  // The setting is global, so it is switched on again at the end for the tests that follow.
  brisk::Settings::SetVibration(false);
  auto* cheer = FindInLevel("Cheer")->GetComponent<brisk::Effector>();
  cheer->Perform();
  EXPECT_TRUE(cheer->destroyed());
  // The two sources are told apart in the log by length: 50 ms would come from the effector, 25 ms
  // comes from a gem.
  EXPECT_FALSE(log_.Contains("[Vibration] pulse 50 ms"));
  hero->Go();
  ASSERT_TRUE(RunUntil([&] { return PlayInfo::result.grabGems > 0; }, 300));
  EXPECT_TRUE(log_.Contains("[Vibration] pulse 25 ms"));
  brisk::Settings::SetVibration(true);
}

TEST_F(LevelObjectsTest, VibrationLengthsOfEffectors) {
  using V = brisk::Effector::VibrType;
  EXPECT_EQ(brisk::Effector::VibrationMilliseconds(V::Low), 50);
  EXPECT_EQ(brisk::Effector::VibrationMilliseconds(V::Normal), 100);
  EXPECT_EQ(brisk::Effector::VibrationMilliseconds(V::High), 200);
  EXPECT_EQ(brisk::Effector::VibrationMilliseconds(V::None), 25);
  // A value cast from 7 must get the same 25 ms as None.
  EXPECT_EQ(brisk::Effector::VibrationMilliseconds(V(7)), 25);
}

TEST_F(LevelObjectsTest, GemsCountWhenPlacedAndWhenTaken) {
  brisk::Hero* hero = LoadLevel({"Piece1"}, 2);
  // Each spot places one gem, so the number of spots is the expected value for both counters, for
  // the gems in the world and, at the finish, for the gems taken.
  const int spots = int(world().FindObjectsOfType<brisk::SpawnGem>().size());
  ASSERT_GT(spots, 0);
  EXPECT_EQ(PlayInfo::result.totalGems, spots);
  EXPECT_EQ(PlayInfo::stats.availableGems, spots);
  EXPECT_EQ(int(world().FindObjectsOfType<brisk::Gem>().size()), spots);
  hero->Go();
  ASSERT_TRUE(RunUntil([&] { return hero->State() == StateMode::Finished; }));
  EXPECT_EQ(PlayInfo::result.grabGems, spots);
  EXPECT_TRUE(world().FindObjectsOfType<brisk::Gem>().empty());
  // Gems sit under their spots, so a spot without children has nothing left over from its gem.
  for (auto* spot : world().FindObjectsOfType<brisk::SpawnGem>()) EXPECT_EQ(spot->transform().childCount(), 0);
}

// A body on the hero's layer with two colliders side by side: both touch a
// pickup placed where the body stands, so two contacts start in one step.
class TwoContactTest : public LevelObjectsTest {
 protected:
  // The parts are 0.3 wide and centred at -0.2 and 0.2, so they cover -0.35 to -0.05 and 0.05 to
  // 0.35. They don't touch each other, yet both lie inside a pickup 1 wide that reaches from -0.5
  // to 0.5.
  platform::Object* TwoPartBody(platform::Vec3 at) {
    platform::Object* body = world().CreateObject("Hero");
    body->SetLayer(Layer::Hero);
    body->transform().SetPosition(at);
    // Without gravity the body stays where it is put, and both parts keep overlapping the pickup.
    body->AddComponent<platform::Rigidbody>()->SetUseGravity(false);
    for (float x : {-0.2f, 0.2f}) {
      platform::Object* part = world().CreateObject(x < 0 ? "Left" : "Right", &body->transform());
      part->SetLayer(Layer::Hero);
      part->transform().SetLocalPosition({x, 0, 0});
      part->AddComponent<platform::BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
    }
    return body;
  }
  platform::Object* Pickup(const std::string& name, platform::Vec3 at, int layer) {
    platform::Object* o = world().CreateObject(name);
    o->SetLayer(layer);
    o->transform().SetPosition(at);
    auto* box = o->AddComponent<platform::BoxCollider>();
    box->SetSize({1, 1, 1});
    box->SetTrigger(true);
    return o;
  }
};

TEST_F(TwoContactTest, AGemTouchedByTwoCollidersInOneStepCountsOnce) {
  platform::Object* gem = Pickup("Gem", {0, 0, 5}, Layer::Gem);
  gem->AddComponent<brisk::Gem>();
  platform::Ref<platform::Object> alive = gem;
  const int before = PlayInfo::result.grabGems;
  TwoPartBody({0, 0, 5});
  Frames(3);
  EXPECT_FALSE(alive) << "the gem is taken";
  EXPECT_EQ(PlayInfo::result.grabGems, before + 1);
}

TEST_F(TwoContactTest, TheFoodTouchedByTwoCollidersInOneStepCountsOnce) {
  PlayInfo::level.foodSpeed = {0, 0};  // it stands still where it starts
  MakePiece({{0, 0, 0}, {0, 0, 1}, {0, 0, 101}});
  platform::Object* carrier = Pickup("Food", {0, 0, 1}, Layer::Food);
  auto* food = carrier->AddComponent<brisk::Followed>();
  food->Go();
  // The food gets a frame to take its place on the road first. The body is then put where the
  // carrier really is, not where it was created.
  Frames(1);
  platform::Ref<platform::Object> alive = carrier;
  TwoPartBody(carrier->transform().position());
  Frames(3);
  EXPECT_FALSE(alive) << "the food is caught";
  EXPECT_EQ(PlayInfo::result.grabFoods, 1);
}

// Should both contacts reach the hooks before the removal takes effect (the
// second one already queued), the pickup still counts only the first.
TEST_F(TwoContactTest, PickupHooksReachedTwiceInOneStepCountOnce) {
  PlayInfo::level.foodSpeed = {0, 0};
  MakePiece({{0, 0, 0}, {0, 0, 1}, {0, 0, 101}});
  auto* gem = Pickup("Gem", {0, 0, 5}, Layer::Gem)->AddComponent<brisk::Gem>();
  auto* food = Pickup("Food", {0, 0, 1}, Layer::Food)->AddComponent<brisk::Followed>();
  food->Go();
  platform::Object* body = TwoPartBody({0, 0, -20});  // far from both
  Frames(1);
  const int gemsBefore = PlayInfo::result.grabGems;
  const int foodsBefore = PlayInfo::result.grabFoods;
  // The hooks are called directly, with no frame in between, so the removal begun by the first
  // contact can't have taken effect when the second arrives. The gem and the food must notice the
  // repeat themselves.
  for (platform::Transform* part : body->transform().children()) {
    auto* collider = part->object().GetComponent<platform::Collider>();
    ASSERT_NE(collider, nullptr);
    gem->OnTriggerEnter(*collider);
    food->OnTriggerEnter(*collider);
  }
  EXPECT_EQ(PlayInfo::result.grabGems, gemsBefore + 1);
  EXPECT_EQ(PlayInfo::result.grabFoods, foodsBefore + 1);
  EXPECT_TRUE(food->caught());
}

struct KeyCase {
  int keys;
};
class KeySpotTest : public LevelObjectsTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeySpotTest, TouchingAKeySpotRemovesItAndItsKey) {
  LoadLevel({"Piece1"}, 2);
  // Rebuild with the wanted key count: spots read it when they start.
  PlayInfo::level.keys = GetParam().keys;
  brisk::PlayGround::instance->Load();
  // The spots start in this frame and read the key count set above, so spot->key means nothing
  // before it.
  Frames(1);
  auto spots = world().FindObjectsOfType<brisk::SpawnKey>();
  ASSERT_EQ(spots.size(), 1u);
  brisk::SpawnKey* spot = spots[0];
  platform::Ref<platform::Object> key = spot->key;
  // With no keys the spot is still there but its key is empty; it must vanish on touch all the
  // same.
  EXPECT_EQ(bool(key), GetParam().keys > 0);
  brisk::PlayGround::hero->Go();
  platform::Ref<brisk::SpawnKey> alive = spot;
  ASSERT_TRUE(RunUntil([&] { return !alive; }, 900)) << "the key waits near the finish";
  if (key) {
    EXPECT_TRUE(key);
    // The spot goes at the touch, its key later: 0.7 s is 42 frames at 60 a second, with two to
    // spare.
    Frames(int(0.7f * 60) + 2);
    EXPECT_FALSE(key) << "the key goes 0.7 s after the touch";
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, KeySpotTest, ::testing::Values(KeyCase{1}, KeyCase{0}),
                         [](const auto& info) { return std::to_string(info.param.keys) + "_keys"; });

TEST_F(LevelObjectsTest, AutoRotateTurnsByItsStepEveryFrame) {
  platform::Object* o = world().CreateObject("Spinner");
  auto* spin = o->AddComponent<brisk::AutoRotate>();
  spin->rotation = {0, 3, 0};
  // Ten frames at 3 degrees each make 30 degrees; the step counts per frame, not per second.
  Frames(10);
  EXPECT_NEAR(o->transform().localEulerAngles().y, 30, 1e-3);
}

TEST_F(LevelObjectsTest, AutoRotateTurnsAsTheTransformWouldAndFollowsANewStep) {
  platform::Object* o = world().CreateObject("Spinner");
  o->transform().SetLocalEulerAngles({45, 0, 45});
  auto* spin = o->AddComponent<brisk::AutoRotate>();
  platform::Transform& shadow = world().CreateObject("Shadow")->transform();  // turned by hand
  shadow.SetLocalEulerAngles({45, 0, 45});
  // The step is changed on a running component, so a value cached from the first one would drift
  // from the shadow. The last step is zero and must leave the rotation as it is.
  for (platform::Vec3 step : {platform::Vec3{0, 3, 0}, platform::Vec3{0, -7.5f, 2}, platform::Vec3{0, 0, 0}}) {
    spin->rotation = step;
    for (int frame = 0; frame < 5; ++frame) {
      Frames(1);
      shadow.Rotate(step);
      // Compared exactly, not within a tolerance, because rounding adds up over the frames: the
      // component has to round just as Transform::Rotate does.
      ASSERT_EQ(o->transform().localRotation(), shadow.localRotation()) << "to the bit, at step y " << step.y;
    }
  }
}

}  // namespace
}  // namespace gameplay_test
