// A window's close held while one of its boxes is open.
#include "BoxCloseGate.h"
#include "Ostra.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Steps: 'o' a box opens, 'e' a box ends, 'c' a close is asked for. The
// expectation is the step after which the close ran, -1 for never.
TEST(BoxCloseGate, ACloseWaitsForTheLastBoxAndRunsOnce) {
  struct Case {
    const char* steps;
    int ranAfter;
  } const cases[] = {
      {"c", 0},       // no box: at once
      {"oce", 2},     // as the box ends
      {"ooece", 4},   // only as the last of two ends
      {"occe", 3},    // a second close while one waits: once
      {"oceoe", 2},   // a box after the close changes nothing
      {"oc", -1},     // the box never ended
      {"oeec", 3},    // an extra end leaves the count at none
  };
  for (const Case& c : cases) {
    CBoxCloseGate gate;
    int runs = 0, ranAfter = -1;
    const std::string steps = c.steps;
    for (size_t i = 0; i < steps.size(); ++i) {
      if (steps[i] == 'o') gate.BoxOpened();
      if (steps[i] == 'e') gate.BoxEnded();
      if (steps[i] == 'c') gate.Close([&runs] { ++runs; });
      if (runs == 1 && ranAfter < 0) ranAfter = static_cast<int>(i);
    }
    EXPECT_EQ(ranAfter, c.ranAfter) << c.steps;
    EXPECT_LE(runs, 1) << c.steps;
    EXPECT_EQ(gate.CloseWaiting(), c.ranAfter < 0) << c.steps;
  }
}

TEST(BoxCloseGate, TheModalBracketIsTheBoxAWindowsCloseWaitsFor) {
  COstra ostra;
  std::vector<std::string> seen;
  {
    CModalBracket outer(ostra);
    {
      CModalBracket inner(ostra);
      ostra.CloseGate().Close([&] { seen.push_back("closed"); });
      seen.push_back("inner ends");
    }
    seen.push_back("outer ends");
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"inner ends", "outer ends", "closed"}));
  EXPECT_FALSE(ostra.CloseGate().BoxOpen());
}

}  // namespace
