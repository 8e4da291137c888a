#pragma once
// The component of the persistent "Profile" object: saves the profile when its
// JSON changed since it was last saved (checked every SaveInterval seconds
// of real time, so a save that failed is tried again at the next check), when
// the application is paused and when it quits.
#include <string>

#include "platform/scene/component.h"

namespace infrastructure {

class ProfileAutoSave : public platform::Component {
 public:
  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  // The persistent "Profile" object with this component (made once).
  static ProfileAutoSave* Create();

 private:
  platform::Task<> SaveWhenChanged();
  std::string snapshot_;
};

}  // namespace infrastructure
