// PNGs of every colour type and depth the format has (palettes of 1 to 8
// bits, grey of 1 to 16, grey with alpha, RGB, RGBA, see-through entries
// and colours, 16 bits a channel), stored plain and interlaced: loaded
// whole they show the colours the image reader gives for the same bytes,
// and as thumbnails each pixel is the average of the picture's pixels it
// covers. Each picture is of an odd size, so that every pass of an
// interlaced one is partly filled, and of pixels that all differ.
#include "Opelix.h"
#include "PngBytes.h"

#include <png.h>

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <cstdlib>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

using opelixtest::CPngForm;
using opelixtest::PngChannels;
using opelixtest::PngOfForm;

constexpr int kWidth = 13, kHeight = 11;

const std::vector<png_color> kPalette = {
    {200, 30, 60}, {20, 160, 90}, {250, 250, 250}, {0, 0, 128}, {255, 165, 0}, {90, 60, 30}, {30, 200, 220}, {7, 7, 7},
    {128, 0, 255}, {64, 64, 64}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {1, 2, 3}, {99, 98, 97},
};

struct FormCase {
  const char* name;
  int depth, colour;
  enum { Opaque, EntriesSeeThrough, EntriesOpaque, ColourSeeThrough } seeThrough = Opaque;
};

const FormCase kForms[] = {
    {"Grey1", 1, PNG_COLOR_TYPE_GRAY},
    {"Grey2", 2, PNG_COLOR_TYPE_GRAY},
    {"Grey4", 4, PNG_COLOR_TYPE_GRAY},
    {"Grey8", 8, PNG_COLOR_TYPE_GRAY},
    {"Grey16", 16, PNG_COLOR_TYPE_GRAY},
    {"Grey2SeeThrough", 2, PNG_COLOR_TYPE_GRAY, FormCase::ColourSeeThrough},
    {"Grey8SeeThrough", 8, PNG_COLOR_TYPE_GRAY, FormCase::ColourSeeThrough},
    {"Grey16SeeThrough", 16, PNG_COLOR_TYPE_GRAY, FormCase::ColourSeeThrough},
    {"Palette1", 1, PNG_COLOR_TYPE_PALETTE},
    {"Palette2", 2, PNG_COLOR_TYPE_PALETTE},
    {"Palette4", 4, PNG_COLOR_TYPE_PALETTE},
    {"Palette8", 8, PNG_COLOR_TYPE_PALETTE},
    {"Palette8SeeThrough", 8, PNG_COLOR_TYPE_PALETTE, FormCase::EntriesSeeThrough},
    {"Palette1SeeThrough", 1, PNG_COLOR_TYPE_PALETTE, FormCase::EntriesSeeThrough},
    {"Palette4EntriesOpaque", 4, PNG_COLOR_TYPE_PALETTE, FormCase::EntriesOpaque},
    {"Rgb8", 8, PNG_COLOR_TYPE_RGB},
    {"Rgb16", 16, PNG_COLOR_TYPE_RGB},
    {"Rgb8SeeThrough", 8, PNG_COLOR_TYPE_RGB, FormCase::ColourSeeThrough},
    {"GreyAlpha8", 8, PNG_COLOR_TYPE_GRAY_ALPHA},
    {"GreyAlpha16", 16, PNG_COLOR_TYPE_GRAY_ALPHA},
    {"Rgba8", 8, PNG_COLOR_TYPE_RGB_ALPHA},
    {"Rgba16", 16, PNG_COLOR_TYPE_RGB_ALPHA},
};

void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }

// The stored bytes of one pixel of the see-through colour: every third
// pixel of a row is that colour.
std::vector<png_byte> SeeThroughPixel(const FormCase& c) {
  const size_t bytes = static_cast<size_t>(PngChannels(c.colour) * c.depth / 8);
  return std::vector<png_byte>(std::max<size_t>(bytes, 1), c.depth == 2 ? 0x02 : 0x5A);
}

QByteArray PngOf(const FormCase& c, bool interlaced) {
  CPngForm form;
  form.width = kWidth;
  form.height = kHeight;
  form.depth = c.depth;
  form.colour = c.colour;
  form.interlaced = interlaced;
  if (c.colour == PNG_COLOR_TYPE_PALETTE) {
    form.palette.assign(kPalette.begin(), kPalette.begin() + std::min(16, 1 << c.depth));
    if (c.seeThrough == FormCase::EntriesSeeThrough) form.paletteAlpha = {0, 128, 255, 40};
    if (c.seeThrough == FormCase::EntriesOpaque) form.paletteAlpha = {255, 255, 255};
    if (c.depth == 1) form.paletteAlpha.resize(std::min<size_t>(form.paletteAlpha.size(), 2));
  }
  if (c.seeThrough == FormCase::ColourSeeThrough) {
    png_color_16 colour{};
    const uint16_t value = c.depth == 16 ? 0x5A5A : c.depth == 2 ? 2 : 0x5A;
    colour.gray = colour.red = colour.green = colour.blue = value;
    form.seeThrough = colour;
  }
  const size_t rowBytes = (static_cast<size_t>(kWidth) * PngChannels(c.colour) * c.depth + 7) / 8;
  return PngOfForm(form, [&](int y) {
    std::mt19937 rng(static_cast<uint32_t>(y * 7919 + c.depth * 31 + c.colour));
    std::vector<png_byte> row(rowBytes);
    for (png_byte& b : row) b = static_cast<png_byte>(rng());
    if (c.colour == PNG_COLOR_TYPE_PALETTE && c.depth == 8) {
      for (png_byte& b : row) b %= 16;  // within the palette
    }
    if (c.seeThrough == FormCase::ColourSeeThrough && c.depth >= 8) {
      const std::vector<png_byte> pixel = SeeThroughPixel(c);
      for (int x = 0; x < kWidth; x += 3) std::copy(pixel.begin(), pixel.end(), row.begin() + x * pixel.size());
    }
    if (c.seeThrough == FormCase::ColourSeeThrough && c.depth == 2) row[0] = 0xAA;  // the first four pixels
    return row;
  });
}

// What the image reader makes of the bytes, in the form a held picture
// takes.
QImage ReaderPicture(const QByteArray& bytes) {
  const QImage read = QImage::fromData(bytes, "png");
  return read.convertToFormat(read.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

// Each target pixel the rounded average of the premultiplied pixels whose
// column x * tw / w and row y * th / h fall on it.
QImage Averaged(const QImage& picture, const QSize& size) {
  QImage out(size, picture.format());
  const int w = picture.width(), h = picture.height();
  for (int ty = 0; ty < size.height(); ++ty) {
    for (int tx = 0; tx < size.width(); ++tx) {
      uint64_t sum[4] = {}, n = 0;
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          if (x * size.width() / w != tx || y * size.height() / h != ty) continue;
          const QRgb p = reinterpret_cast<const QRgb*>(picture.constScanLine(y))[x];
          sum[0] += qAlpha(p), sum[1] += qRed(p), sum[2] += qGreen(p), sum[3] += qBlue(p);
          ++n;
        }
      }
      const auto avg = [n](uint64_t v) { return static_cast<int>((v + n / 2) / n); };
      reinterpret_cast<QRgb*>(out.scanLine(ty))[tx] = qRgba(avg(sum[1]), avg(sum[2]), avg(sum[3]), avg(sum[0]));
    }
  }
  return out;
}

::testing::AssertionResult SamePixels(const QImage& got, const QImage& want, int tolerance) {
  if (got.size() != want.size() || got.format() != want.format())
    return ::testing::AssertionFailure() << "size or form differs: format " << got.format() << " against "
                                         << want.format();
  for (int y = 0; y < got.height(); ++y) {
    for (int x = 0; x < got.width(); ++x) {
      const QRgb g = reinterpret_cast<const QRgb*>(got.constScanLine(y))[x];
      const QRgb w = reinterpret_cast<const QRgb*>(want.constScanLine(y))[x];
      if (std::abs(qRed(g) - qRed(w)) > tolerance || std::abs(qGreen(g) - qGreen(w)) > tolerance ||
          std::abs(qBlue(g) - qBlue(w)) > tolerance || std::abs(qAlpha(g) - qAlpha(w)) > tolerance)
        return ::testing::AssertionFailure() << "at " << x << "," << y << " got " << std::hex << g << ", want " << w;
    }
  }
  return ::testing::AssertionSuccess();
}

class PngForms : public ::testing::TestWithParam<FormCase> {};

TEST_P(PngForms, ShowTheReadersColoursWholeAndTheirAveragesAsThumbnails) {
  const FormCase& c = GetParam();
  // Sixteen bits are brought to eight with rounding here and by the reader
  // at slightly different half-way points.
  const int tolerance = c.depth == 16 ? 1 : 0;
  for (const bool interlaced : {false, true}) {
    SCOPED_TRACE(interlaced ? "interlaced" : "plain");
    const QByteArray bytes = PngOf(c, interlaced);
    ASSERT_FALSE(bytes.isEmpty());
    const QImage want = ReaderPicture(bytes);
    ASSERT_FALSE(want.isNull());

    COpelix whole;
    ASSERT_NE(whole.Load(bytes.constData(), static_cast<size_t>(bytes.size())), nullptr);
    EXPECT_TRUE(SamePixels(whole.Image(), want, tolerance));

    for (const QSize cell : {QSize(6, 6), QSize(13, 2), QSize(1, 1)}) {
      SCOPED_TRACE(testing::Message() << "cell " << cell.width() << "x" << cell.height());
      const QSize shown = want.size().scaled(cell, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
      COpelix thumbnail;
      ASSERT_NE(thumbnail.LoadThumbNail(bytes.constData(), static_cast<size_t>(bytes.size()), QRect(QPoint(), cell),
                                        COpelix::kFitKeepAspect),
                nullptr);
      EXPECT_TRUE(SamePixels(thumbnail.Image(), Averaged(want, shown), tolerance));
      QRect first;
      ASSERT_TRUE(thumbnail.GetFirstSize(first));
      EXPECT_EQ(first.size(), QSize(kWidth, kHeight));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryForm, PngForms, ::testing::ValuesIn(kForms),
                         [](const ::testing::TestParamInfo<FormCase>& info) { return std::string(info.param.name); });

// An RGB picture of 16 bits a channel with a see-through colour: the pixels
// of that colour are see-through and the others keep their colours. (The
// image reader gets this one wrong, shifting every channel by one.)
TEST(PngForms16, AnRgbSeeThroughColourAtSixteenBitsLeavesTheOtherPixelsTheirColours) {
  CPngForm form;
  form.width = 3;
  form.depth = 16;
  form.colour = PNG_COLOR_TYPE_RGB;
  png_color_16 colour{};
  colour.red = 0x1234, colour.green = 0x5678, colour.blue = 0x9ABC;
  form.seeThrough = colour;
  for (const bool interlaced : {false, true}) {
    form.interlaced = interlaced;
    const QByteArray bytes = PngOfForm(form, [](int) {
      return std::vector<png_byte>{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC,   // the see-through colour
                                   0xC8, 0xC8, 0x1E, 0x1E, 0x3C, 0x3C,   // 200, 30, 60 at 16 bits
                                   0x12, 0x34, 0x56, 0x78, 0x9A, 0xBD};  // one step off it
    });
    COpelix picture;
    ASSERT_NE(picture.Load(bytes.constData(), static_cast<size_t>(bytes.size())), nullptr);
    const QImage& image = picture.Image();
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(image.pixelColor(1, 0).rgba(), qRgb(200, 30, 60));
    EXPECT_EQ(image.pixelColor(2, 0).rgba(), qRgb(0x12, 0x56, 0x9A));
  }
}

}  // namespace
