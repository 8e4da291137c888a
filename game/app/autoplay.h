#pragma once
// The --autoplay bot: taps through the menus the way a player would (real
// pointer taps at each button's place on the screen) and, while a level
// runs, lets the gameplay bot shape the hero for each gate.
#include <memory>

#include "platform/scene/component.h"

namespace brisk {

class Bot;

class Autoplay : public platform::Component {
 public:
  Autoplay();
  ~Autoplay() override;
  // Frames to wait after a tap, so a screen can open before the next one.
  int pause = 45;
  int taps() const { return taps_; }

  void Update() override;

 private:
  std::unique_ptr<Bot> bot_;
  int wait_ = 60;
  int taps_ = 0;
};

// Puts the bot into the current scene as a persistent object.
void StartAutoplay();

}  // namespace brisk
