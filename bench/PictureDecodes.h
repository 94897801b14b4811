#pragma once
// A picture decoded through the image library (COpelix) once an iteration,
// as the picture benchmarks measure it: the document list's 96-pixel
// thumbnail or the picture whole, from its file or its bytes, and what the
// decode held (held_mb: the process's peak resident memory over its
// resident memory before, the most of any iteration).
#include "Opelix.h"
#include "ProcessMemory.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <string>

// The picture in the file at path, or in bytes: its thumbnail, or whole.
inline const QImage* DecodePicture(COpelix& opelix, const std::string& path, bool whole) {
  return whole ? opelix.Load(path.c_str())
               : opelix.LoadThumbNail(path.c_str(), QRect(0, 0, 96, 96), COpelix::kFitKeepAspect);
}
inline const QImage* DecodePicture(COpelix& opelix, const QByteArray& bytes, bool whole) {
  const auto* data = bytes.constData();
  const auto size = static_cast<size_t>(bytes.size());
  return whole ? opelix.Load(data, size)
               : opelix.LoadThumbNail(data, size, QRect(0, 0, 96, 96), COpelix::kFitKeepAspect);
}

// Times the picture's decode (a fresh COpelix each iteration, let go within
// the time) and sets held_mb. A refused picture stops the benchmark with
// the reason, and false.
template <class Picture>
bool TimeDecodes(benchmark::State& state, const Picture& picture, bool whole) {
  double heldMb = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ResetPeakMemory();
    const double before = ProcessMb("VmRSS");
    state.ResumeTiming();
    COpelix opelix;
    const QImage* image = DecodePicture(opelix, picture, whole);
    state.PauseTiming();
    if (!image) {
      state.SkipWithError("the picture was refused");
      return false;
    }
    heldMb = std::max(heldMb, ProcessMb("VmHWM") - before);
    state.ResumeTiming();
  }
  state.counters["held_mb"] = heldMb;
  return true;
}

// A file's size in MB.
inline double FileMb(const std::string& path) {
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  return static_cast<double>(file.tellg()) / (1 << 20);
}
