/*
 * Saves screenshots of rendered frames. CaptureScreenshot only queues a request; FulfilCaptures
 * later takes the whole queue, fetches one frame for all of it and starts a thread per request to
 * scale and write the file. The queue and threads are held per engine.
 */
#include "platform/render/screen_capture.h"

#include <algorithm>
#include <thread>
#include <vector>

#include "platform/app/per_engine.h"
#include "platform/log/log.h"
#include "platform/render/renderer.h"

namespace platform {
namespace {

const Logger kScreenCaptureLog{"Display"};

struct Request {
  std::filesystem::path file;
  int scale = 1;
};

struct Captures {
  std::vector<Request> waiting;
  // Writers finish before the engine that asked for them is gone.
  std::vector<std::jthread> writers;
};

Captures& C() { return PerEngine<Captures>(); }

Texture ScaleUp(const Texture& image, int scale) {
  Texture out;
  out.width = image.width * scale;
  out.height = image.height * scale;
  out.rgba.resize(std::size_t(out.width) * std::size_t(out.height) * 4);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      // Nearest source pixel: at scale 2, output columns 0 and 1 both read column 0.
      const std::size_t from = (std::size_t(y / scale) * std::size_t(image.width) + std::size_t(x / scale)) * 4;
      const std::size_t to = (std::size_t(y) * std::size_t(out.width) + std::size_t(x)) * 4;
      std::copy_n(image.rgba.begin() + std::ptrdiff_t(from), 4, out.rgba.begin() + std::ptrdiff_t(to));
    }
  return out;
}

}  // namespace

void CaptureScreenshot(const std::filesystem::path& file, int scale) {
  C().waiting.push_back({file, std::clamp(scale, 1, 4)});
}

namespace detail {

void FulfilCaptures(Renderer& renderer) {
  Captures& c = C();
  // Returns before CaptureFrame, which would draw a skipped frame that nobody asked for.
  if (c.waiting.empty()) return;
  std::vector<Request> requests;
  // Emptied before the capture, so requests that can't be met are dropped, not retried each frame.
  requests.swap(c.waiting);
  TexturePtr frame = renderer.drawing() ? renderer.CaptureFrame() : nullptr;
  if (!frame) {
    for (const auto& r : requests) kScreenCaptureLog.Error("{}: no screenshot from a run that draws nothing", r.file.string());
    return;
  }
  // Each thread owns a copy of the pixels and its request, so it no longer depends on the frame
  // texture.
  for (auto& r : requests)
    c.writers.emplace_back([image = *frame, request = std::move(r)] {
      WritePng(request.scale > 1 ? ScaleUp(image, request.scale) : image, request.file);
    });
}

}  // namespace detail
}  // namespace platform
