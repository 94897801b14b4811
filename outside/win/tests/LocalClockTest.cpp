#include "ClockScope.h"
#include "LocalClock.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Instants (seconds since 1970 UTC) and the wall clock a person saw then,
// written out by hand from each zone's rules.
struct StampCase {
  const char* zone;
  int64_t instant;
  const char* stamp;
  int64_t offsetWest;  // in effect at the instant
};

constexpr int64_t kJuly15Noon = 1784116800;    // 2026-07-15 12:00:00 UTC
constexpr int64_t kJanuary15Noon = 1768478400;  // 2026-01-15 12:00:00 UTC

const StampCase kStampCases[] = {
    {"Europe/Berlin", kJuly15Noon, "20260715140000", -7200},   // summer: CEST
    {"Europe/Berlin", kJanuary15Noon, "20260115130000", -3600},  // winter: CET
    {"Europe/Berlin", 1774745999, "20260329015959", -3600},  // the last second before the spring gap
    {"Europe/Berlin", 1774746000, "20260329030000", -7200},  // 02:00 does not exist
    {"Europe/Berlin", 1792888200, "20261025023000", -7200},  // autumn: 02:30 the first time...
    {"Europe/Berlin", 1792891800, "20261025023000", -3600},  // ...and again an hour later
    {"Australia/Sydney", kJuly15Noon, "20260715220000", -36000},  // southern winter: AEST
    {"Australia/Sydney", kJanuary15Noon, "20260115230000", -39600},  // southern summer: AEDT
    {"JST-9", kJuly15Noon, "20260715210000", -32400},
    {"JST-9", kJanuary15Noon, "20260115210000", -32400},
    {"UTC0", kJuly15Noon, "20260715120000", 0},
};

TEST(LocalClock, StampIsTheWallClockOfTheZone) {
  for (const StampCase& c : kStampCases) {
    SCOPED_TRACE(std::string(c.zone) + " " + c.stamp);
    korvtest::CClockScope clock(c.zone, c.instant);
    EXPECT_EQ(CLocalClock::Now(), c.instant);
    EXPECT_EQ(CLocalClock::StampNow(), c.stamp);
    EXPECT_EQ(CLocalClock::OffsetAt(c.instant), c.offsetWest);
  }
}

TEST(LocalClock, StandardOffsetIgnoresDaylightSaving) {
  const struct {
    const char* zone;
    int64_t west;
  } cases[] = {{"Europe/Berlin", -3600}, {"Australia/Sydney", -36000}, {"JST-9", -32400}, {"UTC0", 0}};
  for (const auto& c : cases) {
    korvtest::CClockScope clock(c.zone, kJuly15Noon);
    EXPECT_EQ(CLocalClock::StandardOffset(), c.west) << c.zone;
  }
}

TEST(LocalClock, ZoneIsReadOnceUntilToldItChanged) {
  korvtest::CClockScope clock("JST-9", kJuly15Noon);
  // Another zone in the environment is not looked at by the conversions...
  setenv("TZ", "UTC0", 1);
  EXPECT_EQ(CLocalClock::StampNow(), "20260715210000");
  EXPECT_EQ(CLocalClock::StandardOffset(), -32400);
  // ...until the clock is told to read it again.
  CLocalClock::RereadZone();
  EXPECT_EQ(CLocalClock::StampNow(), "20260715120000");
  EXPECT_EQ(CLocalClock::StandardOffset(), 0);
}

TEST(LocalClock, FixedNowEndsWithTheScope) {
  { korvtest::CClockScope clock("JST-9", 0); EXPECT_EQ(CLocalClock::Now(), 0); }
  EXPECT_GT(CLocalClock::Now(), kJanuary15Noon);  // the machine's clock again
}

TEST(LocalClock, StampAfterCountsOnTheCalendar) {
  const struct {
    const char* before;
    const char* after;
  } cases[] = {
      {"20260715140000", "20260715140001"}, {"20261231235959", "20270101000000"},
      {"20240228235959", "20240229000000"}, {"20230228235959", "20230301000000"},
      {"20261025025959", "20261025030000"},  // no zone: the repeated hour is not skipped
  };
  // The zone must not matter: the same under one with daylight saving.
  korvtest::CClockScope clock("Europe/Berlin", kJuly15Noon);
  for (const auto& c : cases) EXPECT_EQ(CLocalClock::StampAfter(c.before), c.after) << c.before;
  EXPECT_FALSE(CLocalClock::StampAfter("2026071514000"));
  EXPECT_FALSE(CLocalClock::StampAfter("2026071514000x"));
  EXPECT_FALSE(CLocalClock::StampAfter(""));
}

}  // namespace
