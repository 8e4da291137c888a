#include "infrastructure/profile/profile_auto_save.h"

#include "framework/util/task_ex.h"
#include "infrastructure/profile/profile.h"
#include "platform/app/engine.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"

namespace infrastructure {

ProfileAutoSave* ProfileAutoSave::Create() {
  auto& world = platform::CurrentEngine().world();
  if (auto* existing = world.FindObjectOfType<ProfileAutoSave>(true)) return existing;
  platform::Object* object = world.CreateObject(Profile::kObjectName);
  world.DontDestroyOnLoad(object);
  return object->AddComponent<ProfileAutoSave>();
}

void ProfileAutoSave::Start() { StartRoutine(SaveWhenChanged()); }

platform::Task<> ProfileAutoSave::SaveWhenChanged() {
  snapshot_ = Profile::ToJsonText();
  while (Profile::SaveInterval() > 0) {
    // A named task: g++ 12 destroys temporaries of a co_await expression twice.
    auto delay = tessaro::TaskEx::DelayInSeconds(float(Profile::SaveInterval()));
    co_await delay;
    // The snapshot is what was last saved: a save that failed is tried
    // again at the next check, so progress is kept as soon as the disk allows.
    std::string now = Profile::ToJsonText();
    if (now != snapshot_ && Profile::Save()) snapshot_ = std::move(now);
  }
}

void ProfileAutoSave::OnApplicationPause(bool paused) {
  if (!paused) return;
  if (Profile::Save()) snapshot_ = Profile::ToJsonText();
}

void ProfileAutoSave::OnApplicationQuit() { Profile::Save(); }

}  // namespace infrastructure
