// bench_jpeg: camera photos as the suite meets them, decoded through the
// image library (COpelix) from their files: the document list's 96-pixel
// thumbnail (a dropped face is decoded the same way at 80 x 60), and a
// photo decoded whole as a face pasted from the clipboard is.
//
// The photos are written once a run by the JPEG library, 8000 x 6000 (a
// 48-megapixel camera's) at quality 92, their pixels smooth shading with a
// fine grain over it as a photo's detail (14 to 30 MB a file):
// - Baseline420: what cameras save;
// - Progressive420: what web tools and many phones save;
// - Progressive444: full colour, what editors save at high quality;
// and one of 6720 x 4480, progressive 4:4:4, decoded whole (photo/0 to
// photo/3 in that order).
//
// Counters: held_mb (the process's peak resident memory over its resident
// memory before, while the picture is made: what the decode held), file_mb.
#include "BenchFolder.h"
#include "BenchMain.h"
#include "PictureDecodes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

struct CPhoto {
  const char* name;
  int width, height;
  bool progressive;
  bool fullColour;
};

const CPhoto kPhotos[] = {
    {"Baseline420", 8000, 6000, false, false},
    {"Progressive420", 8000, 6000, true, false},
    {"Progressive444", 8000, 6000, true, true},
    {"Progressive444_6720x4480", 6720, 4480, true, true},
};

bool WritePhoto(const CPhoto& photo, const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  jpeg_compress_struct c{};
  jpeg_error_mgr error{};
  c.err = jpeg_std_error(&error);
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, file);
  c.image_width = static_cast<JDIMENSION>(photo.width);
  c.image_height = static_cast<JDIMENSION>(photo.height);
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 92, TRUE);
  if (photo.fullColour) c.comp_info[0].h_samp_factor = c.comp_info[0].v_samp_factor = 1;
  if (photo.progressive) jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  std::vector<JSAMPLE> row(static_cast<size_t>(photo.width) * 3);
  std::mt19937 grain(1);
  for (int y = 0; y < photo.height; ++y) {
    for (int x = 0; x < photo.width; ++x) {
      const double shade = 128 + 60 * std::sin(x / 97.0) * std::cos(y / 53.0) + 30 * std::sin((x + y) / 7.0);
      for (int k = 0; k < 3; ++k) {
        const double v = shade + (k - 1) * 20 * std::sin(x / 211.0 + k) + static_cast<int>(grain() % 25) - 12;
        row[static_cast<size_t>(x) * 3 + k] = static_cast<JSAMPLE>(std::clamp(v, 0.0, 255.0));
      }
    }
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&c, rows, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  return std::fclose(file) == 0;
}

CBenchFolder& Folder() {
  static CBenchFolder folder("jpeg");
  return folder;
}

std::string PathOf(const CPhoto& photo) { return Folder().Path() + "/" + photo.name + ".jpg"; }

void Decode(benchmark::State& state, const CPhoto& photo, bool whole) {
  const std::string path = PathOf(photo);
  if (TimeDecodes(state, path, whole)) state.counters["file_mb"] = FileMb(path);
}

void BM_JpegThumbnail(benchmark::State& state) { Decode(state, kPhotos[state.range(0)], false); }
void BM_JpegWhole(benchmark::State& state) { Decode(state, kPhotos[state.range(0)], true); }

BENCHMARK(BM_JpegThumbnail)
    ->ArgName("photo")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_JpegWhole)->ArgName("photo")->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarks(argc, argv, [] {
    for (const CPhoto& photo : kPhotos) {
      if (!WritePhoto(photo, PathOf(photo))) return false;
    }
    return true;
  });
}
