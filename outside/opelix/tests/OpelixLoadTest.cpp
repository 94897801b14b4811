// Loading pictures of every format a user has: whole ones decode with their
// colours and size; cut-off and damaged ones answer failure and leave the
// object empty; thumbnails fit their cell.
#include "Opelix.h"
#include "PictureFixtures.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

using opelixtest::Encoded;
using opelixtest::Quarters;

using opelixtest::Near;

// Samples the centre of each quarter, far from the borders where lossy compression or scaling
// mixes neighbouring colours. For 64x48 the points are (16,12), (48,12), (16,36) and (48,36). The
// points follow from the image's own size, so whole pictures and thumbnails use the same check.
void ExpectQuarters(const QImage& image) {
  const int w = image.width(), h = image.height();
  EXPECT_TRUE(Near(image.pixel(w / 4, h / 4), qRgb(255, 0, 0)));
  EXPECT_TRUE(Near(image.pixel(3 * w / 4, h / 4), qRgb(0, 255, 0)));
  EXPECT_TRUE(Near(image.pixel(w / 4, 3 * h / 4), qRgb(0, 0, 255)));
  EXPECT_TRUE(Near(image.pixel(3 * w / 4, 3 * h / 4), qRgb(255, 255, 255)));
}

const QImage* LoadBytes(COpelix& picture, const QByteArray& bytes) {
  return picture.Load(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// A failed load has to clear two things, the image and the first size, so both are asked: an
// object that dropped its pixels but still answered a size would not count as empty.
bool Empty(const COpelix& picture) {
  QRect size;
  return picture.Image().isNull() && !picture.GetFirstSize(size);
}

// Damage a user meets in each format, each where the decoder or the
// framing can tell.
void Damage(const std::string& format, QByteArray& b) {
  // Two marker bytes and two length bytes come before the precision, hence 4. FF C0 marks a
  // baseline frame; in a progressive file the search could give -1 and some other byte would be
  // changed.
  if (format == "jpeg") {
    b[b.indexOf("\xFF\xC0") + 4] = 0;  // sample precision 0 in the frame header
  } else if (format == "png") {
    // Past the four letters of the chunk's name and six bytes of its data, so the flipped bit lies
    // in the compressed stream, behind the two-byte zlib header.
    const qsizetype data = b.indexOf("IDAT") + 10;
    b[data] = static_cast<char>(b[data] ^ 0x40);  // no longer matches its CRC
  } else if (format == "bmp") {
    // The 14-byte file header and 14 bytes of the info header lead to the low byte of the bits per
    // pixel.
    b[28] = 7;  // no such depth
  } else {
    // 13 bytes of signature and screen descriptor, 768 of a 256-colour table, then 12 for the
    // image descriptor (10), the code size and the first block's length. The offsets hold only
    // with a full global table and no extension before the image.
    for (int i = 13 + 768 + 12; i < 13 + 768 + 40; ++i) b[i] = '\xFF';  // LZW codes past the table
  }
}

// The parameter is the format's name, which picks the encoder, the kind of damage and the file's
// suffix.
class EveryFormat : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryFormat, AWholePictureLoadsFromBytesAPathAndAnImage) {
  const QByteArray bytes = Encoded(Quarters(64, 48), GetParam());
  ASSERT_FALSE(bytes.isEmpty());
  QTemporaryDir dir;
  const QString path = dir.filePath("picture." + QString::fromStdString(GetParam()));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
  // Closed before the load by path, since bytes still buffered in the QFile would be missing from
  // what is read.
  file.close();

  COpelix fromBytes, fromPath, fromImage;
  const std::vector<const QImage*> loaded{LoadBytes(fromBytes, bytes), fromPath.Load(path.toUtf8().constData()),
                                          fromImage.Load(QImage::fromData(bytes))};
  for (const QImage* image : loaded) {
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size(), QSize(64, 48));
    ExpectQuarters(*image);
  }
  for (const COpelix* picture : {&fromBytes, &fromPath, &fromImage}) {
    QRect size;
    ASSERT_TRUE(picture->GetFirstSize(size));
    EXPECT_EQ(size, QRect(0, 0, 64, 48));
  }
}

// The whole picture is loaded again before each cut, so the emptiness afterwards shows that the
// failed load dropped a held picture. Cuts run from one byte to one short of the end; no bytes at
// all is a case of WhatIsNoPictureFails.
TEST_P(EveryFormat, EveryCutOffPictureFailsAndDropsThePictureHeldBefore) {
  const QByteArray bytes = Encoded(Quarters(64, 48), GetParam());
  COpelix picture;
  for (qsizetype cut = 1; cut < bytes.size(); ++cut) {
    ASSERT_NE(LoadBytes(picture, bytes), nullptr);
    ASSERT_EQ(LoadBytes(picture, bytes.left(cut)), nullptr) << "cut at " << cut << " of " << bytes.size();
    ASSERT_TRUE(Empty(picture));
  }
}

TEST_P(EveryFormat, ADamagedPictureFails) {
  QByteArray bytes = Encoded(Quarters(64, 48), GetParam());
  Damage(GetParam(), bytes);
  COpelix picture;
  EXPECT_EQ(LoadBytes(picture, bytes), nullptr);
  EXPECT_TRUE(Empty(picture));
}

TEST_P(EveryFormat, AThumbnailFitsItsCellFromTheTopLeftAndKeepsTheFirstSize) {
  QTemporaryDir dir;
  // No suffix, so the name gives no hint of the format.
  const QString path = dir.filePath("picture");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(Encoded(Quarters(200, 100), GetParam()));
  file.close();
  struct Case {
    int cell;
    QSize shown;
  };
  // The source is twice as wide as high, so the width fills the square cell and the height is half
  // of it. The 400 cell is larger than the picture: the thumbnail is scaled up to 400x200, while
  // the first size stays 200x100.
  for (const Case& c : {Case{32, {32, 16}}, Case{64, {64, 32}}, Case{96, {96, 48}}, Case{400, {400, 200}}}) {
    COpelix picture;
    const QImage* thumbnail = picture.LoadThumbNail(path.toUtf8().constData(), QRect(0, 0, c.cell, c.cell), 1);
    ASSERT_NE(thumbnail, nullptr) << c.cell;
    EXPECT_EQ(thumbnail->size(), c.shown);
    ExpectQuarters(*thumbnail);
    QRect first;
    ASSERT_TRUE(picture.GetFirstSize(first));
    EXPECT_EQ(first, QRect(0, 0, 200, 100));
  }
}

// The format's name becomes the test's suffix, so a new value must be made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Opelix, EveryFormat, ::testing::Values("jpeg", "png", "bmp", "gif"),
                         [](const auto& info) { return info.param; });

TEST(OpelixLoad, WhatIsNoPictureFails) {
  QTemporaryDir dir;
  const QString text = dir.filePath("note.jpg");
  QFile file(text);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("not a picture\n");
  file.close();
  const QByteArray xpm = "/* XPM */\nstatic char* x[] = {\"1 1 1 1\", \"a c #FF0000\", \"a\"};\n";
  // Kept as named strings because the cases capture them by reference and pass their c_str() when
  // run in the loop below.
  const std::string missing = dir.filePath("missing.png").toStdString();
  const std::string folder = dir.path().toStdString();
  const std::string textPath = text.toStdString();

  // The casts and the size_t lengths choose the overload meant, bytes with a length or a path,
  // where a bare null would not say which.
  const std::vector<std::pair<const char*, std::function<const QImage*(COpelix&)>>> cases{
      {"empty bytes", [](COpelix& p) { return p.Load("", size_t{0}); }},
      {"null bytes", [](COpelix& p) { return p.Load(static_cast<const void*>(nullptr), size_t{10}); }},
      {"a signature alone", [](COpelix& p) { return p.Load("\x89PNG\r\n\x1a\n", size_t{8}); }},
      {"a format the suite does not read", [&](COpelix& p) { return LoadBytes(p, xpm); }},
      {"a text file", [&](COpelix& p) { return p.Load(textPath.c_str()); }},
      {"a missing file", [&](COpelix& p) { return p.Load(missing.c_str()); }},
      {"a folder", [&](COpelix& p) { return p.Load(folder.c_str()); }},
      {"no path", [](COpelix& p) { return p.Load(static_cast<const char*>(nullptr)); }},
      {"a null image", [](COpelix& p) { return p.Load(QImage()); }},
      {"a thumbnail of a text file", [&](COpelix& p) { return p.LoadThumbNail(textPath.c_str(), QRect(0, 0, 32, 32), 1); }},
      {"a thumbnail of a missing file",
       [&](COpelix& p) { return p.LoadThumbNail(missing.c_str(), QRect(0, 0, 32, 32), 1); }},
  };
  for (const auto& [what, load] : cases) {
    COpelix picture;
    EXPECT_EQ(load(picture), nullptr) << what;
    EXPECT_TRUE(Empty(picture)) << what;
  }
}

// The content decides the format, whatever the name says.
TEST(OpelixLoad, APictureUnderAnotherFormatsNameLoads) {
  QTemporaryDir dir;
  const QString path = dir.filePath("face.jpg");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(Encoded(Quarters(20, 10), "png"));
  file.close();
  COpelix picture;
  const QImage* image = picture.Load(path.toUtf8().constData());
  ASSERT_NE(image, nullptr);
  // Compared exactly, as PNG loses nothing; (2,2) lies inside the red quarter, which is 10x5 here.
  EXPECT_EQ(image->pixel(2, 2), qRgb(255, 0, 0));
}

// A camera's picture stored on its side, with the turn in its orientation
// tag: shown upright, its first size the upright one, and its thumbnail
// fitted upright.
TEST(OpelixLoad, APictureStoredOnItsSideIsShownUpright) {
  QTemporaryDir dir;
  const QString path = dir.filePath("turned.jpg");
  QImageWriter writer(path, "jpeg");
  writer.setQuality(95);
  // The writer records the turn in the file and leaves the pixels stored as 200x100, so a loader
  // that ignored the tag would answer that size.
  writer.setTransformation(QImageIOHandler::TransformationRotate90);
  ASSERT_TRUE(writer.write(Quarters(200, 100)));

  COpelix picture;
  const QImage* image = picture.Load(path.toUtf8().constData());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->size(), QSize(100, 200));
  // Turned clockwise: the red quarter now at the top right.
  EXPECT_TRUE(Near(image->pixel(75, 50), qRgb(255, 0, 0)));
  QRect first;
  ASSERT_TRUE(picture.GetFirstSize(first));
  EXPECT_EQ(first, QRect(0, 0, 100, 200));

  COpelix thumbnail;
  const QImage* small = thumbnail.LoadThumbNail(path.toUtf8().constData(), QRect(0, 0, 64, 64), 1);
  ASSERT_NE(small, nullptr);
  // The upright 100x200 fitted into 64x64 gives 32x64; without the turn it would be 64x32. The
  // point (24,16) below is the centre of the top right quarter at this size.
  EXPECT_EQ(small->size(), QSize(32, 64));
  EXPECT_TRUE(Near(small->pixel(24, 16), qRgb(255, 0, 0)));
  ASSERT_TRUE(thumbnail.GetFirstSize(first));
  EXPECT_EQ(first, QRect(0, 0, 100, 200));
}

}  // namespace
