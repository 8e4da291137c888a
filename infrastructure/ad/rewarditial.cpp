/*
 * Keeps the countdown length in the preferences; until one is stored, Delay gives 5 seconds.
 */
#include "infrastructure/ad/rewarditial.h"

#include "platform/storage/preferences.h"

namespace infrastructure {

int Rewarditial::Delay() { return platform::prefs::GetInt(kDelayKey, kDefaultDelay); }
void Rewarditial::SetDelay(int seconds) { platform::prefs::SetInt(kDelayKey, seconds); }

}  // namespace infrastructure
