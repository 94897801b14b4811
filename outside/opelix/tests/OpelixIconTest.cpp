// Icons that a list names by their files are decoded on the window's
// thread, one for each file: each is held to an icon's bound, a small
// share of a picture's (PictureWork.h). A file whose icon would cost more
// gives no picture, whatever it declares, and its decode costs at most an
// icon's budget even where its header lies; and a palette icon larger
// than it is shown is shrunk in its true colours, each pixel the average
// of those it covers, never dithered back into its palette.
#include "BmpBytes.h"
#include "DecodedPicture.h"
#include "JpegBytes.h"
#include "Opelix.h"
#include "PictureDoorSeeds.h"
#include "PictureFixtures.h"
#include "PictureWork.h"
#include "PngBytes.h"

#include <png.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>
#include <functional>

namespace {

// A run-length bitmap of a few bytes declaring width x height, its rows
// left out by its runs (they take the first colour).
QByteArray RunLengthDeclaring(int width, int height) {
  opelixtest::CBmpShape shape;
  shape.bits = 8;
  shape.compression = 1;
  shape.colours = {qRgb(255, 165, 0), qRgb(255, 165, 0)};
  QByteArray bytes = opelixtest::BmpFile(width, 1, shape, [](int, int) { return 0u; });
  opelixtest::bmpdetail::Put(bytes, 22, static_cast<uint32_t>(height), 4);
  return bytes;
}

struct PastIconCase {
  const char* name;
  EPictureKind kind;
  std::function<QByteArray()> make;
  bool aPicture;  // within a picture's bound (shown as a thumbnail)
};

// Each within a picture's bound, and past an icon's.
const PastIconCase kPastIcon[] = {
    // 2 x 33,554,431: a picture's whole budget of pixels painted from runs.
    {"RunLengthBitmapOfAPicturesBudget", EPictureKind::Bmp, [] { return RunLengthDeclaring(2, 33554431); }, false},
    {"RunLengthBitmap2x3000000", EPictureKind::Bmp, [] { return RunLengthDeclaring(2, 3000000); }, true},
    {"Png16BitRgba1600Square",
     EPictureKind::Png, [] { return opelixtest::PngDeclaring(1600, 1600, 16, PNG_COLOR_TYPE_RGB_ALPHA, 1600); }, true},
    {"ProgressiveJpeg3000Square", EPictureKind::Jpeg, [] { return opelixtest::JpegDeclaring(3000, 3000, true); }, true},
};

TEST(PictureIcon, AnIconFilePastAnIconsBoundGivesNoneAndCostsAtMostItsBudget) {
  for (const PastIconCase& c : kPastIcon) {
    SCOPED_TRACE(c.name);
    const QByteArray bytes = c.make();
    ASSERT_LT(bytes.size(), 2 << 20);
    // Skipped, the forecast foresees nothing: the decoder itself stops at
    // the icon's budget, within one step of it.
    for (const bool skipped : {false, true}) {
      SCOPED_TRACE(skipped ? "forecast skipped" : "forecast taken");
      SetPictureForecastSkipped(skipped);
      const CPictureTally before = PictureTally();
      EXPECT_TRUE(DecodedIcon(bytes, QSize(32, 32)).isNull());
      const CPictureTally after = PictureTally();
      SetPictureForecastSkipped(false);
      EXPECT_EQ(after.decodes - before.decodes, 1u);
      const uint64_t budget = MostPictureWork(c.kind, EPictureBound::Icon);
      EXPECT_LE(after.done - before.done, skipped ? budget + budget / 16 : 0) << "of a budget of " << budget;
    }
    if (c.aPicture) {
      COpelix picture;
      EXPECT_NE(picture.LoadThumbNail(bytes.constData(), static_cast<size_t>(bytes.size()), QRect(0, 0, 32, 32),
                                      COpelix::kFitKeepAspect),
                nullptr);
    }
  }
}

// Icons people have: a 256-pixel icon of every format, within the bound,
// fitted into the size shown; a small one kept at its own size.
TEST(PictureIcon, TheIconsPeopleHaveAreShown) {
  const QImage big = opelixtest::Quarters(256, 256);
  for (const char* format : {"png", "jpeg", "bmp", "gif", "xpm", "ico"}) {
    SCOPED_TRACE(format);
    const QByteArray bytes = std::string(format) == "xpm" || std::string(format) == "ico"
                                 ? opelixtest::WrittenAs(big, format)
                                 : opelixtest::Encoded(big, format);
    const QImage icon = DecodedIcon(bytes, QSize(32, 32));
    ASSERT_EQ(icon.size(), QSize(32, 32));
    EXPECT_TRUE(opelixtest::Near(icon.pixel(8, 8), qRgb(255, 0, 0)));
    EXPECT_TRUE(opelixtest::Near(icon.pixel(24, 24), qRgb(255, 255, 255)));
  }
  const QImage small = DecodedIcon(opelixtest::Encoded(opelixtest::Quarters(16, 12), "png"), QSize(32, 32));
  EXPECT_EQ(small.size(), QSize(16, 12));
}

// A 48 x 48 pixmap of 48 colours (a grey ramp across, one level a column;
// and one of a flat colour) shown at 16 x 16: each pixel the average of the
// three columns it covers, exactly, and the flat one flat; a dither would
// scatter the palette's levels over it.
TEST(PictureIcon, APaletteIconIsShrunkSmoothNotSpeckled) {
  QImage ramp(48, 48, QImage::Format_RGB32);
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 48; ++x) ramp.setPixel(x, y, qRgb(5 * x, 5 * x, 5 * x));
  }
  QImage flat(48, 48, QImage::Format_RGB32);
  flat.fill(qRgb(200, 120, 40));
  QTemporaryDir dir;
  for (const bool file : {false, true}) {
    for (const bool isRamp : {true, false}) {
      SCOPED_TRACE(std::string(isRamp ? "ramp" : "flat") + (file ? " from its file" : ""));
      const QByteArray xpm = opelixtest::WrittenAs(isRamp ? ramp : flat, "xpm");
      ASSERT_TRUE(xpm.startsWith("/* XPM */"));
      QImage icon;
      if (file) {
        const std::string path = dir.filePath(QStringLiteral("icon.xpm")).toStdString();
        std::ofstream(path, std::ios::binary).write(xpm.constData(), xpm.size());
        icon = DecodedIconFile(path, QSize(16, 16));
      } else {
        icon = DecodedIcon(xpm, QSize(16, 16));
      }
      ASSERT_EQ(icon.size(), QSize(16, 16));
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
          const QRgb want = isRamp ? qRgb(5 * (3 * x + 1), 5 * (3 * x + 1), 5 * (3 * x + 1)) : qRgb(200, 120, 40);
          ASSERT_EQ(icon.pixel(x, y), want) << x << "," << y;
        }
      }
    }
  }
}

}  // namespace
