// bench_png: PNG files as the suite meets them, decoded through the image
// library (COpelix) from their files as the document list's 96-pixel
// thumbnails, and whole as a picture pasted as a face is:
// - TextChunks20, TextChunks100: a 1 x 1 picture carrying 20 or 100
//   compressed text chunks of 7.9 MB of text each (7.7 KB a chunk in the
//   file; just under the 8,000,000 bytes libpng inflates of a chunk);
// - Scan10000x7000: an A3 page scanned in colour at 600 dpi, 8-bit RGB,
//   four flat quarters, its rows compressed to a few hundred kilobytes.
// The files are written once a run (tests/PngBytes.h: image data made of
// runs of identical rows, deflated as it is made).
//
// Counters: held_mb (the process's peak resident memory over its resident
// memory before, while the picture is made), work_mb (the decode's counted
// work, PictureWork.h), file_mb.
#include "BenchFolder.h"
#include "BenchMain.h"
#include "Opelix.h"
#include "PictureWork.h"
#include "PngBytes.h"

#include <benchmark/benchmark.h>

#include <QImage>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>

namespace {

using opelixtest::DeflatedRuns;
using opelixtest::FilteredRow;
using opelixtest::PngChunk;
using opelixtest::PngHeaderData;
using opelixtest::PngOfParts;
using opelixtest::RowAsAbove;

QByteArray TextChunks(int chunks) {
  const QByteArray text = PngChunk("zTXt", QByteArray("Comment\0\0", 9) + DeflatedRuns({{QByteArray(7900000, 'a'), 1}}));
  QByteArray before;
  for (int i = 0; i < chunks; ++i) before.append(text);
  return PngOfParts(PngHeaderData(1, 1, 8, 2, false), before, DeflatedRuns({{FilteredRow(QByteArray(3, '\x40')), 1}}));
}

QByteArray Scan() {
  constexpr int kWidth = 10000, kHeight = 7000;
  QByteArray top, bottom;
  for (int x = 0; x < kWidth; ++x) {
    top.append(x < kWidth / 2 ? QByteArray("\xFF\x00\x00", 3) : QByteArray("\x00\xFF\x00", 3));
    bottom.append(x < kWidth / 2 ? QByteArray("\x00\x00\xFF", 3) : QByteArray("\xFF\xFF\xFF", 3));
  }
  return PngOfParts(PngHeaderData(kWidth, kHeight, 8, 2, false), {},
                    DeflatedRuns({{FilteredRow(top), 1},
                                  {RowAsAbove(top.size()), kHeight / 2 - 1},
                                  {FilteredRow(bottom), 1},
                                  {RowAsAbove(bottom.size()), kHeight / 2 - 1}},
                                 1));
}

struct CPngFile {
  const char* name;
  std::function<QByteArray()> make;
};

const CPngFile kFiles[] = {
    {"TextChunks20", [] { return TextChunks(20); }},
    {"TextChunks100", [] { return TextChunks(100); }},
    {"Scan10000x7000", Scan},
};

long StatusKb(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(key) + ":";
  while (std::getline(status, line)) {
    if (line.rfind(prefix, 0) == 0) return std::stol(line.substr(prefix.size()));
  }
  return 0;
}

// The peak set back to what is resident now.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

CBenchFolder& Folder() {
  static CBenchFolder folder("png");
  return folder;
}

std::string PathOf(const CPngFile& file) { return Folder().Path() + "/" + file.name + ".png"; }

void Decode(benchmark::State& state, const CPngFile& file, bool whole) {
  const std::string path = PathOf(file);
  double heldMb = 0;
  uint64_t work = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ResetPeak();
    const long before = StatusKb("VmRSS");
    state.ResumeTiming();
    COpelix picture;
    const QImage* image =
        whole ? picture.Load(path.c_str()) : picture.LoadThumbNail(path.c_str(), QRect(0, 0, 96, 96), COpelix::kFitKeepAspect);
    state.PauseTiming();
    if (!image) {
      state.SkipWithError("the picture was refused");
      return;
    }
    work = LastPictureWork().done;
    heldMb = std::max(heldMb, static_cast<double>(StatusKb("VmHWM") - before) / 1024);
    state.ResumeTiming();
  }
  std::ifstream bytes(path, std::ios::binary | std::ios::ate);
  state.counters["held_mb"] = heldMb;
  state.counters["work_mb"] = static_cast<double>(work) / (1 << 20);
  state.counters["file_mb"] = static_cast<double>(bytes.tellg()) / (1 << 20);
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
