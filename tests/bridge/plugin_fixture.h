#pragma once
// A fresh engine with the bridge started against the desktop plugin in the
// real Java VM, its files in the test's data folder and, when asked, a fault
// script. The plugin answers in real time: FramesUntil steps frames, a
// millisecond apart, until the condition holds.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bridge/harrowlink.h"
#include "platform/records/json.h"
#include "plugin/desktop_plugin.h"
#include "support/capability.h"
#include "support/engine_fixture.h"
#include "support/jvm.h"

namespace testing_support {

class PluginTest : public EngineTest {
 protected:
  // The script's JSON; empty: the plugin's defaults.
  virtual std::string Script() const { return R"({"callbackDelay": 0.001, "ads": {"all": {"latency": 0.002}}})"; }

  void SetUp() override {
    BRISK_REQUIRE_CAPABILITY("jdk", StartJvm(), JvmProblem());
    harrow::DesktopSettings settings{.dataDir = dataDir(), .script = {}, .seed = 7};
    if (const std::string script = Script(); !script.empty()) {
      settings.script = dataDir() / "script.json";
      std::ofstream(settings.script) << script;
    }
    harrow::Configure(settings);
    harrowlink::Harrowlink::OnRuntimeInitialize();
    ASSERT_TRUE(harrowlink::Harrowlink::Started());
  }

  // Steps frames until `done` holds; false after ten seconds of waiting.
  bool FramesUntil(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  std::filesystem::path PluginFile(const std::string& name) const { return dataDir() / "harrow" / name; }
  // Writes one of the plugin's files (its folder made when missing).
  void WritePluginFile(const std::string& name, const std::string& text) const {
    std::filesystem::create_directories(PluginFile(name).parent_path());
    std::ofstream(PluginFile(name)) << text;
  }

  // The JSON lines of one of the plugin's journals.
  std::vector<platform::Json> Lines(const std::string& name) const {
    std::vector<platform::Json> lines;
    std::ifstream in(PluginFile(name));
    for (std::string line; std::getline(in, line);) lines.push_back(platform::Json::parse(line, nullptr, false));
    return lines;
  }
};

}  // namespace testing_support
