#pragma once
// The level loop's bookkeeping, apart from the screens that show it: what
// the next level is, and what a won level pays into the profile.
#include <functional>

namespace brisk {

struct LevelChoice {
  int number = 1;
  int food = 0;   // the profile's food counter
  int skill = 0;  // the profile's skill
  int heroId = 0;
  bool bonus = false;  // the bonus level: theme 0, no food, no combos
};

// Prepares the play for a level: the bonus level, or a normal level with its
// keys, reward and a food speed adapted to the player's skill.
void ResetLevelModel(const LevelChoice& choice);
// The level the profile stands on: the bonus level when the food counter is full.
void ResetLevelModel();
// Where a won level's gems are booked.
inline constexpr const char* kWinGemsPlace = "winPopUp";
inline constexpr const char* kWinGemsItem = "win";
// After a won level: keys, level number, food counter, skill and the
// level's gems.
void ApplyLevelWin();
// The profile's skill after a won level in which `foodsCaught` foods were
// caught (none on a bonus level): up while the player catches the food,
// down when it escapes, so the next food runs faster or slower.
int SkillAfterWin(int skill, int foodsCaught);
// Whether a food counter calls for the bonus level (every fourth value).
inline bool IsFoodFull(int food) { return food % 4 == 0; }

}  // namespace brisk
