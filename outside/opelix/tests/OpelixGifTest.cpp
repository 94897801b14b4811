// GIFs as the suite shows them: every ordinary GIF exactly as the
// toolkit's reader showed it, whole and as a thumbnail; an image reaching
// past its screen shown whole; interlaced images of every height; and a
// file whose few pixels carry megabytes of codes standing for billions
// more decoded at once, its codes expanded no further than its pixels.
#include "GifBytes.h"
#include "GifRead.h"
#include "Opelix.h"
#include "OpelixLoads.h"
#include "PictureBytes.h"
#include "PictureCost.h"
#include "PictureFixtures.h"
#include "PictureStop.h"
#include "PictureWork.h"
#include "ToolkitPicture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using opelixtest::CGifShape;
using opelixtest::GifFile;
using opelixtest::LzwBomb;
using opelixtest::PackCodes;
using opelixtest::LoadThumbnail;
using opelixtest::LoadWhole;
using opelixtest::SamePixels;
using opelixtest::ToolkitPicture;

// Colours that are easy to tell apart: index i is (i, 255 - i, i * 7).
QList<QRgb> GifColours(int count) {
  QList<QRgb> colours;
  for (int i = 0; i < count; ++i) colours << qRgb(i, 255 - i, (i * 7) & 0xFF);
  return colours;
}

// A picture of width x height whose index at (x, y) is pattern(x, y).
std::vector<uint8_t> Indices(int width, int height, const std::function<int(int, int)>& pattern) {
  std::vector<uint8_t> out;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) out.push_back(static_cast<uint8_t>(pattern(x, y)));
  }
  return out;
}

std::vector<uint8_t> NoiseIndices(int width, int height, int colours, uint32_t seed) {
  std::mt19937 rng(seed);
  return Indices(width, height, [&](int, int) { return static_cast<int>(rng() % static_cast<uint32_t>(colours)); });
}

int Quarter(int x, int y, int width, int height) { return (x >= width / 2 ? 1 : 0) + (y >= height / 2 ? 2 : 0); }

// --- Ordinary GIFs, as the toolkit's reader showed them ----------------------

struct OrdinaryCase {
  const char* name;
  std::function<QByteArray()> make;
};

const OrdinaryCase kOrdinary[] = {
    {"QuartersOfFourColours",
     [] {
       return GifFile(Indices(200, 120, [](int x, int y) { return Quarter(x, y, 200, 120); }), 200, 120, GifColours(4),
                      CGifShape{});
     }},
    {"NoiseOf256ColoursItsTableClearedWhenFull",
     [] { return GifFile(NoiseIndices(211, 157, 256, 1), 211, 157, GifColours(256), CGifShape{}); }},
    {"NoiseOf256ColoursItsTableKeptFull",
     [] {
       CGifShape shape;
       shape.clearWhenFull = false;
       return GifFile(NoiseIndices(211, 157, 256, 2), 211, 157, GifColours(256), shape);
     }},
    {"AGradientOfLongRuns",
     [] { return GifFile(Indices(300, 200, [](int x, int y) { return (x / 9 + y / 5) % 200; }), 300, 200, GifColours(200), CGifShape{}); }},
    {"FourColoursAtTheSmallestCodeSize",
     [] {
       CGifShape shape;
       shape.codeSize = 2;
       return GifFile(NoiseIndices(97, 61, 4, 3), 97, 61, GifColours(4), shape);
     }},
    {"TwoColours",
     [] {
       CGifShape shape;
       shape.codeSize = 2;
       return GifFile(Indices(64, 40, [](int x, int y) { return (x + y) % 3 == 0; }), 64, 40, GifColours(2), shape);
     }},
    {"ItsOwnColourTableOnly",
     [] {
       CGifShape shape;
       shape.global = false;
       shape.local = true;
       return GifFile(NoiseIndices(80, 50, 16, 4), 80, 50, GifColours(16), shape);
     }},
    {"ASeeThroughIndex",
     [] {
       CGifShape shape;
       shape.transparent = 2;
       return GifFile(NoiseIndices(90, 70, 8, 5), 90, 70, GifColours(8), shape);
     }},
    {"Interlaced",
     [] {
       CGifShape shape;
       shape.interlaced = true;
       return GifFile(NoiseIndices(77, 53, 32, 6), 77, 53, GifColours(32), shape);
     }},
    {"InterlacedSeeThrough",
     [] {
       CGifShape shape;
       shape.interlaced = true;
       shape.transparent = 0;
       return GifFile(NoiseIndices(64, 33, 4, 7), 64, 33, GifColours(4), shape);
     }},
    {"AnImageInsideItsScreenOnTheBackground",
     [] {
       CGifShape shape;
       shape.screenWidth = 120;
       shape.screenHeight = 90;
       shape.left = 30;
       shape.top = 20;
       shape.background = 5;
       return GifFile(NoiseIndices(60, 40, 8, 8), 60, 40, GifColours(8), shape);
     }},
    {"AnImageInsideItsScreenSeeThrough",
     [] {
       CGifShape shape;
       shape.screenWidth = 100;
       shape.screenHeight = 100;
       shape.left = 10;
       shape.top = 50;
       shape.transparent = 1;
       return GifFile(NoiseIndices(70, 30, 4, 9), 70, 30, GifColours(4), shape);
     }},
    {"IndicesPastItsColourTable",
     [] {
       // A table of 4 colours, indices up to 7: 4 and past show white.
       CGifShape shape;
       shape.codeSize = 3;
       return GifFile(NoiseIndices(40, 30, 8, 10), 40, 30, GifColours(4), shape);
     }},
    {"NoColourTableAtAll",
     [] {
       CGifShape shape;
       shape.global = false;
       return GifFile(NoiseIndices(40, 30, 4, 11), 40, 30, GifColours(4), shape);
     }},
    {"DataEndingBeforeTheImageIsFull",
     [] {
       // Half the image's codes, then the end code: the rest stays black.
       const std::vector<uint8_t> indices = NoiseIndices(50, 40, 16, 12);
       std::vector<int> codes = opelixtest::LzwCodes({indices.begin(), indices.begin() + 1000}, 8);
       return GifFile(indices, 50, 40, GifColours(16), CGifShape{}, PackCodes(codes, 8));
     }},
    {"TheCheckedInFile",
     [] {
       QFile file(QStringLiteral(KORV_TEST_DATA_DIR "/palette.gif"));
       return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
     }},
};

TEST(GifAsTheToolkitShowedIt, EveryOrdinaryGifWholeAndAsThumbnails) {
  for (const OrdinaryCase& c : kOrdinary) {
    SCOPED_TRACE(c.name);
    const QByteArray bytes = c.make();
    ASSERT_FALSE(bytes.isEmpty());
    COpelix whole;
    ASSERT_NE(LoadWhole(whole, bytes), nullptr);
    EXPECT_TRUE(SamePixels(whole.Image(), ToolkitPicture(bytes, "gif")));
    for (const QSize& cell : {QSize(96, 96), QSize(37, 23)}) {
      COpelix thumbnail;
      ASSERT_NE(LoadThumbnail(thumbnail, bytes, cell), nullptr);
      EXPECT_TRUE(SamePixels(thumbnail.Image(), ToolkitPicture(bytes, "gif", cell))) << cell.width();
    }
  }
}

// --- What the toolkit's reader cut off or misplaced --------------------------

// An image reaching past its screen (writers that leave the screen 0 x 0
// or too small) is shown whole: the canvas grows to hold it, the rest the
// background's colour.
TEST(GifAsTheToolkitShowedIt, AnImageReachingPastItsScreenIsShownWhole) {
  struct Case {
    const char* name;
    int screenWidth, screenHeight, left, top, width, height;
  };
  const Case cases[] = {
      {"LargerThanItsScreen", 8, 8, 0, 0, 16, 12},
      {"OnAScreenOfNothing", 0, 0, 0, 0, 9, 7},
      {"ReachingPastItsCorner", 10, 10, 8, 7, 6, 6},
  };
  const QList<QRgb> colours = GifColours(8);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CGifShape shape;
    shape.screenWidth = c.screenWidth;
    shape.screenHeight = c.screenHeight;
    shape.left = c.left;
    shape.top = c.top;
    shape.background = 7;
    const std::vector<uint8_t> indices = NoiseIndices(c.width, c.height, 7, 13);
    const QByteArray bytes = GifFile(indices, c.width, c.height, colours, shape);
    COpelix opelix;
    ASSERT_NE(LoadWhole(opelix, bytes), nullptr);
    const QImage& image = opelix.Image();
    ASSERT_EQ(image.size(), QSize(std::max(c.screenWidth, c.left + c.width), std::max(c.screenHeight, c.top + c.height)));
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const bool in = x >= c.left && y >= c.top && x < c.left + c.width && y < c.top + c.height;
        const QRgb want = in ? colours[indices[static_cast<size_t>((y - c.top) * c.width + x - c.left)]]
                             : (c.left == 0 && c.top == 0 && c.width >= c.screenWidth && c.height >= c.screenHeight
                                    ? qRgb(0, 0, 0)
                                    : colours[7]);
        ASSERT_EQ(image.pixel(x, y), want) << x << ", " << y;
      }
    }
    QRect first;
    ASSERT_TRUE(opelix.GetFirstSize(first));
    EXPECT_EQ(first.size(), image.size());
  }
}

// Interlaced rows come in four passes; an image of two to four rows has
// no second pass, and its rows still land where they belong.
TEST(GifAsTheToolkitShowedIt, AnInterlacedImageOfAnyHeightHasItsRowsInPlace) {
  const QList<QRgb> colours = GifColours(16);
  for (int height = 1; height <= 17; ++height) {
    SCOPED_TRACE(height);
    CGifShape shape;
    shape.interlaced = true;
    const std::vector<uint8_t> indices = Indices(5, height, [](int x, int y) { return (y + x) % 16; });
    COpelix opelix;
    ASSERT_NE(LoadWhole(opelix, GifFile(indices, 5, height, colours, shape)), nullptr);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < 5; ++x) ASSERT_EQ(opelix.Image().pixel(x, y), colours[(x + y) % 16]) << x << ", " << y;
    }
  }
}

// --- Codes that stand for more than the image holds --------------------------

std::atomic<int> s_gifReads{0};

class GifCodes : public ::testing::Test {
 protected:
  void SetUp() override {
    s_gifReads = 0;
    SetPictureReadHook([](int64_t) { ++s_gifReads; });
  }
  void TearDown() override { SetPictureReadHook(nullptr); }
};

struct BombCase {
  const char* name;
  int width, height;
  size_t dataBytes;
};

// A table grown to 4,096 strings, the longest 3,839 pixels, then its last
// code again and again: 1.5 MB and 3 MB of codes standing for 4 and 8
// billion pixels, in an image of one pixel; and an image of six whose last
// string runs past it. Each is decoded at once, its codes taken only until
// the image is full, none of the rest read.
const BombCase kBombs[] = {
    {"OnePixelOf1.5MB", 1, 1, 1536u << 10},
    {"OnePixelOf3MB", 1, 1, 3u << 20},
    {"SixPixels", 3, 2, 100u << 10},
};

TEST_F(GifCodes, CodesAreExpandedNoFurtherThanTheImagesPixels) {
  for (const BombCase& c : kBombs) {
    SCOPED_TRACE(c.name);
    const QList<QRgb> colours = GifColours(4);
    const QByteArray bytes =
        GifFile(std::vector<uint8_t>(static_cast<size_t>(c.width * c.height)), c.width, c.height, colours, CGifShape{},
                LzwBomb(c.dataBytes));
    ASSERT_GT(bytes.size(), static_cast<qsizetype>(c.dataBytes));
    for (const bool whole : {true, false}) {
      SCOPED_TRACE(whole ? "whole" : "thumbnail");
      s_gifReads = 0;
      COpelix opelix;
      ASSERT_NE(whole ? LoadWhole(opelix, bytes) : LoadThumbnail(opelix, bytes, QSize(96, 96)), nullptr);
      EXPECT_EQ(opelix.Image().pixel(0, 0), colours[0]);
      EXPECT_EQ(opelix.Image().pixel(opelix.Image().width() - 1, opelix.Image().height() - 1), colours[0]);
      // Each of the image's pixels once from its codes, once on the canvas.
      const CPictureWork work = LastPictureWork();
      EXPECT_EQ(work.budget, 2u * c.width * c.height);
      EXPECT_EQ(work.done, 2u * c.width * c.height);
      EXPECT_FALSE(work.stopped);
      EXPECT_LE(s_gifReads.load(), 1) << "read on past the image's end";
    }
  }
}

// A code past the table is damage: the picture is refused, not guessed at.
TEST_F(GifCodes, ACodeNotYetInTheTableRefusesThePicture) {
  const std::vector<uint8_t> indices(16, 0);
  for (const std::vector<int>& codes : {std::vector<int>{256, 0, 259, 257}, std::vector<int>{256, 300, 257}}) {
    COpelix opelix;
    EXPECT_EQ(LoadWhole(opelix, GifFile(indices, 4, 4, GifColours(4), CGifShape{}, PackCodes(codes, 8))), nullptr);
  }
}

// --- Held to the bound by its own count ---------------------------------------

class GifForecastSkipped : public ::testing::Test {
 protected:
  void SetUp() override { SetPictureForecastSkipped(true); }
  void TearDown() override { SetPictureForecastSkipped(false); }
};

// With no forecast to refuse them, a GIF declaring an image of 60000 x
// 60000 is refused by the bytes the decoder would hold before it asks for
// them; one whose screen is 65535 x 65535 around an image of one pixel
// (little held for a thumbnail) stops at the row that would take its
// canvas past the bound.
TEST_F(GifForecastSkipped, TheDecoderHoldsItselfToTheBound) {
  const std::vector<uint8_t> one(1, 0);
  {
    std::vector<int> codes{256};
    for (int i = 0; i < 2000; ++i) codes.push_back(0);
    codes.push_back(257);
    const QByteArray huge = GifFile(one, 60000, 60000, GifColours(4), CGifShape{}, PackCodes(codes, 8));
    for (const bool whole : {true, false}) {
      COpelix opelix;
      EXPECT_EQ(whole ? LoadWhole(opelix, huge) : LoadThumbnail(opelix, huge, QSize(96, 96)), nullptr);
      const CPictureWork work = LastPictureWork();
      EXPECT_EQ(work.budget, MostPictureWork(EPictureKind::Gif));
      EXPECT_EQ(work.done, 0u);
      EXPECT_EQ(work.held, 0u) << "held what it could not";
      EXPECT_TRUE(work.stopped);
    }
  }
  {
    CGifShape shape;
    shape.screenWidth = 65535;
    shape.screenHeight = 65535;
    const QByteArray wide = GifFile(one, 1, 1, GifColours(4), shape);
    COpelix opelix;
    EXPECT_EQ(LoadThumbnail(opelix, wide, QSize(96, 96)), nullptr);
    const CPictureWork work = LastPictureWork();
    EXPECT_EQ(work.budget, MostPictureWork(EPictureKind::Gif));
    EXPECT_TRUE(work.stopped);
    EXPECT_LE(work.done, work.budget) << "went past its budget";
    EXPECT_GT(work.done, work.budget - 65535) << "stopped short by more than a row";
    EXPECT_LE(work.held, MostPictureHeld(EPictureKind::Gif));
  }
}

// Handed a budget smaller than its forecast, the decoder stops short of
// it, by less than a string of codes or a row of the canvas, and refuses
// the picture.
TEST(GifBudget, ADecodeStopsAtItsBudget) {
  const QByteArray bytes = GifFile(NoiseIndices(300, 200, 256, 14), 300, 200, GifColours(256), CGifShape{});
  CGifHeader header;
  ASSERT_TRUE(ReadGifHeader(reinterpret_cast<const unsigned char*>(bytes.constData()),
                            static_cast<size_t>(bytes.size()), header));
  const uint64_t all = GifWork(header);
  for (const uint64_t budget : {all / 4, all * 3 / 4, all - 1}) {
    SCOPED_TRACE(budget);
    QImage out;
    EXPECT_EQ(ReadGif(bytes, QSize(), CPictureBounds{budget, kMostPictureHeld}, out), EPictureRead::Refused);
    EXPECT_TRUE(out.isNull());
    const CPictureWork work = LastPictureWork();
    EXPECT_TRUE(work.stopped);
    EXPECT_LE(work.done, budget);
    EXPECT_GT(work.done + 4096, budget);
  }
  QImage out;
  EXPECT_EQ(ReadGif(bytes, QSize(), CPictureBounds{all, kMostPictureHeld}, out), EPictureRead::Made);
  EXPECT_EQ(LastPictureWork().done, all);
  // Held to less than it would hold, it asks for none of it.
  EXPECT_EQ(ReadGif(bytes, QSize(), CPictureBounds{all, GifHeld(header, QSize()) - 1}, out), EPictureRead::Refused);
  EXPECT_EQ(LastPictureWork().held, 0u);
}

}  // namespace
