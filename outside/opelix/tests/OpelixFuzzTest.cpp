// Mutated pictures of every format through every decoding path: they must
// never fault, read outside their bytes or hand out a half picture (run
// this under the sanitizer build too).
#include "Opelix.h"
#include "PictureFixtures.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include <random>

namespace {

using opelixtest::Encoded;
using opelixtest::Quarters;

QByteArray Mutate(QByteArray b, std::mt19937& rng) {
  const int edits = 1 + static_cast<int>(rng() % 4);
  for (int i = 0; i < edits; ++i) {
    const auto at = [&] { return static_cast<qsizetype>(rng() % static_cast<uint32_t>(b.size())); };
    if (b.isEmpty()) break;
    switch (rng() % 5) {
      case 0: b[at()] = static_cast<char>(rng()); break;
      case 1: b.truncate(at()); break;
      case 2: b.insert(at(), static_cast<char>(rng())); break;
      case 3: {
        const qsizetype p = at();
        b[p] = static_cast<char>(b[p] ^ (1 << (rng() % 8)));
        break;
      }
      default: {  // a size or length field set to something large
        const qsizetype p = at();
        for (qsizetype k = p; k < std::min(b.size(), p + 4); ++k) b[k] = static_cast<char>(rng() % 2 ? 0xFF : 0x7F);
        break;
      }
    }
  }
  return b;
}

// Decoders complain about every bad picture; thousands of complaints say
// nothing here.
class QuietDecoders {
 public:
  QuietDecoders() : m_previous(qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {})) {}
  ~QuietDecoders() { qInstallMessageHandler(m_previous); }

 private:
  QtMessageHandler m_previous;
};

class Fuzz : public ::testing::TestWithParam<std::string> {};

TEST_P(Fuzz, MutatedPicturesLoadWholeOrFail) {
  QuietDecoders quiet;
  const QByteArray seed = Encoded(Quarters(24, 16), GetParam());
  QTemporaryDir dir;
  const QByteArray path = dir.filePath("fuzz").toUtf8();
  uint32_t seedValue = 0;
  for (const char c : GetParam()) seedValue = seedValue * 31 + static_cast<unsigned char>(c);
  std::mt19937 rng(seedValue);
  int loaded = 0;
  for (int i = 0; i < 3000; ++i) {
    const QByteArray input = Mutate(seed, rng);
    COpelix picture;
    if (const QImage* image = picture.Load(input.constData(), static_cast<size_t>(input.size()))) {
      ++loaded;
      QRect first;
      ASSERT_TRUE(picture.GetFirstSize(first));
      ASSERT_EQ(first.size(), image->size());
      ASSERT_FALSE(image->isNull());
      ASSERT_TRUE(picture.ZoomInOut(QRect(0, 0, 80, 60), 1));
      const std::vector<uint8_t> bytes = picture.Save(4096, QRect(), 2);
      ASSERT_LE(bytes.size(), 4096u);
    } else {
      ASSERT_TRUE(picture.Image().isNull());
    }
    if (i % 4 == 0) {
      QFile file(QString::fromUtf8(path));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write(input);
      file.close();
      COpelix thumbnail;
      if (const QImage* small = thumbnail.LoadThumbNail(path.constData(), QRect(0, 0, 32, 32), 1)) {
        ASSERT_LE(small->width(), 32);
        ASSERT_LE(small->height(), 32);
      }
    }
  }
  // Some mutations leave the picture whole (a changed colour), so both
  // answers were taken.
  EXPECT_GT(loaded, 0);
  EXPECT_LT(loaded, 3000);
}

INSTANTIATE_TEST_SUITE_P(Opelix, Fuzz, ::testing::Values("jpeg", "png", "bmp", "gif"),
                         [](const auto& info) { return info.param; });

}  // namespace
