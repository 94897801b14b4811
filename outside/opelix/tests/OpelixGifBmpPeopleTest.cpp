// GIFs and bitmaps people have: a camera's 8000 x 6000 saved as a palette
// bitmap or a GIF, and a black-and-white scan of an A3 page at 600 dpi
// (7016 x 9921, 70 megapixels). Each keeps its thumbnail and decodes whole
// (as a picture pasted as a face is), within the bounds: the toolkit's
// reader refused all of them past its allocation limit, and the scan past
// a bound on pixels that stream through a thumbnail without being held.
#include "BmpBytes.h"
#include "GifBytes.h"
#include "Opelix.h"
#include "OpelixLoads.h"
#include "PictureCost.h"
#include "PictureWork.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using opelixtest::LoadThumbnail;
using opelixtest::LoadWhole;

const QRgb kTop = qRgb(200, 30, 60), kBottom = qRgb(20, 160, 90);

// A picture of size whose top half is kTop and its bottom half kBottom.
QByteArray PaletteBmp(const QSize& size, int bits) {
  opelixtest::CBmpShape shape;
  shape.bits = bits;
  shape.colours = {kTop, kBottom};
  const int half = size.height() / 2;
  return opelixtest::BmpFile(size.width(), size.height(), shape, [half](int, int y) { return y < half ? 0u : 1u; });
}

QByteArray HalvesGif(const QSize& size) {
  const uint64_t half = static_cast<uint64_t>(size.width()) * static_cast<uint64_t>(size.height() / 2);
  const uint64_t all = static_cast<uint64_t>(size.width()) * static_cast<uint64_t>(size.height());
  const std::vector<int> codes = opelixtest::RunCodes({{0, half}, {1, all - half}});
  return opelixtest::GifFile({}, size.width(), size.height(), {kTop, kBottom}, opelixtest::CGifShape{},
                             opelixtest::PackCodes(codes, 8));
}

struct HeldCase {
  const char* name;
  QSize size;
  std::function<QByteArray()> make;
};

const HeldCase kHeldPictures[] = {
    {"PaletteBitmap8000x6000", {8000, 6000}, [] { return PaletteBmp({8000, 6000}, 8); }},
    {"Gif8000x6000", {8000, 6000}, [] { return HalvesGif({8000, 6000}); }},
    {"ScannedA3PageAt600Dpi", {7016, 9921}, [] { return PaletteBmp({7016, 9921}, 1); }},
};

TEST(GifBmpPeople, ThePicturesPeopleHaveDecodeAsThumbnailsAndWhole) {
  for (const HeldCase& c : kHeldPictures) {
    SCOPED_TRACE(c.name);
    const QByteArray bytes = c.make();
    ASSERT_FALSE(bytes.isEmpty());
    for (const QSize& cell : {QSize(96, 96), QSize()}) {
      SCOPED_TRACE(cell.isValid() ? "thumbnail" : "whole");
      COpelix opelix;
      ASSERT_NE(cell.isValid() ? LoadThumbnail(opelix, bytes, cell) : LoadWhole(opelix, bytes), nullptr);
      const QImage& image = opelix.Image();
      EXPECT_EQ(image.size(), cell.isValid() ? c.size.scaled(cell, Qt::KeepAspectRatio) : c.size);
      EXPECT_EQ(image.pixel(image.width() / 2, 0), kTop);
      EXPECT_EQ(image.pixel(image.width() / 2, image.height() - 1), kBottom);
      QRect first;
      ASSERT_TRUE(opelix.GetFirstSize(first));
      EXPECT_EQ(first.size(), c.size);
      const CPictureWork work = LastPictureWork();
      EXPECT_FALSE(work.stopped);
      EXPECT_EQ(work.done, work.budget) << "counted otherwise than its forecast";
      EXPECT_LE(work.held, kMostPictureHeld);
    }
  }
}

}  // namespace
