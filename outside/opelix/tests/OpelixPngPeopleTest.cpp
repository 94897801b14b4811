// Large PNGs people have: a page scanned at 600 dpi in colour (10000 x
// 7000 pixels of 8-bit RGB, 70 megapixels), and a palette picture of 8000 x
// 6000. Their rows stream through into a thumbnail, holding next to
// nothing; the scan decoded whole holds its pixels and no more, within the
// bound. Each is four flat quarters (red, green / blue, white), its image
// data runs of identical rows, so the file is small and made at once.
#include "Opelix.h"
#include "PictureCost.h"
#include "PictureWork.h"
#include "PngPictures.h"

#include <png.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace {

using opelixtest::PngChunk;
using opelixtest::QuartersPng;
using opelixtest::ScannedColourPage;

QByteArray PalettePicture() {
  static const QByteArray kIndex[4] = {QByteArray(1, '\0'), QByteArray(1, '\1'), QByteArray(1, '\2'),
                                       QByteArray(1, '\3')};
  const QByteArray palette("\xFF\x00\x00\x00\xFF\x00\x00\x00\xFF\xFF\xFF\xFF", 12);
  return QuartersPng(8000, 6000, PNG_COLOR_TYPE_PALETTE, PngChunk("PLTE", palette), kIndex);
}

void ExpectFlatQuarters(const QImage& image) {
  const int w = image.width(), h = image.height();
  EXPECT_EQ(image.pixel(w / 4, h / 4), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(3 * w / 4, h / 4), qRgb(0, 255, 0));
  EXPECT_EQ(image.pixel(w / 4, 3 * h / 4), qRgb(0, 0, 255));
  EXPECT_EQ(image.pixel(3 * w / 4, 3 * h / 4), qRgb(255, 255, 255));
}

struct PngPeopleCase {
  const char* name;
  std::function<QByteArray()> make;
  QSize size;
  uint64_t rowWork;  // its pixels at 4 bytes, and its filter byte
};

const PngPeopleCase kPngPeople[] = {
    {"ScannedColourPage10000x7000", ScannedColourPage, {10000, 7000}, 40001},
    {"Palette8000x6000", PalettePicture, {8000, 6000}, 32001},
};

TEST(PngPeople, LargePicturesStreamIntoTheirThumbnails) {
  for (const PngPeopleCase& c : kPngPeople) {
    SCOPED_TRACE(c.name);
    const QByteArray bytes = c.make();
    ASSERT_LT(bytes.size(), 4 << 20);
    COpelix opelix;
    const QImage* thumb = opelix.LoadThumbNail(bytes.constData(), static_cast<size_t>(bytes.size()),
                                               QRect(0, 0, 96, 96), COpelix::kFitKeepAspect);
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(thumb->size(), c.size.scaled(96, 96, Qt::KeepAspectRatio));
    ExpectFlatQuarters(*thumb);
    QRect first;
    ASSERT_TRUE(opelix.GetFirstSize(first));
    EXPECT_EQ(first.size(), c.size);
    const CPictureWork work = LastPictureWork();
    EXPECT_EQ(work.done, static_cast<uint64_t>(c.size.height()) * c.rowWork);
    EXPECT_LT(work.held, uint64_t{1} << 20) << "held more than a few rows and the thumbnail";
  }
}

// 280 MB of pixels, within the 352 MiB held; nothing else of its size.
TEST(PngPeople, AScannedColourPageDecodesWholeWithinTheBound) {
  const QByteArray bytes = ScannedColourPage();
  COpelix opelix;
  const QImage* whole = opelix.Load(bytes.constData(), static_cast<size_t>(bytes.size()));
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(whole->size(), QSize(10000, 7000));
  ExpectFlatQuarters(*whole);
  const CPictureWork work = LastPictureWork();
  EXPECT_EQ(work.done, uint64_t{7000} * 40001);
  EXPECT_GE(work.held, uint64_t{10000} * 7000 * 4);
  EXPECT_LT(work.held, uint64_t{10000} * 7000 * 4 + (uint64_t{1} << 20));
  EXPECT_LE(work.held, kMostPictureHeld);
}

}  // namespace
