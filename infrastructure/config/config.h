#pragma once
// The studio-wide configuration asset "Configs/InfrastructureConfig": the
// update-prompt mode, the ad placement and notification tables, and the
// persisted debug-mode switch that shows the developer console.
#include <string>
#include <string_view>

#include "framework/core/static_config.h"
#include "infrastructure/config/ad_places.h"
#include "infrastructure/config/config_model.h"
#include "platform/events/event.h"
#include "platform/records/json.h"

namespace infrastructure {

// Names the asset file.
struct InfrastructureConfig {
  static constexpr const char* kAssetName = "InfrastructureConfig";
};

class Config : public tessaro::StaticConfig<Config, InfrastructureConfig> {
 public:
  static constexpr const char* kVersion = "17.5.0";
  static constexpr const char* kDebugModeKey = "FoundationConfigs.DebugMode";

  model::Update update;
  model::AdPlaces adPlaces;
  // The notification table belongs to the notification service, which reads
  // it from here in its own record type.
  platform::Json notifications = platform::Json::object();
  // The hidden code that switches debug mode on from the settings popup;
  // empty disables it.
  std::string debugCode;

  static const model::Update& Update() { return Instance().update; }
  static model::AdPlaces& AdPlaces() { return Instance().adPlaces; }
  static platform::Json& Notifications() { return Instance().notifications; }
  static const std::string& DebugCode() { return Instance().debugCode; }
  // Whether `code` is the configured debug code (never true when none is set).
  static bool IsDebugCode(std::string_view code);
  static const char* Version() { return kVersion; }

  // On when the stored integer is above 0.
  static bool DebugMode();
  // Stores 1 or 0 and tells the console to follow; switching on also turns
  // the banner ad off.
  static void SetDebugMode(bool on);
  // Raised with the new state on every write of DebugMode.
  static platform::Event<bool>& OnDebugModeChanged();

  void OnInitialize() override;

  BRISK_RECORD_DERIVED(Config, tessaro::StaticConfigBase, update, adPlaces, notifications, debugCode)
};

}  // namespace infrastructure
