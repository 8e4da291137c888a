#pragma once
// The --autoplay bot: taps through the menus the way a player would (real
// pointer taps at each button's place on the screen) and, while a level
// runs, lets the gameplay bot shape the hero for each gate, stepped the way
// the simulator steps it. Two attempts in a run it plays as a careless
// player who never drags: the first fall there takes the second chance (the
// revive ad) and the revived run is given up from the pause menu; the next
// fall lets the countdown run out and the level is lost; then it plays
// carefully again. In the chest room it spends every key on a chest and
// leaves. On the menu, holding the gems for a hero of the shown set, it
// opens the heroes popup and buys one. It notes how each level it played ended and each screen it saw; the --state-out summary lists them under "autoplay".
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/events/event.h"
#include "platform/records/json.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

namespace platform::ui {
class Button;
}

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
    bool careless = false;
    int knockBacks = 0, combos = 0, fevers = 0;
    int hero = 0;  // the hero that ran it
  };

  Autoplay();
  ~Autoplay() override;
  // Frames to wait after a tap, so a screen can open before the next one.
  int pause = 45;
  // The attempt (each level played counts) that starts the two careless
  // ones; in a run from the first level the ninth lays out level 9, over a gap.
  int carelessAttempt = 9;
  int taps() const { return taps_; }
  int revives() const { return revives_; }
  // Chests the bot opened in the chest room.
  int chests() const { return chests_; }
  // Heroes the bot bought with gems.
  int purchases() const { return purchases_; }
  // How often each screen and popup opened, by class name.
  const std::map<std::string, int>& visited() const { return visited_; }
  const std::vector<Level>& levels() const { return levels_; }
  platform::Json Summary() const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void NoteLevelEnd();
  // The button to press on the screen on top now, if any.
  platform::ui::Button* Choose();
  // The pause menu's home button, when the menu is up.
  platform::ui::Button* HomeButton();

  std::unique_ptr<Bot> bot_;
  int wait_ = 60;
  int taps_ = 0, falls_ = 0, revives_ = 0, attempts_ = 0, chests_ = 0, purchases_ = 0;
  int shopVisitedAt_ = -1;  // the balance the heroes popup was last opened with
  bool careless_ = false, goHome_ = false;
  std::map<std::string, int> visited_;
  platform::EventToken opened_{};
  platform::Ref<platform::Object> offered_;  // the second chance already decided on
  platform::Ref<platform::Object> claimed_;  // the win screen whose claim was tried
  platform::Ref<platform::Component> seen_;  // the screen on top when last looked
  static constexpr int kSettle = 12;
  std::vector<Level> levels_;
  platform::Ref<Hero> watched_;  // the hero whose level is being played
  bool noted_ = false;
};

// Puts the bot into the current scene as a persistent object.
void StartAutoplay();

}  // namespace brisk
