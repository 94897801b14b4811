// The planning window's plain decisions, case by case: the frame layout
// and its ratio, the routing of notices, new-record requests, titles, the
// day lists' time keys and entry hits, and the plan pane's layout.
#include "CodePage.h"
#include "PlanTestDays.h"
#include "PlanerLayout.h"
#include "PlanerRules.h"
#include "PlanningTitles.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using plantest::D;

// ---- frame layout

TEST(PlanerLayout, ResizeKeepsTheSplitInsideTheCaptionBounds) {
  // planHeight and pictureBottom are the panes' spans before the resize and cy is the new height.
  // The last two fields are the dividing line and the picture pane's bottom that follow from them.
  struct Case {
    const char* name;
    int planHeight, pictureBottom, cy;
    int split, pictureBottomAfter;
  };
  const Case cases[] = {
      {"proportional", 100, 200, 400, 200, 396},
      {"tiny window: the upper bound wins", 50, 100, 40, 10, 36},
      {"short window: raised to caption + 8", 2, 200, 100, 26, 96},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CPlanerLayout l;
    l.Tile(c.planHeight, c.pictureBottom);
    l.Start(3, -1);
    l.Resize(c.cy, 18);  // the first size only arms the layout
    // The plan pane still has its tiled height here. Without the second call below, the checks
    // would see the old spans.
    EXPECT_EQ(l.Plan().bottom, c.planHeight);
    // The result is the upper bound for the line, cy - 30, so 370, 10 and 70 for the three cases.
    // It depends on cy alone, not on where the line was.
    EXPECT_EQ(l.Resize(c.cy, 18), c.cy - 30);
    // The line is scaled as planHeight * cy / pictureBottom, then bounded. 100 * 400 / 200 gives
    // 200. 2 * 100 / 200 gives 1 and is raised to 18 + 8 = 26. 50 * 40 / 100 gives 20, below that
    // minimum, yet ends at 10 because the upper bound is applied last.
    EXPECT_EQ(l.Split(), c.split);
    EXPECT_EQ(l.Picture().top, c.split);
    // The picture pane ends 4 above the new height in every case: 396, 36 and 96.
    EXPECT_EQ(l.Picture().bottom, c.pictureBottomAfter);
  }
}

TEST(PlanerLayout, ModeSwitchesKeepTheSplitLineAndTheRatio) {
  CPlanerLayout l;
  l.Tile(100, 200);
  l.Start(3, -1);
  l.Resize(400, 18);
  l.Resize(400, 18);
  ASSERT_EQ(l.Split(), 200);
  // The ratio is taken against the panes' bottom at 396, not the height of 400, and is cut to a
  // whole number: 200 * 100 / 396 = 50.
  EXPECT_EQ(l.Ratio(), 50);
  // Starting from mode 3, this order goes through all six changes from one mode to another. No
  // step repeats the mode before it, since such a switch returns false.
  const int modes[] = {1, 2, 3, 2, 1, 3};
  for (int mode : modes) {
    SCOPED_TRACE(mode);
    EXPECT_TRUE(l.Switch(mode));
    EXPECT_EQ(l.Mode(), mode);
    EXPECT_EQ(l.Split(), 200);
    EXPECT_EQ(l.Ratio(), 50);
    if (mode == 1) {
      // Alone, the plan pane reaches down to the full 396 while Split() still says 200. In mode 1
      // the line is a remembered value and not the pane's edge.
      EXPECT_EQ(l.Plan().bottom, 396);
    }
    if (mode == 2) {
      EXPECT_EQ(l.Picture().top, 0);
    }
  }
  // The loop ended in mode 3, so there is nothing to switch and the answer is false.
  EXPECT_FALSE(l.Switch(3));
  // A resize in mode 1 keeps the line where it was, in proportion.
  l.Switch(1);
  // One call is enough now: the layout was armed by the first size above, and a mode switch does
  // not disarm it.
  l.Resize(800, 18);
  EXPECT_EQ(l.Plan().bottom, 796);
  EXPECT_EQ(l.Ratio(), l.Split() * 100 / 796);
  EXPECT_GT(l.Ratio(), 0);
  EXPECT_LT(l.Ratio(), 100);
}

TEST(PlanerLayout, StoredSettingsAndTheFirstStart) {
  {
    // A mode of -1 stands for no stored setting. The 40 passed with it would put the line at 80,
    // so a line still at 100 shows that it was ignored.
    SCOPED_TRACE("first start: mode 1, one reset of the date scales");
    CPlanerLayout l;
    l.Tile(100, 200);
    l.Start(-1, 40);
    EXPECT_EQ(l.Mode(), 1);
    EXPECT_EQ(l.Split(), 100);  // the ratio is not read without a mode
    int resets = 0;
    for (int i = 0; i < 3; ++i) {
      l.Resize(300, 18);
      // TakeFirstLayout() hands out its true once and clears it. Adding the results over three
      // sizes therefore gives 1, whichever of the sizes it came with.
      resets += l.TakeFirstLayout();
    }
    EXPECT_EQ(resets, 1);
  }
  {
    SCOPED_TRACE("mode 2 with ratio 40: the picture pane fills, the line is remembered");
    CPlanerLayout l;
    l.Tile(100, 200);
    l.Start(2, 40);
    EXPECT_EQ(l.Picture().top, 0);
    // 40 percent of the tiled bottom, 200 * 40 / 100 = 80, replaces the tiled line at 100 even
    // though mode 2 does not show it.
    EXPECT_EQ(l.Split(), 80);
    EXPECT_FALSE(l.TakeFirstLayout());
    // No size comes between Start and this switch: the remembered line alone places the picture
    // pane's top.
    l.Switch(3);
    EXPECT_EQ(l.Picture().top, 80);
  }
  {
    SCOPED_TRACE("a ratio outside 0..100 is not used");
    CPlanerLayout l;
    l.Tile(100, 200);
    l.Start(3, 150);
    // 150 percent would put the line at 300, below the tiled bottom of 200. The line from Tile
    // stays instead.
    EXPECT_EQ(l.Split(), 100);
  }
  {
    SCOPED_TRACE("an unknown mode starts as the first start");
    CPlanerLayout l;
    l.Tile(100, 200);
    l.Start(7, 50);
    EXPECT_EQ(l.Mode(), 1);
    EXPECT_TRUE(l.FirstLayoutPending());
  }
}

// The ratio divides by the panes' height, so a height of 0 has to be caught first. The -1 given to
// Start, meaning no ratio, is then what Ratio() still returns in each mode.
TEST(PlanerLayout, ZeroHeightsStoreNoRatio) {
  const int modes[] = {1, 2, 3};
  for (int mode : modes) {
    SCOPED_TRACE(mode);
    CPlanerLayout l;
    l.Tile(0, 0);
    l.Start(mode, -1);
    EXPECT_EQ(l.Ratio(), -1);
  }
}

TEST(PlanerLayout, TheRestoreAfterAMinimizeUsesTheSavedSpansOnce) {
  CPlanerLayout l;
  l.Tile(100, 200);
  l.Start(3, -1);
  l.Resize(400, 18);
  l.Resize(400, 18);
  // The spans have to be saved before the size of 0 arrives, because scaling by that height would
  // lose the line.
  l.Minimized();
  // While minimized, a size of 0 returns 0 and not 0 - 30, and the line stays at 200.
  EXPECT_EQ(l.Resize(0, 18), 0);
  EXPECT_EQ(l.Split(), 200);
  l.Restored();
  EXPECT_FALSE(l.MinimizedFlag());
  // Moving the line away from the saved 200 makes a second use of the saved spans visible: it
  // would bring 200 back.
  l.MoveSplit(150);
  l.Restored();  // a later restore (from maximized) keeps the present line
  EXPECT_EQ(l.Split(), 150);
}

// ---- notices

TEST(PlanerRules, NoticesSplitByFolderAndMode) {
  CChkItem items[] = {{1, 0x3000, 5}, {1, 0x3005, 6}, {1, 0x300D, 7}, {1, 0x3008, 0}, {1, 0x300B, 8}};
  CTipIDList list;
  // The loop variable is a reference so that the list gets the addresses of the array's own
  // elements, which outlive it. A copy would be gone after each turn.
  for (auto& i : items) list.Add(&i);
  planer::CNoticeSplit split;
  planer::SplitNotices(&list, &split);
  ASSERT_EQ(split.plan.Size(), 2);
  // The second plan item is record 6, from folder 0x3005: schedules share the plan pane's list
  // with plans and keep the order of the notice.
  EXPECT_EQ(split.plan.List()->GetAt(1)->m_tipId, 6);
  ASSERT_EQ(split.documents.Size(), 1);
  EXPECT_TRUE(split.holidays);
  EXPECT_FALSE(planer::PicturePaneListens(1));  // 0x300D in mode 1 is dropped
  EXPECT_TRUE(planer::PlanPaneListens(1));
  EXPECT_FALSE(planer::PlanPaneListens(2));

  // Where a notice goes depends on folder and mode together. 0x300D finds a pane in mode 3 but
  // none in mode 1, and 0x3004 finds one in mode 1 but none in mode 2. Folder 0 goes to the plan
  // pane in mode 3.
  struct Relay {
    int32_t folder;
    int mode;
    planer::EPane pane;
  };
  const Relay relays[] = {{0x300D, 1, planer::kNoPane},  {0x300D, 3, planer::kPicturePane},
                          {0x3004, 2, planer::kNoPane},  {0x3004, 1, planer::kPlanPane},
                          {0, 3, planer::kPlanPane}};
  for (const auto& r : relays) EXPECT_EQ(planer::MovedRelay(r.folder, r.mode), r.pane) << r.folder << " " << r.mode;
}

TEST(PlanerRules, RecordsMovedReachTheirPages) {
  using namespace planer;
  // The ids field tells whether the notice names records. Folder 0 without ids touches all pages,
  // while folder 0 with ids touches none. A detail folder such as 0x4000 counts only in view 2 and
  // only as the folder shown there.
  struct Case {
    int32_t folder;
    bool ids;
    int view;
    int32_t planFolder;
    int pages;
  };
  const Case cases[] = {
      {0, false, 1, 0, kPlanPage | kDayPage | kPeriodPage | kRedraw},
      {0, true, 1, 0, 0},
      {0x3003, true, 1, 0, kDayPage | kPeriodPage | kRedraw},
      {0x3004, true, 1, 0, kPeriodPage | kRedraw},
      {0x3005, true, 1, 0, kDayPage | kRedraw},
      {0x3007, true, 1, 0, kRedraw},
      {0x3008, false, 1, 0, kRedraw},
      {0x3001, true, 1, 0, kPlanPage | kRedraw},
      {0x4000, true, 2, 0x4000, kPlanPage | kRedraw},
      {0x4000, true, 1, 0x4000, 0},
      {0x300B, true, 1, 0, 0},
  };
  // The result is a set of bits compared whole, so a page read needlessly fails here just as a
  // page left out does.
  for (const auto& c : cases) EXPECT_EQ(MovedRoute(c.folder, c.ids, c.view, c.planFolder), c.pages) << c.folder;
}

TEST(PlanerRules, ChangeItemsGoToTheListsOfTheirKind) {
  using namespace planer;
  // A tipFlag of -1 means that the record's flag is not known. Plan folders are routed without it,
  // but a changed schedule needs it to choose between the period list and the day list.
  struct Case {
    int kind;
    int32_t folder;
    int tipFlag;
    int lists;
  };
  const Case cases[] = {
      {1, 0x3000, -1, kPlanList},    {2, 0x3002, -1, kPlanList},
      {3, 0x3003, -1, kPeriodList | kDayList},  // deleted: both, nothing read
      {1, 0x3003, 0x202, kPeriodList}, {2, 0x3003, 0x201, kDayList},
      {1, 0x3003, -1, 0},              // unreadable: skipped
      {1, 0x3004, 0x300, kPeriodList | kDayList},
  };
  for (const auto& c : cases) EXPECT_EQ(ChangeRoute(c.kind, c.folder, c.tipFlag), c.lists) << c.folder << " " << c.kind;
}

// ---- new records

TEST(PlanerRules, NewRecordRequestsAskForTheirWindows) {
  // A date of 0 means that none is given. An empty end becomes the start for a period (20260503
  // twice) but stays 0 for a one-day schedule, which is how the two requests of kind 7 differ.
  struct Case {
    const char* name;
    int32_t folder;
    CPIMTime start, end;
    int kind;
    long startDate, endDate;
    bool times, create, parent;
  };
  const Case cases[] = {
      {"period, end 0 takes the start", 0x3004, D(2026, 5, 3), CPIMTime(), 7, 20260503, 20260503, true, false, false},
      {"period over days", 0x3004, D(2026, 5, 3), D(2026, 5, 7), 7, 20260503, 20260507, true, false, false},
      {"one-day", 0x3005, D(2026, 5, 3), CPIMTime(), 7, 20260503, 0, true, false, false},
      {"plan", 0x3000, D(2026, 5, 1), D(2026, 5, 9), 17, 20260501, 20260509, false, true, false},
      {"detail plan", 0x4000, D(2026, 5, 2), D(2026, 5, 4), 20, 20260502, 20260504, false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const planer::CNewRecordProps p = planer::NewRecordProps(c.folder, c.start, c.end, 42, 1);
    EXPECT_EQ(p.kind, c.kind);
    EXPECT_EQ(p.startDate, c.startDate);
    EXPECT_EQ(p.endDate, c.endDate);
    EXPECT_EQ(p.times, c.times);
    EXPECT_EQ(p.createFlag, c.create);
    EXPECT_EQ(p.parent, c.parent);
    // The 42 is passed in every case, but it is compared only where the request says it has a
    // parent, which is the detail plan.
    if (c.parent) {
      EXPECT_EQ(p.parentId, 42);
    }
  }
  // Dates outside the plan's own span are replaced by that whole span, here 1 to 20 May. The row
  // goes in counted from 1 and comes out counted from 0, so 3 becomes 2.
  const planer::CPlanRequest outside =
      planer::DetailPlanRequest(D(1901, 12, 31), D(1901, 12, 31), D(2026, 5, 1), D(2026, 5, 20), 7, 3);
  EXPECT_EQ(outside.start.PIMTimeToLong(), 20260501);
  EXPECT_EQ(outside.end.PIMTimeToLong(), 20260520);
  EXPECT_EQ(outside.parent, 7);
  EXPECT_EQ(outside.displayRow, 2);
  // Both dates lie within the plan and are kept as given. Row 1 becomes 0, the first row.
  const planer::CPlanRequest inside =
      planer::DetailPlanRequest(D(2026, 5, 4), D(2026, 5, 6), D(2026, 5, 1), D(2026, 5, 20), 7, 1);
  EXPECT_EQ(inside.start.PIMTimeToLong(), 20260504);
  EXPECT_EQ(inside.displayRow, 0);
}

// Modes 1 and 2 settle the topic by themselves. The last argument decides only in mode 3, where
// both panes are shown: false gives 289 and true gives 306.
TEST(PlanerRules, HelpTopicFollowsThePaneInUse) {
  EXPECT_EQ(planer::HelpTopic(1, false, true), 289);
  EXPECT_EQ(planer::HelpTopic(3, false, false), 289);
  EXPECT_EQ(planer::HelpTopic(3, false, true), 306);
  EXPECT_EQ(planer::HelpTopic(2, false, false), 306);
}

// ---- titles

TEST(PlanningTitles, WeekOfMonth) {
  // firstWeekday 1 starts weeks on Sunday and 2 on Monday. 3 May is a Sunday, so it opens week 2
  // in the first count but still ends week 1 in the second. From Sunday the month runs 1-2, 3-9,
  // 10-16, 17-23, 24-30 and 31, which makes the last day week 6.
  struct Case {
    CPIMTime day;
    int firstWeekday, week;
  };
  // May 2026 starts on a Friday.
  const Case cases[] = {{D(2026, 5, 1), 1, 1}, {D(2026, 5, 2), 1, 1}, {D(2026, 5, 3), 1, 2},
                        {D(2026, 5, 31), 1, 6}, {D(2026, 5, 3), 2, 1}, {D(2026, 5, 4), 2, 2}};
  for (const auto& c : cases) EXPECT_EQ(WeekOfMonth(c.day, c.firstWeekday), c.week) << c.day.GetDay();
}

TEST(PlanningTitles, TheRangeIsNamedByItsScale) {
  const QString p = QStringLiteral("長期の予定表示");
  // The end of a range leaves out what it shares with the start: 3 to 9 May ends in the day alone,
  // a range into June adds the month, and one into January adds the year. When both ends fall in
  // the same week or month, no second part is written.
  struct Case {
    int scale;
    CPIMTime s, e;
    const char* title;
  };
  const Case cases[] = {
      {0x10001, D(2026, 5, 30), D(2026, 6, 2), "長期の予定表示 - 2026年5月30日(土)～6月2日(火)"},
      {0x10001, D(2026, 5, 3), D(2026, 5, 9), "長期の予定表示 - 2026年5月3日(日)～9日(土)"},
      {0x10002, D(2026, 5, 3), D(2026, 5, 9), "長期の予定表示 - 2026年5月第2週"},
      {0x10002, D(2026, 5, 3), D(2026, 5, 20), "長期の予定表示 - 2026年5月第2週～第4週"},
      {0x10002, D(2026, 5, 3), D(2026, 6, 2), "長期の予定表示 - 2026年5月第2週～6月第1週"},
      {0x10002, D(2026, 12, 27), D(2027, 1, 2), "長期の予定表示 - 2026年12月第5週～2027年1月第1週"},
      {0x20001, D(2026, 5, 1), D(2026, 5, 31), "長期の予定表示 - 2026年5月"},
      {0x20002, D(2026, 5, 1), D(2026, 7, 31), "長期の予定表示 - 2026年5月～7月"},
      {0x20002, D(2026, 11, 1), D(2027, 2, 28), "長期の予定表示 - 2026年11月～2027年2月"},
  };
  for (const auto& c : cases) EXPECT_EQ(RangeTitle(p, c.scale, c.s, c.e, 1), QString::fromUtf8(c.title));
  // Across the new year the day scale names both dates whole.
  const CPIMTime s = D(2026, 12, 30), e = D(2027, 1, 2);
  // The expected text is built with the same date format the title uses, so it holds for whatever
  // form that format gives.
  EXPECT_EQ(RangeTitle(p, 0x10001, s, e, 1),
            p + QStringLiteral(" - ") + FromCp932(s.Format("%#PIMDATE")) + QStringLiteral("～") +
                FromCp932(e.Format("%#PIMDATE")));
  // The comparison above takes both sides from one formatter and would not notice a missing year.
  // This looks for it in the text itself.
  EXPECT_TRUE(RangeTitle(p, 0x10001, s, e, 1).contains(QStringLiteral("2027")));
}

// ---- day lists

TEST(PlanerRules, TimeKeysAndTheirLines) {
  // A key is read by its decimal digits, four for the start and four for the end: 9001030 is 0900
  // and 1030. Adding 100000000 marks it pending. An hour of 99 means that the time is not set, so
  // 9009900 has a start but no end.
  struct Case {
    uint32_t key;
    bool pending;
    int sh, sm, eh, em;
    const char* line;
  };
  const Case cases[] = {
      {9001030, false, 9, 0, 10, 30, " 9:00-10:30"},
      {109001030, true, 9, 0, 10, 30, "(P) 9:00-10:30"},
      {9009900, false, 9, 0, 99, 0, " 9:00-"},
      {99999900, false, 99, 99, 99, 0, ""},
      {199999900, true, 99, 99, 99, 0, "(P)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const planer::CTimeKey k = planer::DecodeTimeKey(c.key);
    EXPECT_EQ(k.pending, c.pending);
    EXPECT_EQ(k.startHour, c.sh);
    EXPECT_EQ(k.startMinute, c.sm);
    EXPECT_EQ(k.endHour, c.eh);
    EXPECT_EQ(k.endMinute, c.em);
    EXPECT_EQ(planer::TimeLine(c.key, 1), QString::fromUtf8(c.line));
  }
  // The 12-hour form counts each half's hours from 0: midnight AM 0, noon PM 0.
  EXPECT_EQ(planer::TimeLine(30, 2), QStringLiteral("AM 0:00-AM 0:30"));
  // Leading zeros cannot be written, as they would make the number octal: 301200 stands for 0030
  // and 1200, and the 30 above for 0000 and 0030.
  EXPECT_EQ(planer::TimeLine(301200, 2), QStringLiteral("AM 0:30-PM 0:00"));
  EXPECT_EQ(planer::TimeLine(12001230, 2), QStringLiteral("PM 0:00-PM 0:30"));
  EXPECT_EQ(planer::TimeLine(12301330, 1), QStringLiteral("12:30-13:30"));
}

TEST(PlanerRules, EntryHitsSkipSecretsAndNeedALineHeight) {
  CPIMDayItems day;
  day.ids = {11, 12, 13};
  // This runs parallel to ids: the first entry, 11, is the secret one.
  day.secrets = {1, 0, 0};
  struct Case {
    const char* name;
    // entry is an index into ids and not the slot under the pointer. With the secret entry hidden,
    // slot 0 is entry 1. In mode 103 an entry takes two lines of 10, so y 25 falls in slot 1.
    int y, lineHeight, windowHeight, drawMode, secretMode, entry;
  };
  const Case cases[] = {
      {"first slot skips the secret entry", 5, 10, 100, 101, 1, 1},
      {"second slot", 15, 10, 100, 101, 1, 2},
      {"below the visible entries", 25, 10, 100, 101, 1, -1},
      {"secret shown outside secret mode", 5, 10, 100, 101, 0, 0},
      {"two lines an entry in mode 103", 25, 10, 100, 103, 0, 1},
      {"a slot that does not fit", 25, 10, 30, 101, 0, -1},
      {"nothing drawn yet", 5, 0, 100, 101, 0, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(planer::EntryHit(day, c.y, c.lineHeight, c.windowHeight, c.drawMode, c.secretMode), c.entry) << c.name;
  // Three lines of 10 do not all fit in a height of 30, so the lines do not have the whole height
  // to themselves. EntryHit refuses the third slot for the same reason.
  EXPECT_EQ(planer::SlotsDrawn(3, 10, 30, 101), 2);
  EXPECT_EQ(planer::SlotsDrawn(3, 10, 30, 103), 1);
  // A line height of 0, before anything is drawn, gives no slots instead of a division by zero.
  EXPECT_EQ(planer::SlotsDrawn(3, 0, 30, 101), 0);
}

// ---- the plan pane

TEST(PlanerRules, PlanPaneLayout) {
  {
    SCOPED_TRACE("below the minimum height the layout keeps the minimum");
    const planer::CPlanPaneLayout l = planer::LayoutPlanPane(QRect(0, 0, 400, 100), 101, 1, 10, 0);
    EXPECT_EQ(l.minimumHeight, 168);
    // QRect's bottom is inclusive, so a layout of height 168 that starts at 0 ends at 167, beyond
    // the 100 of the window.
    EXPECT_EQ(l.dayPage.bottom(), 167);
    EXPECT_EQ(l.planPage.top(), 32);
    EXPECT_EQ(l.planPage.height(), 32);
    EXPECT_EQ(l.visibleRows, 1);
    // With one of ten rows visible, the last row that can stand at the top is 10 - 1 = 9.
    EXPECT_EQ(l.lastFirstRow, 9);
  }
  {
    SCOPED_TRACE("tall: ten rows of 32, the day page takes the rest");
    const planer::CPlanPaneLayout l = planer::LayoutPlanPane(QRect(0, 0, 400, 500), 101, 1, 10, 3);
    EXPECT_EQ(l.planPage.height(), 320);
    // The ruler's 32, the rows' 320 and the strip's 25 leave 500 - 377 = 123.
    EXPECT_EQ(l.dayPage.height(), 123);
    EXPECT_EQ(l.periodPage.height(), 25);
    EXPECT_EQ(l.visibleRows, 10);
    EXPECT_EQ(l.firstRow, 0);  // all rows fit: no row can be scrolled away
    EXPECT_EQ(l.pageLeft, 32);
    EXPECT_EQ(l.pageRight, 384);
  }
  {
    SCOPED_TRACE("plans only: the rows stretch");
    const planer::CPlanPaneLayout l = planer::LayoutPlanPane(QRect(0, 0, 400, 432), 102, 1, 10, 0);
    // The height below the ruler is shared among the ten rows: (432 - 32) / 10 = 40.
    EXPECT_EQ(l.rowHeight, 40);
    EXPECT_EQ(l.dayPage.height(), 0);
    EXPECT_EQ(l.visibleRows, 10);
  }
  {
    SCOPED_TRACE("plans only in a short window: rows stay 32");
    const planer::CPlanPaneLayout l = planer::LayoutPlanPane(QRect(0, 0, 400, 352), 102, 1, 10, 0);
    // This is the boundary: (352 - 32) / 10 is exactly 32, the height rows have when they do not
    // stretch.
    EXPECT_EQ(l.rowHeight, 32);
  }
  {
    SCOPED_TRACE("schedules only: no plan rows, the strip under the ruler");
    const planer::CPlanPaneLayout l = planer::LayoutPlanPane(QRect(0, 0, 400, 300), 103, 1, 10, 0);
    EXPECT_EQ(l.planPage.height(), 0);
    EXPECT_EQ(l.periodPage.top(), 32);
    EXPECT_EQ(l.periodPage.height(), 25);
    // With no plan rows, the day page starts right under the strip, at 32 + 25 = 57.
    EXPECT_EQ(l.dayPage.top(), 57);
  }
}

// ---- balloons at the page's edges, the plan choice's search

TEST(PlanerRules, ABalloonStaysOnItsPage) {
  struct Case {
    int wanted, width, page, x;
  };
  const Case cases[] = {
      {50, 100, 400, 50},     // fits: where it is wanted
      {350, 100, 400, 300},   // runs off the right: stops at the edge
      {-30, 100, 400, -1},    // off the left: one pixel over the edge
      {120, 500, 400, -1},    // wider than the page: from its left edge
  };
  // The right edge is applied before the left one. The balloon of 500 is first moved to 400 - 500
  // = -100 and then raised to -1, so its beginning stays readable.
  for (const Case& c : cases) EXPECT_EQ(planer::BalloonXOnPage(c.wanted, c.width, c.page), c.x) << c.wanted;
}

TEST(PlanerRules, TypingFindsTheNextTitleThatBeginsSo) {
  const std::vector<QString> titles = {QStringLiteral("plan 1"), QStringLiteral(" Plan 2"),
                                       QStringLiteral("カイギ"), QStringLiteral("Zeta"), QStringLiteral("plan 3")};
  // The search includes the title at from itself and may start one past the end, as 5 does here.
  // An empty text finds nothing, although every title begins with it.
  struct Case {
    const char* typed;
    int from, found;
  };
  const Case cases[] = {
      {"plan", 0, 0},         {"plan", 1, 1},  // case and leading blanks do not count
      {"plan", 2, 4},         {"plan", 5, 0},  // round to the top
      {"ｶｲ", 0, 2},           // half-width kana find full-width ones
      {"ＺＥ", 0, 3},          // and full-width letters half-width ones
      {"plan 3", 0, 4},       {"x", 0, -1},    {"", 0, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(planer::FindTitle(titles, QString::fromUtf8(c.typed), c.from), c.found) << c.typed << " " << c.from;
  // With no titles there is nothing to go round, and the answer is -1 as for a text that is not
  // found.
  EXPECT_EQ(planer::FindTitle({}, QStringLiteral("a"), 0), -1);
}

}  // namespace
