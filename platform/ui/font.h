#pragma once
// Fonts through FreeType: metrics for layout and a glyph atlas for drawing.
// Glyphs are rasterised on first use at the pixel size asked for into one
// CPU texture, coverage in every channel (the renderer reads red). When the
// atlas is full it is cleared and its generation changes, so whoever built
// meshes from it builds them again.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/math/vector.h"
#include "platform/render/texture.h"

namespace platform::ui {

struct Glyph {
  float advance = 0;       // pixels
  Vec2 offset{};           // bitmap's bottom-left from the pen on the baseline, pixels
  Vec2 size{};             // bitmap size, pixels
  Vec2 uvMin{}, uvMax{};   // in the atlas; (0,0) top-left
};

struct FontMetrics {
  float ascender = 0, descender = 0, lineHeight = 0;  // pixels; descender is negative
};

class Font {
 public:
  // Where Debian's fonts-dejavu-core installs DejaVu Sans.
  static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  // DejaVu Sans, loaded once. Without the file it still measures, with plain boxes.
  static std::shared_ptr<Font> Default();
  // A font file; a font that measures with plain boxes when the file is missing or broken (logged).
  static std::shared_ptr<Font> Load(const std::string& file);

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  bool valid() const { return face_ != nullptr; }
  const std::string& file() const { return file_; }
  FontMetrics Metrics(int pixelSize);
  // Rasterises on first use; a code point the font lacks gives its missing-glyph box.
  const Glyph& GetGlyph(char32_t codePoint, int pixelSize);
  float Kerning(char32_t left, char32_t right, int pixelSize);
  bool HasGlyph(char32_t codePoint) const;

  const TexturePtr& atlas() const { return atlas_; }
  std::uint32_t atlasGeneration() const { return generation_; }
  static constexpr int kAtlasSize = 1024;

 private:
  explicit Font(std::string file);
  bool SetSize(int pixelSize);
  bool Pack(int w, int h, int& x, int& y);
  void ResetAtlas();

  std::string file_;
  void* face_ = nullptr;  // FT_Face
  int currentSize_ = 0;
  std::unordered_map<std::uint64_t, Glyph> glyphs_;
  std::unordered_map<int, FontMetrics> metrics_;
  TexturePtr atlas_;
  std::uint32_t generation_ = 1;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

using FontPtr = std::shared_ptr<Font>;

}  // namespace platform::ui
