// Pixels of a CPU-side texture: reads and writes stay inside the image and
// inside its buffer, whatever its size claims.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/render/texture.h"

namespace {

using namespace platform;

// One image whose stated size and real buffer length are set independently, and the pixel to try
// on it.
struct BufferCase {
  std::string name;
  int width, height;
  std::size_t bytes;  // what the buffer really holds
  int x, y;
  bool inside;
};
void PrintTo(const BufferCase& c, std::ostream* os) { *os << c.name; }

class TexturePixels : public testing::TestWithParam<BufferCase> {};

TEST_P(TexturePixels, ReadAndWriteOnlyWhereTheBufferHasThePixel) {
  const BufferCase& c = GetParam();
  Texture t;
  t.width = c.width;
  t.height = c.height;
  t.rgba.assign(c.bytes, 0);
  t.SetPixel(c.x, c.y, {1, 0.5f, 0, 1});
  // A write must not grow the buffer to make room for its pixel.
  EXPECT_EQ(t.rgba.size(), c.bytes);
  Color p = t.Pixel(c.x, c.y);
  if (c.inside) {
    EXPECT_FLOAT_EQ(p.r, 1);
    // A byte cannot hold 0.5 exactly: 128 / 255 is about 0.502.
    EXPECT_NEAR(p.g, 0.5f, 0.003f);
    EXPECT_FLOAT_EQ(p.a, 1);
  } else {
    // A refused read gives a transparent colour, and the refused write has left each byte at 0.
    EXPECT_EQ(p.a, 0);
    for (std::uint8_t b : t.rgba) EXPECT_EQ(b, 0);
  }
}

// A pixel starts at byte (y * width + x) * 4. With 20 bytes, (0, 1) takes bytes 16 to 19 and just
// fits, while (2, 2) would start at 40. For (4, 0) the offset 16 lies inside the buffer, so only
// the width check can refuse it.
INSTANTIATE_TEST_SUITE_P(
    Buffers, TexturePixels,
    testing::Values(BufferCase{"FilledImageLastPixel", 4, 3, 48, 3, 2, true},
                    BufferCase{"FilledImageFirstPixel", 4, 3, 48, 0, 0, true},
                    BufferCase{"SizeSetButNoPixelsYet", 64, 64, 0, 10, 10, false},
                    BufferCase{"BufferCutShortPastThePixel", 4, 3, 20, 2, 2, false},
                    BufferCase{"BufferCutShortBeforeThePixel", 4, 3, 20, 0, 1, true},
                    BufferCase{"OutsideTheImage", 4, 3, 48, 4, 0, false}),
    [](const testing::TestParamInfo<BufferCase>& info) { return info.param.name; });

}  // namespace
