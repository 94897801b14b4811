// What a decode holds is counted whole. A picture stored on its side is
// turned as it decodes, and a grey or CMYK one made in its true colours as
// it decodes, so that the door never holds a second copy of a picture; and
// whatever the door does to a picture after its decoder (a thumbnail's
// shrink) is counted with the decode. What the heap held, seen from outside
// the door (PictureHeapPeak.h), never passes what the door counted, and
// that never passes the bound.
#include "JpegBytes.h"
#include "Opelix.h"
#include "PictureCost.h"
#include "PictureFixtures.h"
#include "PictureHeapPeak.h"
#include "PictureWork.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>

#include <functional>

namespace {

using opelixtest::CJpegShape;
using opelixtest::EJpegColour;
using opelixtest::JpegDeclaring;
using opelixtest::JpegOf;
using opelixtest::JpegShaped;
using opelixtest::Near;
using opelixtest::Quarters;
using opelixtest::WithOrientation;

// The library's own rows beside what the door counts: a few rows of
// samples of each component, under a megabyte for the widest pictures
// here.
constexpr uint64_t kLibraryOwnRows = uint64_t{1} << 20;

// The picture as the image reader shows it, turned by its tag.
QImage ReaderShows(const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "jpeg");
  reader.setAutoTransform(true);
  return reader.read().convertToFormat(QImage::Format_RGB32);
}

// Every turn a camera's tag asks for (orientations 1 to 8) shows the
// picture as the image reader shows it, whole and as a thumbnail, in
// colour and grey: the door puts each row in its place as it decodes.
TEST(PictureHeld, EveryTurnIsShownAsTheImageReaderShowsIt) {
  // Quarters of unlike colours on a picture wider than high: a turn or a
  // mirror taken wrongly puts another colour under the points looked at.
  const QImage stored = Quarters(96, 64);
  for (const bool grey : {false, true}) {
    for (int orientation = 1; orientation <= 8; ++orientation) {
      SCOPED_TRACE(testing::Message() << "orientation " << orientation << (grey ? " grey" : " colour"));
      const QByteArray bytes = WithOrientation(
          JpegOf(grey ? stored.convertToFormat(QImage::Format_Grayscale8) : stored, false), orientation);
      const QImage want = ReaderShows(bytes);
      ASSERT_EQ(want.size(), orientation >= 5 ? QSize(64, 96) : QSize(96, 64));
      COpelix whole;
      const QImage* image = whole.Load(bytes.constData(), static_cast<size_t>(bytes.size()));
      ASSERT_NE(image, nullptr);
      ASSERT_EQ(image->size(), want.size());
      EXPECT_EQ(image->format(), QImage::Format_RGB32);
      for (int y = 4; y < want.height(); y += 8) {
        for (int x = 4; x < want.width(); x += 8) EXPECT_TRUE(Near(image->pixel(x, y), want.pixel(x, y))) << x << "," << y;
      }
      COpelix thumb;
      const QImage* small = thumb.LoadThumbNail(bytes.constData(), static_cast<size_t>(bytes.size()), QRect(0, 0, 48, 48),
                                                COpelix::kFitKeepAspect);
      ASSERT_NE(small, nullptr);
      ASSERT_EQ(small->size(), want.size() / 2);
      for (int y = 4; y < small->height(); y += 8) {
        for (int x = 4; x < small->width(); x += 8)
          EXPECT_TRUE(Near(small->pixel(x, y), want.pixel(2 * x, 2 * y))) << x << "," << y;
      }
    }
  }
}

struct CopiesCase {
  const char* name;
  std::function<QByteArray()> make;
  QSize fit;  // invalid: whole
  QSize made;
};

// Pictures of 2000 x 1500 (12 MB at 32 bits) in every form that once held
// a second copy (turned, grey, CMYK), as the user's photos are: each a few
// hundred bytes whose frame declares the size.
const CopiesCase kCopies[] = {
    {"ColourOnItsSide", [] { return WithOrientation(JpegDeclaring(2000, 1500, false), 6); }, QSize(), QSize(1500, 2000)},
    {"ColourOnItsOtherSide", [] { return WithOrientation(JpegDeclaring(2000, 1500, false), 8); }, QSize(), QSize(1500, 2000)},
    {"ColourMirroredOnItsSide", [] { return WithOrientation(JpegDeclaring(2000, 1500, false), 5); }, QSize(), QSize(1500, 2000)},
    {"ColourUpsideDown", [] { return WithOrientation(JpegDeclaring(2000, 1500, false), 3); }, QSize(), QSize(2000, 1500)},
    {"Grey", [] { return JpegDeclaring(2000, 1500, false, true); }, QSize(), QSize(2000, 1500)},
    {"GreyOnItsSide", [] { return WithOrientation(JpegDeclaring(2000, 1500, true, true), 7); }, QSize(), QSize(1500, 2000)},
    {"Cmyk", [] { return JpegDeclaring(2000, 1500, CJpegShape{1, 1, false, EJpegColour::Cmyk}); }, QSize(), QSize(2000, 1500)},
    {"ProgressiveOnItsSideAsAThumbnail",
     [] { return WithOrientation(JpegDeclaring(2000, 1500, true), 6); }, QSize(900, 900), QSize(675, 900)},
    {"Png", [] { return opelixtest::Encoded(Quarters(2000, 1500), "png"); }, QSize(), QSize(2000, 1500)},
    {"Bmp", [] { return opelixtest::Encoded(Quarters(2000, 1500), "bmp"); }, QSize(), QSize(2000, 1500)},
};

TEST(PictureHeld, WhatTheHeapHeldNeverPassesWhatTheDoorCounted) {
  for (const CopiesCase& c : kCopies) {
    SCOPED_TRACE(c.name);
    const QByteArray bytes = c.make();
    ASSERT_FALSE(bytes.isEmpty());
    const auto* data = bytes.constData();
    const auto size = static_cast<size_t>(bytes.size());
    uint64_t peak = 0;
    bool made = false;
    {
      COpelix opelix;
      const CHeapPeak heap;
      made = (c.fit.isValid() ? opelix.LoadThumbNail(data, size, QRect(QPoint(0, 0), c.fit), COpelix::kFitKeepAspect)
                              : opelix.Load(data, size)) != nullptr;
      ASSERT_TRUE(heap.Seen());
      peak = heap.Peak();
      if (c.made.isValid()) {
        ASSERT_TRUE(made);
        EXPECT_EQ(opelix.Image().size(), c.made);
      }
    }
    const CPictureWork work = LastPictureWork();
    // The picture itself at 32 bits, at the least.
    if (made && !c.fit.isValid()) {
      EXPECT_GE(peak, uint64_t{1500} * 2000 * 4);
    }
    EXPECT_LE(peak, work.held + kLibraryOwnRows) << "held " << peak << " bytes, counted " << work.held;
    EXPECT_LE(work.held, kMostPictureHeld);
  }
}

// A camera photo of 9500 x 9500 stored on its side, and a grey scan of
// that size: one 32-bit copy of either is within the bound, two are not.
// Decoded whole, each is held once, within the bound, and shown upright.
TEST(PictureHeld, APictureWhoseOneCopyIsWithinTheBoundDecodesWithinIt) {
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"ColourOnItsSide", WithOrientation(JpegDeclaring(9500, 9000, false), 6)},
      {"Grey", JpegDeclaring(9000, 9500, false, true)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    uint64_t peak = 0;
    {
      COpelix opelix;
      const CHeapPeak heap;
      ASSERT_NE(opelix.Load(c.bytes.constData(), static_cast<size_t>(c.bytes.size())), nullptr);
      EXPECT_EQ(opelix.Image().size(), QSize(9000, 9500));
      ASSERT_TRUE(heap.Seen());
      peak = heap.Peak();
    }
    EXPECT_GE(peak, uint64_t{9000} * 9500 * 4);
    EXPECT_LE(peak, kMostPictureHeld);
    EXPECT_LE(peak, LastPictureWork().held + kLibraryOwnRows);
  }
}

}  // namespace
