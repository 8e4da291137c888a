/*
 * Runs SimpleAnimation, which plays a clip by id or a weighted random pick from a group, and
 * SequentialAnimation, which works through a list of clips, on objects of a headless engine. The
 * fixture gives one object an Animation player with four half-second clips; a test adds the
 * component under test, lets frames pass at 60 a second and reads back the current id, state and
 * clip time. Where the exact pick matters, the rolls are queued in a scripted random source before
 * the call that uses them.
 */
#include <gtest/gtest.h>

#include "framework/animation/sequential_animation.h"
#include "framework/animation/simple_animation.h"
#include "platform/random/random.h"
#include "support/engine_fixture.h"

namespace tessaro {
namespace {

using platform::Animation;
using platform::AnimationClip;

// A clip of `seconds` that moves nothing.
platform::AnimationClipPtr Still(float seconds) {
  std::vector<std::string> problems;
  auto clip = AnimationClip::FromJson(platform::Json::object(), "still", problems);
  // The empty description has no keys to take a length from, so the length is set by hand; the
  // countdown and sequence tests depend on it.
  clip->SetLength(seconds);
  return clip;
}

class AnimationPlayersTest : public testing_support::EngineTest {
 protected:
  AnimationPlayersTest() {
    object_ = world().CreateObject("Hero");
    player_ = object_->AddComponent<Animation>();
    for (const char* name : {"Idle", "Jump", "Wave", "Spin"}) player_->AddClip(Still(0.5f), name);
  }
  // Rolls for MonoEx::RandomOne, taken in order.
  platform::ScriptedRandom& Script() {
    // The first call installs the scripted source and later calls return the same one, so rolls
    // queued earlier stay in line. SetRandom takes ownership; the raw pointer kept here is good
    // only while that source stays installed.
    if (!scripted_) {
      scripted_ = new platform::ScriptedRandom;
      platform::SetRandom(std::unique_ptr<platform::Random>(scripted_));
    }
    return *scripted_;
  }
  SimpleAnimation* Simple() {
    auto* s = object_->AddComponent<SimpleAnimation>();
    // The last three numbers are id, group and chance. Group 2 holds idle (id 1, chance 3) and
    // jump (id 2, chance 1); group 3 holds wave alone (id 5).
    s->animations = {{"idle", "Idle", "", 1, 2, 3}, {"jump", "Jump", "", 2, 2, 1}, {"wave", "Wave", "", 5, 3, 1}};
    return s;
  }
  // Adding a half before the cut to int rounds to the nearest frame; without it a product just
  // under a whole number would lose a frame. 0.2 s gives 12 frames.
  void Seconds(float s) { Frames(int(s * 60 + 0.5f)); }

  platform::Object* object_;
  Animation* player_;
  platform::ScriptedRandom* scripted_ = nullptr;
};

TEST_F(AnimationPlayersTest, RandomPicksAreWeightedByChance) {
  auto* s = Simple();
  // RandomOne takes a roll modulo the pick list: idle, idle, idle, jump.
  for (int roll : {3, 0, 5, 2, 7}) Script().PushInt(roll);
  s->PlayRandom(2, SimpleAnimation::Mode::StopPrevious);
  // The pick list holds an entry once per point of chance: three for idle and one for jump. The
  // rolls 3, 0, 5, 2, 7 modulo 4 are 3, 0, 1, 2, 3, hence jump, then idle three times, then jump.
  ASSERT_EQ(s->groups.size(), 4u);
  EXPECT_EQ(s->CurrentId(), 2);
  EXPECT_TRUE(player_->IsPlaying("Jump"));
  std::vector<int> ids;
  for (int i = 0; i < 4; ++i) {
    s->PlayRandom(2, SimpleAnimation::Mode::StopPrevious);
    ids.push_back(s->CurrentId());
  }
  EXPECT_EQ(ids, (std::vector<int>{1, 1, 1, 2}));
}

TEST_F(AnimationPlayersTest, AWeightedGroupPicksNearItsChances) {
  auto* s = Simple();
  int idle = 0;
  for (int i = 0; i < 4000; ++i) {
    s->PlayRandom(2, SimpleAnimation::Mode::StopPrevious);
    idle += s->CurrentId() == 1;
  }
  // Idle has 3 of 4 chances. Over 4000 picks the standard deviation is about 0.007, so a margin of
  // 0.03 is more than four of them and chance alone hardly ever fails the test.
  EXPECT_NEAR(idle / 4000.0, 0.75, 0.03);
}

TEST_F(AnimationPlayersTest, DiscardNextKeepsARunningClipUntilItsLengthHasPassed) {
  auto* s = Simple();
  Script().PushInt(0);  // idle
  auto* first = s->PlayRandom(2, SimpleAnimation::Mode::DiscardNext);
  ASSERT_NE(first, nullptr);
  Seconds(0.2f);
  // DiscardNext returns the running state without rolling, so this 3 stays in the queue and is
  // used by the StopPrevious call further down.
  Script().PushInt(3);  // would be jump
  EXPECT_EQ(s->PlayRandom(2, SimpleAnimation::Mode::DiscardNext), first);
  EXPECT_EQ(s->CurrentId(), 1);
  EXPECT_NEAR(first->time, 0.2f, 0.02f) << "not restarted";

  // A pick that lands on the running clip renews the countdown only.
  s->PlayRandom(2, SimpleAnimation::Mode::StopPrevious);  // takes the 3: jump
  Seconds(0.3f);
  Script().PushInt(3);
  auto* jump = s->PlayRandom(2, SimpleAnimation::Mode::StopPrevious);
  EXPECT_NEAR(jump->time, 0.3f, 0.02f);
  // The clip's own time ran on to 0.3 s, but animLength, the time DiscardNext waits for, is back
  // at the full half second.
  EXPECT_FLOAT_EQ(s->animLength, 0.5f);

  // Longer than the renewed half second, so DiscardNext no longer holds and the queued 0 picks
  // idle.
  Seconds(0.6f);
  Script().PushInt(0);
  s->PlayRandom(2, SimpleAnimation::Mode::DiscardNext);
  EXPECT_EQ(s->CurrentId(), 1) << "after the length it picks again";

  // Another group picks at once, whatever the mode.
  s->PlayRandom(3, SimpleAnimation::Mode::DiscardNext);
  EXPECT_EQ(s->CurrentId(), 5);
  EXPECT_EQ(s->PlayRandom(9, SimpleAnimation::Mode::StopPrevious), s->CurrentState()) << "an empty group";
  EXPECT_EQ(s->CurrentId(), 5);
}

TEST_F(AnimationPlayersTest, PlayByIdAndStop) {
  auto* s = Simple();
  s->Stop();  // nothing plays: nothing changes
  EXPECT_EQ(s->CurrentId(), -1);
  // An id that is not in the list gives null and starts nothing.
  EXPECT_EQ(s->PlayById(42, false), nullptr);

  auto* wave = s->PlayById(5, true);
  ASSERT_NE(wave, nullptr);
  EXPECT_EQ(wave->name(), "Wave");
  Seconds(0.2f);
  EXPECT_EQ(s->PlayById(5, true), wave);
  EXPECT_NEAR(wave->time, 0.2f, 0.02f) << "justOnce does not restart";
  s->PlayById(5, false);
  EXPECT_FLOAT_EQ(wave->time, 0) << "otherwise it restarts";
  // A clip played by id belongs to no group pick, so no last group is on record afterwards.
  EXPECT_EQ(s->lastGroup, -1);

  s->Stop();
  EXPECT_EQ(s->CurrentId(), -1);
  EXPECT_FALSE(player_->IsPlaying());
}

TEST_F(AnimationPlayersTest, AfterStopDiscardNextPlaysTheGroupAgainAtOnce) {
  auto* s = Simple();
  Script().PushInt(0);  // idle
  s->PlayRandom(2, SimpleAnimation::Mode::DiscardNext);
  // Stopped after 0.1 s, the clip would have 0.4 s of its countdown left; had Stop kept it, the
  // next DiscardNext would be turned away.
  Seconds(0.1f);
  s->Stop();
  EXPECT_FALSE(player_->IsPlaying());
  Script().PushInt(3);  // jump
  ASSERT_NE(s->PlayRandom(2, SimpleAnimation::Mode::DiscardNext), nullptr);
  EXPECT_EQ(s->CurrentId(), 2) << "the stopped clip's countdown no longer holds the group back";
  EXPECT_TRUE(player_->IsPlaying("Jump"));
}

TEST_F(AnimationPlayersTest, SequencesCycleFromTheSecondEntry) {
  auto* seq = object_->AddComponent<SequentialAnimation>();
  seq->animations = {{"Idle"}, {"Jump"}, {"Wave"}};
  std::vector<std::string> started;
  // Four handovers of half a second take about 120 frames, so 200 leave room for five starts and
  // still end the loop if the sequence stalls.
  for (int i = 0; i < 200 && started.size() < 5; ++i) {
    // A start is seen as a change of the state pointer across one frame, which works because
    // neighbouring entries use different clips. The second half of the test below catches a first
    // state that was already set before the frame.
    auto* before = seq->currState.get();
    Frames(1);
    if (seq->currState.get() != before || (started.empty() && seq->currState)) started.push_back(seq->currState->name());
  }
  EXPECT_EQ(started, (std::vector<std::string>{"Jump", "Wave", "Idle", "Jump", "Wave"}));
}

TEST_F(AnimationPlayersTest, ShortAndEmptySequences) {
  platform::Object* one = world().CreateObject("One");
  auto* onePlayer = one->AddComponent<Animation>();
  onePlayer->AddClip(Still(0.2f), "Idle");
  auto* single = one->AddComponent<SequentialAnimation>();
  single->animations = {{"Idle"}};

  platform::Object* none = world().CreateObject("None");
  none->AddComponent<Animation>()->AddClip(Still(0.2f), "Idle");
  auto* empty = none->AddComponent<SequentialAnimation>();

  // Nothing is asserted for this object; the test asks only that a sequence without a player gets
  // through its frames.
  platform::Object* bare = world().CreateObject("Bare");
  bare->AddComponent<SequentialAnimation>()->animations = {{"Idle"}};  // no player at all

  // Half a second is two and a half lengths of the 0.2 s clip, so Idle is still playing only
  // because the single entry follows itself, with the index back at 0.
  Frames(30);
  EXPECT_TRUE(onePlayer->IsPlaying("Idle"));
  EXPECT_EQ(single->currIndex, 0);
  EXPECT_FALSE(none->GetComponent<Animation>()->IsPlaying());
  EXPECT_EQ(empty->currIndex, 0);
}

TEST_F(AnimationPlayersTest, PrefabFieldsFindThePlayerAndItsClips) {
  platform::Object* chest = world().CreateObject("Chest");
  platform::Object* model = world().CreateObject("Model", &chest->transform());
  // The player gets no clips here, so the Spin played at the end can only have come from the clip
  // path in the prefab fields.
  auto* player = model->AddComponent<Animation>();
  // The fields are loaded while the build is open, and the target, given by name, is checked after
  // it closes: it resolves to the player on the child object Model.
  world().BeginBuild();
  auto* s = chest->AddComponent<SimpleAnimation>();
  s->Load(platform::Json::parse(
      R"({"target": "Model", "animations": [{"title": "spin", "name": "Spin", "clip": "Animations/Spin", "id": 7}]})"));
  world().EndBuild();
  EXPECT_EQ(s->target.get(), player);
  ASSERT_NE(s->PlayById(7, false), nullptr);
  EXPECT_TRUE(player->IsPlaying("Spin"));
}

}  // namespace
}  // namespace tessaro
