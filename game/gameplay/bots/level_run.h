#pragma once
// One level played headless in the current engine, the way the play screen
// runs it: the level is prepared from its definition, the playground builds
// it, the drag controller's value feeds the hero's size every frame, and a
// bot (or nobody) drags.
#include <memory>
#include <string>

#include "game/gameplay/bots/bot.h"
#include "game/gameplay/hero_state.h"
#include "platform/scene/component.h"

namespace brisk {

class Hero;
class PlayerController;

struct LevelSetup {
  int level = 1;      // level number, 1 and up
  int foodId = 1;     // food counter of the play; 0 or less: no food
  bool bonus = false; // the bonus theme, without food or combos
  int heroId = 0;
  int skill = 0;      // the profile's skill, which sets the food's speed
};

// Fills the play's level like the main screen's level preparation does.
void PrepareLevel(const LevelSetup& setup);

// Plays the part of the play screen and of the player: each update feeds the
// drag controller into the hero by the play screen's own call, and after the
// updates the bot drags, as the game's autoplay has it.
class AutoPlayer : public platform::Component {
 public:
  std::unique_ptr<Bot> bot;
  platform::Ref<PlayerController> controller;

  void Update() override;
  void LateUpdate() override;
};

class LevelRun {
 public:
  explicit LevelRun(std::unique_ptr<Bot> bot);

  // Builds the scene of the prepared level: camera, playground, illusion, controller.
  void Build();
  // Starts the hero and the food.
  void Start();
  Hero* hero() const;
  // Finished, fell (losing or lost), or still running.
  bool Over() const;
  // The second chance, the way the play screen gives it after the rewarded
  // video: the food stops and the hero comes back flat over the waypoint it
  // was heading for. RunOn, a frame or more later, is the player's tap that
  // closes the popup: the hero and the food run on, and the hero's first
  // combo step after a revive starts a fever.
  void Revive();
  void RunOn();

 private:
  std::unique_ptr<Bot> bot_;
};

}  // namespace brisk
