// A PNG decode counts the work of its rows as it inflates them (each row's
// bytes, or its pixels at 4 bytes where that is more, and its filter byte;
// every pass of an interlaced picture), and inflates nothing else: text and colour profile chunks of megabytes of
// compressed text are never inflated, image data holding far more than its
// rows stops at its rows. For an honest picture the count comes to the
// forecast told from its header exactly; with the forecast skipped, a
// picture declaring far more than the bound is stopped by the count at the
// bound, or refused by what it would hold before a row is read.
#include "Opelix.h"
#include "PictureCost.h"
#include "PictureStop.h"
#include "PictureWork.h"
#include "PngPictures.h"

#include <png.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace {

using opelixtest::CompressedText;
using opelixtest::DeflatedRuns;
using opelixtest::FilteredRow;
using opelixtest::OrangeDot;
using opelixtest::PngChunk;
using opelixtest::PngHeaderData;
using opelixtest::PngOfParts;
using opelixtest::Repeated;
using opelixtest::RowAsAbove;
using opelixtest::Ztxt;

// Keyword, compressed, deflate, no language, no translated keyword.
QByteArray Itxt() { return PngChunk("iTXt", QByteArray("Comment\0\1\0\0\0", 12) + CompressedText()); }
QByteArray Iccp() { return PngChunk("iCCP", QByteArray("Profile\0\0", 9) + CompressedText()); }
QByteArray Text() { return PngChunk("tEXt", QByteArray("Comment\0", 8) + QByteArray(1 << 20, 'a')); }

struct DotCase {
  const char* name;
  std::function<QByteArray()> make;
};

const DotCase kDots[] = {
    {"TwentyCompressedTexts", [] { return OrangeDot(Repeated(Ztxt(), 20)); }},
    {"HundredCompressedTexts", [] { return OrangeDot(Repeated(Ztxt(), 100)); }},
    {"TwentyInternationalTexts", [] { return OrangeDot(Repeated(Itxt(), 20)); }},
    {"ColourProfileAndTexts", [] { return OrangeDot(Iccp() + Repeated(Itxt() + Ztxt() + Text(), 5)); }},
    {"UnknownChunks", [] { return OrangeDot(Repeated(PngChunk("quXx", CompressedText()), 20)); }},
    // 64 MB of zero bytes after the row, in the same stream.
    {"DataFarPastItsRow", [] { return OrangeDot({}, {{QByteArray(1 << 20, '\0'), 64}}); }},
    {"DataFarPastItsRowInSmallChunks", [] { return OrangeDot({}, {{QByteArray(1 << 20, '\0'), 64}}, 8192); }},
};

TEST(PngWork, ADotInflatesItsOneRowWhateverTheFileHoldsBesides) {
  for (const DotCase& c : kDots) {
    SCOPED_TRACE(c.name);
    const QByteArray bytes = c.make();
    for (const bool whole : {true, false}) {
      SCOPED_TRACE(whole ? "whole" : "thumbnail");
      KeepLastPictureWork({});
      COpelix dot;
      const QImage* image = whole ? dot.Load(bytes.constData(), static_cast<size_t>(bytes.size()))
                                  : dot.LoadThumbNail(bytes.constData(), static_cast<size_t>(bytes.size()),
                                                      QRect(0, 0, 96, 96), COpelix::kFitKeepAspect);
      ASSERT_NE(image, nullptr);
      EXPECT_EQ(image->size(), whole ? QSize(1, 1) : QSize(96, 96));
      EXPECT_EQ(image->pixel(0, 0), qRgb(0xFF, 0xA5, 0x00));
      const CPictureWork work = LastPictureWork();
      EXPECT_EQ(work.done, 5u) << "work besides the row's one pixel (4 bytes made) and its filter byte";
      EXPECT_FALSE(work.stopped);
      EXPECT_LT(work.held, uint64_t{1} << 20);
    }
  }
}

// The work of each pass's rows, worked out here from the passes' starts
// and steps (Adam7: 8 x 8 blocks): a row's bytes, or 4 a pixel where that
// is more, and its filter byte.
uint64_t RowBytes(uint64_t width, uint64_t height, int bits, bool interlaced) {
  const auto row = [bits](uint64_t columns) {
    return columns == 0 ? 0 : std::max((columns * bits + 7) / 8, columns * 4) + 1;
  };
  if (!interlaced) return height * row(width);
  const int x0[] = {0, 4, 0, 2, 0, 1, 0}, dx[] = {8, 8, 4, 4, 2, 2, 1};
  const int y0[] = {0, 0, 4, 0, 2, 0, 1}, dy[] = {8, 8, 8, 4, 4, 2, 2};
  uint64_t all = 0;
  for (int pass = 0; pass < 7; ++pass) {
    const uint64_t columns = width > static_cast<uint64_t>(x0[pass]) ? (width - x0[pass] + dx[pass] - 1) / dx[pass] : 0;
    const uint64_t rows = height > static_cast<uint64_t>(y0[pass]) ? (height - y0[pass] + dy[pass] - 1) / dy[pass] : 0;
    if (columns > 0) all += rows * row(columns);
  }
  return all;
}

struct PngShapeCase {
  int width, height, depth, colour, bits;
};

// Narrow and short pictures leave passes empty; depths under a byte round
// each row up.
const PngShapeCase kPngShapes[] = {
    {1, 1, 8, PNG_COLOR_TYPE_RGB, 24},        {13, 11, 1, PNG_COLOR_TYPE_PALETTE, 1},
    {3, 9, 2, PNG_COLOR_TYPE_GRAY, 2},        {9, 3, 16, PNG_COLOR_TYPE_RGB_ALPHA, 64},
    {1, 10, 4, PNG_COLOR_TYPE_GRAY, 4},       {10, 1, 16, PNG_COLOR_TYPE_GRAY_ALPHA, 32},
    {333, 251, 8, PNG_COLOR_TYPE_RGB_ALPHA, 32},
};

TEST(PngWork, AnHonestPicturesCountComesToTheForecastExactly) {
  for (const PngShapeCase& c : kPngShapes) {
    for (const bool interlaced : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.bits << " bits"
                                      << (interlaced ? " interlaced" : ""));
      opelixtest::CPngForm form{c.width, c.height, c.depth, c.colour, interlaced, {}, {}, {}};
      if (c.colour == PNG_COLOR_TYPE_PALETTE) form.palette = {{255, 0, 0}, {0, 0, 255}};
      const size_t rowBytes = (static_cast<size_t>(c.width) * c.bits + 7) / 8;
      const QByteArray bytes =
          opelixtest::PngOfForm(form, [rowBytes](int y) { return std::vector<png_byte>(rowBytes, static_cast<png_byte>(y & 1 ? 0x55 : 0)); });
      const uint64_t expected = RowBytes(static_cast<uint64_t>(c.width), static_cast<uint64_t>(c.height), c.bits, interlaced);
      for (const QSize& fit : {QSize(), QSize(4, 4)}) {
        SCOPED_TRACE(fit.isValid() ? "thumbnail" : "whole");
        CPictureCost cost;
        ASSERT_TRUE(PictureCostOf(EPictureKind::Png, reinterpret_cast<const unsigned char*>(bytes.constData()),
                                  static_cast<size_t>(bytes.size()), fit, cost));
        EXPECT_EQ(cost.work, expected);
        COpelix picture;
        ASSERT_NE(fit.isValid() ? picture.LoadThumbNail(bytes.constData(), static_cast<size_t>(bytes.size()),
                                                         QRect(QPoint(), fit), COpelix::kFitKeepAspect)
                                 : picture.Load(bytes.constData(), static_cast<size_t>(bytes.size())),
                  nullptr);
        const CPictureWork work = LastPictureWork();
        EXPECT_EQ(work.done, expected);
        EXPECT_EQ(work.budget, expected);
        EXPECT_EQ(work.held, cost.held);
        EXPECT_FALSE(work.stopped);
      }
    }
  }
}

std::atomic<int> s_rowsGone{0};
constexpr int kHugeSide = 30000;

class PngWithoutForecast : public ::testing::Test {
 protected:
  void SetUp() override {
    s_rowsGone = 0;
    SetPictureRowHook([](int) { ++s_rowsGone; });
    SetPictureForecastSkipped(true);
  }
  void TearDown() override {
    SetPictureForecastSkipped(false);
    SetPictureRowHook(nullptr);
  }
};

// 30000 x 30000 pixels of RGBA at 16 bits a channel: 240,001 bytes a row.
// The file holds 1,800 rows (432 MB inflated, past the bound's 400 MiB) in
// under a megabyte; no forecast stops it, the count does.
TEST_F(PngWithoutForecast, ADecodeStopsAtTheBoundByItsOwnCount) {
  constexpr uint64_t kRow = uint64_t{kHugeSide} * 8 + 1;
  const QByteArray bytes = PngOfParts(
      PngHeaderData(kHugeSide, kHugeSide, 16, PNG_COLOR_TYPE_RGB_ALPHA, false), {},
      DeflatedRuns({{FilteredRow(QByteArray(kHugeSide * 8, '\x80')), 1}, {RowAsAbove(kHugeSide * 8), 1799}}, 1));
  ASSERT_LT(bytes.size(), 2 << 20);
  COpelix picture;
  EXPECT_EQ(picture.LoadThumbNail(bytes.constData(), static_cast<size_t>(bytes.size()), QRect(0, 0, 96, 96),
                                  COpelix::kFitKeepAspect),
            nullptr);
  EXPECT_TRUE(picture.Image().isNull());
  const CPictureWork work = LastPictureWork();
  EXPECT_TRUE(work.stopped);
  EXPECT_EQ(work.budget, kMostPngRowBytes);
  EXPECT_LE(work.done, work.budget);
  EXPECT_GT(work.done + kRow, work.budget) << "stopped before its budget";
  EXPECT_EQ(static_cast<uint64_t>(s_rowsGone.load()), kMostPngRowBytes / kRow) << "rows gone through";
}

// Whole, or interlaced (whose rows come in seven passes, so that the whole
// picture is kept until the last), such a picture would hold gigabytes; one
// of the largest sides the format has, more than any decoder here takes:
// each is refused before a row is inflated.
TEST_F(PngWithoutForecast, APictureThatWouldHoldPastTheBoundIsRefusedBeforeItsRows) {
  struct HeldCase {
    int side;
    bool interlaced, whole;
  };
  const HeldCase cases[] = {{kHugeSide, false, true},  {kHugeSide, true, true},  {kHugeSide, true, false},
                            {INT32_MAX, false, false}, {INT32_MAX, false, true}, {INT32_MAX, true, false}};
  for (const HeldCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.side << (c.interlaced ? " interlaced " : " ") << (c.whole ? "whole" : "thumbnail"));
    const QByteArray bytes = PngOfParts(PngHeaderData(c.side, c.side, 8, PNG_COLOR_TYPE_RGB_ALPHA, c.interlaced), {},
                                        DeflatedRuns({{FilteredRow(QByteArray(1000, '\x80')), 1}}));
    s_rowsGone = 0;
    COpelix picture;
    const QImage* image = c.whole ? picture.Load(bytes.constData(), static_cast<size_t>(bytes.size()))
                                  : picture.LoadThumbNail(bytes.constData(), static_cast<size_t>(bytes.size()),
                                                          QRect(0, 0, 96, 96), COpelix::kFitKeepAspect);
    EXPECT_EQ(image, nullptr);
    const CPictureWork work = LastPictureWork();
    EXPECT_TRUE(work.stopped);
    EXPECT_EQ(work.done, 0u);
    EXPECT_GT(work.held, kMostPictureHeld);
    EXPECT_EQ(s_rowsGone.load(), 0);
  }
}

}  // namespace
