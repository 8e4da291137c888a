#pragma once
// The --autoplay bot: taps through the menus the way a player would (real
// pointer taps at each button's place on the screen) and, while a level
// runs, lets the gameplay bot shape the hero for each gate, stepped the way
// the simulator steps it. It notes how each level it played ended; the
// --state-out summary lists them under "autoplay".
#include <memory>
#include <string>
#include <vector>

#include "platform/records/json.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

namespace brisk {

class Bot;
class Hero;

class Autoplay : public platform::Component {
 public:
  // How one level the bot played ended.
  struct Level {
    int number = 0;
    bool bonus = false;
    std::string outcome;  // "finished" or "fell"
    int knockBacks = 0, combos = 0, fevers = 0;
  };

  Autoplay();
  ~Autoplay() override;
  // Frames to wait after a tap, so a screen can open before the next one.
  int pause = 45;
  int taps() const { return taps_; }
  const std::vector<Level>& levels() const { return levels_; }
  platform::Json Summary() const;

  void Update() override;
  void LateUpdate() override;

 private:
  void NoteLevelEnd();

  std::unique_ptr<Bot> bot_;
  int wait_ = 60;
  int taps_ = 0;
  std::vector<Level> levels_;
  platform::Ref<Hero> watched_;  // the hero whose level is being played
  bool noted_ = false;
};

// Puts the bot into the current scene as a persistent object.
void StartAutoplay();

}  // namespace brisk
