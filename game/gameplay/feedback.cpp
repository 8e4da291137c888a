/*
 * Passes the gameplay's sounds and pulses on to the framework, logging each sound first and
 * leaving the vibration setting to one of the two pulse calls.
 */
#include "game/gameplay/feedback.h"

#include "framework/audio/audio_manager.h"
#include "framework/util/vibration.h"
#include "game/model/settings.h"
#include "platform/app/engine.h"
#include "platform/log/log.h"

namespace brisk::feedback {
namespace {
const platform::Logger kFeedbackLog{"Sound"};
}

void PlaySound(std::string_view clip) {
  // An empty clip name means no sound, and nothing is logged.
  if (clip.empty()) return;
  kFeedbackLog.Info("{}", clip);
  tessaro::AudioManager::PlaySound(clip);
}

void Vibrate(long milliseconds) { tessaro::Vibration::Vibrate(milliseconds); }

void VibrateIfEnabled(long milliseconds) {
  if (Settings::Vibration()) Vibrate(milliseconds);
}

}  // namespace brisk::feedback
