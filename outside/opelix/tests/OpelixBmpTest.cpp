// Bitmaps as the suite shows them: every depth, header and coding exactly
// as the toolkit's reader showed it, whole and as a thumbnail; a top-down
// bitmap upright, the same as its bottom-up twin; and the decoder held to
// its budget and to what it may hold by its own count.
#include "BmpBytes.h"
#include "BmpRead.h"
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

#include <atomic>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

namespace {

using opelixtest::BmpFile;
using opelixtest::CBmpShape;
using opelixtest::Encoded;
using opelixtest::LoadThumbnail;
using opelixtest::LoadWhole;
using opelixtest::SamePixels;
using opelixtest::ToolkitPicture;

QList<QRgb> BmpColours(int count) {
  QList<QRgb> colours;
  for (int i = 0; i < count; ++i) colours << qRgb((i * 37) & 0xFF, 255 - i, (i * 7) & 0xFF);
  return colours;
}

// A value of bits at each pixel that no run codes well.
std::function<uint32_t(int, int)> NoiseBits(int bits, uint32_t below = 0) {
  return [bits, below](int x, int y) {
    uint32_t v = static_cast<uint32_t>(x * 7919 + y * 104729) * 2654435761u;
    v ^= v >> 13;
    if (below) return v % below;
    return bits >= 32 ? v : v & ((1u << bits) - 1);
  };
}

// Runs of one index with a few stray pixels, as a drawing coded in runs.
std::function<uint32_t(int, int)> Strokes(uint32_t colours) {
  return [colours](int x, int y) {
    if ((x * 31 + y * 17) % 23 == 0) return static_cast<uint32_t>((x + y) % colours);
    return static_cast<uint32_t>((x / 11 + y / 7) % colours);
  };
}

CBmpShape Shape(int bits, uint32_t compression = 0, int headerSize = 40) {
  CBmpShape shape;
  shape.bits = bits;
  shape.compression = compression;
  shape.headerSize = headerSize;
  if (bits <= 8) shape.colours = BmpColours(1 << bits);
  return shape;
}

CBmpShape Masked(int bits, int headerSize, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  CBmpShape shape = Shape(bits, 3, headerSize);
  shape.masks[0] = r;
  shape.masks[1] = g;
  shape.masks[2] = b;
  shape.masks[3] = a;
  return shape;
}

// --- Every kind, as the toolkit's reader showed it ---------------------------

struct KindCase {
  const char* name;
  std::function<QByteArray(bool topDown)> make;  // null when the kind has no top-down form here
};

QByteArray BmpOf(int width, int height, CBmpShape shape, bool topDown, const std::function<uint32_t(int, int)>& value) {
  shape.topDown = topDown;
  return BmpFile(width, height, shape, value);
}

const KindCase kKinds[] = {
    {"24Bits", [](bool t) { return BmpOf(123, 77, Shape(24), t, NoiseBits(24)); }},
    {"32BitsTheirAlphaByteIgnored", [](bool t) { return BmpOf(90, 61, Shape(32), t, NoiseBits(32)); }},
    {"16BitsFiveAChannel", [](bool t) { return BmpOf(101, 67, Shape(16), t, NoiseBits(16)); }},
    {"8BitsOf256Colours", [](bool t) { return BmpOf(131, 70, Shape(8), t, NoiseBits(8)); }},
    {"8BitsIndicesPastTheTable",
     [](bool t) {
       CBmpShape shape = Shape(8);
       shape.colours = BmpColours(5);
       return BmpOf(40, 30, shape, t, NoiseBits(8, 9));
     }},
    {"4Bits", [](bool t) { return BmpOf(77, 45, Shape(4), t, NoiseBits(4)); }},
    {"1Bit", [](bool t) { return BmpOf(83, 41, Shape(1), t, NoiseBits(1)); }},
    {"1BitOfOneColour",
     [](bool t) {
       CBmpShape shape = Shape(1);
       shape.colours = BmpColours(1);
       return BmpOf(35, 20, shape, t, NoiseBits(1));
     }},
    {"16BitsMasked565", [](bool t) { return BmpOf(64, 50, Masked(16, 40, 0xF800, 0x07E0, 0x001F, 0), t, NoiseBits(16)); }},
    {"32BitsMaskedItsAlphaHonoured",
     [](bool t) { return BmpOf(70, 44, Masked(32, 108, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u), t, NoiseBits(32)); }},
    {"32BitsMaskedNoAlphaLatestHeader",
     [](bool t) { return BmpOf(70, 44, Masked(32, 124, 0xFF, 0xFF00, 0xFF0000, 0), t, NoiseBits(32)); }},
    {"24BitsLatestHeader", [](bool t) { return BmpOf(50, 31, Shape(24, 0, 124), t, NoiseBits(24)); }},
    {"8BitsAfterALaterHeader", [](bool t) { return BmpOf(50, 31, Shape(8, 0, 108), t, NoiseBits(8)); }},
    {"8BitsOldestHeader", [](bool) { return BmpOf(51, 29, Shape(8, 0, 12), false, NoiseBits(8)); }},
    {"8BitsInRuns", [](bool t) { return BmpOf(157, 93, Shape(8, 1), t, Strokes(200)); }},
    {"4BitsInRuns", [](bool t) { return BmpOf(157, 93, Shape(4, 2), t, Strokes(16)); }},
    {"WrittenByTheToolkit24Bits", [](bool) { return Encoded(opelixtest::Quarters(67, 45), "bmp"); }},
    {"WrittenByTheToolkit4Bits",
     [](bool) { return Encoded(opelixtest::Quarters(67, 45).convertToFormat(QImage::Format_Indexed8), "bmp"); }},
    {"WrittenByTheToolkit1Bit",
     [](bool) { return Encoded(opelixtest::Quarters(67, 45).convertToFormat(QImage::Format_Mono), "bmp"); }},
    {"TheCheckedInFile",
     [](bool) {
       QFile file(QStringLiteral(KORV_TEST_DATA_DIR "/indexed8.bmp"));
       return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
     }},
};

TEST(BmpAsTheToolkitShowedIt, EveryKindWholeAndAsThumbnails) {
  for (const KindCase& c : kKinds) {
    SCOPED_TRACE(c.name);
    const QByteArray bytes = c.make(false);
    ASSERT_FALSE(bytes.isEmpty());
    COpelix whole;
    ASSERT_NE(LoadWhole(whole, bytes), nullptr);
    EXPECT_TRUE(SamePixels(whole.Image(), ToolkitPicture(bytes, "bmp")));
    for (const QSize& cell : {QSize(96, 96), QSize(37, 23), QSize(400, 400)}) {
      COpelix thumbnail;
      ASSERT_NE(LoadThumbnail(thumbnail, bytes, cell), nullptr);
      EXPECT_TRUE(SamePixels(thumbnail.Image(), ToolkitPicture(bytes, "bmp", cell))) << cell.width();
    }
  }
}

// A bitmap stored from its top row down (a negative height) shows the same
// pixels as the same picture stored from the bottom up, and its own size
// upright.
TEST(BmpAsTheToolkitShowedIt, ATopDownBitmapShowsTheSamePicture) {
  for (const KindCase& c : kKinds) {
    SCOPED_TRACE(c.name);
    const QByteArray bottomUp = c.make(false), topDown = c.make(true);
    if (bottomUp == topDown) continue;  // no top-down form
    COpelix up, down;
    ASSERT_NE(LoadWhole(up, bottomUp), nullptr);
    ASSERT_NE(LoadWhole(down, topDown), nullptr);
    EXPECT_TRUE(SamePixels(down.Image(), up.Image()));
    QRect first;
    ASSERT_TRUE(down.GetFirstSize(first));
    EXPECT_EQ(first.size(), up.Image().size());
    COpelix upSmall, downSmall;
    ASSERT_NE(LoadThumbnail(upSmall, bottomUp, QSize(32, 32)), nullptr);
    ASSERT_NE(LoadThumbnail(downSmall, topDown, QSize(32, 32)), nullptr);
    EXPECT_TRUE(SamePixels(downSmall.Image(), upSmall.Image()));
  }
}

// Runs that leave pixels out (a move, a row ended early) leave them the
// first colour; a run past the row's end is cut there, not carried over.
TEST(BmpRuns, PixelsLeftOutTakeTheFirstColourAndRunsStopAtTheRowsEnd) {
  CBmpShape shape = Shape(8, 1);
  QByteArray bytes = BmpFile(6, 3, shape, [](int, int) { return 0u; });
  const int offset = bytes[10] | (bytes[11] << 8);
  bytes.truncate(offset);
  // Bottom row: 2 of index 5, then a move 3 across and 1 up; there 9 of
  // index 7 (cut at the row's end), an end of line; the top row: 1 of 6.
  const unsigned char runs[] = {2, 5, 0, 2, 3, 1, 9, 7, 0, 0, 1, 6, 0, 1};
  bytes.append(reinterpret_cast<const char*>(runs), sizeof runs);
  COpelix opelix;
  ASSERT_NE(LoadWhole(opelix, bytes), nullptr);
  const QList<QRgb> c = BmpColours(256);
  const QRgb want[3][6] = {{c[6], c[0], c[0], c[0], c[0], c[0]},
                           {c[0], c[0], c[0], c[0], c[0], c[7]},
                           {c[5], c[5], c[0], c[0], c[0], c[0]}};
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 6; ++x) EXPECT_EQ(opelix.Image().pixel(x, y), want[y][x]) << x << ", " << y;
  }
}

// A bitmap with the first (12-byte) header has no count of colours: a
// table shorter than its depth's runs up to where the header puts the
// pixels, which are taken there.
TEST(BmpAsOtherProgramsShowIt, AnOldestHeaderWithAShortTableTakesItsPixelsWhereTheHeaderSays) {
  const struct {
    int bits, colours;
  } cases[] = {{8, 16}, {8, 1}, {4, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bits << " bits, " << c.colours << " colours");
    CBmpShape shape = Shape(c.bits, 0, 12);
    shape.colours = BmpColours(c.colours);
    const auto index = [&](int x, int y) { return static_cast<uint32_t>((x + 3 * y) % c.colours); };
    const QByteArray bytes = BmpFile(21, 13, shape, index);
    ASSERT_EQ(static_cast<int>(static_cast<unsigned char>(bytes[10])), 14 + 12 + 3 * c.colours);
    COpelix opelix;
    ASSERT_NE(LoadWhole(opelix, bytes), nullptr);
    for (int y = 0; y < 13; ++y)
      for (int x = 0; x < 21; ++x) ASSERT_EQ(opelix.Image().pixel(x, y), shape.colours[index(x, y)]) << x << ", " << y;
  }
}

// Where the alpha mask is zero in every pixel, the writer kept no alpha:
// the picture is shown opaque in its colours, whole and as a thumbnail,
// not wholly see-through. One alpha value set keeps it see-through.
TEST(BmpAsOtherProgramsShowIt, AnAlphaMaskZeroInEveryPixelIsOpaque) {
  struct Case {
    const char* name;
    int bits, headerSize;
    uint32_t masks[4];
  } const cases[] = {
      {"32BitsFourthHeader", 32, 108, {0xFF0000, 0xFF00, 0xFF, 0xFF000000u}},
      {"32BitsFifthHeader", 32, 124, {0xFF0000, 0xFF00, 0xFF, 0xFF000000u}},
      {"16Bits56ByteHeader", 16, 56, {0x0F00, 0x00F0, 0x000F, 0xF000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CBmpShape shape = Masked(c.bits, c.headerSize, c.masks[0], c.masks[1], c.masks[2], c.masks[3]);
    const uint32_t colourBits = c.masks[0] | c.masks[1] | c.masks[2];
    const auto colour = [&](int x, int y) { return NoiseBits(32)(x, y) & colourBits; };
    QByteArray bytes = BmpFile(30, 20, shape, colour);
    // The writer puts a 56-byte header's alpha mask nowhere of its own.
    if (c.headerSize == 56) opelixtest::bmpdetail::Put(bytes, 66, c.masks[3], 4);
    COpelix whole, thumbnail;
    ASSERT_NE(LoadWhole(whole, bytes), nullptr);
    ASSERT_NE(LoadThumbnail(thumbnail, bytes, QSize(15, 10)), nullptr);
    for (const COpelix* shown : {&whole, &thumbnail}) {
      const QImage& image = shown->Image();
      EXPECT_FALSE(image.hasAlphaChannel());
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ASSERT_EQ(qAlpha(image.pixel(x, y)), 255) << x << ", " << y;
    }
    // Its colours are the stored ones, every channel scaled as a mask's.
    const QImage& image = whole.Image();
    const int scale = c.bits == 16 ? 16 : 1;
    for (const QPoint p : {QPoint(0, 0), QPoint(17, 11), QPoint(29, 19)}) {
      const uint32_t v = colour(p.x(), p.y());
      const auto channel = [&](uint32_t mask) {
        int shift = 0;
        while (!((mask >> shift) & 1)) ++shift;
        return static_cast<int>((v & mask) >> shift) * scale;
      };
      EXPECT_EQ(image.pixel(p), qRgb(channel(c.masks[0]), channel(c.masks[1]), channel(c.masks[2])));
    }
    // One pixel with alpha: see-through, as stored.
    QByteArray some = BmpFile(30, 20, shape, [&](int x, int y) { return colour(x, y) | (x == 3 && y == 4 ? c.masks[3] : 0); });
    if (c.headerSize == 56) opelixtest::bmpdetail::Put(some, 66, c.masks[3], 4);
    COpelix seeThrough;
    ASSERT_NE(LoadWhole(seeThrough, some), nullptr);
    EXPECT_TRUE(seeThrough.Image().hasAlphaChannel());
    EXPECT_EQ(qAlpha(seeThrough.Image().pixel(3, 4)), 255 / scale * scale);  // four bits go up to 240
    EXPECT_EQ(qAlpha(seeThrough.Image().pixel(4, 4)), 0);
  }
}

// --- Held to the bound by its own count ---------------------------------------

// Every row counts as a pixel more, whatever its width: a run-length
// bitmap of one column and 73,000,000 rows in a kilobyte is refused before
// any decoder goes through it, whole and as a thumbnail, where counting its
// pixels alone let it through. A narrow picture of ordinary height counts
// exactly its forecast, its rows included.
TEST(BmpBudget, EveryRowIsCountedAsWellAsItsPixels) {
  QByteArray tall = BmpFile(1, 1, Shape(8, 1), [](int, int) { return 0u; });
  tall.append(QByteArray(1000, '\0'));  // a kilobyte, as such a file came
  opelixtest::bmpdetail::Put(tall, 22, 73000000, 4);
  CBmpHeader header;
  ASSERT_TRUE(ReadBmpHeader(reinterpret_cast<const unsigned char*>(tall.constData()), static_cast<size_t>(tall.size()),
                            header));
  EXPECT_EQ(BmpWork(header), uint64_t{4} * 73000000);
  for (const bool whole : {true, false}) {
    COpelix opelix;
    EXPECT_EQ(whole ? LoadWhole(opelix, tall) : LoadThumbnail(opelix, tall, QSize(96, 96)), nullptr);
    EXPECT_EQ(LastPictureWork().done, 0u) << (whole ? "whole" : "thumbnail");
  }
  const struct {
    const char* name;
    QByteArray bytes;
    uint64_t work;
  } narrow[] = {
      {"Runs", BmpOf(1, 5000, Shape(8, 1), false, Strokes(100)), 2 * 2 * 5000},
      {"Rows", BmpOf(1, 5000, Shape(24), false, NoiseBits(24)), 2 * 5000},
      {"RowsThreeWide", BmpOf(3, 5000, Shape(8), false, NoiseBits(8)), 4 * 5000},
  };
  for (const auto& c : narrow) {
    COpelix opelix;
    ASSERT_NE(LoadWhole(opelix, c.bytes), nullptr) << c.name;
    EXPECT_EQ(LastPictureWork().done, c.work) << c.name;
    EXPECT_EQ(LastPictureWork().budget, c.work) << c.name;
  }
}

class BmpForecastSkipped : public ::testing::Test {
 protected:
  void SetUp() override { SetPictureForecastSkipped(true); }
  void TearDown() override { SetPictureForecastSkipped(false); }
};

// With no forecast to refuse it, a run-length bitmap declaring 60000 x
// 60000 in a few bytes is refused by the bytes the decoder would hold
// (a byte a pixel) before it asks for them.
TEST_F(BmpForecastSkipped, ABitmapDeclaringMoreThanItMayHoldAsksForNone) {
  CBmpShape shape = Shape(8, 1);
  QByteArray bytes = BmpFile(1, 1, shape, [](int, int) { return 0u; });
  opelixtest::bmpdetail::Put(bytes, 18, 60000, 4);
  opelixtest::bmpdetail::Put(bytes, 22, 60000, 4);
  for (const bool whole : {true, false}) {
    COpelix opelix;
    EXPECT_EQ(whole ? LoadWhole(opelix, bytes) : LoadThumbnail(opelix, bytes, QSize(96, 96)), nullptr);
    const CPictureWork work = LastPictureWork();
    EXPECT_EQ(work.budget, MostPictureWork(EPictureKind::Bmp));
    EXPECT_EQ(work.done, 0u);
    EXPECT_EQ(work.held, 0u);
    EXPECT_TRUE(work.stopped);
  }
}

std::atomic<int> s_bmpRows{0};

// Handed a budget smaller than its forecast, the decoder stops short of it,
// by less than a row, and refuses the picture: rows read where they lie and
// runs alike.
TEST(BmpBudget, ADecodeStopsAtItsBudgetWithinARow) {
  SetPictureRowHook([](int) { ++s_bmpRows; });
  const QByteArray files[] = {BmpOf(300, 200, Shape(24), false, NoiseBits(24)),
                              BmpOf(300, 200, Shape(8, 1), false, Strokes(100))};
  for (const QByteArray& bytes : files) {
    CBmpHeader header;
    ASSERT_TRUE(ReadBmpHeader(reinterpret_cast<const unsigned char*>(bytes.constData()),
                              static_cast<size_t>(bytes.size()), header));
    const uint64_t all = BmpWork(header);
    for (const QSize& into : {QSize(), QSize(30, 20)}) {
      QImage out;
      s_bmpRows = 0;
      ASSERT_EQ(ReadBmp(bytes, into, CPictureBounds{all, kMostPictureHeld}, out), EPictureRead::Made);
      EXPECT_EQ(LastPictureWork().done, all);
      const int allRows = s_bmpRows.load();
      for (const uint64_t budget : {all / 4, all - 1}) {
        SCOPED_TRACE(budget);
        s_bmpRows = 0;
        EXPECT_EQ(ReadBmp(bytes, into, CPictureBounds{budget, kMostPictureHeld}, out), EPictureRead::Refused);
        const CPictureWork work = LastPictureWork();
        EXPECT_TRUE(work.stopped);
        EXPECT_LE(work.done, budget);
        EXPECT_GT(work.done + 301, budget);  // a row counts its 300 pixels and itself
        if (budget == all / 4) {
          EXPECT_LT(s_bmpRows.load(), allRows / 2) << "went on past its budget";
        }
      }
      // Held to less than it would hold, it asks for none of it.
      EXPECT_EQ(ReadBmp(bytes, into, CPictureBounds{all, BmpHeld(header, into) - 1}, out), EPictureRead::Refused);
      EXPECT_EQ(LastPictureWork().held, 0u);
    }
  }
  SetPictureRowHook(nullptr);
}

}  // namespace
