#pragma once
// The main of a benchmark program with windows: Qt on the offscreen platform
// (unless the caller's environment names another), the benchmark library's
// options, and the databases written (`ready`) before the first benchmark
// runs (none when `ready` is empty). A database that could not be written
// ends the run with 1.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <functional>

inline int RunBenchmarks(int argc, char** argv, const std::function<bool()>& ready = {}) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (ready && !ready()) {
    std::fprintf(stderr, "the benchmark database could not be written\n");
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
