#pragma once
// The hero's projected outline: while a gate lies within reach ahead of the
// running hero, the illusion hangs on that gate and stretches back to the
// hero with the hero's present cross-section, so the player sees whether the
// shape fits. Passing the gate brings it back to the hero, hidden.
#include <string>
#include <vector>

#include "platform/math/color.h"
#include "platform/records/math_json.h"
#include "platform/records/record.h"
#include "platform/scene/component.h"
#include "game/gameplay/mesh_shape.h"

namespace brisk {


class HeroIllusion : public platform::Component {
 public:
  std::string back = "Back";    // origin and direction of the cast toward the hero
  std::string front = "Front";  // origin and direction of the cast toward gates; tinted
  std::vector<std::string> sides;  // tinted side faces
  bool visibled = true;
  platform::Vec3 halfExtent{2, 2, 0.1f};

  // The illusion colour: the hero's average colour (effector particles use it too).
  static platform::Color& Color();

  // The hero is running or knocked back.
  bool CanDisplay() const;
  void SetColor(platform::Color color);
  void Hide();

  void Start() override;
  void Update() override;

  BRISK_RECORD(HeroIllusion, back, front, sides, visibled, halfExtent)

 private:
  platform::Transform* Part(const std::string& path) const;
  void SetChildrenActive(bool active);
};

}  // namespace brisk
