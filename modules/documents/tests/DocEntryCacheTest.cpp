// The entry cache's bookkeeping against a fake thumbnailer: which sizes
// exist, and what a mode switch must make. Thumbnails are made off the
// window's thread, so each ask is settled before its answer is looked at.
#include "DocEntryCache.h"
#include "PictureWork.h"
#include "PngBytes.h"
#include "ThumbnailMaker.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// What the toolkit's image readers say while it lasts.
class CSaidByToolkit {
 public:
  explicit CSaidByToolkit(std::vector<std::string>& said) {
    s_said = &said;
    m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
      s_said->push_back(text.toStdString());
    });
  }
  ~CSaidByToolkit() { qInstallMessageHandler(m_previous); }

 private:
  static inline std::vector<std::string>* s_said = nullptr;
  QtMessageHandler m_previous;
};

class CFakeThumbnailer : public IDocThumbnailer {
 public:
  bool LooksLikePicture(const std::string& path) override { return headers.count(path) > 0; }
  QImage Thumbnail(const std::string& path, int size) override {
    made.push_back(path + "@" + std::to_string(size));
    if (broken.count(path)) return {};
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    return image;
  }
  std::set<std::string> headers;
  std::set<std::string> broken;
  std::vector<std::string> made;
};

TEST(DocEntryCache, EachSizeIsMadeOnceAndOnlyWhenAsked) {
  auto fake = std::make_shared<CFakeThumbnailer>();
  fake->headers = {"a.jpg"};
  CDocEntryCache cache(fake);
  std::vector<int32_t> ready;
  cache.SetReady([&ready](int32_t id) { ready.push_back(id); });
  cache.Put(1, {"a.jpg"}, "a.jpg");
  cache.Put(2, {"b.txt"}, "");
  EXPECT_TRUE(fake->made.empty());  // adding makes nothing
  EXPECT_FALSE(cache.HasImage(1, 96));
  EXPECT_TRUE(cache.Image(1, 96).isNull());  // asked for: the icon is drawn meanwhile
  EXPECT_TRUE(cache.Image(1, 32).isNull());
  EXPECT_FALSE(cache.HasImage(1, 96));
  CThumbnailMaker::Settle();
  EXPECT_EQ(ready, (std::vector<int32_t>{1, 1}));
  EXPECT_FALSE(cache.Image(1, 96).isNull());
  EXPECT_FALSE(cache.Image(1, 32).isNull());
  EXPECT_FALSE(cache.Image(1, 96).isNull());  // the second switch to 96 makes nothing
  EXPECT_TRUE(cache.Image(2, 96).isNull());   // no picture: the icon is drawn
  CThumbnailMaker::Settle();
  std::vector<std::string> made = fake->made;
  std::sort(made.begin(), made.end());
  EXPECT_EQ(made, (std::vector<std::string>{"a.jpg@32", "a.jpg@96"}));
  EXPECT_EQ(cache.MadeCount(), 2);
  EXPECT_TRUE(cache.HasImage(1, 96));
  EXPECT_FALSE(cache.HasImage(1, 64));
  // Putting the same record again (a filter change) keeps its images.
  cache.Put(1, {"a.jpg"}, "a.jpg");
  EXPECT_TRUE(cache.HasImage(1, 96));
  // Another picture path (a rename) drops them; a thumbnail of the old path
  // that arrives after the rename is not taken for the new one.
  EXPECT_TRUE(cache.Image(1, 64).isNull());
  fake->headers.insert("c.jpg");
  cache.Put(1, {"c.jpg"}, "c.jpg");
  CThumbnailMaker::Settle();
  EXPECT_FALSE(cache.HasImage(1, 96));
  EXPECT_FALSE(cache.HasImage(1, 64));
}

TEST(DocEntryCache, AThumbnailThatFailsTakesThePictureMark) {
  auto fake = std::make_shared<CFakeThumbnailer>();
  fake->headers = {"bad.jpg"};
  fake->broken = {"bad.jpg"};
  CDocEntryCache cache(fake);
  cache.Put(1, {"bad.jpg"}, "bad.jpg");
  EXPECT_TRUE(cache.IsPicture(1));  // the header passed
  EXPECT_TRUE(cache.Image(1, 64).isNull());
  CThumbnailMaker::Settle();
  EXPECT_FALSE(cache.Find(1)->picture);
  EXPECT_TRUE(cache.HasImage(1, 64));
  EXPECT_TRUE(cache.Image(1, 96).isNull());
  CThumbnailMaker::Settle();
  EXPECT_EQ(fake->made.size(), 1u);  // no second try at another size
}

// A chunk of a PNG: length, type, data and its check sum.
QByteArray PngChunk(const char* type, const QByteArray& data) {
  QByteArray chunk;
  for (int shift = 24; shift >= 0; shift -= 8) chunk.append(static_cast<char>(data.size() >> shift));
  const QByteArray body = QByteArray(type, 4) + data;
  const uLong sum = crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(body.constData()),
                          static_cast<uInt>(body.size()));
  chunk += body;
  for (int shift = 24; shift >= 0; shift -= 8) chunk.append(static_cast<char>(sum >> shift));
  return chunk;
}

// A compressed text chunk of bytes that inflate to size bytes, or (size 0)
// of bytes that do not inflate at all.
QByteArray TextChunk(int size) {
  QByteArray text = size > 0 ? qCompress(QByteArray(size, 'a')).mid(4) : QByteArray("damaged");
  return PngChunk("zTXt", QByteArray("Comment\0\0", 9) + text);
}

// The list marks its pictures on the window's thread, for every file of a
// folder: from the header alone. A PNG of one pixel with text chunks of
// megabytes (which the image reader inflates before any pixel, and of
// which it complains when one is damaged) and one declaring a picture past
// any bound are marked without a decoder going through any of it.
TEST(DocEntryCache, TheRealThumbnailerReadsHeadersOnly) {
  COpelixThumbnailer real;
  EXPECT_FALSE(real.LooksLikePicture("/nonexistent/file.jpg"));
  EXPECT_TRUE(real.Thumbnail("/nonexistent/file.jpg", 32).isNull());

  QImage pixel(1, 1, QImage::Format_RGB32);
  pixel.fill(Qt::red);
  QByteArray png;
  QBuffer buffer(&png);
  ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
  ASSERT_TRUE(pixel.save(&buffer, "png"));
  constexpr int kHeaderEnd = 33;  // signature and header chunk
  QByteArray texts;
  for (int i = 0; i < 3; ++i) texts += TextChunk(7 << 20);
  texts += TextChunk(0);
  struct Case {
    const char* name;
    QByteArray bytes;
    bool picture;
  } const cases[] = {
      {"texts.png", png.left(kHeaderEnd) + texts + png.mid(kHeaderEnd), true},
      {"huge.png", opelixtest::PngDeclaring(100000, 100000, 8, PNG_COLOR_TYPE_RGB, 1), true},
      {"note.png", QByteArray("not a picture"), false},
  };
  QTemporaryDir dir;
  std::vector<std::string> said;
  CSaidByToolkit listen(said);
  KeepLastPictureWork(CPictureWork{1, 1, 1, true});  // no decode since
  for (const Case& c : cases) {
    const QString path = dir.filePath(QString::fromLatin1(c.name));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(c.bytes), c.bytes.size());
    file.close();
    EXPECT_EQ(real.LooksLikePicture(path.toStdString()), c.picture) << c.name;
  }
  EXPECT_EQ(said, std::vector<std::string>{});
  EXPECT_EQ(LastPictureWork().done, 1u);
}

}  // namespace
