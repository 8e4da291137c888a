#pragma once
// A one-shot trigger on the road: plays a particle effect and a sound,
// vibrates, and may blast the obstacles of its road piece. Some fire only in
// a fever or only outside one; those stay armed until their moment comes.
#include <string>

#include "platform/records/record.h"
#include "platform/scene/component.h"

namespace brisk {

class Effector : public platform::Component {
 public:
  enum class TrigType { Both = 0, Normal = 1, Fever = 2 };
  enum class VibrType { None = 0, Low = 1, Normal = 2, High = 3 };

  TrigType trigType = TrigType::Both;
  VibrType vibration = VibrType::None;
  bool grenade = false;
  std::string particle;  // path below the effector of its ParticleEffect; empty: none
  std::string sound;     // clip path; empty: none

  static long VibrationMilliseconds(VibrType type);

  void Perform();
  void OnTriggerEnter(platform::Collider& other) override;
  void OnCollisionEnter(const platform::Collision& collision) override;

  void Load(const platform::Json& j);

 private:
  void Blast();
};

}  // namespace brisk
