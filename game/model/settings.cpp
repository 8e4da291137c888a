/*
 * Keeps one settings record for the whole run, which the static setters change and save and which
 * the component loads and writes back.
 */
#include "game/model/settings.h"

#include "framework/storage/player_prefs_ex.h"
#include "platform/app/engine.h"

namespace brisk {

Settings::Record& Settings::Data() {
  static Record data;
  static const bool registered = [] {
    platform::OnEngineReset([] { data = {}; });
    return true;
  }();
  (void)registered;
  return data;
}

void Settings::SetVibration(bool on) {
  if (Data().vibration == on) return;
  Data().vibration = on;
  Save();
}

void Settings::SetTermsAgree(bool agreed) {
  if (Data().termsAgree == agreed) return;
  Data().termsAgree = agreed;
  Save();
}

bool Settings::Save() { return tessaro::PlayerPrefsEx::SetObject(kStoreKey, Data()); }

void Settings::Awake() {
  Data() = tessaro::PlayerPrefsEx::GetObject(kStoreKey, Data());
  // The component's own text replaces whatever the store returned, so an older saved copy never
  // hides the current terms.
  Data().terms = terms;
}

void Settings::OnApplicationPause(bool) { Save(); }

void Settings::OnApplicationQuit() { Save(); }

}  // namespace brisk
