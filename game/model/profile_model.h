#pragma once
// The game's members of the player profile, saved in the same JSON object
// after the record's own members.
#include <vector>

#include "infrastructure/profile/profile.h"

namespace brisk {

struct ProfileModel : infrastructure::Profile::Database {
  int mytest = 1;
  int heroId = 0;
  int skill = 0;  // adaptive difficulty: raises or lowers the food speed
  int food = 1;   // food counter; a multiple of 4 plays the bonus level
  std::vector<int> heros;  // owned hero ids, in order of acquisition
  bool didCheckInstagram = false;
  BRISK_RECORD_DERIVED(ProfileModel, infrastructure::Profile::Database, mytest, heroId, skill, food, heros,
                       didCheckInstagram)
};

}  // namespace brisk
