/*
 * Holds the folder and asset paths under which level content is found, written without extension
 * or trailing slash.
 */
#pragma once
// Resource paths of the level content.
#include <string>

namespace brisk::content {

inline constexpr const char* kRoadsFolder = "Game/Roads";
inline constexpr const char* kThemePrefix = "Game/Roads/Theme";  // + theme number in decimal
inline constexpr const char* kLevelsFolder = "Game/Levels";
inline constexpr const char* kHeroesFolder = "Game/Heroes";
inline constexpr const char* kFoodsFolder = "Game/Foods";
inline constexpr const char* kPalettes = "Game/Palettes";
inline constexpr const char* kHeroTemplate = "Game/Prefabs/Hero";
inline constexpr const char* kIllusionTemplate = "Game/Prefabs/Illusion";
inline constexpr const char* kFoodCarrierTemplate = "Game/Prefabs/FoodCarrier";
inline constexpr const char* kGemTemplate = "Game/Prefabs/Gem";
inline constexpr const char* kKeyTemplate = "Game/Prefabs/Key";

// ThemeFolder(1) gives "Game/Roads/Theme1". The number is not checked, so a theme that does not
// exist shows up only as an empty listing.
inline std::string ThemeFolder(int themeId) { return kThemePrefix + std::to_string(themeId); }

}  // namespace brisk::content
