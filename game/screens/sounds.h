#pragma once
// The game's sound effects by their factory names ("win", "lose", "start").
#include <string_view>

namespace brisk::sounds {
void Play(std::string_view effect);
void PlayMusic(std::string_view tag, float volume);
}  // namespace brisk::sounds
