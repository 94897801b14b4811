// GIFs and bitmaps of every kind the decoders read (growing LZW tables,
// interlaced and see-through images, local tables; runs, masks, the oldest
// header), damaged at every byte: each loads whole or fails, never reads or
// writes outside its bytes (run this under the sanitizer build too), and
// counts no more than its forecast and holds no more than it may. (Without
// a forecast each decoder stops at the bound by its own count: OpelixGifTest,
// OpelixBmpTest.)
#include "BmpBytes.h"
#include "GifBytes.h"
#include "Opelix.h"
#include "OpelixLoads.h"
#include "PictureBytes.h"
#include "PictureWork.h"

#include <gtest/gtest.h>

#include <QtGlobal>

#include <array>
#include <functional>
#include <random>
#include <vector>

namespace {

using opelixtest::LoadThumbnail;
using opelixtest::LoadWhole;

QList<QRgb> DamageColours(int count) {
  QList<QRgb> colours;
  for (int i = 0; i < count; ++i) colours << qRgb(i * 5, 100 + i, 255 - i);
  return colours;
}

std::vector<uint8_t> Speckled(int width, int height, int colours) {
  std::mt19937 rng(5);
  std::vector<uint8_t> out(static_cast<size_t>(width * height));
  for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<uint8_t>(i % 7 == 0 ? rng() % colours : i / 9 % colours);
  return out;
}

QByteArray GifSeed(const opelixtest::CGifShape& shape, int colours) {
  return opelixtest::GifFile(Speckled(24, 13, colours), 24, 13, DamageColours(colours), shape);
}

QByteArray BmpSeed(int bits, uint32_t compression, int headerSize, std::array<uint32_t, 4> masks = {}) {
  opelixtest::CBmpShape shape;
  shape.bits = bits;
  shape.compression = compression;
  shape.headerSize = headerSize;
  if (bits <= 8) shape.colours = DamageColours(1 << bits);
  for (int i = 0; i < 4; ++i) shape.masks[i] = masks[static_cast<size_t>(i)];
  const std::vector<uint8_t> pixels = Speckled(19, 11, bits <= 8 ? 1 << bits : 256);
  return opelixtest::BmpFile(19, 11, shape, [&](int x, int y) {
    const uint32_t v = pixels[static_cast<size_t>(y * 19 + x)];
    return bits <= 8 ? v : v * 0x01030507u;
  });
}

struct SeedCase {
  const char* name;
  std::function<QByteArray()> make;
};

const SeedCase kSeeds[] = {
    {"GifGrowingTable", [] { return GifSeed({}, 200); }},
    {"GifInterlacedSeeThrough",
     [] {
       opelixtest::CGifShape shape;
       shape.interlaced = true;
       shape.transparent = 3;
       return GifSeed(shape, 16);
     }},
    {"GifLocalTableSmallestCodes",
     [] {
       opelixtest::CGifShape shape;
       shape.global = false;
       shape.local = true;
       shape.codeSize = 2;
       shape.screenWidth = 30;
       shape.left = 3;
       return GifSeed(shape, 4);
     }},
    {"BmpRuns8", [] { return BmpSeed(8, 1, 40); }},
    {"BmpRuns4", [] { return BmpSeed(4, 2, 40); }},
    {"BmpMasked32WithAlpha", [] { return BmpSeed(32, 3, 108, {0xFF0000, 0xFF00, 0xFF, 0xFF000000u}); }},
    {"BmpMasked16", [] { return BmpSeed(16, 3, 40, {0xF800, 0x07E0, 0x001F, 0}); }},
    {"Bmp1Bit", [] { return BmpSeed(1, 0, 40); }},
    {"Bmp4BitOldestHeader", [] { return BmpSeed(4, 0, 12); }},
};

class QuietDamage {
 public:
  QuietDamage() : m_previous(qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {})) {}
  ~QuietDamage() { qInstallMessageHandler(m_previous); }

 private:
  QtMessageHandler m_previous;
};

// One damaged file through the door, whole and as a thumbnail.
void ExpectWholeOrFailedWithinTheBound(const QByteArray& bytes) {
  const EPictureKind kind =
      PictureKindOf(reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<size_t>(bytes.size()));
  for (const bool whole : {true, false}) {
    KeepLastPictureWork(CPictureWork{});
    COpelix opelix;
    const QImage* image = whole ? LoadWhole(opelix, bytes) : LoadThumbnail(opelix, bytes, QSize(8, 8));
    if (image) {
      ASSERT_FALSE(image->isNull());
      if (!whole) {
        ASSERT_LE(image->width(), 8);
      }
    } else {
      ASSERT_TRUE(opelix.Image().isNull());
    }
    if (kind != EPictureKind::Gif && kind != EPictureKind::Bmp) continue;
    const CPictureWork work = LastPictureWork();
    ASSERT_LE(work.done, work.budget) << "counted more than its forecast";
    ASSERT_LE(work.budget, MostPictureWork(kind));
    ASSERT_LE(work.held, MostPictureHeld(kind));
  }
}

TEST(GifBmpDamage, EveryByteDamagedLoadsWholeOrFailsWithinTheBound) {
  QuietDamage quiet;
  for (const SeedCase& c : kSeeds) {
    SCOPED_TRACE(c.name);
    const QByteArray seed = c.make();
    ASSERT_FALSE(seed.isEmpty());
    COpelix whole;
    ASSERT_NE(LoadWhole(whole, seed), nullptr);
    for (qsizetype at = 0; at < seed.size(); ++at) {
      const auto b = static_cast<unsigned char>(seed[at]);
      for (const unsigned char value : {0x00, 0xFF, b ^ 0x80}) {
        QByteArray damaged = seed;
        damaged[at] = static_cast<char>(value);
        ExpectWholeOrFailedWithinTheBound(damaged);
      }
    }
  }
}

}  // namespace
