// Pictures of a scanned page's size (5,600 x 5,600 pixels; a few kilobytes
// as PNG when plain) in every depth PNG stores: their thumbnails show the
// colours the file holds, from a file and from stored bytes, and a cut-off
// file is refused whole. At 16 bits a channel such a page would take 250 MB
// decoded whole, more than the image reader allows.
#include "Opelix.h"
#include "PngBytes.h"

#include <png.h>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kSide = 5600;

struct PageCase {
  const char* name;
  QImage::Format format;  // Format_RGBX64 / Format_Grayscale16: 16 bits a channel
  QRgb left, right;
};

const PageCase kPages[] = {
    {"palette1", QImage::Format_Mono, 0xFFFFA500, 0xFF000080},
    {"palette8", QImage::Format_Indexed8, 0xFFC81E3C, 0xFF14A05A},
    {"grey", QImage::Format_Grayscale8, 0xFF404040, 0xFFC8C8C8},
    {"rgb", QImage::Format_RGB32, 0xFF0A78FA, 0xFFFA780A},
    {"rgb16", QImage::Format_RGBX64, 0xFF0A78FA, 0xFFFA780A},
    {"grey16", QImage::Format_Grayscale16, 0xFF404040, 0xFFC8C8C8},
};

// The page at 16 bits a channel, written a row at a time (a whole 64-bit
// page would take 250 MB here too). Each 8-bit value v is stored as v * 257.
QByteArray DeepPagePng(const PageCase& c) {
  std::vector<QRgb> row(kSide);
  for (int x = 0; x < kSide; ++x) row[static_cast<size_t>(x)] = x < kSide / 2 ? c.left : c.right;
  return opelixtest::DeepPng(kSide, kSide,
                             c.format == QImage::Format_Grayscale16 ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB,
                             [&row](int) { return row; });
}

// Left half one colour, right half the other, made row by row in the
// stored depth (no 32-bit picture of the whole page is ever made here).
QByteArray PagePng(const PageCase& c) {
  if (c.format == QImage::Format_RGBX64 || c.format == QImage::Format_Grayscale16) return DeepPagePng(c);
  QImage page(kSide, kSide, c.format);
  if (c.format == QImage::Format_Mono || c.format == QImage::Format_Indexed8) page.setColorTable({c.left, c.right});
  for (int y = 0; y < kSide; ++y) {
    uchar* line = page.scanLine(y);
    switch (c.format) {
      case QImage::Format_Mono:  // bit 0 (the left colour) on the left, most significant first
        std::memset(line, 0, kSide / 16);
        std::memset(line + kSide / 16, 0xFF, static_cast<size_t>(page.bytesPerLine()) - kSide / 16);
        break;
      case QImage::Format_Indexed8:
        std::memset(line, 0, kSide / 2);
        std::memset(line + kSide / 2, 1, kSide / 2);
        break;
      case QImage::Format_Grayscale8:
        std::memset(line, qRed(c.left), kSide / 2);
        std::memset(line + kSide / 2, qRed(c.right), kSide / 2);
        break;
      default: {
        auto* px = reinterpret_cast<QRgb*>(line);
        for (int x = 0; x < kSide; ++x) px[x] = x < kSide / 2 ? c.left : c.right;
      }
    }
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  page.save(&buffer, "png");
  return bytes;
}

void ExpectHalves(const QImage* image, const PageCase& c) {
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->size(), QSize(96, 96));
  EXPECT_EQ(image->pixelColor(24, 48).rgba(), c.left) << std::hex << image->pixelColor(24, 48).rgba();
  EXPECT_EQ(image->pixelColor(72, 48).rgba(), c.right) << std::hex << image->pixelColor(72, 48).rgba();
}

class ScannedPage : public ::testing::TestWithParam<PageCase> {};

TEST_P(ScannedPage, ItsThumbnailShowsTheFilesColoursAndACutOffFileIsRefused) {
  const PageCase& c = GetParam();
  const QByteArray png = PagePng(c);
  ASSERT_FALSE(png.isEmpty());
  QTemporaryDir dir;
  const std::string path = dir.filePath("page.png").toStdString();
  {
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(png);
  }

  COpelix fromFile;
  ExpectHalves(fromFile.LoadThumbNail(path.c_str(), QRect(0, 0, 96, 96), COpelix::kFitKeepAspect), c);
  QRect first;
  ASSERT_TRUE(fromFile.GetFirstSize(first));
  EXPECT_EQ(first.size(), QSize(kSide, kSide));

  COpelix fromBytes;
  ExpectHalves(fromBytes.LoadThumbNail(png.constData(), static_cast<size_t>(png.size()), QRect(0, 0, 96, 96),
                                       COpelix::kFitKeepAspect),
               c);

  // Cut inside its pixels: refused, never shown in part.
  COpelix cut;
  EXPECT_EQ(cut.LoadThumbNail(png.constData(), static_cast<size_t>(png.size() / 2), QRect(0, 0, 96, 96),
                              COpelix::kFitKeepAspect),
            nullptr);
  EXPECT_TRUE(cut.Image().isNull());
}

INSTANTIATE_TEST_SUITE_P(Depths, ScannedPage, ::testing::ValuesIn(kPages),
                         [](const ::testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

}  // namespace
