// A progressive picture's thumbnail decoded at 1/8 of its size reads only
// the scans that make it (the first coefficient of every block where the
// library reads no other): it comes out the same, byte for byte, as the
// library's decode of the whole file at that size, from a small part of
// the file's bytes.
#include "JpegBytes.h"
#include "JpegRead.h"
#include "PictureCost.h"
#include "PictureFixtures.h"
#include "PictureStop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>

namespace {

using opelixtest::CJpegShape;
using opelixtest::EJpegColour;
using opelixtest::JpegShaped;
using opelixtest::Noise;

// The library's own decode of every byte at 1/8, in the form ReadJpeg
// makes (a grey picture too, in colours by the library).
QImage LibraryEighth(const QByteArray& bytes) {
  jpeg_decompress_struct info{};
  jpeg_error_mgr error{};
  info.err = jpeg_std_error(&error);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  info.scale_num = 1;
  info.scale_denom = 8;
  info.out_color_space = JCS_EXT_BGRA;
  jpeg_start_decompress(&info);
  QImage image(static_cast<int>(info.output_width), static_cast<int>(info.output_height), QImage::Format_RGB32);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = image.scanLine(static_cast<int>(info.output_scanline));
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return image;
}

bool SameBytes(const QImage& a, const QImage& b) {
  if (a.size() != b.size() || a.format() != b.format()) return false;
  const auto length = static_cast<size_t>(a.width()) * 4;
  for (int y = 0; y < a.height(); ++y) {
    if (std::memcmp(a.constScanLine(y), b.constScanLine(y), length) != 0) return false;
  }
  return true;
}

std::atomic<int> s_thumbReads{0};

struct EighthCase {
  const char* name;
  CJpegShape shape;
  int mostPercentRead;  // of the file's bytes
};

// 4:4:4 and grey: every scan past the first coefficients is passed over;
// 4:2:0: the colour's are read (the library makes its colour at 1/8 from
// four coefficients of each block).
const EighthCase kEighths[] = {
    {"Progressive444", {1, 1, true}, 15},
    {"ProgressiveGrey", {1, 1, true, EJpegColour::Grey}, 15},
    {"Progressive420", {2, 2, true}, 60},
    {"Progressive420RestartEveryUnit", {2, 2, true, EJpegColour::Colour, 1}, 60},
};

TEST(JpegThumbnail, AtAnEighthAProgressivePictureIsMadeFromItsFirstScans) {
  SetPictureReadHook([](int64_t) { ++s_thumbReads; });
  for (const EighthCase& c : kEighths) {
    SCOPED_TRACE(c.name);
    const QByteArray bytes = JpegShaped(Noise(1024, 768, 11), c.shape);
    s_thumbReads = 0;
    QImage image;
    ASSERT_EQ(ReadJpeg(bytes, QSize(96, 96), QImageIOHandler::TransformationNone, CPictureBounds{kMostJpegBlocks, kMostPictureHeld}, image), EPictureRead::Made);
    EXPECT_EQ(image.size(), QSize(128, 96));
    EXPECT_TRUE(SameBytes(image, LibraryEighth(bytes)));
    EXPECT_LT(int64_t{s_thumbReads.load()} * 4096 * 100, bytes.size() * c.mostPercentRead)
        << s_thumbReads.load() << " reads of " << bytes.size() << " bytes";
  }
  SetPictureReadHook(nullptr);
}

}  // namespace
