#pragma once
// The desktop plugin alone, in the real VM: a main object made with the
// test's data folder and script, and a listener in place of the game's
// "Harrow" object that collects every callback with the thread it came on.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/jni/java_object.h"
#include "platform/jni/messages.h"
#include "platform/records/json.h"
#include "plugin/desktop_plugin.h"
#include "support/capability.h"
#include "support/engine_fixture.h"
#include "support/jvm.h"

namespace testing_support {

// The signature of the plugin's methods that take three strings (a save, an event).
inline constexpr const char* kThreeStrings = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

// A file's bytes, empty when it can't be read.
inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Callback {
  std::string method, text;
  std::thread::id thread;
};

class DesktopPlugin : public ::testing::Test {
 protected:
  void SetUp() override {
    BRISK_REQUIRE_CAPABILITY("jdk", StartJvm(), JvmProblem());
    listener_ = platform::jni::ListenForMessages("Harrow", [this](std::string_view method, std::string_view text) {
      std::lock_guard lock(mutex_);
      if (method == "OnLogReceived") logs_.emplace_back(text);
      else callbacks_.push_back({std::string(method), std::string(text), std::this_thread::get_id()});
      arrived_.notify_all();
    });
  }
  void TearDown() override {
    for (auto& p : made_) p.CallVoid("close", "()V");
  }

  // A main object over the test's folder (or `dataDir`) with `script` (none when empty) and `seed`.
  platform::jni::JavaObject Make(const std::string& script = R"({"callbackDelay": 0.001})", std::uint32_t seed = 1,
                                 const std::filesystem::path& dataDir = {}) {
    harrow::DesktopSettings settings{.dataDir = dataDir.empty() ? dir_.path() : dataDir, .script = {}, .seed = seed};
    if (!script.empty()) {
      settings.script = dir_.path() / ("script-" + std::to_string(made_.size()) + ".json");
      std::ofstream(settings.script) << script;
    }
    harrow::Configure(settings);
    made_.push_back(platform::jni::JavaObject::New("io.quillon.harrow.Harrow"));
    return made_.back();
  }
  static platform::jni::JavaObject Service(const platform::jni::JavaObject& main, const char* getter) {
    return main.CallObject(getter, "()Ljava/lang/Object;");
  }

  // Waits until `count` callbacks came (ten seconds at most); the ones so far.
  std::vector<Callback> WaitFor(std::size_t count) {
    std::unique_lock lock(mutex_);
    arrived_.wait_for(lock, std::chrono::seconds(10), [&] { return callbacks_.size() >= count; });
    return callbacks_;
  }
  // Takes the callbacks so far.
  std::vector<Callback> Take() {
    std::lock_guard lock(mutex_);
    return std::exchange(callbacks_, {});
  }
  std::vector<std::string> Logs() {
    std::lock_guard lock(mutex_);
    return logs_;
  }
  std::filesystem::path File(const std::string& name) const { return dir_.path() / "harrow" / name; }
  std::vector<platform::Json> Lines(const std::string& name) const {
    std::vector<platform::Json> lines;
    std::ifstream in(File(name));
    for (std::string line; std::getline(in, line);) lines.push_back(platform::Json::parse(line, nullptr, false));
    return lines;
  }

  TempDir dir_;

 private:
  std::unique_ptr<platform::jni::MessageListener> listener_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<Callback> callbacks_;
  std::vector<std::string> logs_;
  std::vector<platform::jni::JavaObject> made_;
};

}  // namespace testing_support
