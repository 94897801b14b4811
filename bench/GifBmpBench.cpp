// bench_gifbmp: GIFs and bitmaps decoded through the image library
// (COpelix) from their bytes, as a face picture field or a pasted picture
// is: the document list's 96-pixel thumbnail, and the picture whole.
//
// The pictures are made once a run:
// - LzwBomb1.5MB, LzwBomb3MB: a GIF of one pixel whose codes (a table
//   grown to 4,096 strings, then its longest, 3,839 pixels, again and
//   again) stand for 4 and 8 billion pixels: decoded at once, the codes
//   taken only until its one pixel is made;
// - GifNoise8000x6000: 256 colours in no order, the slowest a GIF's codes
//   decode (every code a pixel or two), 96 million pixels made (half the
//   bound): twice the time is a GIF's longest;
// - Bmp24Bits8000x6000, BmpRuns8000x6000 (8 bits in runs), and a
//   black-and-white scan of an A3 page at 600 dpi, Bmp1BitA3At600Dpi
//   (7016 x 9921).
//
// Counters: held_mb (the process's peak resident memory over its resident
// memory before, while the picture is made: what the decode held), file_mb.
#include "BenchMain.h"
#include "BmpBytes.h"
#include "GifBytes.h"
#include "PictureDecodes.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

struct CPicture {
  const char* name;
  QByteArray bytes;
};

std::vector<CPicture>& Pictures() {
  static std::vector<CPicture> pictures;
  return pictures;
}

QList<QRgb> Palette() {
  QList<QRgb> colours;
  for (int i = 0; i < 256; ++i) colours << qRgb(i, 255 - i, (i * 7) & 0xFF);
  return colours;
}

QByteArray NoiseGif(int width, int height) {
  std::mt19937 rng(1);
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (uint8_t& p : pixels) p = static_cast<uint8_t>(rng());
  return opelixtest::GifFile(pixels, width, height, Palette(), opelixtest::CGifShape{});
}

QByteArray Bitmap(int width, int height, int bits, uint32_t compression) {
  opelixtest::CBmpShape shape;
  shape.bits = bits;
  shape.compression = compression;
  if (bits <= 8) shape.colours = Palette().mid(0, 1 << bits);
  return opelixtest::BmpFile(width, height, shape, [bits](int x, int y) {
    const uint32_t v = static_cast<uint32_t>(x / 5 * 2654435761u ^ y / 3 * 40503u);
    return bits <= 8 ? v & ((1u << bits) - 1) : v;
  });
}

bool MakePictures() {
  const std::vector<uint8_t> one(1, 0);
  Pictures() = {
      {"LzwBomb1.5MB", opelixtest::GifFile(one, 1, 1, Palette(), {}, opelixtest::LzwBomb(1536u << 10))},
      {"LzwBomb3MB", opelixtest::GifFile(one, 1, 1, Palette(), {}, opelixtest::LzwBomb(3u << 20))},
      {"GifNoise8000x6000", NoiseGif(8000, 6000)},
      {"Bmp24Bits8000x6000", Bitmap(8000, 6000, 24, 0)},
      {"BmpRuns8000x6000", Bitmap(8000, 6000, 8, 1)},
      {"Bmp1BitA3At600Dpi", Bitmap(7016, 9921, 1, 0)},
  };
  return true;
}

void Decode(benchmark::State& state, bool whole) {
  const CPicture& picture = Pictures()[static_cast<size_t>(state.range(0))];
  state.SetLabel(picture.name);
  if (TimeDecodes(state, picture.bytes, whole))
    state.counters["file_mb"] = static_cast<double>(picture.bytes.size()) / (1 << 20);
}

void BM_Thumbnail(benchmark::State& state) { Decode(state, false); }
void BM_Whole(benchmark::State& state) { Decode(state, true); }

BENCHMARK(BM_Thumbnail)->ArgName("picture")->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Whole)->ArgName("picture")->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, MakePictures); }
