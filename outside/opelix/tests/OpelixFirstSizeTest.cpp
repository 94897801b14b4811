// A picture file's first size read from its header alone: the size a load
// of it gives, turned as its orientation tag says; a file that is no
// picture of the door's, or whose header declares none, has none.
#include "JpegBytes.h"
#include "Opelix.h"
#include "PictureFixtures.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

using opelixtest::Encoded;
using opelixtest::JpegOf;
using opelixtest::JpegSegment;
using opelixtest::Quarters;

TEST(FirstSize, ComesFromTheHeaderAsALoadGivesIt) {
  const QImage picture = Quarters(24, 16);
  const QByteArray jpeg = Encoded(picture, "jpeg");
  // A comment of a megabyte before the frame: passed over, never read.
  const QByteArray commented = jpeg.left(2) + JpegSegment(0xFE, QByteArray(65000, 'c')).repeated(16) + jpeg.mid(2);
  struct Case {
    const char* name;
    QByteArray bytes;
    QSize size;  // invalid: none
  } const cases[] = {
      {"a.jpg", jpeg, QSize(24, 16)},
      // Stored as it was taken, its tag saying to turn it a quarter.
      {"turned.jpg", JpegOf(picture, false, QImageIOHandler::TransformationRotate90), QSize(16, 24)},
      {"commented.jpg", commented, QSize(24, 16)},
      {"a.png", Encoded(picture, "png"), QSize(24, 16)},
      {"a.bmp", Encoded(picture, "bmp"), QSize(24, 16)},
      {"a.gif", Encoded(picture, "gif"), QSize(24, 16)},
      {"cut.jpg", jpeg.left(jpeg.indexOf("\xFF\xC0")), QSize()},
      {"note.jpg", QByteArray("not a picture"), QSize()},
      {"empty.png", QByteArray(), QSize()},
  };
  QTemporaryDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QFile file(dir.filePath(QString::fromLatin1(c.name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(c.bytes), c.bytes.size());
    file.close();
    QSize size;
    EXPECT_EQ(COpelix::ReadFirstSize(file.fileName().toUtf8().constData(), size), c.size.isValid());
    if (c.size.isValid()) {
      EXPECT_EQ(size, c.size);
    }
  }
  // Nothing that is not a regular file is opened as one: a FIFO nobody
  // writes would hold the window for ever.
  const QByteArray fifo = dir.filePath(QStringLiteral("fifo.jpg")).toUtf8();
  ASSERT_EQ(mkfifo(fifo.constData(), 0600), 0);
  QSize size;
  EXPECT_FALSE(COpelix::ReadFirstSize(fifo.constData(), size));
  EXPECT_FALSE(COpelix::ReadFirstSize(dir.path().toUtf8().constData(), size));
  EXPECT_FALSE(COpelix::ReadFirstSize(dir.filePath(QStringLiteral("missing.png")).toUtf8().constData(), size));
}

}  // namespace
