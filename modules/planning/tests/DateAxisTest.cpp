// The date axis: the range that follows from the anchor, the conversions,
// fitting, zooming through the four scales, and restoring stored settings.
#include "PIMDateAxis.h"

#include "PlanTestDays.h"
#include "ULDAObj.h"

#include <gtest/gtest.h>

namespace {

using plantest::D;
using plantest::L;

// The width and the state must be set before UpdateRange, which works the visible range out from
// them. The anchor's cell position is anchorX pixels from the ruler's left edge.
CPIMDateAxis Axis(int scale, int base, const CPIMTime& anchor, int anchorX, int ruler = 700) {
  CPIMDateAxis axis;
  axis.SetRulerWidth(ruler);
  axis.SetState(scale, base, anchor, anchorX);
  axis.UpdateRange();
  return axis;
}

// The range starts at the cell that covers x 0 and runs until the ruler is filled. With the anchor
// 250 pixels in, 10 May's cell starts at 250 and 7 May's at -50, and eight cells of 100 reach 750,
// past the 700 of the ruler, so the range ends on 14 May. A month anchor counts its day's share:
// 16 June at 180 puts June's cell at 130 and April's at -70.
TEST(DateAxis, RangeFollowsTheAnchorInBothCellKinds) {
  struct Case {
    const char* name;
    int scale, base, anchorX;
    CPIMTime anchor;
    long start, end;
    // Left edge of the first visible cell relative to the ruler: zero or negative, and less than
    // one cell wide.
    int offset;
  };
  const Case cases[] = {
      // 250 / 100 = 2 whole days left of the anchor, 50 pixels of a third.
      {"day, positive x", CPIMDateAxis::kDay, 100, 250, D(2026, 5, 10), 20260507, 20260514, -50},
      {"day, negative x", CPIMDateAxis::kDay, 100, -250, D(2026, 5, 10), 20260512, 20260519, -50},
      {"day, on an edge", CPIMDateAxis::kDay, 100, 200, D(2026, 5, 10), 20260508, 20260514, 0},
      // Month cells: the 16th of a 30-day month lies half a cell in.
      {"month, positive x", CPIMDateAxis::kNarrowMonth, 100, 180, D(2026, 6, 16), 20260401, 20261130, -70},
      {"month, negative x", CPIMDateAxis::kNarrowMonth, 100, -170, D(2026, 6, 16), 20260801, 20270331, -20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CPIMDateAxis axis = Axis(c.scale, c.base, c.anchor, c.anchorX);
    EXPECT_EQ(L(axis.RangeStart()), c.start);
    EXPECT_EQ(L(axis.RangeEnd()), c.end);
    EXPECT_EQ(axis.StartOffset(), c.offset);
  }
}

// At 62 pixels a month a 1200 pixel ruler would hold more than nineteen months, so UpdateRange
// widens the cell to 1200 / 12 = 100 and the range ends with December.
TEST(DateAxis, MonthScalesShowAtMostTwelveMonths) {
  const CPIMDateAxis axis = Axis(CPIMDateAxis::kNarrowMonth, 62, D(2026, 1, 1), 0, 1200);
  EXPECT_EQ(axis.BaseWidth(), 100);
  EXPECT_EQ(L(axis.RangeEnd()), 20261231);
}

// The axis covers 1901 to 2099. A range that would pass either end is shifted to stop there, and
// the anchor is adjusted to match.
TEST(DateAxis, BoundsStopTheRange) {
  {
    SCOPED_TRACE("before 1901");
    // Five cells left of 2 January would be 28 December 1900, so the view starts on 1 January
    // 1901, and that day becomes the anchor at x 0.
    const CPIMDateAxis axis = Axis(CPIMDateAxis::kDay, 100, D(1901, 1, 2), 500);
    EXPECT_EQ(L(axis.RangeStart()), 19010101);
    EXPECT_EQ(axis.StartOffset(), 0);
    EXPECT_EQ(L(axis.AnchorDay()), 19010101);
    EXPECT_EQ(axis.AnchorX(), 0);
  }
  {
    SCOPED_TRACE("after 2099, the last cell ends at the right edge");
    const CPIMDateAxis axis = Axis(CPIMDateAxis::kDay, 100, D(2099, 12, 30), 0, 650);
    EXPECT_EQ(L(axis.RangeEnd()), 20991231);
    // Seven cells of 100 are needed to cover 650 pixels. The view is pushed back until 31 December
    // ends at the right edge, which leaves the first cell cut off by 50.
    EXPECT_EQ(axis.StartOffset() + 7 * 100, 650);
    EXPECT_EQ(axis.DateToX(D(2099, 12, 31)) + 100, 650);
  }
  {
    SCOPED_TRACE("a zoom keeps its anchor date");
    CPIMDateAxis axis;
    axis.SetRulerWidth(700);
    axis.SetState(CPIMDateAxis::kDay, 100, D(1901, 1, 3), 500);
    // With the flag set before UpdateRange, the bound corrects the anchor's x and leaves its date:
    // 3 January 1901 moves from 500 to 200, two cells after the first day.
    axis.SetKeepAnchor(true);
    axis.UpdateRange();
    EXPECT_EQ(L(axis.AnchorDay()), 19010103);
    EXPECT_EQ(axis.AnchorX(), 200);
  }
  {
    SCOPED_TRACE("month cells before 1901");
    const CPIMDateAxis axis = Axis(CPIMDateAxis::kNarrowMonth, 100, D(1901, 2, 1), 300);
    EXPECT_EQ(L(axis.RangeStart()), 19010101);
    EXPECT_EQ(L(axis.RangeEnd()), 19010731);
  }
}

// Without a ruler width or with a cell width of zero or less, UpdateRange returns early and the
// range callback stays silent, so no listener sees a range that was not computed.
TEST(DateAxis, NothingIsComputedWithoutAWidth) {
  for (auto [ruler, base] : {std::pair{0, 100}, {700, 0}, {700, -5}}) {
    CPIMDateAxis axis;
    axis.SetRulerWidth(ruler);
    axis.SetState(CPIMDateAxis::kDay, base, D(2026, 5, 10), 0);
    int calls = 0;
    axis.SetRangeCallback([&](const CPIMDateAxis&) { ++calls; });
    axis.UpdateRange();
    EXPECT_EQ(calls, 0);
  }
}

TEST(DateAxis, DateAndXConvertBothWays) {
  const CPIMDateAxis day = Axis(CPIMDateAxis::kDay, 40, D(2026, 5, 10), 130);
  // The first cell starts at -30 (130 less four cells of 40), so -10 is still inside it although
  // it lies left of the ruler. 39 and 333 fall inside cells.
  for (int x : {-10, 0, 39, 40, 333, 699}) {
    SCOPED_TRACE(x);
    const CPIMTime date = day.XToDate(x);
    const int left = day.DateToX(date);
    EXPECT_LE(left, x);
    EXPECT_GT(left + 40, x);
  }
  EXPECT_EQ(L(day.XToDate(day.DateToX(D(2026, 5, 12)))), 20260512);
  const CPIMDateAxis month = Axis(CPIMDateAxis::kWideMonth, 310, D(2026, 3, 1), 0, 900);
  // A day's share of its month's cell: the 11th of March is 10 / 31 in.
  EXPECT_EQ(month.DateToX(D(2026, 3, 11)), 100);
  EXPECT_EQ(L(month.XToDate(100)), 20260311);
  // The pixel is half-way through April's cell. April has 30 days, so 15 have passed and the
  // result is the 16th; a month cell is divided by its own number of days.
  EXPECT_EQ(L(month.XToDate(310 + 155)), 20260416);
}

// Without centring, the date keeps the place it already has on the axis and the view does not
// move. With centring, its cell starts at a whole number of cells from the left, the number that
// fits in half the ruler.
TEST(DateAxis, AnchorDateKeepsOrCentresTheCell) {
  CPIMDateAxis day = Axis(CPIMDateAxis::kDay, 50, D(2026, 5, 10), 100);
  day.AnchorDate(D(2026, 5, 13), false);
  EXPECT_EQ(day.AnchorX(), 250);
  EXPECT_EQ(day.DateToX(D(2026, 5, 13)), 250);
  day.AnchorDate(D(2026, 8, 1), true);
  EXPECT_EQ(day.AnchorX(), 350);  // 50 x (350 / 50)
  EXPECT_EQ(L(day.XToDate(350)), 20260801);

  CPIMDateAxis month = Axis(CPIMDateAxis::kNarrowMonth, 100, D(2026, 5, 1), 0);
  month.AnchorDate(D(2026, 7, 16), false);
  EXPECT_EQ(month.AnchorX(), 248);  // two cells and 15 / 31 of the third
  month.AnchorDate(D(2026, 9, 16), true);
  EXPECT_EQ(month.AnchorX(), 300 + 50);  // the month's cell at the centre, the day half-way in
  EXPECT_EQ(L(month.XToDate(300)), 20260901);
}

// In month cells it is the cell's edge that is aligned, and the anchor keeps its place inside: 16
// June at 140 means a cell at 90, which moves to 100 and takes the anchor to 150. The result tells
// whether anything moved, so a second call gives false.
TEST(DateAxis, SnapToCellAlignsOnlyWhenOff) {
  CPIMDateAxis axis = Axis(CPIMDateAxis::kDay, 40, D(2026, 5, 10), 130);
  EXPECT_TRUE(axis.SnapToCell());
  EXPECT_EQ(axis.AnchorX(), 120);
  EXPECT_EQ(axis.StartOffset(), 0);
  EXPECT_FALSE(axis.SnapToCell());
  CPIMDateAxis month = Axis(CPIMDateAxis::kNarrowMonth, 100, D(2026, 6, 16), 140);
  EXPECT_TRUE(month.SnapToCell());
  EXPECT_EQ(month.AnchorX(), 150);  // 50 into the cell, the cell at 100
}

// Days are tried first: 31 days in 600 pixels give 19 each, a week-scale width. 75 days would get
// 8, too narrow, so the three months share the ruler at 200 each. Widths are held to their scale's
// limits: two days stop at 138 instead of 300, and twelve months get 62 instead of 50.
TEST(DateAxis, FitRangeChoosesScaleAndWidth) {
  struct Case {
    const char* name;
    CPIMTime from, to;
    int scale, base;
  };
  const Case cases[] = {
      {"a month", D(1998, 1, 1), D(1998, 1, 31), CPIMDateAxis::kWeek, 19},
      {"a year", D(1998, 1, 1), D(1998, 12, 31), CPIMDateAxis::kNarrowMonth, 62},
      {"a week", D(1998, 1, 1), D(1998, 1, 2), CPIMDateAxis::kDay, 138},
      {"three months", D(1998, 1, 5), D(1998, 3, 20), CPIMDateAxis::kWideMonth, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CPIMDateAxis axis = Axis(CPIMDateAxis::kDay, 50, D(2026, 1, 1), 0, 600);
    EXPECT_TRUE(axis.FitRange(c.from, c.to));
    EXPECT_EQ(axis.DateScale(), c.scale);
    EXPECT_EQ(axis.BaseWidth(), c.base);
  }
  // An end before the start is refused, and the scale, width and range stay as they were.
  for (const CPIMTime& end : {D(1997, 12, 31), D(1997, 6, 1)}) {
    SCOPED_TRACE(L(end));
    CPIMDateAxis axis = Axis(CPIMDateAxis::kDay, 50, D(2026, 1, 1), 0, 600);
    EXPECT_FALSE(axis.FitRange(D(1998, 1, 1), end));
    EXPECT_EQ(axis.DateScale(), CPIMDateAxis::kDay);
    EXPECT_EQ(axis.BaseWidth(), 50);
    EXPECT_EQ(L(axis.RangeStart()), 20260101);
  }
}

// A step past a scale's limit switches to the neighbouring scale at the boundary width, not at the
// overshoot: 36 + 6 in week scale becomes day scale at 37. Between week and wide month the width
// is converted by the month's days, 16 x 31 = 496. At the outermost limits a step is cut short,
// 136 + 3 giving 138, and reports false once nothing can change.
TEST(DateAxis, ZoomStepWalksThroughTheScales) {
  struct Step {
    const char* name;
    int scale, base, speed;
    int newScale, newBase;
    bool changed;
  };
  const Step steps[] = {
      {"day inside", CPIMDateAxis::kDay, 40, -3, CPIMDateAxis::kDay, 37, true},
      {"day to week", CPIMDateAxis::kDay, 37, -3, CPIMDateAxis::kWeek, 37, true},
      {"day fast", CPIMDateAxis::kDay, 50, 6, CPIMDateAxis::kDay, 56, true},
      {"day at its widest", CPIMDateAxis::kDay, 138, 3, CPIMDateAxis::kDay, 138, false},
      {"day to its widest", CPIMDateAxis::kDay, 136, 3, CPIMDateAxis::kDay, 138, true},
      {"week to wide month", CPIMDateAxis::kWeek, 16, -1, CPIMDateAxis::kWideMonth, 496, true},
      {"week to day", CPIMDateAxis::kWeek, 36, 6, CPIMDateAxis::kDay, 37, true},
      {"wide slow step is large", CPIMDateAxis::kWideMonth, 300, -10, CPIMDateAxis::kWideMonth, 230, true},
      {"wide fast step is small", CPIMDateAxis::kWideMonth, 300, -60, CPIMDateAxis::kWideMonth, 265, true},
      {"wide to narrow", CPIMDateAxis::kWideMonth, 124, -3, CPIMDateAxis::kNarrowMonth, 124, true},
      {"wide to week", CPIMDateAxis::kWideMonth, 480, 3, CPIMDateAxis::kWeek, 16, true},
      {"narrow to wide", CPIMDateAxis::kNarrowMonth, 120, 3, CPIMDateAxis::kWideMonth, 124, true},
      {"narrow at its narrowest", CPIMDateAxis::kNarrowMonth, 62, -3, CPIMDateAxis::kNarrowMonth, 62, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    CPIMDateAxis axis;
    axis.SetRulerWidth(600);
    // The anchor's month sets the factor between day and month widths, so a shorter month would
    // change the expected 496.
    axis.SetState(s.scale, s.base, D(2026, 1, 15), 0);  // a 31-day month
    int calls = 0;
    axis.SetRangeCallback([&](const CPIMDateAxis&) { ++calls; });
    EXPECT_EQ(axis.ZoomStep(s.speed), s.changed);
    EXPECT_EQ(axis.DateScale(), s.newScale);
    EXPECT_EQ(axis.BaseWidth(), s.newBase);
    // ZoomStep updates the range itself, once when something changed and not at all at a limit, so
    // callers need no UpdateRange after it.
    EXPECT_EQ(calls, s.changed ? 1 : 0);
  }
}

// A 700 pixel ruler gets 50 a day, fourteen days. The narrow and the wide ruler end at 37 and 138,
// the limits of day scale, and the current date stays at the anchor.
TEST(DateAxis, ResetKeepsTheDayWidthInsideItsRange) {
  for (auto [ruler, base] : {std::pair{400, 37}, {700, 50}, {2100, 138}}) {
    SCOPED_TRACE(ruler);
    CPIMDateAxis axis;
    axis.SetRulerWidth(ruler);
    axis.SetCurrentDate(D(2026, 5, 10));
    axis.ResetDateScale();
    EXPECT_EQ(axis.BaseWidth(), base);
    EXPECT_EQ(L(axis.XToDate(axis.AnchorX())), 20260510);
  }
}

// The target starts with another scale, width and date, so nothing agrees by chance. The range
// ends agree because both rulers are 700 wide.
TEST(DateAxis, SyncTakesTheOtherPanesAxis) {
  CPIMDateAxis from = Axis(CPIMDateAxis::kWeek, 20, D(2026, 5, 10), 7);
  CPIMDateAxis to = Axis(CPIMDateAxis::kDay, 100, D(2020, 1, 1), 0);
  to.SyncDateScale(from.Record());
  EXPECT_EQ(to.DateScale(), CPIMDateAxis::kWeek);
  EXPECT_EQ(to.BaseWidth(), 20);
  EXPECT_EQ(L(to.RangeStart()), L(from.RangeStart()));
  EXPECT_EQ(to.StartOffset(), from.StartOffset());
  EXPECT_EQ(L(to.RangeEnd()), L(from.RangeEnd()));
}

// Gives every test a database of its own to hold the axis keys. A failed assertion in SetUp keeps
// the test body from running.
class AxisSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_obj.Init(nullptr));
    std::string name = "axis";
    ASSERT_EQ(m_obj.Create(name, &m_db), KIT_OK);
  }
  // Writes the keys directly instead of through Store, so that values no real axis would have can
  // be put there. Dates are whole numbers in year, month, day order, and all five keys are
  // replaced, so nothing is left from the case before.
  void Write(int scale, int base, int offset, int from, int to) {
    m_obj.EstFileWriteLong(m_db, "PlanningFrame", "modeDateView", scale);
    m_obj.EstFileWriteLong(m_db, "PlanningFrame", "baseWidth", base);
    m_obj.EstFileWriteLong(m_db, "PlanningFrame", "startPosX", offset);
    m_obj.EstFileWriteLong(m_db, "PlanningFrame", "ViewRangeStart", from);
    m_obj.EstFileWriteLong(m_db, "PlanningFrame", "ViewRangeEnd", to);
  }
  CULDAObj m_obj;
  int32_t m_db = 0;
};

TEST_F(AxisSettings, StoredAxisComesBack) {
  CPIMDateAxis stored = Axis(CPIMDateAxis::kWeek, 20, D(2026, 5, 10), 7);
  stored.Store(m_obj, m_db);
  CPIMDateAxis read;
  read.Restore(m_obj, m_db, D(2030, 1, 1));
  EXPECT_EQ(read.DateScale(), CPIMDateAxis::kWeek);
  EXPECT_EQ(read.BaseWidth(), 20);
  EXPECT_EQ(read.StartOffset(), stored.StartOffset());
  EXPECT_EQ(L(read.RangeStart()), L(stored.RangeStart()));
  // The original anchor, 10 May at x 7, is not kept: the restored axis is anchored at its first
  // visible day, 9 May, with offset -13.
  EXPECT_EQ(L(read.AnchorDay()), L(stored.RangeStart()));
}

// One bad value discards the whole set: the scale goes back to days, the width to 0, meaning not
// yet chosen, and the range starts at the date passed in. An offset of -40 with cells of 40 is
// already out of range, since a whole cell would be hidden.
TEST_F(AxisSettings, DamagedSettingsGiveTheDefaults) {
  struct Case {
    const char* name;
    int scale, base, offset, from, to;
  };
  const Case cases[] = {
      {"unknown scale", 0x30001, 40, 0, 20260501, 20260531},
      {"zero width", CPIMDateAxis::kDay, 0, 0, 20260501, 20260531},
      {"negative width", CPIMDateAxis::kDay, -40, 0, 20260501, 20260531},
      {"width out of its scale", CPIMDateAxis::kWeek, 60, 0, 20260501, 20260531},
      {"offset beyond a cell", CPIMDateAxis::kDay, 40, -40, 20260501, 20260531},
      {"positive offset", CPIMDateAxis::kDay, 40, 5, 20260501, 20260531},
      {"no such date", CPIMDateAxis::kDay, 40, 0, 20260231, 20260531},
      {"before 1901", CPIMDateAxis::kDay, 40, 0, 18991231, 20260531},
      {"reversed", CPIMDateAxis::kDay, 40, 0, 20260601, 20260531},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write(c.scale, c.base, c.offset, c.from, c.to);
    CPIMDateAxis axis;
    axis.Restore(m_obj, m_db, D(2030, 1, 1));
    EXPECT_EQ(axis.DateScale(), CPIMDateAxis::kDay);
    EXPECT_EQ(axis.BaseWidth(), 0);
    EXPECT_EQ(L(axis.RangeStart()), 20300101);
  }
}

}  // namespace
