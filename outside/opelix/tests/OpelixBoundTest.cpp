// What a picture may cost to decode is bounded from its header, whatever
// its format: a file of a few hundred bytes that declares a picture of
// gigapixels (or a progressive JPEG that repeats its scans) is refused
// before any decoder reads a byte of it, as a thumbnail and whole; one
// within the bound is decoded, and a stop reaches inside a JPEG decode
// that has no more bytes to read. The pictures people have keep their
// thumbnails.
#include "JpegBytes.h"
#include "Opelix.h"
#include "PictureFixtures.h"
#include "PictureStop.h"
#include "PngBytes.h"

#include <png.h>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using opelixtest::JpegDeclaring;
using opelixtest::JpegOf;
using opelixtest::Near;
using opelixtest::PngDeclaring;

// --- Pictures that declare more than they hold ------------------------------

// A small GIF whose screen and first image declare width x height.
QByteArray GifDeclaring(int width, int height) {
  QByteArray bytes = opelixtest::GifOf(opelixtest::Quarters(8, 8));
  const auto put16 = [&bytes](int at, int value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
  };
  put16(6, width);
  put16(8, height);
  const int image = 13 + 3 * 256;  // past the screen and its colour table
  EXPECT_EQ(bytes[image], ',');
  put16(image + 5, width);
  put16(image + 7, height);
  return bytes;
}

// A run-length bitmap declaring width x height whose pixels are one code:
// the end of the bitmap.
QByteArray BmpDeclaring(int width, int height) {
  QByteArray bytes(14 + 40 + 4 * 256 + 2, '\0');
  auto* d = reinterpret_cast<unsigned char*>(bytes.data());
  const auto put = [d](int at, uint32_t value, int size) {
    for (int i = 0; i < size; ++i) d[at + i] = static_cast<unsigned char>(value >> (8 * i));
  };
  d[0] = 'B';
  d[1] = 'M';
  put(2, static_cast<uint32_t>(bytes.size()), 4);
  put(10, 14 + 40 + 4 * 256, 4);  // the pixels' offset
  put(14, 40, 4);
  put(18, static_cast<uint32_t>(width), 4);
  put(22, static_cast<uint32_t>(height), 4);
  put(26, 1, 2);   // planes
  put(28, 8, 2);   // bits a pixel
  put(30, 1, 4);   // run-length coded, 8 bits
  put(34, 2, 4);   // the coded pixels' size
  put(46, 256, 4); // colours
  d[bytes.size() - 2] = 0;
  d[bytes.size() - 1] = 1;  // end of bitmap
  return bytes;
}

// --- What a decode read and went through ------------------------------------

std::atomic<int> s_boundReads{0};
std::atomic<int> s_boundSteps{0};
std::atomic<int> s_boundStopAt{-1};
std::atomic<bool> s_boundStop{false};

class PictureBound : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    SetPictureReadHook([](int64_t) { ++s_boundReads; });
    SetPictureRowHook([](int step) {
      ++s_boundSteps;
      if (step == s_boundStopAt) s_boundStop = true;
    });
  }
  void TearDown() override {
    SetPictureReadHook(nullptr);
    SetPictureRowHook(nullptr);
  }
  static void Reset() {
    s_boundReads = 0;
    s_boundSteps = 0;
    s_boundStopAt = -1;
    s_boundStop = false;
  }
  static const QImage* Thumbnail(COpelix& opelix, const QByteArray& bytes) {
    return opelix.LoadThumbNail(bytes.constData(), static_cast<size_t>(bytes.size()), QRect(0, 0, 96, 96),
                                COpelix::kFitKeepAspect);
  }
  static const QImage* Whole(COpelix& opelix, const QByteArray& bytes) {
    return opelix.Load(bytes.constData(), static_cast<size_t>(bytes.size()));
  }
};

struct HugeCase {
  const char* name;
  std::function<QByteArray()> make;
};

// Each declares far more than the bound allows (in rows to inflate, blocks
// to go through, or memory to hold) in a few hundred bytes or kilobytes.
const HugeCase kHuge[] = {
    {"Png8BitRgba30000Square", [] { return PngDeclaring(30000, 30000, 8, PNG_COLOR_TYPE_RGB_ALPHA, 1); }},
    {"Png8BitRgba60000Square", [] { return PngDeclaring(60000, 60000, 8, PNG_COLOR_TYPE_RGB_ALPHA, 1); }},
    {"Png8BitRgb60000x30000", [] { return PngDeclaring(60000, 30000, 8, PNG_COLOR_TYPE_RGB, 1); }},
    {"Png16BitRgba30000Square", [] { return PngDeclaring(30000, 30000, 16, PNG_COLOR_TYPE_RGB_ALPHA, 1); }},
    {"PngGrey30000Square", [] { return PngDeclaring(30000, 30000, 8, PNG_COLOR_TYPE_GRAY, 1); }},
    {"PngPalette30000Square", [] { return PngDeclaring(30000, 30000, 8, PNG_COLOR_TYPE_PALETTE, 1); }},
    {"PngInterlaced12000Square", [] { return PngDeclaring(12000, 12000, 8, PNG_COLOR_TYPE_RGB, 1, true); }},
    {"JpegProgressive40000Square", [] { return JpegDeclaring(40000, 40000, true); }},
    {"JpegProgressiveGrey20000Square", [] { return JpegDeclaring(20000, 20000, true, true); }},
    {"JpegBaseline30000Square", [] { return JpegDeclaring(30000, 30000, false); }},
    {"JpegProgressive2000SquareItsScans40Times", [] { return JpegDeclaring(2000, 2000, true, false, 40); }},
    {"Gif65535Square", [] { return GifDeclaring(65535, 65535); }},
    {"Bmp30000Square", [] { return BmpDeclaring(30000, 30000); }},
};

TEST_F(PictureBound, APictureDeclaringMoreThanTheBoundIsRefusedBeforeAnyDecoderReadsIt) {
  for (const HugeCase& c : kHuge) {
    SCOPED_TRACE(c.name);
    const QByteArray bytes = c.make();
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_LT(bytes.size(), 300000);
    for (const bool whole : {false, true}) {
      SCOPED_TRACE(whole ? "whole" : "thumbnail");
      Reset();
      COpelix opelix;
      EXPECT_EQ(whole ? Whole(opelix, bytes) : Thumbnail(opelix, bytes), nullptr);
      EXPECT_TRUE(opelix.Image().isNull());
      EXPECT_EQ(s_boundReads.load(), 0) << "a decoder read the picture";
      EXPECT_EQ(s_boundSteps.load(), 0) << "a decoder went through the picture";
    }
  }
  // From a file the same.
  const QByteArray bytes = kHuge[0].make();
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("huge.png"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
  file.close();
  Reset();
  COpelix opelix;
  EXPECT_EQ(opelix.LoadThumbNail(path.toUtf8().constData(), QRect(0, 0, 96, 96), COpelix::kFitKeepAspect), nullptr);
  EXPECT_EQ(s_boundReads.load(), 0);
}

// A progressive JPEG of a camera photo's frame in 700 bytes is within the
// bound: it is decoded, its few bytes read at once (the header, then the
// rest and the end), and the decode then goes on in steps the stop is asked
// at, with nothing more to read.
TEST_F(PictureBound, AJpegWithinTheBoundIsDecodedAndAStopReachesItAfterItsLastRead) {
  const QByteArray bytes = JpegDeclaring(8000, 6000, true);
  ASSERT_LT(bytes.size(), 4096);
  COpelix made;
  ASSERT_NE(Thumbnail(made, bytes), nullptr);
  EXPECT_EQ(made.Image().size(), QSize(96, 72));
  const int reads = s_boundReads.load();
  EXPECT_LE(reads, 4);
  const int steps = s_boundSteps.load();
  EXPECT_GT(steps, 1000) << "the decode's steps are not seen";

  Reset();
  {
    const CPictureStopScope scope(s_boundStop);
    s_boundStopAt = steps / 2;
    COpelix stopped;
    EXPECT_EQ(Thumbnail(stopped, bytes), nullptr);
    EXPECT_TRUE(stopped.Image().isNull());
    EXPECT_EQ(s_boundSteps.load(), steps / 2 + 1) << "went on past the stop";
    EXPECT_EQ(s_boundReads.load(), reads);
  }
}

// --- The pictures people have -----------------------------------------------

// Four flat quarters (red, green / blue, white), drawn, not set a pixel at
// a time.
QImage FlatQuarters(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.fillRect(0, 0, width / 2, height / 2, QColor(255, 0, 0));
  painter.fillRect(width / 2, 0, width - width / 2, height / 2, QColor(0, 255, 0));
  painter.fillRect(0, height / 2, width / 2, height - height / 2, QColor(0, 0, 255));
  painter.fillRect(width / 2, height / 2, width - width / 2, height - height / 2, QColor(255, 255, 255));
  return image;
}

// The quarters at 16 bits a channel, written a row at a time.
QByteArray DeepQuartersPng(int width, int height, bool alpha) {
  std::vector<QRgb> top(static_cast<size_t>(width)), bottom(top.size());
  for (int x = 0; x < width; ++x) {
    const bool right = x >= width / 2;
    top[static_cast<size_t>(x)] = right ? qRgb(0, 255, 0) : qRgb(255, 0, 0);
    bottom[static_cast<size_t>(x)] = right ? qRgb(255, 255, 255) : qRgb(0, 0, 255);
  }
  return opelixtest::DeepPng(width, height, alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                             [&](int y) { return y < height / 2 ? top : bottom; });
}

struct PeopleCase {
  const char* name;
  std::function<QByteArray()> make;
};

// A camera photo of 8000 x 6000, baseline and progressive; a 16-bit colour
// photo of that size, opaque and see-through. (The scanned page of 5,600 x
// 5,600 at 8 and 16 bits is OpelixScannedPageTest's.)
const PeopleCase kPeople[] = {
    {"JpegBaseline8000x6000", [] { return JpegOf(FlatQuarters(8000, 6000), false); }},
    {"JpegProgressive8000x6000", [] { return JpegOf(FlatQuarters(8000, 6000), true); }},
    {"Png16BitRgb8000x6000", [] { return DeepQuartersPng(8000, 6000, false); }},
    {"Png16BitRgba8000x6000", [] { return DeepQuartersPng(8000, 6000, true); }},
};

TEST_F(PictureBound, ThePicturesPeopleHaveKeepTheirThumbnails) {
  for (const PeopleCase& c : kPeople) {
    SCOPED_TRACE(c.name);
    const QByteArray bytes = c.make();
    ASSERT_FALSE(bytes.isEmpty());
    COpelix opelix;
    const QImage* thumb = Thumbnail(opelix, bytes);
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(thumb->size(), QSize(96, 72));
    QRect first;
    ASSERT_TRUE(opelix.GetFirstSize(first));
    EXPECT_EQ(first.size(), QSize(8000, 6000));
    EXPECT_TRUE(Near(thumb->pixel(10, 10), qRgb(255, 0, 0)));
    EXPECT_TRUE(Near(thumb->pixel(85, 10), qRgb(0, 255, 0)));
    EXPECT_TRUE(Near(thumb->pixel(10, 61), qRgb(0, 0, 255)));
    EXPECT_TRUE(Near(thumb->pixel(85, 61), qRgb(255, 255, 255)));
  }
}

}  // namespace
