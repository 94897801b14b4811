// bench_png: PNG files as the suite meets them, decoded through the image
// library (COpelix) from their files as the document list's 96-pixel
// thumbnails, and whole as a picture pasted as a face is:
// - TextChunks20, TextChunks100: a 1 x 1 picture carrying 20 or 100
//   compressed text chunks of 7.9 MB of text each (7.7 KB a chunk in the
//   file; just under the 8,000,000 bytes libpng inflates of a chunk);
// - Scan10000x7000: an A3 page scanned in colour at 600 dpi, 8-bit RGB,
//   four flat quarters, its rows compressed to a few hundred kilobytes.
// The files are written once a run, as the PNG tests make them
// (tests/PngPictures.h: image data made of runs of identical rows, deflated
// as it is made).
//
// Counters: held_mb (the process's peak resident memory over its resident
// memory before, while the picture is made), work_mb (the decode's counted
// work, PictureWork.h), file_mb.
#include "BenchFolder.h"
#include "BenchMain.h"
#include "PictureDecodes.h"
#include "PictureWork.h"
#include "PngPictures.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <functional>
#include <string>

namespace {

using opelixtest::OrangeDot;
using opelixtest::Repeated;
using opelixtest::ScannedColourPage;
using opelixtest::Ztxt;

struct CPngFile {
  const char* name;
  std::function<QByteArray()> make;
};

const CPngFile kFiles[] = {
    {"TextChunks20", [] { return OrangeDot(Repeated(Ztxt(), 20)); }},
    {"TextChunks100", [] { return OrangeDot(Repeated(Ztxt(), 100)); }},
    {"Scan10000x7000", ScannedColourPage},
};

CBenchFolder& Folder() {
  static CBenchFolder folder("png");
  return folder;
}

std::string PathOf(const CPngFile& file) { return Folder().Path() + "/" + file.name + ".png"; }

void Decode(benchmark::State& state, const CPngFile& file, bool whole) {
  const std::string path = PathOf(file);
  if (!TimeDecodes(state, path, whole)) return;
  state.counters["work_mb"] = static_cast<double>(LastPictureWork().done) / (1 << 20);
  state.counters["file_mb"] = FileMb(path);
}

void BM_PngThumbnail(benchmark::State& state) { Decode(state, kFiles[state.range(0)], false); }
void BM_PngWhole(benchmark::State& state) { Decode(state, kFiles[state.range(0)], true); }

BENCHMARK(BM_PngThumbnail)->ArgName("file")->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PngWhole)->ArgName("file")->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarks(argc, argv, [] {
    for (const CPngFile& file : kFiles) {
      const QByteArray bytes = file.make();
      std::ofstream out(PathOf(file), std::ios::binary);
      out.write(bytes.constData(), bytes.size());
      if (!out) return false;
    }
    return true;
  });
}
