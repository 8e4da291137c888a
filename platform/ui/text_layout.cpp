/*
 * Decodes UTF-8, breaks it into lines and places a textured quad for each glyph that has a size.
 * LayoutText picks the font size, LayoutAt turns it into pixels and calls BreakLines, then
 * positions the returned runs in the rectangle; MeasureText takes the same path and keeps only the
 * size. Widths from the font are in pixels and are divided by the scale on the way out. Runs,
 * lines and quads index the decoded code points, not the bytes.
 */
#include "platform/ui/text_layout.h"

#include <cmath>

#include "platform/text/utf8.h"

namespace platform::ui {

std::u32string DecodeUtf8(std::string_view s) {
  static const char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
  std::u32string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (n == 0) {
      out.push_back(c);
      ++i;
      continue;
    }
    // The lead byte gives n continuation bytes, and its low bits start the code point. E2 82 AC
    // has n = 2 and builds up as 2, then 0x82, then 0x20AC. A sequence cut off by the end of the
    // text fails here, before any byte past it is read.
    bool ok = n > 0 && i + std::size_t(n) < s.size();
    char32_t cp = ok ? char32_t(c & (0x3F >> n)) : 0;
    for (int k = 1; ok && k <= n; ++k) {
      unsigned char cc = s[i + k];
      if ((cc & 0xC0) != 0x80) ok = false;
      else cp = (cp << 6) | (cc & 0x3F);
    }
    // ok is tested first because n may be -1 here, which must not index kMin. The minimum rejects
    // overlong forms: C0 80 decodes to 0, below 0x80, and gives two U+FFFD, one per byte.
    if (!ok || cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(0xFFFD);  // skip one byte and resynchronise
      ++i;
      continue;
    }
    out.push_back(cp);
    i += std::size_t(n) + 1;
  }
  return out;
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    text::AppendUtf8(out, c);
  }
  return out;
}

namespace {

struct Run {
  int first, count;
  float width;  // pixels
};

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// Breaks code points into lines no wider than `maxWidth` pixels (<= 0: no wrapping).
std::vector<Run> BreakLines(const std::u32string& cps, Font& font, int px, float maxWidth) {
  std::vector<Run> lines;
  int start = 0;
  // As the layout pens it: kerning only between characters of one line.
  auto advance = [&](int i) {
    // start is captured by reference, so once a break moves it, the first character of the new
    // line loses its kerning.
    float a = font.GetGlyph(cps[i], px).advance;
    if (i > start) a += font.Kerning(cps[i - 1], cps[i], px);
    return a;
  };
  float width = 0;
  int lastBreak = -1;           // index of the last space in the line
  float widthAtBreak = 0;       // line width before that space
  for (int i = 0; i < int(cps.size()); ++i) {
    char32_t c = cps[i];
    if (c == U'\n') {
      lines.push_back({start, i - start, width});
      start = i + 1;
      width = 0;
      lastBreak = -1;
      continue;
    }
    float a = advance(i);
    // A space never causes a break; it may run past the edge. With 10-pixel characters, no kerning
    // and a 40-pixel limit, "ab cd" overflows at d: "ab" is pushed with width 20, c is measured
    // again and "cd" ends at 20.
    if (maxWidth > 0 && width + a > maxWidth && i > start && !IsSpace(c)) {
      if (lastBreak > start) {
        lines.push_back({start, lastBreak - start, widthAtBreak});
        start = lastBreak + 1;
        width = 0;
        for (int k = start; k < i; ++k) width += advance(k);
      } else {  // one word longer than the line: break inside it
        lines.push_back({start, i - start, width});
        start = i;
        width = 0;
      }
      lastBreak = -1;
      a = advance(i);
    }
    if (IsSpace(c)) {
      lastBreak = i;
      widthAtBreak = width;
    }
    width += a;
  }
  // Reached even for empty text, so there is at least one run and LayoutAt can read the first.
  lines.push_back({start, int(cps.size()) - start, width});
  // Trailing spaces take no room at a line's end.
  for (Run& r : lines)
    while (r.count > 0 && IsSpace(cps[r.first + r.count - 1])) {
      r.width -= font.GetGlyph(cps[r.first + r.count - 1], px).advance;
      --r.count;
    }
  return lines;
}

int PixelSize(int fontSize, float scale) { return std::max(1, int(std::lround(fontSize * std::max(scale, 0.01f)))); }

TextLayout LayoutAt(const std::u32string& cps, const TextSettings& s, const Rect& rect, int fontSize) {
  Font& font = s.font ? *s.font : *Font::Default();
  float scale = std::max(s.pixelScale, 0.01f);
  int px = PixelSize(fontSize, scale);
  FontMetrics m = font.Metrics(px);
  float lineHeight = m.lineHeight * s.lineSpacing / scale;
  float ascender = m.ascender / scale;
  auto runs = BreakLines(cps, font, px, s.wrap ? rect.width * scale : 0);

  TextLayout out;
  out.fontSize = fontSize;
  // The anchors are listed row by row, three to a row: MiddleRight is 5, giving h = 2 (right) and
  // v = 1 (middle).
  int h = int(s.alignment) % 3, v = int(s.alignment) / 3;
  std::size_t lineCount = runs.size();
  if (s.truncate && lineHeight > 0) {
    // A line that does not fit entirely is dropped (at least one stays visible).
    std::size_t fit = std::size_t(std::floor((rect.height + 0.001f) / lineHeight));
    lineCount = std::max<std::size_t>(1, std::min(lineCount, fit));
  }
  float blockHeight = lineHeight * float(lineCount);
  // y grows upwards, so a 40-unit block centred in a 100-unit rectangle has its top at y + 70.
  float top = v == 0 ? rect.y + rect.height : v == 1 ? rect.y + (rect.height + blockHeight) / 2 : rect.y + blockHeight;
  float maxWidth = 0;
  for (std::size_t li = 0; li < lineCount; ++li) {
    const Run& run = runs[li];
    float w = run.width / scale;
    maxWidth = std::max(maxWidth, w);
    float x = h == 0 ? rect.x : h == 1 ? rect.x + (rect.width - w) / 2 : rect.x + rect.width - w;
    float baseline = top - ascender - lineHeight * float(li);
    out.lines.push_back({run.first, run.count, w, baseline});
    float pen = x * scale;  // pixels, so glyph edges stay where the rasteriser put them
    for (int i = run.first; i < run.first + run.count; ++i) {
      if (i > run.first) pen += font.Kerning(cps[i - 1], cps[i], px);
      const Glyph& g = font.GetGlyph(cps[i], px);
      if (g.size.x > 0 && g.size.y > 0) {
        Vec2 mn{(pen + g.offset.x) / scale, baseline + g.offset.y / scale};
        out.quads.push_back({mn, mn + g.size / scale, g.uvMin, g.uvMax, i});
      }
      pen += g.advance;
    }
  }
  out.size = {maxWidth, blockHeight};
  out.atlasGeneration = font.atlasGeneration();
  return out;
}

}  // namespace

TextLayout LayoutText(std::string_view text, const TextSettings& s, const Rect& rect) {
  std::u32string cps = DecodeUtf8(text);
  if (!s.bestFit) return LayoutAt(cps, s, rect, s.fontSize);
  int lo = std::max(1, std::min(s.minSize, s.maxSize)), hi = std::max(lo, s.maxSize);
  TextSettings fit = s;
  // With truncation on, dropped lines would shrink the measured height and a size too large would
  // seem to fit.
  fit.truncate = false;
  // The largest size whose wrapped block fits the rectangle; binary search over sizes.
  int best = lo;
  // For sizes 10 to 40 the first try is 25. When no size fits, best stays at the smallest.
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    TextLayout l = LayoutAt(cps, fit, rect, mid);
    bool widthFits = s.wrap || l.size.x <= rect.width + 0.01f;
    if (l.size.y <= rect.height + 0.01f && widthFits) {
      best = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return LayoutAt(cps, s, rect, best);
}

Vec2 MeasureText(std::string_view text, const TextSettings& s, float width) {
  TextSettings m = s;
  m.truncate = false;
  m.bestFit = false;
  m.wrap = width > 0;
  TextLayout l = LayoutText(text, m, Rect{0, 0, width, 0});
  return l.size;
}

}  // namespace platform::ui
