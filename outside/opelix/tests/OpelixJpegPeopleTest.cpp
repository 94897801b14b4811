// Progressive photos in full colour (4:4:4, as editors save at high
// quality) are pictures people have: one of 8000 x 6000 keeps its
// thumbnail and its face (decoded at the face's size, as a dropped picture
// is), one of 6720 x 4480 is decoded whole (as a picture pasted as a face
// is), with a file of up to 40 MB. What a decode will hold is told the same
// way before it (from the file's bytes) and in it (from the frame the
// library read), to the byte, so a picture let through by the one is never
// refused by the other. A camera photo of 7000 x 5000 handed over whole is
// decoded whole, within the bound as other kinds are; a picture smaller
// than a block comes out as the JPEG library decodes it at its own size.
#include "DecodedPicture.h"
#include "JpegBytes.h"
#include "JpegRead.h"
#include "PictureCost.h"
#include "OpelixLoads.h"
#include "PictureFixtures.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace {

using opelixtest::CJpegShape;
using opelixtest::EJpegColour;
using opelixtest::JpegDeclaring;
using opelixtest::JpegShaped;
using opelixtest::Noise;

struct PhotoCase {
  const char* name;
  QSize photo;
  QSize cell;  // invalid: whole
};

const PhotoCase kPhotos[] = {
    {"Thumbnail8000x6000", {8000, 6000}, {96, 96}},
    {"Face8000x6000", {8000, 6000}, {80, 60}},
    {"Whole6720x4480", {6720, 4480}, {}},
};

constexpr uint64_t kPhotoFile = uint64_t{40} << 20;

TEST(JpegPeople, FullColourProgressivePhotosAreWithinTheBound) {
  for (const PhotoCase& c : kPhotos) {
    SCOPED_TRACE(c.name);
    const QByteArray bytes = JpegDeclaring(c.photo.width(), c.photo.height(), CJpegShape{1, 1, true});
    CPictureCost cost;
    ASSERT_TRUE(PictureCostOf(EPictureKind::Jpeg, reinterpret_cast<const unsigned char*>(bytes.constData()),
                              static_cast<size_t>(bytes.size()), c.cell, cost));
    cost.held += kPhotoFile;
    EXPECT_TRUE(PictureCostBearable(EPictureKind::Jpeg, cost)) << cost.held << " bytes held";
  }
}

TEST(JpegPeople, WhatADecodeHoldsIsToldAlikeBeforeItAndInIt) {
  const CJpegShape shapes[] = {{2, 2, true}, {1, 1, true}, {2, 1, true, EJpegColour::Colour, 0},
                               {2, 2, false, EJpegColour::Colour, 0, true}, {2, 2, false}};
  for (const CJpegShape& shape : shapes) {
    const QByteArray bytes = JpegShaped(Noise(333, 251, 3), shape);
    for (const QSize& fit : {QSize(96, 96), QSize()}) {
      SCOPED_TRACE(testing::Message() << "sampling " << shape.h << "x" << shape.v << (shape.progressive ? " progressive" : "")
                                      << (fit.isValid() ? " thumbnail" : " whole"));
      CPictureCost cost;
      ASSERT_TRUE(PictureCostOf(EPictureKind::Jpeg, reinterpret_cast<const unsigned char*>(bytes.constData()),
                                static_cast<size_t>(bytes.size()), fit, cost));
      // The decode is asked for the size the thumbnail is decoded at (a
      // 96 x 96 cell: 1/2 of 333 x 251 covers it either way up).
      const QSize atLeast = fit.isValid() ? QSize(96, 96) : QSize();
      QImage image;
      EXPECT_EQ(ReadJpeg(bytes, atLeast, QImageIOHandler::TransformationNone, CPictureBounds{cost.work, cost.held}, image), EPictureRead::Made);
      EXPECT_EQ(ReadJpeg(bytes, atLeast, QImageIOHandler::TransformationNone, CPictureBounds{cost.work, cost.held - 1}, image), EPictureRead::Refused);
    }
  }
}

// The picture as the JPEG library itself decodes it at its own size, in
// its own defaults.
QImage LibraryDecode(const QByteArray& bytes) {
  jpeg_decompress_struct info{};
  jpeg_error_mgr error{};
  info.err = jpeg_std_error(&error);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
  info.out_color_space = JCS_EXT_BGRA;
#else
  info.out_color_space = JCS_EXT_ARGB;
#endif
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

TEST(JpegPeople, APictureSmallerThanABlockLoadedWholeIsDecodedAtItsOwnSize) {
  for (const QSize& size : {QSize(7, 5), QSize(6, 6), QSize(3, 7)}) {
    SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
    const QByteArray bytes = JpegShaped(Noise(size.width(), size.height(), 7), CJpegShape{1, 1});
    const QImage want = LibraryDecode(bytes);
    ASSERT_EQ(want.size(), size);
    COpelix opelix;
    ASSERT_NE(opelixtest::LoadWhole(opelix, bytes), nullptr);
    ASSERT_EQ(opelix.Image().size(), size);
    for (int y = 0; y < size.height(); ++y)
      for (int x = 0; x < size.width(); ++x) ASSERT_EQ(opelix.Image().pixel(x, y), want.pixel(x, y)) << x << ", " << y;
  }
}

// As another program hands it over on the clipboard, and as a face picture
// field holds it: 35 megapixels, past the image reader's own limit but
// well within the bound.
TEST(JpegPeople, ACameraPhotoOf7000x5000DecodesWhole) {
  QImage photo(7000, 5000, QImage::Format_RGB32);
  photo.fill(QColor(40, 90, 200));
  {
    QPainter painter(&photo);
    painter.fillRect(QRect(6000, 4000, 1000, 1000), QColor(250, 250, 250));
  }
  const QByteArray bytes = opelixtest::JpegOf(photo, false);
  const QImage pasted = DecodedPicture(bytes);
  ASSERT_EQ(pasted.size(), QSize(7000, 5000));
  EXPECT_TRUE(opelixtest::Near(pasted.pixel(100, 100), qRgb(40, 90, 200)));
  EXPECT_TRUE(opelixtest::Near(pasted.pixel(6500, 4500), qRgb(250, 250, 250)));
  COpelix face;
  ASSERT_NE(opelixtest::LoadWhole(face, bytes), nullptr);
  EXPECT_EQ(face.Image().size(), QSize(7000, 5000));
}

}  // namespace
