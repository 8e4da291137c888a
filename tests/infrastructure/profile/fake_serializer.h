/*
 * Imitates a cloud save: sign-in and load answer through a task spawned on the current scheduler,
 * while a save is recorded and answered within the call. Tests set the cloud text and delays
 * beforehand and read the counters and saved texts afterwards.
 */
#pragma once
// A cloud-save service for tests: answers after a number of frames (or never),
// on the main thread, as the native bridge delivers them.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "infrastructure/profile/profile.h"
#include "platform/tasks/scheduler.h"
#include "platform/tasks/waits.h"

namespace testing_support {

class FakeSerializer : public infrastructure::Profile::ISerializer {
 public:
  static constexpr int kNever = -1;
  std::optional<std::string> cloud;
  int loadDelayFrames = 1;
  int signInDelayFrames = 1;
  std::vector<std::string> saved;
  int signIns = 0, loads = 0;

  void SignIn(std::function<void(bool)> callback) override {
    ++signIns;
    Later(signInDelayFrames, [callback] { callback(true); });
  }
  void Load(std::function<void(std::optional<std::string>)> onCompleted) override {
    ++loads;
    // Copied at the time of the call, so changing the cloud text later does not alter an answer
    // already under way.
    auto text = cloud;
    Later(loadDelayFrames, [onCompleted, text] { onCompleted(text); });
  }
  void Save(const std::string& data, std::function<void(bool)> callback) override {
    saved.push_back(data);
    callback(true);
  }
  std::string Name() const override { return "FakeSerializer"; }

 private:
  static platform::Task<> After(int frames, std::function<void()> f) {
    co_await platform::Frames(frames);
    f();
  }
  static void Later(int frames, std::function<void()> f) {
    // A negative delay drops the callback unanswered, though the request has already been counted.
    if (frames < 0) return;
    platform::CurrentScheduler().Spawn(After(frames, std::move(f)));
  }
};

}  // namespace testing_support
