/*
 * Checks the bitmap field's reader and writer against each other. Header builds a 24-byte header
 * with zeroed pixel bytes behind it, and the first test feeds the reader fields whose sizes or
 * depth do not agree. The second test writes a picture of exactly the most bits allowed, checks
 * the header and one pixel on bytes, reads it back and writes it again, so a loss beyond the first
 * rounding to 5 bits would show.
 */
#include "BitmapMemoField.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

// Numbers are stored low byte first; of bits only the low byte is kept, which is enough for 8 and
// 16.
std::vector<uint8_t> Header(uint32_t w, uint32_t h, uint32_t widthBytes, uint16_t bits, size_t bitsLength) {
  std::vector<uint8_t> f(24 + bitsLength, 0);
  auto put32 = [&f](int at, uint32_t v) {
    for (int i = 0; i < 4; ++i) f[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  put32(4, w);
  put32(8, h);
  put32(12, widthBytes);
  f[16] = 1;
  f[18] = static_cast<uint8_t>(bits);
  return f;
}

TEST(BitmapMemoFieldTest, ReaderRefusesFieldsThatDoNotHold) {
  struct Case {
    const char* name;
    std::vector<uint8_t> field;
    size_t length;
    bool shown;
  };
  // The length is given apart from the vector, so a 26-byte field can be passed as 23. Four 16-bit
  // pixels need 8 bytes a row, not 6, and three rows of 4 bytes need 12 where only 8 follow the
  // header.
  std::vector<Case> cases = {
      {"header only, no rows", Header(1, 1, 2, 16, 0), 24, false},
      {"one byte short of the header", Header(1, 1, 2, 16, 2), 23, false},
      {"one 16-bit pixel", Header(1, 1, 2, 16, 2), 26, true},
      {"row shorter than the width", Header(4, 1, 6, 16, 8), 32, false},
      {"rows beyond the field", Header(2, 3, 4, 16, 8), 32, false},
      {"depth 8", Header(2, 2, 2, 8, 4), 28, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(!BitmapMemoImage(c.field.data(), c.length).isNull(), c.shown) << c.name;
  std::vector<uint8_t> planes = Header(1, 1, 2, 16, 2);
  planes[16] = 2;
  EXPECT_TRUE(BitmapMemoImage(planes.data(), planes.size()).isNull());
}

TEST(BitmapMemoFieldTest, SixteenBitRoundTripAtTheLimit) {
  QImage image(128, 128, QImage::Format_RGB32);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) image.setPixel(x, y, qRgb(x * 2, y * 2, (x + y) & 0xF8));
  const std::vector<uint8_t> field = BitmapMemoField(image);
  ASSERT_EQ(field.size(), 24u + 32768u);
  // The header on bytes: width, height, bytes a row, one plane, 16 bits.
  EXPECT_EQ(field[4], 128);
  EXPECT_EQ(field[8], 128);
  EXPECT_EQ(field[12] | (field[13] << 8), 256);
  EXPECT_EQ(field[16], 1);
  EXPECT_EQ(field[18], 16);
  // Pixel (8, 0): red 16, green 0, blue 8 -> 5-bit red 2, blue 1.
  EXPECT_EQ(field[24 + 2 * 8] | (field[24 + 2 * 8 + 1] << 8), (2 << 10) | 1);
  EXPECT_EQ(BitmapMemoBits(field.data(), field.size()), kBitmapMemoMaxBits);
  EXPECT_LE(BitmapMemoBitsFor(128, 128), kBitmapMemoMaxBits);
  EXPECT_GT(BitmapMemoBitsFor(128, 129), kBitmapMemoMaxBits);

  const QImage back = BitmapMemoImage(field.data(), field.size());
  ASSERT_EQ(back.size(), QSize(128, 128));
  for (int y = 0; y < 128; y += 7)
    for (int x = 0; x < 128; x += 5) {
      const QRgb in = image.pixel(x, y), out = back.pixel(x, y);
      // A red of 100 keeps 100 >> 3 = 12 and comes back as 12 * 255 / 31 = 98; 98 >> 3 is 12
      // again, which is why the second write below can match byte for byte.
      EXPECT_EQ(qRed(out), (qRed(in) >> 3) * 255 / 31) << x << "," << y;
      EXPECT_EQ(qGreen(out), (qGreen(in) >> 3) * 255 / 31);
      EXPECT_EQ(qBlue(out), (qBlue(in) >> 3) * 255 / 31);
    }
  // Written again, the picture gives the same bytes.
  EXPECT_EQ(BitmapMemoField(back), field);
  EXPECT_TRUE(BitmapMemoField(QImage()).empty());
}

}  // namespace
