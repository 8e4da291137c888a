#include "game/app/app.h"

#include <chrono>
#include <cstdio>
#include <thread>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "framework/core/core.h"
#include "game/app/autoplay.h"
#include "game/app/game_summary.h"
#include "game/model/content_check.h"
#include "game/app/input_script.h"
#include "game/app/startup_hooks.h"
#include "platform/app/engine.h"
#include "platform/app/startup.h"
#include "platform/app/summary.h"
#include "platform/log/log.h"
#include "platform/resources/resources.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"
#include "platform/storage/preferences.h"
#include "platform/storage/save_status.h"
#include "platform/window/display.h"

namespace brisk {
namespace {

constexpr platform::Logger kLog{"Brisk"};

bool ReadInputScript(const std::string& file, platform::Input& input) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::cerr << "brisk: cannot read the input script " << file << "\n";
    return false;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> problems;
  auto events = ParseInputScript(text, problems);
  for (const auto& p : problems) kLog.Warning("{}: {}", file, p);
  if (events.empty() && !problems.empty()) {
    std::cerr << "brisk: the input script " << file << " has no usable events\n";
    return false;
  }
  for (const auto& e : events) input.Push(e);
  return true;
}

void AddEngineSummary(platform::Engine& engine) {
  platform::summary::Add("engine", [&engine] {
    platform::Json j;
    j["frames"] = engine.time().frameCount();
    j["time"] = engine.time().time();
    j["realtime"] = engine.time().realtime();
    j["headless"] = engine.options().headless;
    return j;
  });
}

bool WriteStateOut(const std::string& file) {
  const std::string text = platform::summary::Build().dump(2) + "\n";
  if (!platform::files::WriteAtomic(file, text)) {
    std::cerr << "brisk: cannot write the state summary to " << file << "\n";
    return false;
  }
  return true;
}

}  // namespace

int RunApp(const AppOptions& options) {
  if (!options.assetDir.empty()) platform::resources::SetRoot(options.assetDir);
  std::error_code ec;
  if (!std::filesystem::is_directory(platform::resources::Root(), ec)) {
    std::cerr << "brisk: the asset folder " << platform::resources::Root() << " cannot be read\n";
    return 2;
  }
  if (options.checkContent) {
    // Content names component types: register them all before checking.
    platform::EngineOptions quiet;
    platform::Engine engine(quiet);
    RegisterContentTypes();
    auto problems = CheckContent();
    for (const auto& p : problems) std::cout << p << "\n";
    if (!problems.empty()) {
      std::cout << problems.size() << " content problem(s)\n";
      return 1;
    }
    std::cout << "content ok\n";
    return 0;
  }
  if (!options.dataDir.empty()) platform::paths::SetDataDir(options.dataDir);

  platform::EngineOptions engineOptions;
  // A screenshot is rendered offscreen on the fixed frame step, like a headless run.
  engineOptions.headless = options.headless || !options.screenshot.empty();
  engineOptions.seed = options.seed;
  platform::Engine engine(engineOptions);
  AddEngineSummary(engine);
  // Headless runs (tests, simulation, screenshots) never reach out to the network.
  if (engineOptions.headless) tessaro::Core::Instance().CheckInternetConnection = false;
  if (!options.inputFile.empty() && !ReadInputScript(options.inputFile, engine.input())) return 2;

  platform::DisplayOptions displayOptions;
  displayOptions.window = !engineOptions.headless;
  displayOptions.offscreen = !options.screenshot.empty();
  auto display = platform::OpenDisplay(engine, displayOptions);
  if (!display) {
    std::cerr << (displayOptions.window ? "brisk: cannot open a window (see the log); --headless runs without one\n"
                                        : "brisk: cannot render offscreen (see the log)\n");
    return 2;
  }

  platform::Startup startup;
  AddStartupHooks(startup);
  startup.Run(platform::StartupMoment::BeforeSplash);
  startup.Run(platform::StartupMoment::CodeLoaded);
  startup.Run(platform::StartupMoment::BeforeFirstScene);
  BuildFirstScene();
  startup.Run(platform::StartupMoment::AfterFirstScene);
  AddGameSummary();
  if (options.autoplay) StartAutoplay();

  // Headless without --frames stops after ten seconds of game time; a window runs until closed.
  const int frames = options.frames >= 0 ? options.frames : (engineOptions.headless ? 600 : -1);
  auto nextFrame = std::chrono::steady_clock::now();
  for (int i = 0; (frames < 0 || i < frames) && !engine.quitRequested(); ++i) {
    if (!display->PumpEvents(engine)) break;
    engine.Frame();
    // In a window, hold the target frame rate even where vsync does not.
    const int fps = engine.time().targetFrameRate();
    if (!engineOptions.headless && fps > 0) {
      nextFrame += std::chrono::microseconds(1000000 / fps);
      const auto now = std::chrono::steady_clock::now();
      if (nextFrame > now) std::this_thread::sleep_until(nextFrame);
      else if (now - nextFrame > std::chrono::milliseconds(100)) nextFrame = now;  // fell behind: don't race to catch up
    }
  }
  engine.Quit();
  platform::prefs::Save();
  int code = 0;
  if (!options.screenshot.empty() && !display->SaveScreenshot(options.screenshot)) {
    std::cerr << "brisk: cannot write the screenshot " << options.screenshot << "\n";
    code = 1;
  }
  display.reset();
  if (!options.stateOut.empty() && !WriteStateOut(options.stateOut)) code = 1;
  // A headless run (tests, simulation) whose progress could not be saved fails.
  if (engineOptions.headless && platform::saves::SavesFailed()) {
    std::cerr << "brisk: " << platform::saves::FailedSaves() << " save(s) failed (see the log)\n";
    code = 1;
  }
  return code;
}

}  // namespace brisk
