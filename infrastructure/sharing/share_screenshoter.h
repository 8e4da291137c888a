#pragma once
// One screenshot share, on its own temporary object "ShareScreenshoter":
// when it first runs it removes a file left by an earlier share, asks at the
// end of the frame for a capture of the screen at twice its size into the
// data folder (<game name>.png), and checks every 0.1 s of real time until
// the file is there; then it shares the file with `description` and goes.
// After `maxWaitSeconds` without a file (a run that draws nothing) it logs a
// warning and goes without sharing.
#include <filesystem>
#include <string>

#include "platform/scene/component.h"
#include "platform/tasks/task.h"

namespace infrastructure {

class ShareScreenshoter : public platform::Component {
 public:
  static constexpr const char* kObjectName = "ShareScreenshoter";
  static constexpr float kPollSeconds = 0.1f;

  std::string description;
  float maxWaitSeconds = 5;

  // The file the capture goes to: the data folder's <game name>.png, absolute.
  static std::filesystem::path CapturePath();

  void Start() override;

 private:
  platform::Task<> Capture();
};

}  // namespace infrastructure
