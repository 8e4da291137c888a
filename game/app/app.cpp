#include "game/app/app.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>

#include "framework/core/core.h"
#include "framework/localization/local_kit.h"
#include "infrastructure/config/config.h"
#include "game/app/autoplay.h"
#include "game/app/desktop_plugin.h"
#include "game/app/game_summary.h"
#include "game/model/content_check.h"
#include "game/app/input_script.h"
#include "game/app/kill_switch.h"
#include "game/app/startup_hooks.h"
#include "game/screens/live_reload.h"
#include "platform/app/engine.h"
#include "platform/app/summary.h"
#include "platform/device/notifications.h"
#include "platform/device/url_opener.h"
#include "platform/log/log.h"
#include "platform/render/renderer.h"
#include "platform/resources/resources.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"
#include "platform/storage/preferences.h"
#include "platform/storage/save_status.h"
#include "platform/window/display.h"

namespace brisk {
namespace {

constexpr platform::Logger kAppLog{"Brisk"};

// Far beyond any hand-written or recorded script; bigger is a wrong file.
constexpr std::uintmax_t kMaxInputScriptBytes = 16u << 20;

// The script's bytes, or none with the reason in `error`. Reads through
// stdio, so pipes work and a read error is a message, not an exception.
std::optional<std::string> ReadScriptFile(const std::string& file, std::string& error) {
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) {
    error = "it is a folder";
    return std::nullopt;
  }
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), &std::fclose);
  if (!in) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  std::string text;
  char buffer[1 << 16];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, in.get())) {
    if (text.size() + n > kMaxInputScriptBytes) {
      error = "it is larger than " + std::to_string(kMaxInputScriptBytes >> 20) + " MB";
      return std::nullopt;
    }
    text.append(buffer, n);
  }
  if (std::ferror(in.get())) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  return text;
}

bool ReadInputScript(const std::string& file, platform::Input& input) {
  std::string error;
  auto text = ReadScriptFile(file, error);
  if (!text) {
    std::cerr << "brisk: cannot read the input script " << file << ": " << error << "\n";
    return false;
  }
  std::vector<std::string> problems;
  auto events = ParseInputScript(*text, problems);
  for (const auto& p : problems) kAppLog.Warning("{}: {}", file, p);
  if (events.empty() && !problems.empty()) {
    std::cerr << "brisk: the input script " << file << " has no usable events\n";
    return false;
  }
  for (const auto& e : events) input.Push(e);
  return true;
}

// The configuration assets every run reads first; a folder without them is not content.
constexpr const char* kRequiredConfigs[] = {"Configs/Config", "Configs/Core", "Configs/Factory",
                                            "Configs/InfrastructureConfig", "Configs/UiShowHideConfig"};

// The required configuration files missing from the asset folder, as "Configs/Config.json, ...".
std::string MissingConfigs() {
  std::string missing;
  std::error_code ec;
  for (const char* path : kRequiredConfigs) {
    const std::string file = std::string(path) + ".json";
    if (!std::filesystem::is_regular_file(platform::resources::Root() / file, ec))
      missing += (missing.empty() ? "" : ", ") + file;
  }
  return missing;
}

void AddEngineSummary(platform::Engine& engine) {
  // The engine is captured by reference, so the summary has to be built while it is alive, as
  // RunApp does by calling WriteStateOut before it returns.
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
  // The content check lists a missing configuration with every other problem; a run cannot go on without it.
  if (const std::string missing = MissingConfigs(); !missing.empty()) {
    std::cerr << "brisk: the asset folder " << platform::resources::Root() << " is not the game's content (missing "
              << missing << ")\n";
    return 2;
  }
  if (!options.dataDir.empty()) platform::paths::SetDataDir(options.dataDir);
  if (std::string why; !options.pluginScript.empty() && !CheckPluginScript(options.pluginScript, why)) {
    std::cerr << "brisk: cannot use the plugin script " << options.pluginScript << ": " << why << "\n";
    return 2;
  }

  platform::EngineOptions engineOptions;
  // A screenshot is rendered offscreen on the fixed frame step, like a headless run.
  engineOptions.headless = options.headless || !options.screenshot.empty();
  engineOptions.seed = options.seed;
  platform::Engine engine(engineOptions);
  InstallKillSwitch(engine);
  engine.time().SetWallClockOffset(std::chrono::seconds(options.clockOffset));
  platform::notifications::SetStartedFromNotification(options.fromNotification);
  AddEngineSummary(engine);
  // Headless runs (tests, simulation, screenshots) never reach out to the network.
  if (engineOptions.headless) tessaro::Core::Instance().CheckInternetConnection = false;
  // ... nor open a browser.
  if (engineOptions.headless) platform::device::SetUrlOpener([](const std::string&) { return false; });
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

  if (options.debug) infrastructure::Config::SetDebugMode(*options.debug);
  // A headless run keeps real time too when the plugin (which answers in
  // real time) runs, or when watching (files changed during it land mid-run).
  const bool plugin = WantsPlugin(options, engineOptions.headless) && StartDesktopPlugin(options);
  const bool realTime = !engineOptions.headless || plugin || options.watch;
  StartGame();
  if (options.watch) StartLiveReload();
  if (!options.lang.empty() && !tessaro::localization::LocalKit::SetLanguage(options.lang)) {
    std::string known;
    for (int i = 0; i < tessaro::localization::LocalKit::LanguageCount(); ++i)
      known += (known.empty() ? "" : ", ") + tessaro::localization::LocalKit::LanguageCode(i);
    std::cerr << "brisk: --lang " << options.lang << " is not a language of the game (" << known << ")\n";
    return 2;
  }
  AddGameSummary();
  if (options.autoplay) StartAutoplay();

  // Headless without --frames stops after ten seconds of game time; a window runs until closed.
  const int frames = options.frames >= 0 ? options.frames : (engineOptions.headless ? 600 : -1);
  // A screenshot keeps only the last frame: drawing the others would only cost time.
  if (displayOptions.offscreen) display->renderer().SetDrawOnRequest(true);
  auto nextFrame = std::chrono::steady_clock::now();
  for (int i = 0; (frames < 0 || i < frames) && !engine.quitRequested(); ++i) {
    if (!display->PumpEvents(engine)) break;
    if (i == frames - 1) display->renderer().RequestDraw();
    engine.Frame();
    // In a window, hold the target frame rate even where vsync does not.
    const int fps = engine.time().targetFrameRate();
    if (realTime && fps > 0) {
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
