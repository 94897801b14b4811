// Scaling, saving within a byte limit, the face region and drawing.
#include "Opelix.h"
#include "PictureFixtures.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <cstdlib>

namespace {

using opelixtest::Noise;
using opelixtest::Quarters;

QImage Decoded(const std::vector<uint8_t>& bytes) {
  return QImage::fromData(bytes.data(), static_cast<int>(bytes.size()), "JPEG");
}

bool IsJpeg(const std::vector<uint8_t>& bytes) {
  return bytes.size() > 4 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[bytes.size() - 2] == 0xFF &&
         bytes.back() == 0xD9;
}

using opelixtest::Near;

TEST(OpelixZoom, ScalesIntoTheRectangleKeepingTheAspectBothWays) {
  struct Case {
    QSize picture, into, shown;
  };
  for (const Case& c : {Case{{200, 100}, {80, 60}, {80, 40}}, Case{{100, 300}, {80, 60}, {20, 60}},
                        Case{{20, 15}, {80, 60}, {80, 60}}, Case{{1000, 3}, {80, 60}, {80, 1}}}) {
    COpelix picture;
    ASSERT_NE(picture.Load(Quarters(c.picture.width(), c.picture.height())), nullptr);
    ASSERT_TRUE(picture.ZoomInOut(QRect(0, 0, c.into.width(), c.into.height()), 1));
    EXPECT_EQ(picture.Image().size(), c.shown) << c.picture.width() << "x" << c.picture.height();
    QRect first;
    ASSERT_TRUE(picture.GetFirstSize(first));
    EXPECT_EQ(first.size(), c.picture);  // the size before scaling stays
  }
  COpelix none;
  EXPECT_FALSE(none.ZoomInOut(QRect(0, 0, 80, 60), 1));
  COpelix picture;
  picture.Load(Quarters(10, 10));
  EXPECT_FALSE(picture.ZoomInOut(QRect(), 1));
}

// The byte limit holds and the bytes decode: noise that cannot fit at full
// size is shrunk, a picture that fits keeps its size.
TEST(OpelixSave, JpegBytesStayWithinTheLimitAndDecode) {
  struct Case {
    QImage picture;
    int limit;
  };
  for (const Case& c : {Case{Noise(400, 300, 1), 4096}, Case{Noise(400, 300, 2), 1500}, Case{Noise(80, 60, 3), 1000},
                        Case{Quarters(80, 60), 4096}, Case{Noise(2000, 10, 4), 2000}}) {
    COpelix picture;
    ASSERT_NE(picture.Load(c.picture), nullptr);
    const std::vector<uint8_t> bytes = picture.Save(c.limit, QRect(), 2);
    ASSERT_FALSE(bytes.empty()) << c.limit;
    EXPECT_LE(bytes.size(), static_cast<size_t>(c.limit));
    EXPECT_TRUE(IsJpeg(bytes));
    const QImage back = Decoded(bytes);
    ASSERT_FALSE(back.isNull());
    // Shrunk, if at all, keeping the aspect ratio.
    EXPECT_LE(back.width(), c.picture.width());
    EXPECT_NEAR(back.height(), static_cast<double>(back.width()) * c.picture.height() / c.picture.width(), 1.0);
  }
  COpelix quarters;
  quarters.Load(Quarters(80, 60));
  const QImage kept = Decoded(quarters.Save(4096, QRect(), 2));
  EXPECT_EQ(kept.size(), QSize(80, 60));
  EXPECT_TRUE(Near(kept.pixel(60, 10), qRgb(0, 255, 0)));
}

TEST(OpelixSave, NothingWhenTheBytesCannotFitOrThereIsNothingToSave) {
  COpelix picture;
  ASSERT_NE(picture.Load(Quarters(80, 60)), nullptr);
  EXPECT_TRUE(picture.Save(100, QRect(), 2).empty());  // below any JPEG's headers
  EXPECT_TRUE(picture.Save(0, QRect(), 2).empty());
  EXPECT_TRUE(picture.Save(4096, QRect(), 1).empty());  // not the JPEG format
  EXPECT_TRUE(picture.Save(4096, QRect(500, 500, 80, 60), 2).empty());  // region outside the picture
  COpelix none;
  EXPECT_TRUE(none.Save(4096, QRect(), 2).empty());
}

TEST(OpelixSave, SeeThroughPartsBecomeWhite) {
  QImage clear(40, 30, QImage::Format_ARGB32);
  clear.fill(Qt::transparent);
  COpelix picture;
  ASSERT_NE(picture.Load(clear), nullptr);
  const QImage back = Decoded(picture.Save(4096, QRect(), 2));
  ASSERT_FALSE(back.isNull());
  EXPECT_TRUE(Near(back.pixel(20, 15), qRgb(255, 255, 255)));
}

// A point dropped on a picture keeps the 80 x 60 region around it, which
// loads again as the face.
TEST(OpelixFace, TheRegionAroundAPointIsSavedAndLoadsAsTheFace) {
  COpelix picture;
  ASSERT_NE(picture.Load(Quarters(200, 200)), nullptr);
  const QRect face = picture.GetFaceRect(QPoint(150, 50));
  EXPECT_EQ(face, QRect(110, 20, 80, 60));
  const std::vector<uint8_t> bytes = picture.Save(4096, face, 2);
  ASSERT_FALSE(bytes.empty());
  EXPECT_LE(bytes.size(), 4096u);

  COpelix saved;
  const QImage* back = saved.Load(bytes.data(), bytes.size());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->size(), QSize(80, 60));
  for (const QPoint at : {QPoint(5, 5), QPoint(75, 55), QPoint(40, 30)}) {
    EXPECT_TRUE(Near(back->pixel(at), qRgb(0, 255, 0))) << at.x() << "," << at.y();
  }
  EXPECT_EQ(picture.GetFaceRect(QPoint(0, 0)), QRect(-40, -30, 80, 60));
}

// Drawn at its size, centred or at the edge, and never outside the area.
TEST(OpelixDraw, DrawsIntoTheAreaCentredOrAtTheEdge) {
  COpelix picture;
  ASSERT_NE(picture.Load(Quarters(40, 60)), nullptr);
  struct Case {
    int centreX, centreY;
    QPoint redAt, groundAt;  // inside the picture's red quarter; outside the picture
  };
  for (const Case& c : {Case{1, 1, {25, 5}, {15, 30}}, Case{0, 0, {5, 5}, {45, 30}}}) {
    QImage page(100, 100, QImage::Format_RGB32);
    page.fill(Qt::black);
    {
      QPainter painter(&page);
      picture.Draw(painter, QSize(80, 60), c.centreX, c.centreY);
    }
    EXPECT_EQ(page.pixel(c.redAt), qRgb(255, 0, 0));
    EXPECT_EQ(page.pixel(c.groundAt), qRgb(0, 0, 0));
  }
  // Larger than the area: clipped to it.
  COpelix wide;
  ASSERT_NE(wide.Load(Quarters(120, 60)), nullptr);
  QImage page(100, 100, QImage::Format_RGB32);
  page.fill(Qt::black);
  {
    QPainter painter(&page);
    wide.Draw(painter, QSize(80, 60), 1, 1);
  }
  EXPECT_EQ(page.pixel(10, 10), qRgb(255, 0, 0));
  EXPECT_EQ(page.pixel(79, 10), qRgb(0, 255, 0));
  EXPECT_EQ(page.pixel(85, 10), qRgb(0, 0, 0));
}

}  // namespace
