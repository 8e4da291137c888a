/*
 * Encodes an RGBA image as PNG in memory and only then writes the file, so a failed encoding
 * leaves the target untouched.
 */
#include <stb_image_write.h>

#include <string>

#include "platform/log/log.h"
#include "platform/render/renderer.h"
#include "platform/storage/files.h"

namespace platform {
namespace {

const Logger kPngLog{"Render"};

void Append(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), std::size_t(size));
}

}  // namespace

bool WritePng(const Texture& image, const std::filesystem::path& file) {
  // The encoder reads the buffer by width, height and stride alone, so a buffer that is too short
  // would send it past the end.
  if (image.width <= 0 || image.height <= 0 || image.rgba.size() != std::size_t(image.width) * image.height * 4) {
    kPngLog.Error("{}: no image to write", file.string());
    return false;
  }
  std::string bytes;
  if (!stbi_write_png_to_func(Append, &bytes, image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
    kPngLog.Error("{}: PNG encoding failed", file.string());
    return false;
  }
  std::string error;
  if (!files::WriteAtomic(file, bytes, &error)) {
    kPngLog.Error("{}: {}", file.string(), error);
    return false;
  }
  return true;
}

}  // namespace platform
