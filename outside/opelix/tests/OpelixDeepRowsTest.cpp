// PNGs of 16 bits a channel, whose thumbnails are read a row at a time:
// their pixels are bounded as the image reader bounds a picture it decodes
// whole (a file the reader refuses at 8 bits a channel is refused from its
// header, before any row is read, however small the file), and a read stops
// at the row where its thread's work is asked to stop.
#include "Opelix.h"
#include "PictureStop.h"
#include "PngBytes.h"

#include <png.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>

#include <atomic>
#include <cstdint>
#include <vector>

namespace {

// A PNG of RGBA at depth bits a channel declaring width x height pixels,
// of which only the first rows rows are stored (all of them when rows is
// height): the header of a picture far too large to make here whole, in a
// few hundred bytes. Written whole at its stored rows, then its header's
// height (and the header's check sum) changed. Every value is the same, so
// the rows compress to nearly nothing.
QByteArray RgbaPng(int width, int height, int depth, int rows) {
  QByteArray bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<png_byte> row(static_cast<size_t>(width) * 4 * (depth / 8), 0x80);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &bytes, opelixtest::AppendPngBytes, opelixtest::NoPngFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(rows), depth,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < rows; ++y) png_write_row(png, row.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // The header chunk: its type at 12, its 13 bytes of data at 16 (the
  // height at 20, big-endian), its check sum over type and data at 29.
  auto* at = reinterpret_cast<unsigned char*>(bytes.data());
  const auto put = [at](int offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[offset + i] = static_cast<unsigned char>(value >> (24 - 8 * i));
  };
  put(20, static_cast<uint32_t>(height));
  put(29, static_cast<uint32_t>(crc32(crc32(0, nullptr, 0), at + 12, 17)));
  return bytes;
}

// The rows the row reader took, through its hook; stopAt: the row at which
// the hook sets the stop flag (-1: never).
std::atomic<int> s_rows{0};
std::atomic<int> s_stopAt{-1};
std::atomic<bool> s_stop{false};

class DeepRows : public ::testing::Test {
 protected:
  void SetUp() override {
    s_rows = 0;
    s_stopAt = -1;
    s_stop = false;
    SetPictureRowHook([](int row) {
      ++s_rows;
      if (row == s_stopAt) s_stop = true;
    });
  }
  void TearDown() override {
    SetPictureRowHook(nullptr);
    QImageReader::setAllocationLimit(m_limit);
  }

  static const QImage* Thumbnail(COpelix& opelix, const QByteArray& png, int side) {
    return opelix.LoadThumbNail(png.constData(), static_cast<size_t>(png.size()), QRect(0, 0, side, side),
                                COpelix::kFitKeepAspect);
  }

  const int m_limit = QImageReader::allocationLimit();
};

struct BoundCase {
  const char* name;
  int limitMb;  // the reader's allocation limit for the case; 0: as it is
  int width, height;
  int rowsStored;
  bool shown;
};

// At 1 MB the reader decodes 512 x 512 pixels whole at 8 bits a channel
// (4 bytes a pixel, exactly the limit) and not one column more; a picture
// of 30000 x 30000 is past its own limit however it is stored.
const BoundCase kBounds[] = {
    {"AtTheLimit", 1, 512, 512, 512, true},
    {"AColumnPast", 1, 513, 512, 512, false},
    {"ThirtyThousandSquareInAFewBytes", 0, 30000, 30000, 1, false},
};

TEST_F(DeepRows, ARead16BitPictureIsRefusedWhereTheReaderRefusesItAt8Bits) {
  for (const BoundCase& c : kBounds) {
    SCOPED_TRACE(c.name);
    if (c.limitMb) QImageReader::setAllocationLimit(c.limitMb);
    // What the reader does with the same picture at 8 bits a channel.
    const QByteArray shallow = RgbaPng(c.width, c.height, 8, c.rowsStored);
    QBuffer buffer;
    buffer.setData(shallow);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    QImageReader reader(&buffer, "png");
    EXPECT_EQ(reader.read().isNull(), !c.shown);

    const QByteArray deep = RgbaPng(c.width, c.height, 16, c.rowsStored);
    ASSERT_FALSE(deep.isEmpty());
    s_rows = 0;
    COpelix opelix;
    const QImage* thumb = Thumbnail(opelix, deep, 96);
    if (c.shown) {
      ASSERT_NE(thumb, nullptr);
      EXPECT_EQ(thumb->size(), QSize(96, 96));
      EXPECT_EQ(s_rows.load(), c.height);
    } else {
      EXPECT_EQ(thumb, nullptr);
      EXPECT_TRUE(opelix.Image().isNull());
      EXPECT_EQ(s_rows.load(), 0) << "refused only after reading rows";
    }
    QImageReader::setAllocationLimit(m_limit);
  }
}

// Stopped, the read ends at the row where it was asked, and the picture is
// not then decoded whole instead (which at this size would succeed).
TEST_F(DeepRows, AReadStopsAtTheRowWhereItsWorkIsAskedToStop) {
  const QByteArray deep = RgbaPng(64, 64, 16, 64);
  {
    const CPictureStopScope scope(s_stop);
    s_stopAt = 10;
    COpelix stopped;
    EXPECT_EQ(Thumbnail(stopped, deep, 16), nullptr);
    EXPECT_TRUE(stopped.Image().isNull());
    EXPECT_EQ(s_rows.load(), 11);

    // With the flag down the same read goes through.
    s_stop = false;
    s_stopAt = -1;
    s_rows = 0;
    COpelix whole;
    ASSERT_NE(Thumbnail(whole, deep, 16), nullptr);
    EXPECT_EQ(whole.Image().size(), QSize(16, 16));
    EXPECT_EQ(s_rows.load(), 64);
  }
  // Outside every scope nothing stops a read, whatever the flag says.
  s_stop = true;
  s_rows = 0;
  COpelix unscoped;
  EXPECT_NE(Thumbnail(unscoped, deep, 16), nullptr);
  EXPECT_EQ(s_rows.load(), 64);
}

}  // namespace
