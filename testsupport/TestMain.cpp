#include "LeakSuppressions.h"
#include "TestEnv.h"
#include "ThreadStartWatch.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  // A test that makes a GUI application never needs a display.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::testing::InitGoogleTest(&argc, argv);
  korvtest::InstallTestEnvironment();
  korvtest::WatchThreadStarts();
  return korvtest::ThreadStartsVerdict(RUN_ALL_TESTS());
}
