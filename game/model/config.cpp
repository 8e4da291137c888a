/*
 * Manages the part of the game configuration that can change after the asset is loaded. A stored
 * copy wins over the asset at start, and both forms of Save write the live record back. The
 * daily-reward overlay changes the live record only and does not store it, though a later Save
 * would include its values.
 */
#include "game/model/config.h"

#include "infrastructure/analytics/analytics.h"
#include "infrastructure/config/config.h"
#include "platform/log/log.h"

namespace brisk {
namespace {
const platform::Logger kConfigLog{"Config"};

// Takes the text only as a whole number: "12" gives 12, while "12s", an empty text or a number too
// large for int gives the fallback.
int ParseIntOr(const std::string& text, int fallback) {
  try {
    std::size_t used = 0;
    int value = std::stoi(text, &used);
    return used == text.size() ? value : fallback;
  } catch (const std::exception&) {
    return fallback;
  }
}
}  // namespace

infrastructure::model::AdPlaces& Config::AdPlaces() { return infrastructure::Config::AdPlaces(); }

void Config::OnInitialize() {
  // A stored copy replaces the dynamic part whole: members it lacks take the
  // built-in defaults, not the asset's values.
  dynamicModel = LoadData(dynamicModel);
}

void Config::Save() {
  Config& config = Instance();
  config.SaveData(config.dynamicModel);
}

void Config::Save(std::string_view json) {
  if (json.size() < 2) return;
  // Parsed into a separate record, so a text that fails leaves the live one as it was.
  model::DynamicModel parsed;
  std::string error;
  platform::RecordIssues issues;
  if (!platform::FromJsonText(std::string(json), parsed, &error)) {
    kConfigLog.Error("Can't parse the dynamic model: {}", error);
    return;
  }
  for (const auto& issue : issues.issues()) kConfigLog.Warning("Dynamic model: {}", issue);
  Instance().dynamicModel = std::move(parsed);
  Save();
}

void Config::OverlayDailyReward() {
  OverlayDailyReward([](const std::string& key, const std::string& defaultValue) {
    return infrastructure::Analytics::RemoteConfig::Get(key, std::string_view(defaultValue));
  });
}

void Config::OverlayDailyReward(const RemoteGet& get) {
  model::DailyReward& current = DailyReward();
  std::string text = get("dailyreward", "");
  // A text of 5 characters or more is taken as the whole record, and the separate keys are then
  // not read, even if it fails to parse or its dailyreward is 0.
  if (text.size() >= 5) {
    model::DailyReward remote;
    std::string error;
    platform::RecordIssues issues;
    if (!platform::FromJsonText(text, remote, &error)) {
      kConfigLog.Error("Can't parse the remote daily reward: {}", error);
      return;
    }
    if (remote.dailyreward > 0) current = std::move(remote);
    return;
  }
  // The current values serve as defaults, so a missing key changes nothing; an interval that is
  // not a whole number keeps the current one too.
  current.interval = ParseIntOr(get("dailyreward_interval", std::to_string(current.interval)), current.interval);
  current.notificationText = get("dailyreward_notif", current.notificationText);
}

}  // namespace brisk
