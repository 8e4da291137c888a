/*
 * Turns code points at a pixel size into metrics, advances and textured rectangles. GetGlyph looks
 * in the glyph cache first; on a miss it sets the face's size, has FreeType render the character,
 * packs the bitmap into the atlas and caches the result. Metrics, glyphs and kerning share one
 * face, so each sets the size before reading from it. Without a face, metrics and glyphs are
 * worked out as proportions of the size and kerning is zero.
 */
#include "platform/ui/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/log/log.h"

namespace platform::ui {
namespace {

const Logger kFontLog{"Font"};
constexpr int kMaxPixelSize = 256;  // bigger asks are drawn at this size

FT_Library Library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) {
      kFontLog.Error("FreeType could not start");
      return FT_Library{};
    }
    return l;
  }();
  return lib;
}

FT_Face Face(void* f) { return static_cast<FT_Face>(f); }
int ClampSize(int s) { return std::clamp(s, 1, kMaxPixelSize); }
// The size takes the low 16 bits, which ClampSize's limit of 256 fits: code point 65 at size 32
// gives 65 * 65536 + 32 = 4259872.
std::uint64_t Key(char32_t cp, int size) { return (std::uint64_t(cp) << 16) | std::uint64_t(size); }

}  // namespace

std::shared_ptr<Font> Font::Default() {
  static std::shared_ptr<Font> font = Load(kDefaultPath);
  return font;
}

std::shared_ptr<Font> Font::Load(const std::string& file) {
  // Loaded fonts are shared: each keeps one atlas.
  static std::map<std::string, std::weak_ptr<Font>> loaded;
  // The map holds weak pointers, so it keeps no font alive; an expired entry falls through and is
  // replaced by a fresh load.
  if (auto it = loaded.find(file); it != loaded.end())
    if (auto f = it->second.lock()) return f;
  std::shared_ptr<Font> f(new Font(file));
  loaded[file] = f;
  return f;
}

Font::Font(std::string file) : file_(std::move(file)) {
  atlas_ = std::make_shared<Texture>();
  atlas_->width = atlas_->height = kAtlasSize;
  // Comes before the face is opened, because the early return below still needs an atlas with its
  // solid block.
  ResetAtlas();
  FT_Library lib = Library();
  FT_Face face = nullptr;
  if (!lib || FT_New_Face(lib, file_.c_str(), 0, &face) != 0) {
    kFontLog.Error("Can't read font {}: text is drawn with plain boxes", file_);
    return;
  }
  face_ = face;
}

Font::~Font() {
  if (face_) FT_Done_Face(Face(face_));
}

void Font::ResetAtlas() {
  atlas_->rgba.assign(std::size_t(kAtlasSize) * kAtlasSize * 4, 0);
  // A solid 2x2 block at the origin: boxes for missing fonts sample it.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) atlas_->SetPixel(x, y, Color::White());
  ++atlas_->version;
  // The first shelf starts to the right of the solid block, so no glyph overwrites it, and its
  // height of 4 puts the next shelf at y = 5 or further down.
  shelfX_ = 4;
  shelfY_ = 0;
  shelfHeight_ = 4;
  glyphs_.clear();
  ++generation_;
}

bool Font::SetSize(int size) {
  if (!face_) return false;
  if (size == currentSize_) return true;
  if (FT_Set_Pixel_Sizes(Face(face_), 0, FT_UInt(size)) != 0) return false;
  currentSize_ = size;
  return true;
}

FontMetrics Font::Metrics(int pixelSize) {
  int size = ClampSize(pixelSize);
  if (auto it = metrics_.find(size); it != metrics_.end()) return it->second;
  FontMetrics m;
  if (SetSize(size)) {
    const FT_Size_Metrics& sm = Face(face_)->size->metrics;
    // FreeType gives these in 1/64 pixel: 1216 becomes 19 pixels.
    m.ascender = sm.ascender / 64.f;
    m.descender = sm.descender / 64.f;
    m.lineHeight = sm.height / 64.f;
  } else {
    m = {size * 0.8f, -size * 0.2f, size * 1.15f};
  }
  metrics_[size] = m;
  return m;
}

bool Font::HasGlyph(char32_t cp) const { return face_ && FT_Get_Char_Index(Face(face_), FT_ULong(cp)) != 0; }

// Fills shelves left to right with a one-pixel gap: at shelfX_ 1000 a 30-wide bitmap would need
// 1031 columns, so it opens a new shelf under the tallest bitmap of the current one. False means
// the bitmap is too big or too little height is left.
bool Font::Pack(int w, int h, int& x, int& y) {
  if (w > kAtlasSize || h > kAtlasSize) return false;
  if (shelfX_ + w + 1 > kAtlasSize) {
    shelfY_ += shelfHeight_ + 1;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h + 1 > kAtlasSize) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w + 1;
  shelfHeight_ = std::max(shelfHeight_, h);
  return true;
}

// The reference points into glyphs_ and dies when a later call clears the atlas, so copy the glyph
// before asking for another.
const Glyph& Font::GetGlyph(char32_t cp, int pixelSize) {
  int size = ClampSize(pixelSize);
  std::uint64_t key = Key(cp, size);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  Glyph g;
  if (!SetSize(size)) {
    // Plain boxes keep layout and tests working without the font file.
    g.advance = cp == U' ' ? size * 0.3f : size * 0.6f;
    if (cp != U' ') {
      g.offset = {size * 0.05f, 0};
      g.size = {size * 0.5f, size * 0.7f};
      g.uvMin = {0.25f / kAtlasSize, 0.25f / kAtlasSize};
      g.uvMax = {1.75f / kAtlasSize, 1.75f / kAtlasSize};
    }
    return glyphs_[key] = g;
  }
  FT_Face face = Face(face_);
  FT_UInt index = FT_Get_Char_Index(face, FT_ULong(cp));
  if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0) return glyphs_[key] = g;
  FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bm = slot->bitmap;
  g.advance = slot->advance.x / 64.f;
  // bitmap_top is the top row's height above the baseline: a top of 15 with 20 rows gives -5, a
  // glyph reaching 5 pixels below it.
  g.offset = {float(slot->bitmap_left), float(slot->bitmap_top) - float(bm.rows)};
  g.size = {float(bm.width), float(bm.rows)};
  if (bm.width > 0 && bm.rows > 0) {
    int x = 0, y = 0;
    if (!Pack(int(bm.width), int(bm.rows), x, y)) {
      ResetAtlas();
      kFontLog.Info("glyph atlas full: cleared");
      // The slot still holds this glyph's bitmap.
      if (!Pack(int(bm.width), int(bm.rows), x, y)) return glyphs_[key] = Glyph{g.advance, {}, {}, {}, {}};
    }
    for (unsigned row = 0; row < bm.rows; ++row) {
      const unsigned char* src = bm.buffer + std::ptrdiff_t(row) * bm.pitch;
      std::uint8_t* dst = &atlas_->rgba[(std::size_t(y + row) * kAtlasSize + x) * 4];
      for (unsigned col = 0; col < bm.width; ++col) {
        // Monochrome rows pack eight pixels to a byte, highest bit first: column 10 is bit 5 of
        // byte 1, widened to 0 or 255.
        std::uint8_t v = bm.pixel_mode == FT_PIXEL_MODE_MONO ? ((src[col / 8] >> (7 - col % 8)) & 1) * 255 : src[col];
        dst[col * 4 + 0] = dst[col * 4 + 1] = dst[col * 4 + 2] = dst[col * 4 + 3] = v;
      }
    }
    ++atlas_->version;
    g.uvMin = {float(x) / kAtlasSize, float(y) / kAtlasSize};
    g.uvMax = {float(x + bm.width) / kAtlasSize, float(y + bm.rows) / kAtlasSize};
  }
  return glyphs_[key] = g;
}

float Font::Kerning(char32_t left, char32_t right, int pixelSize) {
  // Kerning is scaled to the face's current size, so that size has to be set before the lookup.
  if (!face_ || !FT_HAS_KERNING(Face(face_)) || !SetSize(ClampSize(pixelSize))) return 0;
  FT_Face face = Face(face_);
  FT_Vector k{};
  if (FT_Get_Kerning(face, FT_Get_Char_Index(face, FT_ULong(left)), FT_Get_Char_Index(face, FT_ULong(right)),
                     FT_KERNING_DEFAULT, &k) != 0)
    return 0;
  return k.x / 64.f;
}

}  // namespace platform::ui
