/*
 * Checks the date rules of a drag over the months without any window: how far a step or a hit may
 * take the end, which days to invert on a move, and what a release reports. Dates are compared as
 * year-month-day numbers, so that a failure prints readably. The limits are a year less a day on
 * either side of the day pressed, and the years 1901 to 2099.
 */
#include "CalendarDays.h"
#include "DragPick.h"

#include <gtest/gtest.h>

#include <set>

using namespace DragPick;

namespace {

using calendartest::Day;
// 10 May 1998 becomes 19980510; such numbers also sort as the dates do.
int32_t N(const CPIMTime& d) { return d.GetYear() * 10000 + d.GetMonth() * 100 + d.GetDay(); }

TEST(DragPick, RightStepsStopTwelveMonthsLessADayAhead) {
  const CPIMTime anchor = Day(1998, 5, 10);
  CPIMTime end = anchor;
  std::vector<int32_t> ends;
  while (CanGoRight(anchor, end)) {
    end = RightTarget(anchor, end);
    ends.push_back(N(end));
  }
  // Three steps of three months reach 10 February. A fourth would reach 10 May 1999, a day too
  // far, so it stops on the 9th, where CanGoRight turns false and ends the loop.
  EXPECT_EQ(ends, (std::vector<int32_t>{19980810, 19981110, 19990210, 19990509}));
}

TEST(DragPick, LeftStepsMirrorTheRight) {
  const CPIMTime anchor = Day(1998, 5, 10);
  CPIMTime end = anchor;
  std::vector<int32_t> ends;
  while (CanGoLeft(anchor, end)) {
    end = LeftTarget(anchor, end);
    ends.push_back(N(end));
  }
  EXPECT_EQ(ends, (std::vector<int32_t>{19980210, 19971110, 19970810, 19970511}));
}

TEST(DragPick, AnchorsInTheLastAndFirstYearStayInsideTheYears) {
  const CPIMTime late = Day(2099, 5, 10);
  EXPECT_TRUE(CanGoRight(late, Day(2099, 12, 30)));
  // Three months on from 10 November would be February 2100, so the target is cut to the last day
  // of 2099. Asked again from that day, it stays there.
  EXPECT_EQ(N(RightTarget(late, Day(2099, 11, 10))), 20991231);
  EXPECT_EQ(N(RightTarget(late, Day(2099, 12, 31))), 20991231);
  EXPECT_EQ(N(ClampHit(late, Day(2099, 12, 31))), 20991231);

  const CPIMTime early = Day(1901, 8, 10);
  EXPECT_TRUE(CanGoLeft(early, Day(1901, 1, 2)));
  EXPECT_EQ(N(LeftTarget(early, Day(1901, 2, 10))), 19010101);
  EXPECT_EQ(N(LeftTarget(early, Day(1901, 1, 1))), 19010101);
}

TEST(DragPick, HitDaysAreClampedToTheRange) {
  const CPIMTime anchor = Day(1998, 5, 10);
  EXPECT_EQ(N(ClampHit(anchor, Day(1999, 5, 10))), 19990509);
  // The limit itself is allowed and comes back unchanged; the day after it, above, is pulled back
  // by one.
  EXPECT_EQ(N(ClampHit(anchor, Day(1999, 5, 9))), 19990509);
  EXPECT_EQ(N(ClampHit(anchor, Day(1997, 5, 10))), 19970511);
  EXPECT_EQ(N(ClampHit(anchor, Day(1998, 4, 28))), 19980428);
}

// Applies runs to a set of inverted days, as the boxes' inversion does.
void Apply(std::set<int32_t>& on, const std::vector<CRun>& runs) {
  for (const CRun& r : runs) {
    for (CPIMTime d = r.from; d <= r.to; d = d + CPIMTimeSpan(1, 0, 0, 0)) {
      const int32_t n = N(d);
      // Inverting twice restores a day: one already in the set is taken out, any other is put in.
      if (!on.erase(n)) on.insert(n);
    }
  }
}

TEST(DragPick, CrossingTheAnchorLeavesExactlyTheNewRangeInverted) {
  const CPIMTime first = Day(1998, 4, 1), anchor = Day(1998, 5, 10);
  // The press has already inverted the anchor, so no later run may contain it, or it would be
  // switched off.
  std::set<int32_t> on = {N(anchor)};
  const auto toTwelfth = HighlightRuns(first, anchor, anchor, Day(1998, 5, 12));
  Apply(on, toTwelfth);
  const auto toApril = HighlightRuns(first, anchor, Day(1998, 5, 12), Day(1998, 4, 28));
  for (const CRun& r : toApril) {
    EXPECT_FALSE(r.from <= anchor && anchor <= r.to) << "the anchor day flickers";
    // A run stays within one month, because each run is meant for a single box.
    EXPECT_EQ(r.from.GetMonth(), r.to.GetMonth());
  }
  ASSERT_EQ(toApril.size(), 3u);  // 04-28..30, 05-01..09, 05-11..12
  EXPECT_EQ(toApril[0].box, 0);
  EXPECT_EQ(toApril[1].box, 1);
  Apply(on, toApril);
  std::set<int32_t> expected;
  for (int d = 28; d <= 30; ++d) expected.insert(19980400 + d);
  for (int d = 1; d <= 10; ++d) expected.insert(19980500 + d);
  // 11 and 12 May were inverted by the first move and have to be gone after the second.
  EXPECT_EQ(on, expected);
}

TEST(DragPick, ReleaseReports) {
  const CPIMTime none;
  const CReport day = Release(true, Day(1998, 5, 10), Day(1998, 5, 10), false, none);
  EXPECT_EQ(day.kind, CReport::Day);
  EXPECT_EQ(N(day.day), 19980510);

  const CReport back = Release(true, Day(1998, 5, 10), Day(1998, 5, 3), false, none);
  EXPECT_EQ(back.kind, CReport::Range);
  EXPECT_EQ(back.start, 19980503);
  EXPECT_EQ(back.end, 19980510);

  // A caption pick reports the whole month, up to the 29th in the leap year 2000.
  const CReport month = Release(false, none, none, true, Day(2000, 2, 1));
  EXPECT_EQ(month.kind, CReport::Range);
  EXPECT_EQ(month.start, 20000201);
  EXPECT_EQ(month.end, 20000229);

  // A press on a header before any day was pressed has nothing to report.
  EXPECT_EQ(Release(false, none, none, false, none).kind, CReport::None);
}

}  // namespace
