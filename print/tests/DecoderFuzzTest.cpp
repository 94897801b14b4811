// Random and mutated inputs for both decoders: they must neither fault nor
// read outside their records (run this under the sanitizer build too).
#include "InkData.h"
#include "OImageData.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <random>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A valid stream with every record kind, as seed for mutations.
Bytes InkSeed() {
  return {0x10, 22, 0x01, 0x00, 0x05, 0x04, 10, 20, 30, 0, 0x30, 0, 16, 0, 4, 0x33, 0x01, 0x02,
          0x02, 7, 8, 0, 8, 0, 0x4F, 0x8F, 0x04,  // stroke
          0x11, 0x00,                             // line break
          0x12, 5, 0x01, 0x00, 0x33, 0x01, 0x03,  // space
          0x13, 9, 0x01, 0x00, 0x02, 0x05, 'A', 0x82, 0xA0, 0x82, 0x00,  // text with a lone lead byte
          0x00};
}

// Each seed has two rows behind an 8-byte header that holds the highest x and y, so 23 means 24
// pixels. Kind 0 has two bytes before its 3-byte rows, kind 1 a two-byte length before each row,
// and kind 2 ends in a run far longer than its row, which the decoder has to cut.
Bytes ImageSeed(int compression) {
  if (compression == 0) return {1, 0, 23, 0, 1, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6};
  if (compression == 1) return {1, 0, 15, 0, 1, 0, 0, 1, 2, 0, 0xFF, 0xF0, 3, 0, 0x01, 0x0F, 0x00};
  return {1, 0, 23, 0, 1, 0, 0, 2, 0xFE, 0x00, 0x01, 0x80, 0x01, 0x81, 0x33};
}

// Makes one to four edits: overwrite a byte, cut the tail, insert a byte or flip a bit. A cut can
// leave nothing, so the other edits check for empty first, while an insert then goes in at 0.
Bytes Mutate(Bytes b, std::mt19937& rng) {
  const int edits = 1 + static_cast<int>(rng() % 4);
  for (int i = 0; i < edits; ++i) {
    switch (rng() % 4) {
      case 0:
        if (!b.empty()) b[rng() % b.size()] = static_cast<uint8_t>(rng());
        break;
      case 1:
        if (!b.empty()) b.resize(rng() % b.size());
        break;
      case 2: b.insert(b.begin() + (b.empty() ? 0 : rng() % b.size()), static_cast<uint8_t>(rng())); break;
      default:
        if (!b.empty()) b[rng() % b.size()] ^= static_cast<uint8_t>(1u << (rng() % 8));
        break;
    }
  }
  return b;
}

Bytes Random(std::mt19937& rng) {
  Bytes b(rng() % 300);
  for (auto& x : b) x = static_cast<uint8_t>(rng());
  return b;
}

TEST(DecoderFuzz, InkStreamsNeverFault) {
  std::mt19937 rng(1234);
  QImage image(160, 160, QImage::Format_RGB32);
  QPainter painter(&image);
  for (int i = 0; i < 3000; ++i) {
    // The fixed seed makes a failure repeatable; odd rounds stay close to a valid stream, even
    // ones are noise.
    const Bytes input = i % 2 ? Mutate(InkSeed(), rng) : Random(rng);
    // An empty stream answers kEmptyStream, which would fail the check for 1 below.
    if (input.empty()) continue;
    CInkData ink;
    int used = 0;
    const int result = ink.ImageSetToDC(&painter, &used, input.data(), static_cast<uint16_t>(input.size()),
                                        1 + static_cast<int>(rng() % 160), 1 + static_cast<int>(rng() % 40));
    ASSERT_EQ(result, 1);
    // The height is 2 plus at least one line, and a line is at least 1 high.
    ASSERT_GE(used, 3);
    // Zero sizes make CalcHeight use those of the draw before it.
    ASSERT_GE(ink.CalcHeight(&painter, 0, 0), 3);
  }
}

TEST(DecoderFuzz, OrganizerImagesNeverFault) {
  std::mt19937 rng(5678);
  QImage image(300, 300, QImage::Format_RGB32);
  QPainter painter(&image);
  for (int i = 0; i < 6000; ++i) {
    // Odd rounds still reach all three seeds: i = 1, 3, 5 give kinds 1, 0, 2.
    const Bytes input = i % 2 ? Mutate(ImageSeed(i % 3), rng) : Random(rng);
    COImageData decoder;
    if (decoder.ImgDataSet(input.data(), static_cast<uint16_t>(input.size())) != 1) {
      ASSERT_EQ(decoder.GetImageRect(nullptr, nullptr), 0);
      continue;
    }
    uint16_t w = 0, h = 0;
    ASSERT_EQ(decoder.GetImageRect(&w, &h), 1);
    ASSERT_GT(w, 0);
    ASSERT_GT(h, 0);
    CMonoBitmap bitmap;
    // A record can be taken and still fail to unpack, so the size is checked only on success; the
    // drawing after it runs either way.
    if (decoder.ImageConvertToBMP(&bitmap) == 1) {
      ASSERT_EQ(bitmap.bits.size(), static_cast<size_t>(bitmap.widthBytes) * h);
    }
    decoder.ImageSetToDC(&painter);
  }
}

}  // namespace
