/*
 * Plays a level by building it as a scene in the current engine and handing the drag to a bot.
 * PrepareLevel fills the level's model, Build then creates the camera, the playground and a driver
 * object, and Start sets the hero and the food going. The hero and the food are reached through
 * PlayGround's shared references, so the code checks them for null before each use.
 */
#include "game/gameplay/bots/level_run.h"

#include <algorithm>

#include "game/gameplay/followed.h"
#include "game/gameplay/hero.h"
#include "game/gameplay/hero_camera.h"
#include "game/gameplay/play_ground.h"
#include "game/gameplay/player_controller.h"
#include "game/model/config.h"
#include "game/model/level_flow.h"
#include "game/model/factory.h"
#include "game/model/play_info.h"
#include "game/model/rewards.h"
#include "platform/app/engine.h"
#include "platform/render/camera.h"

namespace brisk {

void PrepareLevel(const LevelSetup& setup) {
  // The same preparation as the main screen's.
  ResetLevelModel({setup.level, setup.foodId, setup.skill, setup.heroId, setup.bonus});
}

void AutoPlayer::Update() {
  Hero* hero = PlayGround::hero.get();
  PlayerController* c = controller.get();
  if (hero && c) c->Drive(*hero);
}

// A null bot means that nobody drags. A drag made here comes after this frame's Drive, so it
// reaches the hero's size on the next frame at the earliest.
void AutoPlayer::LateUpdate() {
  if (bot) StepBot(*bot);
}

LevelRun::LevelRun(std::unique_ptr<Bot> bot) : bot_(std::move(bot)) {}

void LevelRun::Build() {
  platform::World& world = platform::CurrentEngine().world();
  platform::Object* cameraObject = world.CreateObject("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->AddComponent<platform::Camera>();
  cameraObject->AddComponent<HeroCamera>();
  PlayGround* ground = PlayGround::Instance();
  ground->Load();
  ground->LoadIllusion();
  platform::Object* driver = world.CreateObject("Controller");
  auto* controller = driver->AddComponent<PlayerController>();
  auto* player = driver->AddComponent<AutoPlayer>();
  player->controller = controller;
  // The bot moves out of the run here, so Build works once: a second call would add a player with
  // a null bot.
  player->bot = std::move(bot_);
}

void LevelRun::Start() {
  if (Hero* h = hero()) h->Go();
  if (Followed* food = PlayGround::followed.get()) food->Go();
}

Hero* LevelRun::hero() const { return PlayGround::hero.get(); }

bool LevelRun::Over() const {
  Hero* h = hero();
  // A missing hero counts as over, so a loop that waits for the end stops.
  if (!h) return true;
  StateMode s = h->State();
  return s == StateMode::Finished || s == StateMode::Losing || s == StateMode::Losed;
}

void LevelRun::Revive() {
  Hero* h = hero();
  if (!h || h->State() != StateMode::Losing) return;
  if (Followed* food = PlayGround::followed.get()) food->SetDisabled(true);
  h->Revived();
}

void LevelRun::RunOn() {
  Hero* h = hero();
  if (!h || h->State() != StateMode::Losing) return;
  h->Go();
  h->AddCombo();
  if (Followed* food = PlayGround::followed.get()) food->Go();
}

}  // namespace brisk
