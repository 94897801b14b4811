// The one-day window's decisions: layout, day bounds, host dates, the
// new-record and open tables, change items, sends and the view menu.
#include "ChangeList.h"
#include "CodePage.h"
#include "Fukuro.h"
#include "HostIds.h"
#include "TolvenCommands.h"
#include "TolvenRules.h"
#include "WindowKind.h"

#include <gtest/gtest.h>

namespace {

// Feeds the window's decision functions plain values and compares what they return, without
// opening a window or a database. Tables of cases hold the input beside the expected result, and
// the failure message names the case. The current time, the shown day and the earlier layout are
// passed in as arguments, so no test depends on the clock or on one that ran before. Dates are
// compared as fourteen digits, where a day at midnight ends in 000000 and an empty string stands
// for no day at all.
std::string Stamp(const CPIMTime& t) { return t.Format("%Y%m%d%H%M%S"); }

TEST(TolvenLayout, ThePeriodStripKeepsItsMinimumAndTheColumnsSplitAtSixtyPercent) {
  struct Case {
    // The heights sit around the point where the minimum gives way. The results fit a strip of 19
    // percent of the height, cut to a whole number, but at least 42: 300 gives 57 and a bottom of
    // 59, 222 gives 42.18 and so 42, while 221 would give 41 and is raised to 42.
    int height;
    int stripBottom;  // T + H + 2
  } cases[] = {{221, 44}, {222, 44}, {300, 59}, {100, 44}};
  for (const Case& c : cases) {
    const STolvenLayout l = TolvenLayout({0, 0, 500, c.height}, 1);
    EXPECT_EQ(l.period, (STolvenRect{2, 2, 300, c.stripBottom})) << c.height;
    EXPECT_EQ(l.timeBar, (STolvenRect{2, c.stripBottom + 2, 47, c.height - 2})) << c.height;
    EXPECT_EQ(l.entries, (STolvenRect{49, c.stripBottom + 2, 300, c.height - 2})) << c.height;
  }
  // An offset client rectangle moves everything but the right column's top.
  const STolvenLayout l = TolvenLayout({10, 20, 510, 420}, 1);
  // The column edge is the left side plus 60 percent of the width: 10 + 300 = 310. The strip is 76
  // high, 19 percent of 400, below a top of 20.
  EXPECT_EQ(l.period, (STolvenRect{12, 22, 310, 20 + 76 + 2}));
  // Still 32 although the client area starts at 20: this top is a fixed value, not an offset from
  // the client rectangle.
  EXPECT_EQ(l.remarks.top, 32);
  EXPECT_EQ(l.previousButton, (STolvenRect{312, 24, 345, 48}));
  // Starts at 344 while the previous button ends at 345, so the two neighbours share one pixel
  // column.
  EXPECT_EQ(l.nextButton, (STolvenRect{344, 24, 377, 48}));
  EXPECT_EQ(l.todayButton, (STolvenRect{410, 24, 443, 48}));
  EXPECT_EQ(l.switchButton, (STolvenRect{478, 26, 508, 53}));
}

TEST(TolvenLayout, TheViewModeDecidesTheRightColumn) {
  const STolvenRect client{0, 0, 500, 400};
  // 0.45 * 432 is 194.4, cut to 194, plus 3 makes 197. In mode 1 the remarks end there and the
  // actions start 2 below, at 199.
  const int y = 3 + static_cast<int>(0.45 * (400 + 32));  // 197
  // Modes 2 and 3 give the whole column to one pane and leave the other a rectangle of no height,
  // at the bottom edge (398) or at the top (32).
  struct Case {
    int mode;
    STolvenRect remarks, actions;
  } cases[] = {
      {1, {302, 32, 498, y}, {302, y + 2, 498, 398}},
      {2, {302, 32, 498, 398}, {302, 398, 498, 398}},
      {3, {302, 32, 498, 32}, {302, 32, 498, 398}},
  };
  for (const Case& c : cases) {
    const STolvenLayout l = TolvenLayout(client, c.mode);
    EXPECT_EQ(l.remarks, c.remarks) << c.mode;
    EXPECT_EQ(l.actions, c.actions) << c.mode;
  }
  // Another mode keeps the right column it had, and still lays out the left.
  const STolvenLayout before = TolvenLayout(client, 2);
  // The earlier layout is the source of the right column when the mode is not 1, 2 or 3. The left
  // side is computed from the new client size: 60 percent of 600 is 360.
  const STolvenLayout after = TolvenLayout({0, 0, 600, 500}, 7, before);
  EXPECT_EQ(after.remarks, before.remarks);
  EXPECT_EQ(after.actions, before.actions);
  EXPECT_EQ(after.entries.right, 360);

  EXPECT_EQ(TolvenNextViewMode(1), 2);
  EXPECT_EQ(TolvenNextViewMode(2), 3);
  EXPECT_EQ(TolvenNextViewMode(3), 1);
  // A mode outside the cycle leads back to 1.
  EXPECT_EQ(TolvenNextViewMode(0), 1);
}

TEST(TolvenDays, MovesStayInsideTheYearsAndLandAtMidnight) {
  // Has a time of day on purpose: a move to today must drop 13:45:10 and give midnight.
  const CPIMTime now(2025, 6, 15, 13, 45, 10);
  // The days run from 1 January 1901 to 31 December 2099, and a step past either end gives no day.
  // The leap day of 2024 is entered from both sides, and 9 is no known move.
  struct Case {
    int move;
    CPIMTime shown;
    const char* expected;  // empty: nothing happens
  } cases[] = {
      {TolvenMove_Next, CPIMTime(2024, 2, 28, 0, 0, 0), "20240229000000"},
      {TolvenMove_Next, CPIMTime(2024, 12, 31, 0, 0, 0), "20250101000000"},
      {TolvenMove_Previous, CPIMTime(2024, 3, 1, 0, 0, 0), "20240229000000"},
      {TolvenMove_Next, CPIMTime(2099, 12, 31, 0, 0, 0), ""},
      {TolvenMove_Previous, CPIMTime(1901, 1, 1, 0, 0, 0), ""},
      {TolvenMove_Previous, CPIMTime(1901, 1, 2, 0, 0, 0), "19010101000000"},
      {TolvenMove_Today, CPIMTime(2001, 1, 1, 0, 0, 0), "20250615000000"},
      {TolvenMove_Today, CPIMTime(2025, 6, 15, 0, 0, 0), "20250615000000"},  // the same day: the caller only tells the host
      {9, CPIMTime(2025, 6, 15, 0, 0, 0), ""},
  };
  for (const Case& c : cases) {
    const auto day = TolvenMoveDay(c.move, c.shown, now);
    EXPECT_EQ(day ? Stamp(*day) : std::string(), c.expected) << c.move << " " << Stamp(c.shown);
  }
}

TEST(TolvenDays, TheHostsDateIsTakenOnlyWhenItIsARealOtherDay) {
  const CPIMTime shown(2025, 6, 15, 0, 0, 0);
  // The date must exist in the calendar: 29 February passes in 2024, while 30 February and 31
  // April are refused and not rolled into the next month. The years 1900 and 2100 lie just outside
  // the range.
  struct Case {
    int y, m, d;
    const char* expected;
  } cases[] = {
      {2025, 6, 16, "20250616000000"}, {2100, 1, 1, ""}, {1900, 12, 31, ""}, {2025, 13, 1, ""},
      {2025, 0, 1, ""},                {2025, 6, 0, ""}, {2025, 2, 30, ""},  {2024, 2, 29, "20240229000000"},
      {2025, 6, 15, ""},  // the shown day reloads nothing
      {2025, 4, 31, ""},
  };
  for (const Case& c : cases) {
    const auto day = TolvenHostDate(c.y, c.m, c.d, shown);
    EXPECT_EQ(day ? Stamp(*day) : std::string(), c.expected) << c.y << "-" << c.m << "-" << c.d;
  }
}

TEST(TolvenRequests, TheNewRecordTableSetsTheHostsProperties) {
  const CPIMTime shown(2025, 6, 15, 0, 0, 0);
  const CPIMTime start(2025, 6, 15, 9, 30, 0);
  const CPIMTime end(2025, 6, 15, 11, 0, 0);
  // An end time of zero counts as no end, so that case must give the same record as a single click
  // on the bar.
  const CPIMTime none(int64_t{0});
  // Expected values are window kind, start date, end date, whether times are set, start time and
  // end time. Dates are packed as year, month, day and times as hour and minute, so 9:30 becomes
  // 930. Folder 0 stands for the time bar, the one source whose times are passed on; the one-day
  // folder gets 0 despite a start at 9:30. A window kind of 0 means that no record window is to be
  // opened.
  struct Case {
    const char* what;
    int32_t folder;
    const CPIMTime* start;
    const CPIMTime* end;
    STolvenNewRecord expected;
  } cases[] = {
      {"one-day", FUKURO_DAYSCHEDULE, &start, nullptr, {7, 20250615, 0, true, 0, 0}},
      {"period", FUKURO_PERIODSCHEDULE, &start, nullptr, {7, 20250615, 20250615, true, 0, 0}},
      {"bar range", 0, &start, &end, {7, 20250615, 0, true, 930, 1100}},
      {"bar click", 0, &start, nullptr, {7, 20250615, 0, true, 930, 0}},
      {"bar, zero end", 0, &start, &none, {7, 20250615, 0, true, 930, 0}},
      {"action", FUKURO_ACTION, nullptr, nullptr, {9, 20250615, 0, false, 0, 0}},
      {"memo folder", FUKURO_DAYREMARK, &start, nullptr, {0, 0, 0, false, 0, 0}},
      {"no start", FUKURO_DAYSCHEDULE, nullptr, nullptr, {0, 0, 0, false, 0, 0}},
  };
  for (const Case& c : cases) {
    const STolvenNewRecord r = TolvenNewRecord(c.folder, c.start, c.end, shown);
    EXPECT_EQ(r.windowKind, c.expected.windowKind) << c.what;
    EXPECT_EQ(r.startDate, c.expected.startDate) << c.what;
    EXPECT_EQ(r.endDate, c.expected.endDate) << c.what;
    EXPECT_EQ(r.setTimes, c.expected.setTimes) << c.what;
    EXPECT_EQ(r.startTime, c.expected.startTime) << c.what;
    EXPECT_EQ(r.endTime, c.expected.endTime) << c.what;
  }
}

TEST(TolvenRequests, EveryKindGroupOpensItsWindow) {
  // The high byte picks the window and the low byte does not matter: 0x101 and 0x103 both open the
  // plan window. Groups without a window give 0.
  const std::pair<uint16_t, int32_t> cases[] = {
      {0x101, WindowKind_Plan},        {0x102, WindowKind_Plan},         {0x103, WindowKind_Plan},
      {0x201, WindowKind_ScheduleEntry}, {0x204, WindowKind_ScheduleEntry}, {0x300, WindowKind_ActionItem},
      {0x400, WindowKind_AddressCard}, {0x501, WindowKind_Memo},         {0xF00, WindowKind_DocumentList},
      {0x000, 0},                      {0x600, 0},                       {0xE00, 0},
  };
  for (const auto& [kind, window] : cases) EXPECT_EQ(WindowKindOfGroup(kind), window) << std::hex << kind;
}

TEST(TolvenNotices, EachRecordReachesThePanesOnce) {
  // The last argument is the record id and the second the folder code. a2 repeats id 10 under
  // another folder code and is still dropped, so the id alone decides while it is not 0.
  CChkItem a(1, 0x3005, 10), b(1, 0x3005, 11), a2(1, 0x3003, 10), c(1, 0x300C, 12), b2(1, 0x3005, 11);
  CTipIDList list;
  for (CChkItem* item : {&a, &b, &a2, &c, &b2}) list.Add(item);
  const auto unique = TolvenUniqueChanges(&list);
  ASSERT_EQ(unique.size(), 3u);
  // Pointers are compared: the result refers to the items in the list, so it must not outlive
  // them.
  EXPECT_EQ(unique[0], &a);  // the first occurrence is kept
  EXPECT_EQ(unique[1], &b);
  EXPECT_EQ(unique[2], &c);
  EXPECT_TRUE(TolvenUniqueChanges(nullptr).empty());
  // Folders changed as a whole are told apart by their folder.
  CChkItem memos(1, 0x300B, 0), schedules(1, 0x3003, 0), memosAgain(1, 0x300B, 0);
  CTipIDList wholes;
  for (CChkItem* item : {&memos, &schedules, &memosAgain, &a}) wholes.Add(item);
  EXPECT_EQ(TolvenUniqueChanges(&wholes), (std::vector<const CChkItem*>{&memos, &schedules, &a}));
}

TEST(TolvenSends, CodesNameTheirFolderAndPeriod) {
  // Periods are 1 for the day, 2 for the week and 3 for the month. Folder and period are both read
  // back from the code, so the test does not fix how the code is built.
  const struct {
    UINT command;
    int32_t folder;
    int period;
  } cases[] = {
      {DayCmd_SendDayOneDay, FUKURO_DAYSCHEDULE, 1},     {DayCmd_SendDayPeriod, FUKURO_PERIODSCHEDULE, 1},
      {DayCmd_SendDayBoth, FUKURO_SCHEDULE, 1},          {DayCmd_SendWeekOneDay, FUKURO_DAYSCHEDULE, 2},
      {DayCmd_SendWeekBoth, FUKURO_SCHEDULE, 2},         {DayCmd_SendMonthPeriod, FUKURO_PERIODSCHEDULE, 3},
      {DayCmd_SendMonthBoth, FUKURO_SCHEDULE, 3},
  };
  for (const auto& c : cases) {
    const int code = TolvenSendCode(c.command);
    EXPECT_EQ(TolvenSendFolder(code), c.folder) << c.command;
    EXPECT_EQ(TolvenSendPeriod(code), c.period) << c.command;
  }
  // A command that sends nothing has the code 0, and a code that names no folder gives folder 0.
  EXPECT_EQ(TolvenSendCode(DayCmd_Refresh), 0);
  EXPECT_EQ(TolvenSendFolder(0x14), 0);
}

TEST(TolvenMenus, TheViewMenuChecksTheModesAndGreysTheDisplayItemsInModeThree) {
  // Display values 0 and 100 pick the small and medium icons; others, such as 42, fall back to the
  // list. In mode 3 the display items are greyed, but the current one keeps its check mark.
  struct Case {
    int view, display;
    bool valid;
    unsigned checkedView, checkedDisplay;
    bool displayEnabled;
  } cases[] = {
      {1, 0, true, DayCmd_ViewBoth, DayCmd_DisplaySmall, true},
      {2, 100, true, DayCmd_ViewRemarks, DayCmd_DisplayMedium, true},
      {3, 1, true, DayCmd_ViewActions, DayCmd_DisplayList, false},
      {1, 42, true, DayCmd_ViewBoth, DayCmd_DisplayList, true},
      {0, 0, false, 0, 0, false},
      {4, 0, false, 0, 0, false},
  };
  for (const Case& c : cases) {
    const STolvenViewMenu m = TolvenViewMenu(c.view, c.display);
    EXPECT_EQ(m.valid, c.valid) << c.view;
    // The other fields are not checked for an invalid menu.
    if (!c.valid) continue;
    EXPECT_EQ(m.checkedView, c.checkedView) << c.view;
    EXPECT_EQ(m.checkedDisplay, c.checkedDisplay) << c.view << "/" << c.display;
    EXPECT_EQ(m.displayEnabled, c.displayEnabled) << c.view;
  }
}

TEST(TolvenTexts, TitleAndBalloons) {
  // The title is built in code page 932, so the name goes in converted and the result is turned
  // back to UTF-8 to be compared with the literal.
  EXPECT_EQ(Cp932ToUtf8(TolvenTitle(CPIMTime(2025, 6, 15, 0, 0, 0), Utf8ToCp932("仕事"))),
            "１日の予定表示－2025年 6月 15日  (日) - 仕事");
  EXPECT_EQ(Cp932ToUtf8(TolvenButtonBalloon(DayButton_Switch)), "切り替え");
  EXPECT_EQ(Cp932ToUtf8(TolvenButtonBalloon(DayButton_Today)), "今日");
  EXPECT_EQ(Cp932ToUtf8(TolvenButtonBalloon(DayButton_Previous)), "前日");
  EXPECT_EQ(Cp932ToUtf8(TolvenButtonBalloon(DayButton_Next)), "翌日");
  // 105 belongs to no button with a balloon and gives an empty text.
  EXPECT_TRUE(TolvenButtonBalloon(105).empty());
}

}  // namespace
