#pragma once
// The game configuration "Configs/Config". Values come in layers: the
// defaults of the records, the asset, a stored copy of the dynamic part
// (which replaces it whole), and the remote daily-reward overlay.
#include <functional>
#include <string>
#include <string_view>

#include "framework/core/static_config.h"
#include "game/model/config_model.h"
#include "infrastructure/config/ad_places.h"
#include "platform/records/json.h"

namespace brisk {

class Config : public tessaro::StaticConfig<Config> {
 public:
  static constexpr const char* kAssetName = "Config";

  model::ServerUrls serverUrls;
  model::DynamicModel dynamicModel;
  model::StaticModel staticModel;

  // Live records of the loaded instance; changes last for the run unless saved.
  static model::DynamicModel& DynamicData() { return Instance().dynamicModel; }
  static model::StaticModel& StaticData() { return Instance().staticModel; }
  static model::ServerUrls& ServerUrls() { return Instance().serverUrls; }
  static model::DailyReward& DailyReward() { return DynamicData().dailyReward; }
  static model::Socials& Socials() { return DynamicData().socials; }
  static model::Gameplay& Gameplay() { return DynamicData().gameplay; }
  static model::Rewards& Rewards() { return DynamicData().rewards; }
  static model::Shop& Shop() { return DynamicData().shop; }
  static model::ProfilePreset& ProfilePreset() { return DynamicData().profilePreset; }
  // The infrastructure configuration's ad placement catalogue.
  static infrastructure::model::AdPlaces& AdPlaces();

  // Stores the current dynamic part.
  static void Save();
  // Replaces the dynamic part with `json` (a whole DynamicModel) and stores
  // it; text shorter than 2 characters or that is no JSON object changes nothing.
  static void Save(std::string_view json);

  // Remote configuration reader: value of `key`, or `defaultValue`.
  using RemoteGet = std::function<std::string(const std::string& key, const std::string& defaultValue)>;
  // Overlays the daily reward from remote keys "dailyreward" (a whole record,
  // taken when its dailyreward member is above 0), else "dailyreward_interval"
  // and "dailyreward_notif".
  static void OverlayDailyReward(const RemoteGet& get);
  // The same from the analytics service's remote configuration.
  static void OverlayDailyReward();

  // The object-store key of the dynamic part ("Config1").
  std::string StoreKey() const { return DataKey(); }

  void OnInitialize() override;

  BRISK_RECORD_DERIVED(Config, tessaro::StaticConfigBase, serverUrls, dynamicModel, staticModel)
};

}  // namespace brisk
