#pragma once
// Device settings (vibration, terms), kept in the object store under
// "Settings.Data". The component placed in the first scene loads them when
// it is created and writes them back on pause, resume and quit; a setter
// that changes a value writes it at once, so a killed game keeps it too.
#include <string>

#include "platform/records/record.h"
#include "platform/scene/component.h"

namespace brisk {

class Settings : public platform::Component {
 public:
  static constexpr const char* kStoreKey = "Settings.Data";

  struct Record {
    std::string terms;
    bool termsAgree = false;
    bool vibration = true;
    BRISK_RECORD(Record, terms, termsAgree, vibration)
  };

  // Editor data: the terms text shown to the player.
  std::string terms;

  static Record& Data();
  static bool Vibration() { return Data().vibration; }
  static void SetVibration(bool on);
  static bool TermsAgree() { return Data().termsAgree; }
  static void SetTermsAgree(bool agreed);
  static const std::string& TermsDescription() { return Data().terms; }
  // False when the record could not be written (the store has told why).
  static bool Save();

  void Awake() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  BRISK_RECORD(Settings, terms)
};

}  // namespace brisk
