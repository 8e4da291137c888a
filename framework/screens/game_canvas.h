#pragma once
// Placed on the scene's main canvas: registers it as the canvas screens hang under.
#include "framework/core/base.h"

namespace tessaro {

class GameCanvas : public Base {
 public:
  void Awake() override;
};

}  // namespace tessaro
