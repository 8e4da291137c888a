/*
 * Opens an SDL window, hidden when offscreen, with a GL context, and owns the renderer that draws
 * through it. Open starts SDL video, makes the window and context, creates the renderer and adds
 * it to the engine; an early return destroys the half-built display, whose destructor undoes just
 * the steps that were done. PumpEvents then feeds events to the engine and refreshes the metrics
 * on a resize. The context is made current before the renderer is created, captured from or
 * destroyed.
 */
#include "platform/window/sdl_display.h"

#include "platform/render/gl_driver_pins.h"

#include <EGL/egl.h>
#include <SDL2/SDL.h>

#include <cstdlib>
#include <string_view>

#include "platform/app/engine.h"
#include "platform/log/log.h"
#include "platform/render/gl_api.h"

namespace platform {
namespace {

const Logger kSdlDisplayLog{"Display"};

// The API asked for; with none, the one BRISK_GL names (to look at the
// phone's API in any program), else either.
GraphicsApi Chosen(GraphicsApi asked) {
  // A specific API in the options outranks the environment, which is read only for Any.
  if (asked != GraphicsApi::Any) return asked;
  const char* env = std::getenv("BRISK_GL");
  std::string_view named = env ? env : "";
  if (named == "gles") return GraphicsApi::Gles;
  if (named == "desktop") return GraphicsApi::Desktop;
  if (!named.empty()) kSdlDisplayLog.Warning("BRISK_GL=\"{}\" is neither \"desktop\" nor \"gles\"; using either", named);
  return GraphicsApi::Any;
}

}  // namespace

std::unique_ptr<SdlDisplay> SdlDisplay::Open(Engine& engine, const DisplayOptions& options) {
  std::unique_ptr<SdlDisplay> d(new SdlDisplay(engine, options.offscreen));
  // Offscreen must win over whatever the environment names: no display server is needed.
  if (options.offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  else SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    kSdlDisplayLog.Error("cannot start SDL video: {}", SDL_GetError());
    return nullptr;
  }
  // Set only after success, so the destructor's quit matches a start.
  d->videoStarted_ = true;
  // With no display server SDL falls back to drivers that show nothing; a window asked for is not there.
  std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (!options.offscreen && (driver == "offscreen" || driver == "dummy" || driver == "evdev")) {
    kSdlDisplayLog.Error("no display server for a window (SDL offers only \"{}\")", driver);
    return nullptr;
  }
  const GraphicsApi api = Chosen(options.api);
  // Any tries desktop first and falls back to GLES; a specific API gets one attempt.
  bool made = api != GraphicsApi::Gles && d->CreateWindowAndContext(options, false);
  if (!made && api != GraphicsApi::Desktop) made = d->CreateWindowAndContext(options, true);
  if (!made) return nullptr;
  SDL_GL_MakeCurrent(d->window_, d->context_);
  d->renderer_ = GlRenderer::Create();
  if (!d->renderer_) return nullptr;
  if (!options.offscreen) {
    SDL_GL_SetSwapInterval(1);
    SDL_Window* window = d->window_;
    // The lambda holds the raw window, which outlasts its use because the destructor resets the
    // renderer before destroying the window.
    d->renderer_->SetPresent([window](unsigned framebuffer, int width, int height) {
      int w = 0, h = 0;
      SDL_GL_GetDrawableSize(window, &w, &h);
      glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
      // Framebuffer 0 is the window's own. The blit stretches the frame to the drawable size,
      // which can differ from the size it was drawn at.
      glBlitFramebuffer(0, 0, width, height, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
      SDL_GL_SwapWindow(window);
    });
  }
  d->UpdateMetrics();
  engine.AddSystem(d->renderer_.get());
  kSdlDisplayLog.Info("{} {}x{} through SDL's {} driver", options.offscreen ? "offscreen frame" : "window",
            int(d->metrics_.pixels.x), int(d->metrics_.pixels.y), SDL_GetCurrentVideoDriver());
  return d;
}

bool SdlDisplay::CreateWindowAndContext(const DisplayOptions& options, bool gles) {
  // SDL keeps these attributes between calls, so a failed desktop attempt would otherwise leave
  // its settings for the GLES one.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the renderer draws into its own target
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.offscreen) flags |= SDL_WINDOW_HIDDEN;
  int w = options.width > 0 ? options.width : 360, h = options.height > 0 ? options.height : 640;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!window_) {
    kSdlDisplayLog.Error("cannot open a window: {}", SDL_GetError());
    return false;
  }
  // EGL keeps the bound API per thread; SDL binds desktop GL for a core
  // context but does not bind GLES back, so after a desktop display on this
  // thread a GLES request would make a desktop context.
  if (gles) eglBindAPI(EGL_OPENGL_ES_API);
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    kSdlDisplayLog.Error("no {} context: {}", gles ? "GLES 3.0" : "OpenGL 3.3 core", SDL_GetError());
    SDL_DestroyWindow(window_);
    // Cleared so that a second attempt starts afresh and the destructor does not destroy the
    // window twice.
    window_ = nullptr;
    return false;
  }
  PinGlDrivers();
  return true;
}

SdlDisplay::~SdlDisplay() {
  // The engine must let go of the renderer before it is destroyed, and its GL objects can be freed
  // only while their context is current.
  if (renderer_) {
    engine_.RemoveSystem(renderer_.get());
    SDL_GL_MakeCurrent(window_, context_);
    renderer_.reset();
  }
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlDisplay::UpdateMetrics() {
  int w = 0, h = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window_, &w, &h);
  SDL_GL_GetDrawableSize(window_, &pw, &ph);
  metrics_.points = {float(w), float(h)};
  // On a high-density screen pixels exceed points: a 360x640 window may have 720x1280 pixels. A
  // drawable size of 0 falls back to the window size.
  metrics_.pixels = {float(pw > 0 ? pw : w), float(ph > 0 ? ph : h)};
  engine_.input().SetScreenSize(metrics_.pixels);
  float dpi = 0;
  int index = SDL_GetWindowDisplayIndex(window_);
  // When no DPI can be read, the engine's input keeps the value it had.
  if (index >= 0 && SDL_GetDisplayDPI(index, &dpi, nullptr, nullptr) == 0 && dpi > 0) engine_.input().SetDpi(dpi);
}

bool SdlDisplay::PumpEvents(Engine& engine) {
  const SDL_bool lock = engine.input().cursorLocked() ? SDL_TRUE : SDL_FALSE;
  // Touches the mouse mode only when it differs from what the engine wants.
  if (SDL_GetRelativeMouseMode() != lock) SDL_SetRelativeMouseMode(lock);
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (TranslateSdlEvent(e, engine, metrics_)) {
      case WindowChange::Resized: UpdateMetrics(); break;
      // The queue is still drained after a close, and nothing here resets closed_, so later calls
      // return false too.
      case WindowChange::Closed: closed_ = true; break;
      case WindowChange::None: break;
    }
  }
  return !closed_;
}

bool SdlDisplay::SaveScreenshot(const std::filesystem::path& file) {
  SDL_GL_MakeCurrent(window_, context_);
  TexturePtr frame = renderer_->CaptureFrame();
  if (!frame) {
    kSdlDisplayLog.Error("{}: no frame has been drawn yet", file.string());
    return false;
  }
  return WritePng(*frame, file);
}

}  // namespace platform
