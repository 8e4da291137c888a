#pragma once
// Shared show/hide presets ("Configs/UiShowHideConfig"), referenced by id
// from the UiShowHide components.
#include <string>
#include <vector>

#include "framework/core/static_config.h"
#include "platform/math/curve.h"
#include "platform/math/vector.h"
#include "platform/records/math_json.h"

namespace tessaro {

class UiShowHideConfig : public StaticConfig<UiShowHideConfig> {
 public:
  static constexpr const char* kAssetName = "UiShowHideConfig";

  struct State {
    std::string name;  // the designer's label
    float delay = 0;   // added to the component's own delay
    platform::AnimationCurve curve = platform::AnimationCurve::EaseInOut(0, 0, 1, 1);
    platform::Vec3 direction{};
    platform::Vec3 scale{1, 1, 1};
    float alpha = 0;
    int id = 0;
    BRISK_RECORD(State, name, delay, curve, direction, scale, alpha, id)
  };

  std::vector<State> configs;

  // `defaultState` when id <= 0 or no preset has it; else the first preset with the id.
  static const State* GetStateById(int id, const State* defaultState);
  // Presets without an id (0 or less) get the next free one, in list order.
  void AssignMissingIds();
  void OnInitialize() override { AssignMissingIds(); }

  BRISK_RECORD_DERIVED(UiShowHideConfig, StaticConfigBase, configs)
};

}  // namespace tessaro
