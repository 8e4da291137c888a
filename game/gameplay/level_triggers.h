#pragma once
// The small trigger components placed on road pieces: gates behind
// obstacles, dead zones, gem and key spots and gems.
#include "platform/records/record.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

namespace brisk {

// A gate behind an obstacle: passing it hides the illusion and counts a combo step.
class ObstacleRuller : public platform::Component {
 public:
  bool addCombo = true;
  void OnTriggerEnter(platform::Collider& other) override;
  BRISK_RECORD(ObstacleRuller, addCombo)
};

// Falling in ends the run (until a second chance). It fires once a fall: a
// hero already falling or lost is left alone, and a revived hero that falls
// in again ends the run again instead of lying in the pit for good.
class DeadZone : public platform::Component {
 public:
  void OnTriggerEnter(platform::Collider& other) override;
  void OnCollisionEnter(const platform::Collision& collision) override;

 private:
  void Fell(platform::Object& hero);
};

// A gem spot: counts toward the level's gems and places a gem when it starts.
class SpawnGem : public platform::Component {
 public:
  void Start() override;
};

// A collectible gem; sits on a child of the gem instance, which it removes when taken.
class Gem : public platform::Component {
 public:
  void OnTriggerEnter(platform::Collider& other) override;

 private:
  bool taken_ = false;
};

// A key spot: shows a key on levels that have keys. Touching it only
// removes the key (the level's keys are paid on a win).
class SpawnKey : public platform::Component {
 public:
  platform::Ref<platform::Object> key;

  SpawnKey() = default;
  SpawnKey(const SpawnKey& other) : platform::Component(other) {}

  void Perform();
  void Start() override;
  void OnTriggerEnter(platform::Collider&) override { Perform(); }
  void OnCollisionEnter(const platform::Collision&) override { Perform(); }
};

}  // namespace brisk
