/*
 * Plays and stops device vibration; both actions are skipped when there is no vibrator or the
 * preference is off.
 */
#include "framework/util/vibration.h"

#include <algorithm>

#include "platform/device/device.h"
#include "platform/storage/preferences.h"

namespace tessaro::Vibration {

bool HasVibrator() { return platform::device::GetVibrator().present(); }
bool HasAmplfire() { return platform::device::GetVibrator().hasAmplitudeControl(); }
// Defaults to 1, so vibration is on until the preference is stored.
bool Enabled() { return platform::prefs::GetInt("Vibration.Enabled", 1) > 0; }

void Vibrate(long milliseconds) { Vibrate(milliseconds, -1, false); }

void Vibrate(long milliseconds, int amplitude, bool cancel) {
  if (!HasVibrator() || !Enabled()) return;
  if (cancel) Cancel();
  auto& vibrator = platform::device::GetVibrator();
  // An amplitude of 300 becomes 255; one below 1, or a device without amplitude control, takes the
  // plain pulse.
  if (amplitude >= 1 && HasAmplfire()) vibrator.Vibrate(milliseconds, std::clamp(amplitude, 1, 255));
  else vibrator.Vibrate(milliseconds, -1);
}

void Cancel() {
  if (Enabled() && HasVibrator()) platform::device::GetVibrator().Cancel();
}

}  // namespace tessaro::Vibration
