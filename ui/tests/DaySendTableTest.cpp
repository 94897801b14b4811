// The schedule sends by day, week and month: the ranges they cover and the
// enabling table over the send settings.
#include "DaySendTable.h"
#include "PIMTime.h"
#include "QuenbyApp.h"
#include "Registry.h"

#include <gtest/gtest.h>

namespace {

// One call of DaySendRange and its expected result. Weekdays count from 1 for Sunday, so 2 means
// Monday first; both ends are inclusive, with the last second of the final day as the end.
struct RangeCase {
  const char* what;
  int period;
  CPIMTime day;
  int startDayOfWeek;
  CPIMTime from;
  CPIMTime to;
};

// The day may lie anywhere in its period. Wednesday 2025-01-01 with Sunday first goes back three
// days to 2024-12-29 and ends on 2025-01-04; Sunday 2024-03-10 with Monday first goes back six
// days to 2024-03-04.
TEST(DaySendTable, RangesCoverTheWholePeriod) {
  const RangeCase cases[] = {
      {"day, from mid-day", DaySendPeriod_Day, CPIMTime(2024, 3, 9, 15, 30, 0), 1, CPIMTime(2024, 3, 9, 0, 0, 0),
       CPIMTime(2024, 3, 9, 23, 59, 59)},
      // 2024-03-10 is a Sunday.
      {"week, Monday first, on a Sunday", DaySendPeriod_Week, CPIMTime(2024, 3, 10, 0, 0, 0), 2,
       CPIMTime(2024, 3, 4, 0, 0, 0), CPIMTime(2024, 3, 10, 23, 59, 59)},
      {"week, Sunday first, on a Sunday", DaySendPeriod_Week, CPIMTime(2024, 3, 10, 0, 0, 0), 1,
       CPIMTime(2024, 3, 10, 0, 0, 0), CPIMTime(2024, 3, 16, 23, 59, 59)},
      {"week across the year end", DaySendPeriod_Week, CPIMTime(2025, 1, 1, 0, 0, 0), 1,
       CPIMTime(2024, 12, 29, 0, 0, 0), CPIMTime(2025, 1, 4, 23, 59, 59)},
      {"month, leap February", DaySendPeriod_Month, CPIMTime(2024, 2, 10, 0, 0, 0), 1, CPIMTime(2024, 2, 1, 0, 0, 0),
       CPIMTime(2024, 2, 29, 23, 59, 59)},
      {"month, common February", DaySendPeriod_Month, CPIMTime(2023, 2, 28, 0, 0, 0), 1,
       CPIMTime(2023, 2, 1, 0, 0, 0), CPIMTime(2023, 2, 28, 23, 59, 59)},
  };
  for (const RangeCase& c : cases) {
    CPIMTime from, to;
    // Stops the test on failure, since a refused call writes neither end and the comparisons below
    // would mean nothing.
    ASSERT_TRUE(DaySendRange(c.period, c.day, c.startDayOfWeek, &from, &to)) << c.what;
    EXPECT_EQ(from.Format("%Y%m%d%H%M%S"), c.from.Format("%Y%m%d%H%M%S")) << c.what;
    EXPECT_EQ(to.Format("%Y%m%d%H%M%S"), c.to.Format("%Y%m%d%H%M%S")) << c.what;
  }
}

TEST(DaySendTable, AnUnknownPeriodOrWeekdayWritesNothing) {
  const CPIMTime day(2024, 3, 9, 0, 0, 0);
  // The value 7 is a marker: finding it again at the end proves that no refused call touched
  // either output.
  CPIMTime from(int64_t{7}), to(int64_t{7});
  EXPECT_FALSE(DaySendRange(0, day, 1, &from, &to));
  EXPECT_FALSE(DaySendRange(4, day, 1, &from, &to));
  // 8 and 0 lie just outside the weekday numbers 1 to 7.
  EXPECT_FALSE(DaySendRange(DaySendPeriod_Week, day, 8, &from, &to));
  EXPECT_FALSE(DaySendRange(DaySendPeriod_Week, day, 0, &from, &to));
  EXPECT_EQ(from.GetTime(), 7);
  EXPECT_EQ(to.GetTime(), 7);
}

// The braces in the table fill the settings by position, so the order of the fields in
// SDaySendSettings must match the one noted here.
struct EnableCase {
  SDaySendSettings s;  // line info, target, line type, send mode, line mode
  EDaySendItem oneDay, period, both;
};

// Line info other than 1 greys everything, even for target 0. For the other known targets the line
// mode must be 1, the target must admit the line type, and type 3 also needs send mode 1. So {1,
// 4, 1, 0, 1} is grey because target 4 does not admit type 1, while type 2 with the same modes is
// enabled.
TEST(DaySendTable, EnablingFollowsTheLineAndTarget) {
  constexpr auto on = EDaySendItem::Enabled;
  constexpr auto off = EDaySendItem::Greyed;
  // Differs from greyed: the item keeps whatever state it had.
  constexpr auto keep = EDaySendItem::Unchanged;
  const EnableCase cases[] = {
      {{0, 0, 3, 1, 1}, off, off, off},    // no line: everything grey
      {{2, 1, 3, 1, 1}, off, off, off},
      {{1, 0, 4, 5, 0}, on, off, off},     // target 0: one-day only, whatever the line
      {{1, 1, 3, 1, 1}, on, on, off},      // infrared adapter
      {{1, 3, 1, 0, 1}, on, on, off},      // cable
      {{1, 3, 2, 0, 1}, on, on, off},      // IrDA
      {{1, 1, 3, 0, 1}, off, off, off},    // adapter without its send mode
      {{1, 1, 1, 0, 0}, off, off, off},    // line mode off
      {{1, 2, 1, 0, 1}, on, on, off},      // target 2: cable only
      {{1, 2, 2, 0, 1}, off, off, off},
      {{1, 2, 3, 1, 1}, off, off, off},
      {{1, 4, 3, 1, 1}, on, on, off},      // target 4: adapter or IrDA, not cable
      {{1, 4, 2, 0, 1}, on, on, off},
      {{1, 4, 1, 0, 1}, off, off, off},
      {{1, 5, 1, 0, 1}, keep, keep, keep}, // an unknown target leaves the items alone
      {{1, 9, 3, 1, 1}, keep, keep, keep},
  };
  for (const EnableCase& c : cases) {
    const SDaySendEnabling e = DaySendEnabling(c.s);
    // Built once for the three checks below. Plain auto copies the message; a reference would be
    // left pointing at the temporary that the << chain returns.
    const auto where = ::testing::Message() << "line info " << c.s.lineInfo << " target " << c.s.target << " line type "
                                            << c.s.lineType << " send mode " << c.s.sendMode << " line mode "
                                            << c.s.lineMode;
    EXPECT_EQ(e.oneDay, c.oneDay) << where;
    EXPECT_EQ(e.period, c.period) << where;
    EXPECT_EQ(e.both, c.both) << where;
  }
}

// Send mode 1 takes the line mode from LineMode2 and send mode 0 from LineMode1. The two hold
// opposite values, so the result tells which one was read.
TEST(DaySendTable, TheSendModeChoosesWhichLineModeIsRead) {
  constexpr const char* kComm = "Software\\Velto\\KORVSTL\\CommProp";
  CQuenbyApp* app = GetPartsApp();
  app->WriteProfileInt("Quenby", "LineMode1", 0);
  app->WriteProfileInt("Quenby", "LineMode2", 1);
  Registry::WriteDword(kComm, "Target", 4);
  Registry::WriteDword(kComm, "LineType", 3);
  Registry::WriteDword(kComm, "SendMode", 1);
  SDaySendSettings s = ReadDaySendSettings(*app);
  EXPECT_EQ(s.target, 4);
  EXPECT_EQ(s.lineType, 3);
  EXPECT_EQ(s.lineMode, 1);
  Registry::WriteDword(kComm, "SendMode", 0);
  // The settings are a snapshot, so the changed send mode shows up only after another read.
  s = ReadDaySendSettings(*app);
  // An EXPECT lets the test run on to the restoring lines below even when it fails; an ASSERT
  // would return early and leave the changed values to later tests.
  EXPECT_EQ(s.lineMode, 0);
  // Back to the defaults, for the tests that follow in this process.
  app->WriteProfileInt("Quenby", "LineMode1", 1);
  // SendMode is already 0 from the second half of the test. LineType is deleted instead of set, so
  // later reads find no stored value.
  Registry::WriteDword(kComm, "Target", 0);
  Registry::DeleteValue(kComm, "LineType");
}

}  // namespace
