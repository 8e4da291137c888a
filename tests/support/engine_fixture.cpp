/*
 * Gives each test its own temporary data folder and engine, and removes the folder when the
 * fixture goes.
 */
#include "support/engine_fixture.h"

#include <unistd.h>

#include <random>

#include "platform/storage/paths.h"

namespace testing_support {

TempDir::TempDir() {
  std::random_device rd;
  path_ = std::filesystem::temp_directory_path() /
          ("brisk-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

EngineTest::EngineTest() {
  // The data folder is set before the engine is built, so construction already sees the test's
  // own.
  platform::paths::SetDataDir(dir_.path());
  engine_ = std::make_unique<platform::Engine>();
}

EngineTest::~EngineTest() { engine_.reset(); }

}  // namespace testing_support
