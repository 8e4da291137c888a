// Configuration records: any bytes as a configuration asset (Configs/*.json),
// read into every configuration type the way the configuration loader reads
// one, and as the remote texts the game takes (the dynamic model and the
// daily reward from the server, the profile from the cloud save).
#include <string>

#include "framework/core/core.h"
#include "framework/resources/resource_files.h"
#include "framework/widgets/ui_show_hide_config.h"
#include "fuzz/support.h"
#include "game/model/config.h"
#include "game/model/factory.h"
#include "game/model/heros_config.h"
#include "game/model/level_config.h"
#include "game/model/profile_model.h"
#include "game/model/settings.h"
#include "infrastructure/config/config.h"
#include "platform/records/json.h"
#include "platform/records/record.h"

namespace {

// As StaticConfig::Instance reads its asset, then written back out.
template <class T>
void ReadAsset(const platform::Json& j) {
  T value{};
  platform::RecordIssues issues;
  j.get_to(value);
  (void)platform::ToJsonText(value);
}

// As a text from the server or the cloud is read.
template <class T>
void ReadText(const std::string& text) {
  T value{};
  platform::RecordIssues issues;
  if (platform::FromJsonText(text, value)) (void)platform::ToJsonText(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  brisk_fuzz::Engine();
  const std::string text = brisk_fuzz::Text(data, size);
  const platform::Json asset = platform::Json::parse(text, nullptr, false, true);
  if (!asset.is_discarded()) {
    ReadAsset<brisk::Config>(asset);
    ReadAsset<brisk::Factory>(asset);
    ReadAsset<infrastructure::Config>(asset);
    ReadAsset<tessaro::ResourceFiles>(asset);
    ReadAsset<tessaro::UiShowHideConfig>(asset);
    ReadAsset<brisk::HerosConfig>(asset);
    ReadAsset<brisk::LevelConfig>(asset);
    ReadAsset<brisk::model::StaticModel>(asset);
    // The security texts of Configs/Core become the storage key.
    tessaro::Core core;
    platform::RecordIssues issues;
    asset.get_to(core);
    core.Initialize("fuzz-device");
  }
  ReadText<brisk::model::DynamicModel>(text);
  ReadText<brisk::model::DailyReward>(text);
  ReadText<brisk::ProfileModel>(text);
  ReadText<brisk::Settings::Record>(text);
  // The remote overlay itself, with the text as the "dailyreward" key.
  brisk::Config::OverlayDailyReward(
      [&text](const std::string& key, const std::string& fallback) { return key == "dailyreward" ? text : fallback; });
  return 0;
}
