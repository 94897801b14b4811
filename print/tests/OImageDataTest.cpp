// The organizer picture decoder on bytes.
#include "OImageData.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The header stores the highest x and y, not the size: maxX 15 makes a picture 16 wide. The id
// 0x1234 goes in low byte first, and the compression is the last of the eight bytes before the
// pixels.
Bytes Record(int maxX, int maxY, int compression, const Bytes& pixels) {
  Bytes r = {0x34, 0x12, static_cast<uint8_t>(maxX), static_cast<uint8_t>(maxX >> 8),
             static_cast<uint8_t>(maxY), static_cast<uint8_t>(maxY >> 8), 0, static_cast<uint8_t>(compression)};
  for (uint8_t b : pixels) r.push_back(b);
  return r;
}

Bytes Decode(const Bytes& record) {
  COImageData image;
  EXPECT_EQ(image.ImgDataSet(record.data(), static_cast<uint16_t>(record.size())), 1);
  CMonoBitmap bitmap;
  EXPECT_EQ(image.ImageConvertToBMP(&bitmap), 1);
  return bitmap.bits;
}

struct DecodeCase {
  const char* name;
  Bytes record;
  Bytes bits;
};

// A set source bit is black but comes out as 0, so each byte is inverted, and rows are filled with
// 0xFF to an even number of bytes. In the run codes 0x01 copies the next two bytes and 0xFE
// repeats the next one three times. Compression 1 puts a two-byte length before each row;
// uncompressed pixels start after two bytes that do not reach the output.
TEST(OImageData, DecodesEachCompression) {
  const std::vector<DecodeCase> cases = {
      {"16x1 is one word", Record(15, 0, 0, {0, 0, 0x0F, 0xF0}), {0xF0, 0x0F}},
      {"width 8: byte inverted then white", Record(7, 1, 0, {0, 0, 0x81, 0x00}), {0x7E, 0xFF, 0xFF, 0xFF}},
      {"width 24: last high byte white", Record(23, 0, 0, {0, 0, 0x01, 0x02, 0x03}), {0xFE, 0xFD, 0xFC, 0xFF}},
      {"rle2 repeat of 0x00 three times", Record(23, 0, 2, {0xFE, 0x00}), {0xFF, 0xFF, 0xFF, 0xFF}},
      {"rle2 literal of two bytes", Record(15, 0, 2, {0x01, 0x80, 0x01}), {0x7F, 0xFE}},
      {"rle1 rows with lengths", Record(15, 1, 1, {2, 0, 0xFF, 0xF0, 3, 0, 0x01, 0x0F, 0x00}),
       {0x0F, 0x0F, 0xF0, 0xFF}},
      {"rle2 run cut at the row's end", Record(15, 1, 2, {0xFC, 0xAA, 0x01, 0x11, 0x22}),
       {0x55, 0x55, 0xEE, 0xDD}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Decode(c.record), c.bits);
  }
}

TEST(OImageData, ReportsTheHeader) {
  // Only the header is read back here; the pixels are never unpacked, they just have to be enough
  // for the record to be taken.
  const Bytes r = Record(99, 49, 2, Bytes(200, 0x80));
  COImageData image;
  ASSERT_EQ(image.ImgDataSet(r.data(), static_cast<uint16_t>(r.size())), 1);
  uint16_t w = 0, h = 0;
  EXPECT_EQ(image.GetImageRect(&w, &h), 1);
  EXPECT_EQ(w, 100);
  EXPECT_EQ(h, 50);
  EXPECT_EQ(image.GetImageId(), 0x1234);
}

TEST(OImageData, RefusedRecordsLeaveNothingHeld) {
  const Bytes good = Record(15, 0, 0, {0, 0, 1, 2});
  // A good record is loaded first in each round, so a refusal has to drop the old picture as well
  // as the new one. A highest x of 0xFFFF would make a width of 65536, past 16 bits; 4001 x 4001
  // pixels would unpack to about 2 MB from four bytes; ten rows of two bytes need 20 where two are
  // left.
  const std::vector<std::pair<const char*, Bytes>> bad = {
      {"eight bytes", Record(15, 0, 0, {})},
      {"width 0xFFFF + 1", Record(0xFFFF, 0, 2, {0xFE, 0})},
      {"megabytes from a few bytes", Record(4000, 4000, 2, {0x80, 0, 0x80, 0})},
      {"uncompressed rows missing", Record(15, 9, 0, {0, 0, 1, 2})},
  };
  for (const auto& [name, record] : bad) {
    SCOPED_TRACE(name);
    COImageData image;
    ASSERT_EQ(image.ImgDataSet(good.data(), static_cast<uint16_t>(good.size())), 1);
    EXPECT_EQ(image.ImgDataSet(record.data(), static_cast<uint16_t>(record.size())), 0);
    uint16_t w = 7, h = 7;
    EXPECT_EQ(image.GetImageRect(&w, &h), 0);
    // A failed call leaves the caller's variables as they were.
    EXPECT_EQ(w, 7);
    CMonoBitmap bitmap;
    EXPECT_EQ(image.ImageConvertToBMP(&bitmap), 0);
  }
}

// These records pass ImgDataSet, so its answer of 1 does not promise a picture; the fault shows
// only on unpacking. In the second, 0x05 announces six bytes and none follow.
TEST(OImageData, ConversionFailsOnUnknownCompressionAndShortRuns) {
  for (const Bytes& record : {Record(15, 0, 3, {0x01, 0x80, 0x01}),         // compression 3
                              Record(15, 1, 2, {0x01, 0x80, 0x01, 0x05}),   // second row's run cut short
                              Record(15, 1, 1, {2, 0, 0x01, 0x80, 0x01})}) {  // second row missing
    COImageData image;
    ASSERT_EQ(image.ImgDataSet(record.data(), static_cast<uint16_t>(record.size())), 1);
    CMonoBitmap bitmap;
    EXPECT_EQ(image.ImageConvertToBMP(&bitmap), 0);
    EXPECT_TRUE(image.ToImage().isNull());
  }
}

TEST(OImageData, ImageShowsBlackWhereTheSourceBitIsSet) {
  // The bytes 0x80 0x01 set the first and last of 16 bits; the highest bit of a byte is its
  // leftmost pixel.
  const Bytes r = Record(15, 0, 2, {0x01, 0x80, 0x01});
  COImageData image;
  ASSERT_EQ(image.ImgDataSet(r.data(), static_cast<uint16_t>(r.size())), 1);
  const QImage picture = image.ToImage();
  ASSERT_EQ(picture.size(), QSize(16, 1));
  EXPECT_EQ(picture.pixel(0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(picture.pixel(1, 0), qRgb(255, 255, 255));
  EXPECT_EQ(picture.pixel(15, 0), qRgb(0, 0, 0));
}

}  // namespace
