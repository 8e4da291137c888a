#include "game/app/app.h"

#include <cstdio>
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
  // No window back end is linked yet: every run is headless.
  engineOptions.headless = true;
  if (!options.headless) kLog.Warning("no window back end; running headless");
  engineOptions.seed = options.seed;
  platform::Engine engine(engineOptions);
  AddEngineSummary(engine);
  // Headless runs (tests, simulation, screenshots) never reach out to the network.
  if (engineOptions.headless) tessaro::Core::Instance().CheckInternetConnection = false;
  if (!options.inputFile.empty() && !ReadInputScript(options.inputFile, engine.input())) return 2;

  platform::Startup startup;
  AddStartupHooks(startup);
  startup.Run(platform::StartupMoment::BeforeSplash);
  startup.Run(platform::StartupMoment::CodeLoaded);
  startup.Run(platform::StartupMoment::BeforeFirstScene);
  BuildFirstScene();
  startup.Run(platform::StartupMoment::AfterFirstScene);
  AddGameSummary();
  if (options.autoplay) StartAutoplay();

  const int frames = options.frames < 0 ? 600 : options.frames;
  for (int i = 0; i < frames && !engine.quitRequested(); ++i) engine.Frame();
  engine.Quit();
  platform::prefs::Save();
  if (!options.stateOut.empty() && !WriteStateOut(options.stateOut)) return 1;
  return 0;
}

}  // namespace brisk
