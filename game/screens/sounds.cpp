/*
 * Looks up an effect's clip in the factory's sound table and plays it through feedback, while
 * music tags go to the audio manager unchanged.
 */
#include "game/screens/sounds.h"

#include <string>

#include "framework/audio/audio_manager.h"
#include "game/gameplay/feedback.h"
#include "game/model/factory.h"

namespace brisk::sounds {
namespace {
std::string ClipOf(std::string_view effect) {
  const auto& s = Factory::Sounds();
  if (effect == "start") return s.start;
  if (effect == "win") return s.win;
  if (effect == "lose") return s.lose;
  if (effect == "click") return s.buttonClick;
  if (effect == "unlockHero") return s.unlockHero;
  if (effect == "getGems") return s.getGems;
  // Names must match exactly; any other gives an empty clip name, which Play still passes on.
  return {};
}
}  // namespace

void Play(std::string_view effect) { feedback::PlaySound(ClipOf(effect)); }
void PlayMusic(std::string_view tag, float volume) { tessaro::AudioManager::PlayMusic(std::string(tag), volume); }

}  // namespace brisk::sounds
