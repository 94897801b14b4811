#include "LeakSuppressions.h"
#include "TestEnv.h"
#include "ThreadStartWatch.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>

int main(int argc, char** argv) {
  // Widget tests never need a display: the offscreen platform renders in memory.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::testing::InitGoogleTest(&argc, argv);
  korvtest::InstallTestEnvironment();
  korvtest::WatchThreadStarts();
  QApplication app(argc, argv);
  return korvtest::ThreadStartsVerdict(RUN_ALL_TESTS());
}
