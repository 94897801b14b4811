// Pictures stored in every depth a user meets (a palette of 1 or 8 bits,
// grey, grey with alpha, RGBA; a palette GIF and an 8-bit bitmap), from
// checked-in files (data/make_pictures.sh): loaded whole, as thumbnails,
// scaled after loading and drawn, each shows the colours the file holds.
// Every file is a 40 x 20 picture of two halves; the colours are written
// here as the file's maker gave them.
#include "Opelix.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdlib>
#include <string>

namespace {

struct DepthCase {
  const char* file;
  QRgb left, right;  // non-premultiplied ARGB
};

const DepthCase kCases[] = {
    {"orange-1bit.png", 0xFFFFA500, 0xFFFFA500},          // 100 x 100, all orange
    {"orange-1bit-400x300.png", 0xFFFFA500, 0xFFFFA500},  // all orange
    {"indexed1.png", 0xFFFFA500, 0xFF000080},
    {"indexed8.png", 0xFFC81E3C, 0xFF14A05A},
    {"grey.png", 0xFF404040, 0xFFC8C8C8},
    {"greyalpha.png", 0xFF646464, 0x80C8C8C8},
    {"rgba.png", 0xFF0A78FA, 0x80FA0A0A},
    {"palette.gif", 0xFFE03020, 0xFF2040E0},
    {"indexed8.bmp", 0xFF5A3C1E, 0xFF1EC8DC},
};

std::string PathOf(const char* file) { return std::string(KORV_TEST_DATA_DIR) + "/" + file; }

// Lossless formats: exact but for the rounding of a premultiplied alpha.
::testing::AssertionResult Close(QRgb got, QRgb want) {
  const bool close = std::abs(qRed(got) - qRed(want)) <= 2 && std::abs(qGreen(got) - qGreen(want)) <= 2 &&
                     std::abs(qBlue(got) - qBlue(want)) <= 2 && std::abs(qAlpha(got) - qAlpha(want)) <= 2;
  if (close) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << QColor::fromRgba(got).name(QColor::HexArgb).toStdString()
                                       << ", want " << QColor::fromRgba(want).name(QColor::HexArgb).toStdString();
}

// The middles of the two halves of a picture of size.
void ExpectHalves(const QImage& image, const DepthCase& c, const char* how) {
  SCOPED_TRACE(std::string(c.file) + " " + how);
  ASSERT_FALSE(image.isNull());
  const int w = image.width(), h = image.height();
  // pixelColor, not pixel: a see-through picture is held premultiplied.
  EXPECT_TRUE(Close(image.pixelColor(w / 4, h / 2).rgba(), c.left));
  EXPECT_TRUE(Close(image.pixelColor(3 * w / 4, h / 2).rgba(), c.right));
}

// A colour drawn over black: what a see-through part leaves is its colour times its alpha.
QRgb OverBlack(QRgb c) {
  const int a = qAlpha(c);
  return qRgb(qRed(c) * a / 255, qGreen(c) * a / 255, qBlue(c) * a / 255);
}

class EveryDepth : public ::testing::TestWithParam<DepthCase> {};

TEST_P(EveryDepth, ShowsTheFilesColoursWholeScaledAndDrawn) {
  const DepthCase& c = GetParam();
  const std::string path = PathOf(c.file);
  QFile file(QString::fromStdString(path));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path;
  const QByteArray bytes = file.readAll();

  COpelix fromPath, fromBytes;
  ASSERT_NE(fromPath.Load(path.c_str()), nullptr);
  ASSERT_NE(fromBytes.Load(bytes.constData(), static_cast<size_t>(bytes.size())), nullptr);
  ExpectHalves(fromPath.Image(), c, "from its path");
  ExpectHalves(fromBytes.Image(), c, "from its bytes");

  // Thumbnails of the sizes the lists and the picture pane show.
  for (const int side : {16, 32, 64}) {
    COpelix thumbnail;
    const QImage* cell = thumbnail.LoadThumbNail(path.c_str(), QRect(0, 0, side, side), COpelix::kFitKeepAspect);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(std::max(cell->width(), cell->height()), side);
    ExpectHalves(*cell, c, ("thumbnail " + std::to_string(side)).c_str());
  }

  // Scaled after loading, as a face picture is.
  ASSERT_TRUE(fromPath.ZoomInOut(QRect(0, 0, 16, 16), COpelix::kFitKeepAspect));
  ExpectHalves(fromPath.Image(), c, "zoomed");

  // Drawn, as a window paints it: over black.
  QImage canvas(fromBytes.Image().size(), QImage::Format_RGB32);
  canvas.fill(Qt::black);
  {
    QPainter painter(&canvas);
    fromBytes.Draw(painter, canvas.size(), 0, 0);
  }
  ExpectHalves(canvas, {c.file, OverBlack(c.left), OverBlack(c.right)}, "drawn");
}

INSTANTIATE_TEST_SUITE_P(Files, EveryDepth, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DepthCase>& info) {
                           std::string name = info.param.file;
                           for (char& ch : name)
                             if (ch == '.' || ch == '-') ch = '_';
                           return name;
                         });

// A picture handed over whole (the clipboard's) in a palette of its own
// depth comes out in its colours too.
TEST(EveryDepthImage, AHandedOverPaletteImageKeepsItsColours) {
  QImage mono(40, 20, QImage::Format_Mono);
  mono.setColorTable({0xFFFFA500, 0xFF000080});
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) mono.setPixel(x, y, x < 20 ? 0 : 1);
  COpelix picture;
  ASSERT_NE(picture.Load(mono), nullptr);
  ASSERT_TRUE(picture.ZoomInOut(QRect(0, 0, 16, 16), COpelix::kFitKeepAspect));
  ExpectHalves(picture.Image(), {"handed over", 0xFFFFA500, 0xFF000080}, "zoomed");
}

}  // namespace
