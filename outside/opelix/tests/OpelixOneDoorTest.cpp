// One door: whatever bytes any decoder underneath would take as its format
// are the door's, and what comes in beside it (the small formats icons come
// in, handed over as bytes) is decoded within the same bound or refused.
#include "DecodedPicture.h"
#include "JpegBytes.h"
#include "Opelix.h"
#include "PictureDoorSeeds.h"
#include "PictureFixtures.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>

#include <random>

namespace {

using opelixtest::Encoded;
using opelixtest::IconHoldingPng;
using opelixtest::Near;
using opelixtest::Quarters;
using opelixtest::WrittenAs;

// The format the image reader takes the bytes for, as it tells it when
// asked to decode them.
QByteArray ToolkitFormat(const QByteArray& bytes) {
  QByteArray copy = bytes;
  QBuffer buffer(&copy);
  buffer.open(QIODevice::ReadOnly);
  return QImageReader::imageFormat(&buffer);
}

bool ToolkitTakesAsDoors(const QByteArray& bytes) {
  const QByteArray format = ToolkitFormat(bytes);
  return format == "jpeg" || format == "png" || format == "gif" || format == "bmp";
}

bool DoorKnows(const QByteArray& bytes) { return COpelix::KnowsPicture(bytes.constData(), static_cast<size_t>(bytes.size())); }

// The start marker and what follows it: the JPEG library skips bytes
// before the next marker, and the image reader takes the start alone.
QByteArray AfterStartMarker(const QByteArray& jpeg, const QByteArray& between) {
  return jpeg.left(2) + between + jpeg.mid(2);
}

TEST(OneDoor, BytesTheToolkitTakesForADoorFormatAreTheDoors) {
  const QByteArray png("\x89PNG\r\n\x1a\n", 8);
  const QByteArray signatures[] = {QByteArray("\xFF\xD8\xFF\xE0", 4), QByteArray("\xFF\xD8\x00\x00", 4),
                                   QByteArray("\xFF\xD8", 2),         png,
                                   QByteArray("BM"),                  QByteArray("GIF87a"),
                                   QByteArray("GIF89a"),              QByteArray("/* XPM */"),
                                   QByteArray("P6\n1 1\n255\n"),      QByteArray("\0\0\1\0\1\0", 6)};
  for (const QByteArray& bytes : signatures)
    EXPECT_EQ(DoorKnows(bytes), ToolkitTakesAsDoors(bytes)) << bytes.toHex().toStdString();
  // Every signature with one of its first bytes changed: the door and the
  // reader agree byte for byte.
  std::mt19937 rng(7);
  for (int i = 0; i < 4000; ++i) {
    QByteArray bytes = signatures[rng() % std::size(signatures)] + QByteArray(8, '\0');
    const int at = static_cast<int>(rng() % 8);
    const char choices[] = {'\0', '\xFF', '\xD8', 'B', 'M', 'G', '7', '9', 'a', '\x89', 'P', 'N', '\x1a'};
    bytes[at] = rng() % 2 ? choices[rng() % std::size(choices)] : static_cast<char>(rng());
    ASSERT_EQ(DoorKnows(bytes), ToolkitTakesAsDoors(bytes)) << bytes.toHex().toStdString();
  }
}

// Each picture handed over as bytes: decoded within the bound, by the door
// or beside it, or refused; never by a decoder of its own past the bound.
TEST(OneDoor, BytesHandedOverDecodeWithinTheBoundOrNotAtAll) {
  const QImage picture = Quarters(24, 16);
  struct Case {
    const char* what;
    QByteArray bytes;
    QSize size;  // invalid: refused
    bool colours;
  } const cases[] = {
      {"an X pixmap", WrittenAs(picture, "xpm"), QSize(24, 16), true},
      {"a portable pixmap", WrittenAs(picture, "ppm"), QSize(24, 16), true},
      {"a portable grey map", WrittenAs(picture, "pgm"), QSize(24, 16), false},
      {"a portable bitmap", WrittenAs(picture, "pbm"), QSize(24, 16), false},
      {"an X bitmap", WrittenAs(picture, "xbm"), QSize(24, 16), false},
      {"an icon of a bitmap", WrittenAs(picture, "ico"), QSize(24, 16), true},
      {"an icon of a PNG, through the door", IconHoldingPng(Encoded(picture, "png")), QSize(24, 16), true},
      {"a JPEG whose start marker is followed by other bytes",
       AfterStartMarker(Encoded(picture, "jpeg"), QByteArray("\0\0", 2)), QSize(), false},
      {"a progressive JPEG of 20,000 scans so led",
       AfterStartMarker(opelixtest::JpegDeclaring(128, 128, true, false, 2000), QByteArray(1, '\0')), QSize(),
       false},
      {"an icon of a PNG cut inside its end chunk",
       IconHoldingPng(Encoded(picture, "png").chopped(2)), QSize(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QImage image = DecodedPicture(c.bytes);
    if (!c.size.isValid()) {
      // What the door refuses, the toolkit alone would have taken.
      EXPECT_TRUE(image.isNull());
      EXPECT_FALSE(QImage::fromData(c.bytes).isNull());
      continue;
    }
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), c.size);
    if (c.colours) {
      EXPECT_TRUE(Near(image.pixel(5, 3), qRgb(255, 0, 0)));
      EXPECT_TRUE(Near(image.pixel(18, 12), qRgb(255, 255, 255)));
    }
  }
}

}  // namespace
