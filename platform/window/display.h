#pragma once
// Where frames go: a window, an offscreen GL context (screenshots with no
// display server), or nowhere. Opening a display adds the renderer system to
// the engine; destroy the display before the engine.
//
//   auto display = platform::OpenDisplay(engine, {.window = true});
//   while (display->PumpEvents(engine) && !engine.quitRequested()) engine.Frame();
//   display->SaveScreenshot("shot.png");
#include <filesystem>
#include <memory>
#include <string>

namespace platform {

class Engine;
class Renderer;

// The GL a display draws with. The renderer keeps to what both offer.
enum class GraphicsApi {
  Any,      // OpenGL 3.3 core, else GLES 3.0; BRISK_GL=desktop or BRISK_GL=gles in the environment picks one
  Desktop,  // OpenGL 3.3 core only
  Gles,     // GLES 3.0 only, the phone's API (over EGL, as on a phone)
};

struct DisplayOptions {
  bool window = true;      // an on-screen window
  bool offscreen = false;  // a GL context with no display server (SDL's offscreen driver)
  int width = 360, height = 640;
  std::string title = "Brisk";
  GraphicsApi api = GraphicsApi::Any;
};

class Display {
 public:
  virtual ~Display();
  // Reads pending window events into the engine; false once the window closed.
  virtual bool PumpEvents(Engine& engine) = 0;
  // A PNG of the last rendered frame; false (logged) when there is none.
  virtual bool SaveScreenshot(const std::filesystem::path& file) = 0;
  // The renderer system this display added to the engine.
  virtual Renderer& renderer() = 0;
};

// A display as asked: with neither `window` nor `offscreen`, one whose
// renderer draws nothing. None (with the reason logged) when a window or a
// GL context cannot be made, so the caller can go on headless.
std::unique_ptr<Display> OpenDisplay(Engine& engine, const DisplayOptions& options);

}  // namespace platform
