#pragma once
// Screen captures asked for by the game (a shared screenshot): the next
// drawn frame, scaled up by a whole factor, written as a PNG on a background
// thread. The file appears whole or not at all (a temporary file renamed
// over it), so a caller may poll for it.
#include <filesystem>

namespace platform {

class Renderer;

// Asks for the next drawn frame in `file` at `scale` times the screen's size
// (1 to 4). A run whose renderer draws nothing logs an error and writes no file.
void CaptureScreenshot(const std::filesystem::path& file, int scale);

namespace detail {
// Called by the renderer after each render step: hands the frame to the requests waiting for one.
void FulfilCaptures(Renderer& renderer);
}  // namespace detail

}  // namespace platform
