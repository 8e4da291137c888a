/*
 * Drives a level from the main screen to its end by calling the screens directly and stepping
 * frames until the wanted state is current. OpenMain comes first, because Play needs a current
 * State_Main; Win and Fall both start with Play and pass on its null when that fails. Ads go
 * through a scripted provider installed by the constructor, before any boot.
 */
#include "tests/game/screens/level_loop_fixture.h"

#include "game/gameplay/layers.h"
#include "game/gameplay/level_triggers.h"
#include "game/gameplay/play_ground.h"
#include "game/model/play_info.h"
#include "game/model/profile.h"
#include "infrastructure/ad/ad.h"
#include "infrastructure/profile/profile.h"
#include "platform/physics/collider.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"

namespace brisk::testing {

using tessaro::GameManager;

// Ads are answered through a callback that looks up onRewarded at each show, so a test may set or
// swap it at any time after construction.
LevelLoopTest::LevelLoopTest() : provider_(std::make_shared<testing_support::ScriptedAdProvider>()) {
  infrastructure::Ad::Initialize(provider_);
  provider_->onShow = [this](const Call& c) {
    if (c.kind == infrastructure::AdType::Interstitial) c.Succeed();
    else if (onRewarded) onRewarded(c);
  };
}

State_Main* LevelLoopTest::OpenMain(const Standing& standing) {
  if (!booted_) {
    Boot(assets_);
    booted_ = true;
  }
  // The profile is written before the state opens, because the main screen prepares the level from
  // it.
  infrastructure::Profile::SetLevel(standing.level);
  Profile::SetFoods(standing.food);
  Profile::SetSkill(standing.skill);
  Profile::SetKeys(standing.keys);
  GameManager::OpenState<State_Main>(true);
  auto* main = RunUntilState<State_Main>();
  Frames(2);
  return main;
}

State_Playing* LevelLoopTest::Play() {
  auto* main = dynamic_cast<State_Main*>(GameManager::CurrentState());
  if (!main) return nullptr;
  main->StartGame();
  auto* playing = RunUntilState<State_Playing>(10);
  Frames(1);
  // Taken only after the play state has run a frame; hero_ is replaced on every Play.
  hero_ = PlayGround::hero.get();
  return playing;
}

State_Win* LevelLoopTest::Win(int gems, bool foodCaught) {
  auto* playing = Play();
  if (!playing) return nullptr;
  for (int i = 0; i < gems; ++i) PlayInfo::GrabGem();
  // Set directly, after Play, so the result belongs to the run about to be finished.
  PlayInfo::result.grabFoods = foodCaught ? 1 : 0;
  playing->GameFinished(true);
  auto* win = RunUntilState<State_Win>(10);
  Frames(1);  // the screen starts
  return win;
}

Popup_Prelose* LevelLoopTest::Fall() {
  if (!Play()) return nullptr;
  Frames(60);
  Hero* hero = hero_.get();
  if (!hero) return nullptr;
  platform::Collider* body = nullptr;
  // The hero may carry several colliders; the one on the Hero layer is handed to the dead zone.
  for (auto* c : hero->object().GetComponentsInChildren<platform::Collider>(true))
    if (c->object().layer() == PhysicsLayer::Hero) body = c;
  if (!body) return nullptr;
  // The trigger is called by hand, so the fall doesn't depend on where the hero stands or on the
  // physics step.
  world().CreateObject("Gap")->AddComponent<DeadZone>()->OnTriggerEnter(*body);
  Frames(2);
  return dynamic_cast<Popup_Prelose*>(GameManager::CurrentPopup());
}

int LevelLoopTest::RewardedAsked() const {
  int n = 0;
  // The comparison adds 1 or 0: one interstitial and two rewarded calls give 2.
  for (const Call& c : provider_->calls) n += c.kind == infrastructure::AdType::Rewarded;
  return n;
}

}  // namespace brisk::testing
