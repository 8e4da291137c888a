#pragma once
// What the player sees of save_status.h: when saving begins to fail, a banner
// at the top of the screen says so once, in plain words (a full disk is named
// as such), and that the game goes on; when saving works again, a short one
// says so. The banners sit above every screen for a few seconds of real time
// and never take a tap.
#include <string>
#include <vector>

#include "platform/scene/world.h"

namespace platform::saves {

inline constexpr float kOutageNoticeSeconds = 6;
inline constexpr float kRecoveryNoticeSeconds = 3;

// Creates the persistent object "SaveNotice" that shows the banners (once
// per world), and the "saves" section of the state summary.
void ShowNoticesOnScreen(World& world);
// The banners' texts for an outage with `reason`, and for a recovery.
std::string OutageNotice(const std::string& reason);
std::string RecoveryNotice();
// The texts shown so far in this run, in order.
const std::vector<std::string>& NoticesShown();

}  // namespace platform::saves
