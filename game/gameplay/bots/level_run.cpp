#include "game/gameplay/bots/level_run.h"

#include <algorithm>

#include "game/gameplay/followed.h"
#include "game/gameplay/hero.h"
#include "game/gameplay/hero_camera.h"
#include "game/gameplay/play_ground.h"
#include "game/gameplay/player_controller.h"
#include "game/model/config.h"
#include "game/model/factory.h"
#include "game/model/play_info.h"
#include "game/model/rewards.h"
#include "platform/app/engine.h"
#include "platform/render/camera.h"

namespace brisk {

void PrepareLevel(const LevelSetup& setup) {
  PlayInfo::Reset();
  PlayInfo::heroId = setup.heroId;
  auto& level = PlayInfo::level;
  level.number = setup.level;
  if (const LevelConfig* definition = Factory::Levels::Get(setup.level)) level.segments = definition->segments;
  const auto& tuning = Config::Gameplay();
  if (setup.bonus) {
    level.theme = 0;
    PlayInfo::foodId = 0;
    level.name = "GEM RUSH";
    level.comboCount = 0;
    return;
  }
  level.theme = 1;
  PlayInfo::foodId = std::max(setup.foodId, 0);
  level.name = "Level " + std::to_string(setup.level);
  level.keys = setup.level <= 1 ? 1 : Rewards::GetRandom(Config::Rewards().levelEnds.chanceKeys);
  level.reward = Config::Rewards().levelEnds;
  level.comboCount = tuning.comboCount;
  float start = tuning.foodSpeed.x, end = 1;
  if (setup.level <= 1) {
    start *= 0.8f;
    end *= 0.8f;
  }
  level.foodSpeed = {std::max(start, 1.f), std::max(end, 1.f)};
}

void AutoPlayer::LateUpdate() {
  Hero* hero = PlayGround::hero.get();
  if (!hero) return;
  StateMode state = hero->State();
  if (state != StateMode::Moving && state != StateMode::Impulsed) return;
  if (PlayerController* c = controller.get()) hero->AddSize(c->Value());
  if (bot) bot->Step(*hero, platform::CurrentEngine().input());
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
  player->bot = std::move(bot_);
}

void LevelRun::Start() {
  if (Hero* h = hero()) h->Go();
  if (Followed* food = PlayGround::followed.get()) food->Go();
}

Hero* LevelRun::hero() const { return PlayGround::hero.get(); }

bool LevelRun::Over() const {
  Hero* h = hero();
  if (!h) return true;
  StateMode s = h->State();
  return s == StateMode::Finished || s == StateMode::Losing || s == StateMode::Losed;
}

}  // namespace brisk
