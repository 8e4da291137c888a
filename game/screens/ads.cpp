/*
 * Answers ad requests without showing anything. ShowRewarded calls done before it returns, so
 * callers must expect that; an empty callback is skipped.
 */
#include "game/screens/ads.h"

#include "platform/log/log.h"

namespace brisk::ads {
namespace {
constexpr platform::Logger kLog{"Ads"};
void NoteOnce() {
  static bool said = false;
  if (!said) kLog.Info("no ad provider on this platform; ads are skipped");
  said = true;
}
}  // namespace

void ShowRewarded(std::string_view, std::function<void(bool)> done) {
  NoteOnce();
  if (done) done(false);
}
void ShowInterstitial(std::string_view) { NoteOnce(); }

}  // namespace brisk::ads
