/*
 * Shows one named gallery page in an engine of its own, in a window, headless, or offscreen for a
 * screenshot. Run looks the page up, points the platform's data folder at a temporary one, then
 * brings up engine, component types, display, camera and event system before it builds the page's
 * prefab into the world. It then drives frames until a limit, a quit request or the display ends
 * the loop. The result is 0 when all went well, 1 when the page had problems or the screenshot
 * failed, and 2 when the page could not be started.
 */
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <thread>

#include "framework/widgets/designer_widgets.h"
#include "gallery.h"
#include "page_parts.h"
#include "platform/app/engine.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"
#include "platform/resources/resources.h"
#include "platform/resources/templates.h"
#include "platform/storage/paths.h"
#include "platform/ui/ui_builder.h"
#include "platform/window/display.h"

namespace gallery {
namespace {

namespace fs = std::filesystem;

// The gallery keeps nothing: its preferences go to a folder of its own, removed at the end.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "tessaro-gallery-XXXXXX").string();
    // mkdtemp fills in the X's inside pattern itself, so pattern then holds the real folder name.
    // On failure path_ stays empty, which Run and the destructor both test for.
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchFolder() {
    // The error_code overload reports failure without throwing, which a destructor must not do.
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// An orthographic camera facing the page from in front (-z), twelve units tall.
void AddCamera(platform::World& world) {
  platform::Object* o = world.CreateObject("Gallery Camera");
  o->SetTag("MainCamera");
  o->transform().SetLocalPosition({0, 0, -20});
  auto* camera = o->AddComponent<platform::Camera>();
  camera->orthographic = true;
  // Half the view's height: 6 above the centre and 6 below give the twelve units.
  camera->orthographicSize = 6;
  camera->backgroundColor = {0.13f, 0.15f, 0.2f, 1};
  platform::RenderSettings& look = platform::renderSettings();
  look.skyGradient = false;
  look.ground = false;
  // From the upper left, in front: faces towards the viewer lit, the sides in shade.
  look.lightDirection = platform::Vec3{0.5f, -0.55f, 0.65f}.Normalized();
  look.ambientColor = {0.38f, 0.4f, 0.46f, 1};
}

}  // namespace

int Run(const Options& options) {
  const Page* page = FindPage(options.page);
  if (!page) {
    std::cerr << "tessaro-gallery: no page \"" << options.page << "\"\n";
    return 2;
  }
  // Declared before the engine, so it is destroyed after it and the folder outlasts everything
  // that uses it.
  ScratchFolder scratch;
  if (!scratch.path().empty()) platform::paths::SetDataDir(scratch.path());

  platform::EngineOptions engineOptions;
  // Asking for a screenshot implies headless: no window opens, and the display is offscreen
  // instead.
  engineOptions.headless = options.headless || !options.screenshot.empty();
  platform::Engine engine(engineOptions);
  platform::RegisterRenderComponents();
  tessaro::RegisterWidgetComponents();
  RegisterPageParts();

  platform::DisplayOptions displayOptions;
  displayOptions.window = !engineOptions.headless;
  displayOptions.offscreen = !options.screenshot.empty();
  displayOptions.title = "Tessaro gallery: " + page->name;
  auto display = platform::OpenDisplay(engine, displayOptions);
  if (!display) {
    std::cerr << "tessaro-gallery: " << (displayOptions.window ? "cannot open a window" : "cannot render offscreen")
              << " (see the log); --headless runs without one\n";
    return 2;
  }

  platform::World& world = engine.world();
  AddCamera(world);
  platform::ui::EnsureEventSystem(world);
  const platform::Json* prefab = platform::resources::LoadJson(page->prefab);
  if (!prefab) {
    std::cerr << "tessaro-gallery: the page " << page->prefab << " is missing from " << platform::resources::Root()
              << "\n";
    return 2;
  }
  std::vector<std::string> problems;
  platform::Templates::Build(world, *prefab, nullptr, problems);
  for (const auto& p : problems) std::cerr << "tessaro-gallery: " << page->prefab << ": " << p << "\n";
  // Added after the build, because the fingers find the page's controls by name. On other pages
  // the demo option has no effect.
  if (options.demo && page->name == "input") world.CreateObject("Demo Fingers")->AddComponent<DemoFingers>();

  // A positive option wins; otherwise headless runs stop after 300 frames and a window's -1 means
  // no limit.
  const int frames = options.frames > 0 ? options.frames : (engineOptions.headless ? 300 : -1);
  if (displayOptions.offscreen) display->renderer().SetDrawOnRequest(true);
  auto next = std::chrono::steady_clock::now();
  for (int i = 0; (frames < 0 || i < frames) && !engine.quitRequested(); ++i) {
    if (!display->PumpEvents(engine)) break;
    // Requested before the frame runs, so the last one is drawn for the screenshot: with 300
    // frames, at i = 299. Without a limit this never matches.
    if (i == frames - 1) display->renderer().RequestDraw();
    engine.Frame();
    // A window shows the widgets at their own pace, sixty frames a second.
    if (!engineOptions.headless) {
      next += std::chrono::microseconds(16667);
      const auto now = std::chrono::steady_clock::now();
      if (next > now) std::this_thread::sleep_until(next);
      else next = now;
    }
  }
  // Build problems don't stop the page from running; they only show in the exit code.
  int code = problems.empty() ? 0 : 1;
  if (!options.screenshot.empty() && !display->SaveScreenshot(options.screenshot)) {
    std::cerr << "tessaro-gallery: cannot write the screenshot " << options.screenshot << "\n";
    code = 1;
  }
  display.reset();
  return code;
}

}  // namespace gallery
