#pragma once
// Sound effects of the gameplay. The audio manager plugs in later; until then
// every effect is logged as "[Sound] <name>" so tests and tools can see it.
#include <string_view>

namespace brisk::feedback {

void PlaySound(std::string_view clip);
// One vibration pulse, whatever the game's vibration setting says.
void Vibrate(long milliseconds);
// A pulse only while the game's vibration setting is on.
void VibrateIfEnabled(long milliseconds);

}  // namespace brisk::feedback
