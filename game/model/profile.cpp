/*
 * Adds the game's own fields and rules to the infrastructure profile, whose live record it reads
 * and changes through Data. Initialize should run first so that the record has the game's type;
 * otherwise the first call to Data makes the switch itself.
 */
#include "game/model/profile.h"

#include <algorithm>

#include "game/model/config.h"
#include "game/model/level_flow.h"
#include "platform/log/log.h"

namespace brisk {
namespace {
const platform::Logger kProfileLog{"Profile"};
}

void Profile::Initialize() { infrastructure::Profile::SetDataType<ProfileModel>(); }

ProfileModel& Profile::Data() {
  if (auto* data = infrastructure::Profile::GetData<ProfileModel>()) return *data;
  // The start-up hook did not run: switch the type now, keeping what the
  // live record already holds.
  kProfileLog.Warning("The game's record type was not set; setting it now");
  // Taken as text before the type is switched, then read back into the new record below.
  std::string held = infrastructure::Profile::ToJsonText();
  Initialize();
  ProfileModel& data = *infrastructure::Profile::GetData<ProfileModel>();
  platform::FromJsonText(held, data);
  return data;
}

int Profile::Keys() { return infrastructure::Profile::Keys(); }

// Keys above the limit are lost: holding 2 and winning 2 leaves 3.
void Profile::SetKeys(int value) { Data().keys = std::clamp(value, 0, kMaxKeys); }

bool Profile::IsFoodFull() { return brisk::IsFoodFull(Data().food); }

bool Profile::HasHero(int id) {
  const auto& heros = Data().heros;
  return std::find(heros.begin(), heros.end(), id) != heros.end();
}

void Profile::AddHero(int id) {
  if (!HasHero(id)) Data().heros.push_back(id);
}

// Fills a new profile from the preset. The starting hero is also added to the owned list, since
// choosing a hero does not by itself make it owned.
void Profile::StartFirstSession() {
  if (!infrastructure::Profile::IsFirstSession()) return;
  const model::ProfilePreset& preset = Config::ProfilePreset();
  infrastructure::Profile::SetLevel(1);
  infrastructure::Profile::SetSessions(1);
  infrastructure::Profile::EarnGems(preset.gems, "FirstSession", "preset");
  ProfileModel& data = Data();
  data.food = preset.foodId;
  data.heroId = preset.heroId;
  AddHero(preset.heroId);
}

}  // namespace brisk
