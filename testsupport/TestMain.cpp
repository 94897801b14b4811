#include "TestEnv.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  korvtest::InstallTestEnvironment();
  return RUN_ALL_TESTS();
}
