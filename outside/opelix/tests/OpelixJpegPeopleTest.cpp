// Progressive photos in full colour (4:4:4, as editors save at high
// quality) are pictures people have: one of 8000 x 6000 keeps its
// thumbnail and its face (decoded at the face's size, as a dropped picture
// is), one of 6720 x 4480 is decoded whole (as a picture pasted as a face
// is), with a file of up to 40 MB. What a decode will hold is told the same
// way before it (from the file's bytes) and in it (from the frame the
// library read), to the byte, so a picture let through by the one is never
// refused by the other.
#include "JpegBytes.h"
#include "JpegRead.h"
#include "PictureCost.h"
#include "PictureFixtures.h"

#include <gtest/gtest.h>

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
      EXPECT_EQ(ReadJpeg(bytes, atLeast, CPictureBounds{cost.work, cost.held}, image), EPictureRead::Made);
      EXPECT_EQ(ReadJpeg(bytes, atLeast, CPictureBounds{cost.work, cost.held - 1}, image), EPictureRead::Refused);
    }
  }
}

}  // namespace
