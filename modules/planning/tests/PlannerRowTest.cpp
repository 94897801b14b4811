// One planner row without its window: overlap marks, date <-> x, the hit
// choice, hover modes and texts, the drag arithmetic and its feedback.
#include "CodePage.h"
#include "Fukuro.h"
#include "PIMPlannerRow.h"
#include "PlannerShown.h"
#include "PlanTestDays.h"

#include <gmock/gmock.h>

#include <tuple>
#include <vector>

namespace {

using plantest::D;
using plantest::L;

// Day scale, 20 pixels a day from 1 May 2026, a row 400 wide with its bars at y 15.
CPIMPlannerRow Row(int base = 20, int scale = 0x10001, int viewMode = 1) {
  CPIMPlannerRow row;
  row.SetRow(FUKURO_PLAN, 15, 3);
  row.SetScale({scale, base, 0, D(2026, 5, 1), D(2026, 6, 30), viewMode}, QRect(0, 0, 400, 30));
  return row;
}

PlannerItemInput Bar(int kind, int32_t id, CPIMTime from, CPIMTime to, COLORREF colour = 0x00FF00) {
  return {kind, from, to, "bar", colour, id, 0};
}

// The marks a row shows, each as its pixel columns and colour.
std::vector<std::tuple<int, int, COLORREF>> Shown(const CPIMPlannerRow& row) {
  std::vector<std::tuple<int, int, COLORREF>> shown;
  for (const PlannerMark& m : ShownMarks(row)) shown.emplace_back(m.left, m.right, m.colour);
  return shown;
}

// Day d of May 2026 lies at x = 20 d - 10; a bar reaches 3 pixels left of its first day's x and 2 right of
// its last day's.
TEST(PlannerRow, MarksShowWhereALaterBarMeetsAnEarlierOne) {
  CPIMPlannerRow row = Row();
  row.AddItem(Bar(2, 1, D(2026, 5, 1), D(2026, 5, 10), 0x0000FF));
  row.AddItem(Bar(2, 2, D(2026, 5, 5), D(2026, 5, 12), 0x00FF00));
  ASSERT_EQ(ShownMarks(row).size(), 1u);
  const PlannerItem mark = row.MarkItem(ShownMarks(row)[0]);
  EXPECT_EQ(mark.kind, CPIMPlannerRow::kOverlap);
  EXPECT_EQ(L(mark.start), 20260505);
  EXPECT_EQ(L(mark.end), 20260510);
  EXPECT_EQ(mark.colour, 0x0000FFu);
  EXPECT_EQ(mark.id, 0);
  EXPECT_EQ(ShownMarks(row)[0].after, 1u);
  // A third bar inside both: its mark with the second (the later) lies on top where it reaches; the second
  // bar's mark with the first shows on either side.
  row.AddItem(Bar(2, 3, D(2026, 5, 8), D(2026, 5, 9), 0xFF0000));
  EXPECT_THAT(Shown(row), ::testing::ElementsAre(std::make_tuple(87, 146, 0x0000FFu), std::make_tuple(147, 172, 0x00FF00u),
                                                 std::make_tuple(173, 192, 0x0000FFu)));
  const size_t count = row.ItemCount();
  row.AddItem(Bar(2, 2, D(2026, 5, 1), D(2026, 5, 30)));  // updated in place
  EXPECT_EQ(row.ItemCount(), count);
  EXPECT_EQ(L(row.Item(1).end), 20260530);
}

TEST(PlannerRow, AMilestoneNeitherMakesNorGetsAMark) {
  CPIMPlannerRow row = Row();
  row.AddItem(Bar(2, 1, D(2026, 5, 1), D(2026, 5, 10), 0x0000FF));
  row.AddItem(Bar(3, 2, D(2026, 5, 5), D(2026, 5, 5), 0x00FF00));
  EXPECT_TRUE(ShownMarks(row).empty());
  // A bar on the milestone's day: its mark is with the plan bar.
  row.AddItem(Bar(2, 3, D(2026, 5, 5), D(2026, 5, 5), 0xFF0000));
  EXPECT_THAT(Shown(row), ::testing::ElementsAre(std::make_tuple(87, 92, 0x0000FFu)));
}

// The marks come from the order the bars arrived in, whatever their dates; a bar changed in place is marked
// by its days as they now are.
TEST(PlannerRow, OverlapMarksFollowTheArrivalOrder) {
  struct CMark {
    int left, right;
    COLORREF colour;
  };
  struct CCase {
    const char* name;
    std::vector<PlannerItemInput> bars;
    std::vector<CMark> marks;
  };
  const PlannerItemInput a = Bar(2, 1, D(2026, 5, 1), D(2026, 5, 3), 1), b = Bar(2, 2, D(2026, 5, 2), D(2026, 5, 6), 2),
                         c = Bar(2, 3, D(2026, 5, 5), D(2026, 5, 8), 3), d = Bar(5, 4, D(2026, 5, 7), D(2026, 5, 7), 4);
  const CCase cases[] = {
      {"in start order", {a, b, c, d}, {{27, 52, 1}, {87, 112, 2}, {127, 132, 3}}},
      {"one bar late: it lies over the bar before it", {a, c, b, d}, {{27, 52, 1}, {87, 112, 3}, {127, 132, 3}}},
      {"latest first", {d, c, b, a}, {{27, 52, 2}, {87, 112, 3}, {127, 132, 4}}},
      {"a bar lengthened in place",
       {a, Bar(2, 2, D(2026, 5, 5), D(2026, 5, 6), 2), Bar(2, 1, D(2026, 5, 1), D(2026, 5, 20), 1),
        Bar(2, 3, D(2026, 5, 10), D(2026, 5, 11), 3)},
       {{87, 112, 1}, {187, 212, 1}}},
  };
  for (const CCase& k : cases) {
    CPIMPlannerRow row = Row();
    for (const PlannerItemInput& bar : k.bars) row.AddItem(bar);
    std::vector<std::tuple<int, int, COLORREF>> wanted;
    for (const CMark& m : k.marks) wanted.emplace_back(m.left, m.right, m.colour);
    EXPECT_EQ(Shown(row), wanted) << k.name;
  }
}

TEST(PlannerRow, RowsSharingTheirItemsPartWhenOneChanges) {
  CPIMPlannerRow one = Row(), two = Row();
  one.AddItem(Bar(2, 1, D(2026, 5, 1), D(2026, 5, 8)));
  one.AddItem(Bar(2, 2, D(2026, 5, 4), D(2026, 5, 10)));
  two.ShareItems(one);
  ASSERT_EQ(two.ItemCount(), 2u);
  ASSERT_EQ(ShownMarks(two).size(), 1u);
  two.AddItem(Bar(2, 2, D(2026, 5, 4), D(2026, 5, 30)));  // moved in this row only
  two.AddItem(Bar(2, 3, D(2026, 5, 20), D(2026, 5, 21)));
  EXPECT_EQ(L(one.Item(1).end), 20260510);
  EXPECT_EQ(one.ItemCount(), 2u);
  EXPECT_EQ(ShownMarks(one).size(), 1u);
  EXPECT_EQ(one.FindItemById(3, 0), -1);
  EXPECT_EQ(L(two.Item(1).end), 20260530);
  EXPECT_EQ(two.FindItemById(3, 0), 2);
  EXPECT_EQ(ShownMarks(two).size(), 2u);
  two.ShareItems(one);
  one.ClearItems();
  EXPECT_EQ(two.ItemCount(), 2u);
  EXPECT_EQ(ShownMarks(one).size(), 0u);
}

TEST(PlannerRow, AnItemUpdatedIntoABarIsMarkedAndClearingForgetsIds) {
  CPIMPlannerRow row = Row();
  row.AddItem(Bar(3, 1, D(2026, 5, 5), D(2026, 5, 5)));   // a milestone first
  row.AddItem(Bar(2, 1, D(2026, 5, 1), D(2026, 5, 10)));  // the same record, now a bar
  EXPECT_EQ(row.ItemCount(), 1u);
  row.AddItem(Bar(2, 2, D(2026, 5, 8), D(2026, 5, 12)));
  EXPECT_EQ(ShownMarks(row).size(), 1u);
  row.AddItem(Bar(3, 2, D(2026, 5, 9), D(2026, 5, 9)));  // bar 2 becomes a milestone: no longer marked
  row.AddItem(Bar(2, 3, D(2026, 5, 9), D(2026, 5, 9)));
  EXPECT_THAT(Shown(row), ::testing::ElementsAre(std::make_tuple(167, 172, 0x00FF00u)));  // with bar 1 only
  row.ClearItems();
  EXPECT_EQ(row.FindItemById(1, 0), -1);
  row.AddItem(Bar(2, 7, D(2026, 5, 1), D(2026, 5, 2)));
  EXPECT_EQ(row.FindItemById(7, 0), 0);
  EXPECT_EQ(ShownMarks(row).size(), 0u);
}

// More than a row may hold: what it holds stays, the rest is refused.
TEST(PlannerRow, ARowHoldsNoMoreThanItsLimit) {
  CPIMPlannerRow::SetItemLimit(3);
  CPIMPlannerRow row = Row();
  std::vector<bool> added;
  for (int i = 1; i <= 5; ++i) added.push_back(row.AddItem(Bar(5, i, D(2026, 5, i), D(2026, 5, i + 1))));
  CPIMPlannerRow::SetItemLimit(CPIMPlannerRow::kMaxItems);
  EXPECT_THAT(added, ::testing::ElementsAre(true, true, true, false, false));
  EXPECT_EQ(row.ItemCount(), 3u);
  EXPECT_TRUE(row.AddItem(Bar(5, 2, D(2026, 5, 9), D(2026, 5, 9))));  // a record it holds is still changed
}

TEST(PlannerRow, NamesAreTrimmedAndCut) {
  CPIMPlannerRow row = Row();
  PlannerItemInput input = Bar(2, 1, D(2026, 5, 1), D(2026, 5, 2));
  std::string kanji;
  for (int i = 0; i < 300; ++i) kanji += "\x8C\x76";  // 計
  input.name = "  \x81\x40" + kanji + "\x81\x40  ";
  row.AddItem(input);
  EXPECT_EQ(row.Item(0).name, kanji.substr(0, 512));
  input.id = 2;
  input.name = " plain ";
  row.AddItem(input);
  EXPECT_EQ(row.Item(1).name, "plain");
  EXPECT_EQ(row.FindItemById(1, 0), 0);
  EXPECT_EQ(row.FindItemById(1, 1), -1);
}

TEST(PlannerRow, DatesMapToCellCentresAndBack) {
  const CPIMPlannerRow day = Row();
  EXPECT_EQ(day.XOfDate(D(2026, 5, 3)), 50);
  struct Case {
    int x;
    long date;
  };
  for (const Case& c : {Case{50, 20260503}, {59, 20260503}, {60, 20260504}, {-5, 20260501}}) {
    EXPECT_EQ(L(day.DateAtX(c.x)), c.date) << c.x;
  }
  const CPIMPlannerRow month = Row(62, 0x20002);
  EXPECT_EQ(month.XOfDate(D(2026, 5, 16)), 31);  // 62 x 16 / 31 - 1
  EXPECT_EQ(L(month.DateAtX(31)), 20260516);
  EXPECT_EQ(L(month.DateAtX(62 + 31)), 20260616);
}

TEST(PlannerRow, MilestoneWinsOverItsPlanElseTheLastHit) {
  CPIMPlannerRow row = Row();
  row.AddItem(Bar(2, 1, D(2026, 5, 1), D(2026, 5, 10)));
  row.AddItem(Bar(3, 2, D(2026, 5, 5), D(2026, 5, 5)));
  row.AddItem(Bar(2, 3, D(2026, 5, 4), D(2026, 5, 6)));
  EXPECT_EQ(row.Item(size_t(row.ChooseHit(90))).id, 2);   // on the milestone
  EXPECT_EQ(row.Item(size_t(row.ChooseHit(70))).id, 3);   // two bars: the later
  EXPECT_EQ(row.Item(size_t(row.ChooseHit(150))).id, 1);  // one bar
  EXPECT_EQ(row.ChooseHit(300), -1);
  CPIMPlannerRow month = Row(62, 0x20002);
  month.AddItem(Bar(3, 2, D(2026, 5, 5), D(2026, 5, 5)));
  EXPECT_EQ(month.ChooseHit(month.XOfDate(D(2026, 5, 5))), -1);
}

TEST(PlannerRow, HoverModesAndTexts) {
  CPIMPlannerRow row = Row(40);
  row.AddItem(Bar(2, 1, D(2026, 5, 1), D(2026, 5, 8)));
  row.AddItem(Bar(3, 2, D(2026, 5, 4), D(2026, 5, 4)));
  struct Case {
    const char* name;
    int x, y, mode;
    QString text;
  };
  auto date = [](const CPIMTime& t) { return QString::fromStdString(Cp932ToUtf8(t.Format("%#PIMDATE"))); };
  const Case cases[] = {
      {"outside the band", 100, 0, CPIMPlannerRow::kNone, ""},
      {"empty ground", 380, 15, CPIMPlannerRow::kNewRange, date(D(2026, 5, 10))},
      {"on the milestone", 140, 15, CPIMPlannerRow::kMilestoneMove, date(D(2026, 5, 4))},
      {"near the end of the bar", 298, 15, CPIMPlannerRow::kEdge, date(D(2026, 5, 8))},
      {"a wide cell's far side", 292, 15, CPIMPlannerRow::kMove, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    row.UpdateHover(c.x, c.y);
    EXPECT_EQ(row.HoverMode(), c.mode);
    if (!c.text.isEmpty() || c.mode == CPIMPlannerRow::kNone) {
      EXPECT_EQ(row.HoverText(), c.text);
    }
  }
  // The move text by the bar's dates: in two months, and in one.
  CPIMPlannerRow two = Row(40);
  two.AddItem(Bar(2, 3, D(2026, 5, 2), D(2026, 6, 3)));
  two.UpdateHover(100, 15);
  EXPECT_EQ(two.HoverItem().id, 3);
  EXPECT_TRUE(two.HoverText().startsWith(date(D(2026, 5, 2)) + QString::fromUtf8("～ 6月 3日("))) << two.HoverText().toStdString();
  CPIMPlannerRow one = Row(40);
  one.AddItem(Bar(2, 1, D(2026, 5, 1), D(2026, 5, 8)));
  one.UpdateHover(140, 15);
  EXPECT_EQ(one.HoverText(), date(D(2026, 5, 1)) + QString::fromUtf8("～ 8日(") +
                                 QString::fromStdString(Cp932ToUtf8(D(2026, 5, 8).Format("%PIMDAYOFWEEK"))) + ")");
}

// Drags, each from a hover at a date to a pointer at a date.
TEST(PlannerRow, TrackFollowsTheRulesOfEachMode) {
  struct Case {
    const char* name;
    CPIMTime from, to;  // the bar
    CPIMTime latest, earliest;  // the child extent given at the press
    int pressDay, dragDay;  // days of May
    bool shift;
    long start, end;
  };
  const Case cases[] = {
      {"start edge stops at the earliest child", D(2026, 5, 1), D(2026, 5, 10), D(2026, 5, 7), D(2026, 5, 4), 1, 8,
       false, 20260504, 20260510},
      {"end edge stops at the latest child", D(2026, 5, 1), D(2026, 5, 10), D(2026, 5, 7), D(2026, 5, 4), 10, 3,
       false, 20260501, 20260507},
      {"a childless plan shrinks to one day", D(2026, 5, 1), D(2026, 5, 10), D(2026, 5, 1), D(2026, 5, 10), 1, 10,
       false, 20260510, 20260510},
      {"the range turns over", D(2026, 5, 1), D(2026, 5, 10), D(2026, 5, 1), D(2026, 5, 10), 1, 14, false, 20260510,
       20260514},
      {"a move keeps the length", D(2026, 5, 3), D(2026, 5, 10), {}, {}, 5, 9, false, 20260507, 20260514},
      {"at a bound the length stays", D(2026, 5, 3), D(2026, 5, 10), {}, {}, 5, 1, false, 20260501, 20260508},
      {"Shift keeps the dates", D(2026, 5, 3), D(2026, 5, 10), {}, {}, 5, 9, true, 20260503, 20260510},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CPIMPlannerRow row = Row();
    row.SetBounds(D(2026, 5, 1), D(2026, 6, 30));
    row.AddItem(Bar(2, 1, c.from, c.to));
    row.UpdateHover(row.XOfDate(D(2026, 5, c.pressDay)), 15);
    const CPlannerPress press = row.BeginPress(row.XOfDate(D(2026, 5, c.pressDay)), 15, c.shift,
                                               c.latest.GetTime() ? c.latest : c.from,
                                               c.earliest.GetTime() ? c.earliest : c.to);
    EXPECT_FALSE(press.refused);
    EXPECT_EQ(press.horizontal, !c.shift);
    row.Track(row.XOfDate(D(2026, 5, c.dragDay)), 15, 1);
    EXPECT_EQ(L(row.NewStart()), c.start);
    EXPECT_EQ(L(row.NewEnd()), c.end);
    EXPECT_EQ(row.Changed(3), c.start != L(c.from) || c.end != L(c.to));
    EXPECT_EQ(row.Changed(4), true);  // another row
  }
}

TEST(PlannerRow, NewRangeOutsideTheBoundsIsRefused) {
  CPIMPlannerRow row = Row();
  row.SetBounds(D(2026, 5, 5), D(2026, 6, 30));
  row.UpdateHover(row.XOfDate(D(2026, 5, 2)), 15);
  ASSERT_EQ(row.HoverMode(), CPIMPlannerRow::kNewRange);
  EXPECT_TRUE(row.BeginPress(row.XOfDate(D(2026, 5, 2)), 15, false, {}, {}).refused);
  EXPECT_EQ(row.HoverMode(), CPIMPlannerRow::kCancelled);
  EXPECT_FALSE(row.Track(200, 15, 1));
  // Inside the bounds it follows the pointer, stopped at the bound.
  row.UpdateHover(row.XOfDate(D(2026, 5, 9)), 15);
  EXPECT_FALSE(row.BeginPress(row.XOfDate(D(2026, 5, 9)), 15, false, {}, {}).refused);
  row.Track(row.XOfDate(D(2026, 5, 1)), 15, 1);
  EXPECT_EQ(L(row.NewStart()), 20260505);
  EXPECT_EQ(L(row.NewEnd()), 20260509);
  EXPECT_FALSE(row.Changed(3));  // a new range is a request, never a change
}

TEST(PlannerRow, MilestoneStaysInsideItsPlan) {
  CPIMPlannerRow row = Row();
  row.AddItem(Bar(2, 1, D(2026, 5, 3), D(2026, 5, 10)));
  row.AddItem(Bar(3, 2, D(2026, 5, 5), D(2026, 5, 5)));
  row.UpdateHover(row.XOfDate(D(2026, 5, 5)), 15);
  ASSERT_EQ(row.HoverMode(), CPIMPlannerRow::kMilestoneMove);
  row.BeginPress(row.XOfDate(D(2026, 5, 5)), 15, false, {}, {});
  row.Track(row.XOfDate(D(2026, 5, 15)), 15, 1);
  EXPECT_EQ(L(row.NewStart()), 20260510);
  row.Track(row.XOfDate(D(2026, 5, 8)), 15, 1);
  row.Track(row.XOfDate(D(2026, 5, 8)), 15, 2);
  EXPECT_EQ(row.Span().GetDays(), -3);  // the writer's span: old - new
}

TEST(PlannerRow, FeedbackIsCutAtTheRowsEdges) {
  CPIMPlannerRow row = Row();
  row.AddItem(Bar(2, 1, D(2026, 5, 3), D(2026, 5, 10)));
  row.UpdateHover(row.XOfDate(D(2026, 5, 5)), 15);
  row.BeginPress(row.XOfDate(D(2026, 5, 5)), 15, false, {}, {});
  EXPECT_EQ(row.FeedbackRect(D(2026, 5, 2), D(2026, 5, 4)), QRect(27, 12, 46, 6));
  EXPECT_EQ(row.FeedbackRect(D(2026, 4, 20), D(2026, 5, 4)), QRect(0, 12, 73, 6));
  EXPECT_EQ(row.FeedbackRect(D(2026, 5, 19), D(2026, 6, 4)), QRect(367, 12, 33, 6));
  const QRect beyond = row.FeedbackRect(D(2026, 6, 1), D(2026, 6, 4));
  EXPECT_EQ(beyond.left(), 400);
  EXPECT_EQ(beyond.width(), 0);
  EXPECT_TRUE(row.FeedbackRect(D(2026, 4, 1), D(2026, 4, 4)).isNull());
  // A moved bar's feedback changes once per new position.
  EXPECT_TRUE(row.Track(row.XOfDate(D(2026, 5, 6)), 15, 1));
  EXPECT_FALSE(row.Track(row.XOfDate(D(2026, 5, 6)) + 3, 15, 1));
}

}  // namespace

namespace {

using CPlanItems = std::pair<PlannerItemInput, std::vector<PlannerItemInput>>;

// A plan row as a fill of it leaves it: plans by start and end, each with its milestones after it.
void FillPlans(CPIMPlannerRow& row, const std::vector<CPlanItems>& plans) {
  for (const auto& [plan, milestones] : plans) {
    row.AddItem(plan);
    for (const PlannerItemInput& m : milestones) row.AddItem(m);
  }
}

std::vector<std::tuple<int, int32_t>> Items(const CPIMPlannerRow& row) {
  std::vector<std::tuple<int, int32_t>> items;
  for (size_t i = 0; i < row.ItemCount(); ++i) items.emplace_back(row.Item(i).kind, row.Item(i).id);
  return items;
}

}  // namespace

// A row whose view moves keeps its plans of the days both views share, each with its milestones (whatever
// their own days), and takes the plans of the other days in among them: it then holds what a fill of the new
// view holds, in the same order, and finds each item by its id; a milestone never parts from its plan.
TEST(PlannerRow, AMovedRowKeepsItsPlansOfTheSharedDaysWithTheirMilestones) {
  const auto plan = [](int32_t id, int from, int to) {
    return Bar(CPIMPlannerRow::kPlan, id, D(2026, 5, from), D(2026, 5, to));
  };
  const auto mile = [](int32_t id, int day) { return Bar(CPIMPlannerRow::kMilestone, id, D(2026, 5, day), D(2026, 5, day)); };
  const CPlanItems early{plan(1, 1, 3), {mile(11, 2)}}, reaching{plan(2, 5, 9), {mile(21, 6), mile(22, 1)}},
      inside{plan(3, 12, 14), {}}, sameDays{plan(4, 12, 14), {mile(41, 13)}}, between{plan(6, 21, 21), {}},
      late{plan(5, 22, 25), {mile(51, 24), mile(52, 30)}};
  struct CCase {
    const char* name;
    std::vector<CPlanItems> before;
    int sharedFrom, sharedTo;
    std::vector<CPlanItems> added, after;
  };
  const CCase cases[] = {
      {"ahead: days 1 to 20, then 8 to 31", {early, reaching, inside, sameDays}, 8, 20, {between, late},
       {reaching, inside, sameDays, between, late}},
      {"back: days 8 to 31, then 1 to 20", {reaching, inside, sameDays, between, late}, 8, 20, {early},
       {early, reaching, inside, sameDays}},
  };
  for (const CCase& c : cases) {
    SCOPED_TRACE(c.name);
    CPIMPlannerRow row = Row(), fresh = Row();
    FillPlans(row, c.before);
    FillPlans(fresh, c.after);
    const size_t kept = row.KeepItems(D(2026, 5, c.sharedFrom).GetJulianDay(), D(2026, 5, c.sharedTo).GetJulianDay());
    FillPlans(row, c.added);
    row.MergeItemsFrom(kept);
    EXPECT_EQ(Items(row), Items(fresh));
    for (size_t i = 0; i < fresh.ItemCount(); ++i)
      EXPECT_EQ(row.FindItemById(fresh.Item(i).id, 0), static_cast<int>(i)) << fresh.Item(i).id;
  }
}
