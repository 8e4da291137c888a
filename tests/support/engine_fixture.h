#pragma once
// A fresh headless engine over a fresh data folder for each test.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/app/engine.h"
#include "platform/log/log.h"

namespace testing_support {

// A folder that is removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class EngineTest : public ::testing::Test {
 protected:
  EngineTest();
  ~EngineTest() override;
  platform::Engine& engine() { return *engine_; }
  platform::World& world() { return engine_->world(); }
  const std::filesystem::path& dataDir() const { return dir_.path(); }
  // Steps frames.
  void Frames(int n) { engine_->RunFrames(n); }

  platform::log::Capture log_;  // quiet console; entries readable by the test

 private:
  TempDir dir_;
  std::unique_ptr<platform::Engine> engine_;
};

}  // namespace testing_support
