#pragma once
// On the gem template: every gem created counts as available in the play's
// stats, collected or not.
#include "platform/scene/component.h"

namespace brisk {

class GemBase : public platform::Component {
 public:
  void Awake() override;
};

}  // namespace brisk
