// The schedule layout: month, week and one-day pages, item pages with their
// continuation, the list, and real PDFs, on a real database.
#include "CodePage.h"
#include "PIMPrintCalendar.h"
#include "PIMPrintSchedule.h"
#include "PrintJobFakes.h"
#include "PrintProgress.h"
#include "PrintServices.h"
#include "QuenbyApp.h"
#include "PrintTestSupport.h"
#include "PrintedPages.h"
#include "RecordDb.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include <QPageLayout>
#include <QPrinter>

namespace {

using namespace printtest;

using printtest::kLandscape;
using printtest::kPortrait;

// Texts drawn whose words end with suffix.
std::vector<const DrawnText*> Ending(const CRecordingDC& dc, const std::string& suffix) {
  // The pointers lead into dc.texts, so take them after the page is drawn and use them no longer
  // than the recording lives.
  std::vector<const DrawnText*> out;
  // The size test has to come first. For a text shorter than the suffix the unsigned subtraction
  // would wrap to a huge position, and compare would throw out_of_range: "29" against " D1" would
  // be 2 - 3.
  for (const auto& t : dc.texts)
    if (t.utf8.size() >= suffix.size() && t.utf8.compare(t.utf8.size() - suffix.size(), suffix.size(), suffix) == 0)
      out.push_back(&t);
  return out;
}

// Equal to within 3 layout units either way, so that a position the test works out with integer
// division need not match the drawn one to the unit.
bool Near(int a, int b) { return std::abs(a - b) <= 3; }

// Each test starts with a fixture of its own. The records put by one test are drawn either
// straight through the layout onto a recording, which gives texts and rectangles, or through a
// whole print job, which gives the page count.
class PrintSchedule : public RecordDb {
 protected:
  // No test calls this member by name; it serves by existing from before the test body until after
  // it.
  CFakeServices m_services;  // weeks from Sunday
};

TEST_F(PrintSchedule, MonthPageCapsADayAtFiveEntriesPeriodsFirst) {
  // February 2028 has 29 days; the 10th holds three periods and four
  // day schedules.
  for (const char* m : {"P1", "P2", "P3"}) PutPeriod(m, At(2028, 2, 9), 1, At(2028, 2, 10), 1);
  // The day schedules are put after the periods and carry times, so the cell's five lines go to
  // P1, P2, P3, D1 and D2. D3 and D4 are the two that find no line.
  PutDay("D1", At(2028, 2, 10, 9, 30), 2);
  PutDay("D2", At(2028, 2, 10, 10), 2);
  PutDay("D3", At(2028, 2, 10, 11), 2);
  PutDay("D4", At(2028, 2, 10, 12), 2);
  PutAnniversary("second Monday", {}, "020202");

  CRecordingDC dc;
  CPIMPrintCalendar calendar(&m_obj, m_db);
  CPIMPrintSchedule layout(0);
  layout.DrawMonthPage(&m_obj, m_db, &dc, kLandscape, 2028, 2, &calendar, 9, 1.0f);

  ASSERT_NE(dc.Find("スケジュール（2028年2月）"), nullptr);
  EXPECT_NE(dc.Find("29"), nullptr);
  // Find does not answer to a part of a text: "9:30 D1" is on this page as well and contains "30",
  // yet this must come back null.
  EXPECT_EQ(dc.Find("30"), nullptr);
  for (const char* m : {"P1", "P2", "P3"}) {
    const DrawnText* t = dc.Find(m);
    ASSERT_NE(t, nullptr) << m;
    // Bold italic marks a period on the month page; D1 below is checked not to be bold, so the two
    // kinds stay apart by style.
    EXPECT_TRUE(t->bold && t->italic);
  }
  // An entry with a time is one text, the time and then the memo, so it is looked up by its end.
  // The blank in " D1" belongs to the separator between them.
  const auto d1 = Ending(dc, " D1");
  ASSERT_EQ(d1.size(), 1u);
  EXPECT_NE(d1[0]->utf8.find("9:30"), std::string::npos);
  EXPECT_FALSE(d1[0]->bold);
  EXPECT_EQ(Ending(dc, " D2").size(), 1u);
  EXPECT_TRUE(Ending(dc, " D3").empty());
  EXPECT_TRUE(Ending(dc, " D4").empty());
  // The period entries stand on the lines 1 to 3 of the cell, D1 on line 4.
  const int h = (21500 - 5200) / 6 / 6;
  // h is 16300 / 6 / 6 = 452. Vertical positions fall going down the page, so an entry three lines
  // lower has a top about 1356 smaller, hence the minus sign.
  EXPECT_TRUE(Near(d1[0]->rect.top - dc.Find("P1")->rect.top, -3 * h));
  // The anniversary of the second Monday (14 February), once.
  const DrawnText* a = dc.Find("second Monday");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->flags & CPrintDC::kCenter, CPrintDC::kCenter);
}

// A day with more entries than its cell holds says how many it leaves out,
// counting only what the print may show: secret records stay unmentioned.
TEST_F(PrintSchedule, AMonthDayThatCannotShowEveryEntrySaysHowManyItLeavesOut) {
  // open and secret are how many records of each sort the day gets; flag goes to the layout's
  // constructor, where 1 leaves secret records out of the print.
  struct Case {
    const char* what;
    int open, secret, flag;
    const char* mark;  // nullptr: no mark
  };
  // The mark counts the printable entries beyond the five lines. With flag 0 and 5 open plus 2
  // secret, 7 - 5 gives 2; with flag 1 and 6 open plus 2 secret, only the open ones count and 6 -
  // 5 gives 1.
  const Case cases[] = {{"five fit", 5, 0, 0, nullptr},
                        {"seven: two left out", 7, 0, 0, "他2件"},
                        {"secret ones printed when not hidden", 5, 2, 0, "他2件"},
                        {"secret ones hidden and not counted", 5, 2, 1, nullptr},
                        {"one open beyond the secret ones", 6, 2, 1, "他1件"}};
  // Raised before use, so the five cases print May to September, and the records of one case
  // cannot fall on the page of another.
  int month = 4;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case a month of its own, its entries on the 12th.
    ++month;
    // The open entries come first and start earlier, one an hour from 8:00, so "open4" is on the
    // fifth line in every case, whatever secret entries follow it.
    for (int i = 0; i < c.open + c.secret; ++i) {
      char memo[24];
      std::snprintf(memo, sizeof memo, "%s%d", i < c.open ? "open" : "secret", i);
      PutDay(memo, At(2026, month, 12, 8 + i), 2, {}, 0, i < c.open ? 0 : 1);
    }
    CRecordingDC dc;
    CPIMPrintSchedule layout(c.flag);
    // The layout takes a null calendar and still draws the schedules. The tests that look for an
    // anniversary on the month page pass a real one.
    layout.DrawMonthPage(&m_obj, m_db, &dc, kLandscape, 2026, month, nullptr, 9, 1.0f);
    const DrawnText* mark = nullptr;
    // rfind with position 0 is a test for a prefix: it looks at the start of the text and nowhere
    // else, so a memo with the character further in would not be taken for the mark.
    for (const auto& t : dc.texts)
      if (t.utf8.rfind("他", 0) == 0) mark = &t;
    if (!c.mark) {
      EXPECT_EQ(mark, nullptr);
      continue;
    }
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->utf8, c.mark);
    EXPECT_EQ(mark->flags & CPrintDC::kRight, CPrintDC::kRight);
    // The fifth line's entry gives way to the mark: it ends before it.
    const auto fifth = Ending(dc, " open4");
    ASSERT_EQ(fifth.size(), 1u);
    const DrawnText* last = fifth.front();
    EXPECT_TRUE(Near(last->rect.top, mark->rect.top));
    // Right edges are compared: an entry that kept the full width up to the mark's right edge
    // would fail, so this shows that room was really made for the mark.
    EXPECT_LT(last->rect.right, mark->rect.right - 100);
  }
}

// A signed 32-bit count of seconds from 1970 runs from December 1901 to January 2038, so one date
// here is past its end and the other before its start.
TEST_F(PrintSchedule, DatesBeyondThirtyTwoBitTimePrint) {
  // December 2099 and January 1901 lie outside a 32-bit time.
  PutDay("far", At(2099, 12, 31, 9, 0), 2);
  PutDay("early", At(1901, 1, 2), 1);
  PutAnniversary("yearly", At(2000, 12, 30));
  for (int year : {2099, 1901}) {
    CRecordingDC dc;
    CPIMPrintCalendar calendar(&m_obj, m_db);
    CPIMPrintSchedule layout(0);
    layout.DrawMonthPage(&m_obj, m_db, &dc, kLandscape, year, year == 2099 ? 12 : 1, &calendar, 9, 1.0f);
    // "far" has a time in front of its memo, hence the blank; "early" is put with time mode 1, has
    // no time, and its text is the bare memo.
    EXPECT_EQ(Ending(dc, year == 2099 ? " far" : "early").size(), 1u) << year;
    // Day numbers below 10 are drawn padded to two places, so the 2nd is looked up as " 2".
    EXPECT_NE(dc.Find(year == 2099 ? "31" : " 2"), nullptr);
    // The anniversary is on 30 December, so it belongs on the December 2099 page and has no cell
    // on the page of January 1901.
    EXPECT_EQ(dc.Find("yearly") != nullptr, year == 2099);
  }
}

// A hidden period still uses up a line here, so the day entries start at the same height whether
// or not secret records print. The lanes of the period chart follow another rule: there a hidden
// period leaves its lane free.
TEST_F(PrintSchedule, HiddenPeriodKeepsAnEmptyLineOnTheMonthPage) {
  PutPeriod("secret", At(2026, 5, 5), 1, At(2026, 5, 5), 1, 1);
  PutPeriod("open", At(2026, 5, 5), 1, At(2026, 5, 6), 1);
  PutDay("day", At(2026, 5, 5), 1);
  for (int flag : {0, 1}) {
    CRecordingDC dc;
    CPIMPrintSchedule layout(flag);
    layout.DrawMonthPage(&m_obj, m_db, &dc, kLandscape, 2026, 5, nullptr, 9, 1.0f);
    EXPECT_EQ(dc.Find("secret") != nullptr, flag == 0);
    const DrawnText* open = dc.Find("open");
    const DrawnText* day = dc.Find("day");
    ASSERT_TRUE(open && day);
    const int h = (21500 - 5200) / 6 / 6;
    // Line 2 (flag 0) or line 1 with line 2 left empty (flag 1); the day
    // entry always on line 3.
    if (flag == 1) { EXPECT_TRUE(Near(day->rect.top - open->rect.top, -2 * h)) << day->rect.top - open->rect.top; }
    if (flag == 0) { EXPECT_TRUE(Near(day->rect.top - open->rect.top, -h)); }
  }
}

// Ten periods share 2 to 4 February and there are eight lanes, so two must go undrawn; thirteen
// schedules on the 3rd meet twelve slots, so one must.
TEST_F(PrintSchedule, WeekPagePlacesPeriodsInEightLanesAndTwelveSlots) {
  // The week from Sunday 1 February 2026.
  for (int i = 0; i < 9; ++i) PutPeriod("lane" + std::to_string(i), At(2026, 2, 2), 1, At(2026, 2, 4), 1);
  PutPeriod("across", At(2026, 1, 28), 1, At(2026, 2, 6), 1, 0, RGB(0, 128, 0));
  // The hours run from 8 to 17 and then begin again, so slots 10 to 12 share their start times
  // with slots 0 to 2. Equal times must not merge entries: each takes a slot of its own.
  for (int i = 0; i < 13; ++i) PutDay("slot" + std::to_string(i), At(2026, 2, 3, 8 + i % 10), 2);
  // The memo is a mere label. The date is 3 February, inside the printed week, and that is why the
  // text is expected on the page.
  PutAnniversary("may third", At(2000, 2, 3));

  CRecordingDC dc;
  CPIMPrintSchedule layout(0);
  layout.DrawWeekPage(&m_obj, m_db, &dc, kLandscape, 2026, 2, 1, 9, 1.0f);

  EXPECT_NE(dc.Find("週間スケジュール（2026～）"), nullptr);
  EXPECT_NE(dc.Find(" 2／ 3(火)"), nullptr);
  EXPECT_NE(dc.Find("may third"), nullptr);
  int lanes = 0;
  for (int i = 0; i < 9; ++i) lanes += dc.Find("lane" + std::to_string(i)) != nullptr;
  // The first eight lanes go to the first eight that overlap; "across",
  // which overlaps them all, would need a ninth.
  const DrawnText* across = dc.Find("across");
  // The sum is checked, not which periods were chosen: the test holds whether "across" gets a lane
  // or loses it to one of the others.
  EXPECT_EQ(lanes + (across != nullptr), 8);
  int slotTexts = 0;
  // The slots are counted by part of the text, because the time is drawn in the same text as the
  // memo.
  for (const auto& t : dc.texts) slotTexts += t.utf8.find("slot") != std::string::npos;
  EXPECT_EQ(slotTexts, 12);
}

TEST_F(PrintSchedule, WeekPagePeriodSpansItsColumnsFromBeforeTheWeek) {
  PutPeriod("across", At(2026, 1, 28), 1, At(2026, 2, 6), 1);
  PutPeriod("beyond", At(2026, 2, 5), 1, At(2026, 2, 20), 1);
  CRecordingDC dc;
  CPIMPrintSchedule layout(0);
  layout.DrawWeekPage(&m_obj, m_db, &dc, kLandscape, 2026, 2, 1, 9, 1.0f);
  // 27100 / 7 gives 3871 for a day's column, to the right of a margin of 2800. A bar keeps 200
  // clear at both ends.
  const int colW = (29900 - 2800) / 7;
  const DrawnText* across = dc.Find("across");
  const DrawnText* beyond = dc.Find("beyond");
  ASSERT_TRUE(across && beyond);
  // "across" began on 28 January, so it is cut to the first column and starts at 3000. It ends on
  // Friday the 6th, the sixth column: 2800 + 6 * 3871 - 200 = 25826.
  EXPECT_TRUE(Near(across->rect.left, 2800 + 200));
  EXPECT_TRUE(Near(across->rect.right, 2800 + 6 * colW - 200));
  // The 5th is four columns after Sunday the 1st, so the bar starts at 2800 + 4 * 3871 + 200 =
  // 18484. Its end on the 20th is cut to the seventh column, at 29697.
  EXPECT_TRUE(Near(beyond->rect.left, 2800 + 4 * colW + 200));
  EXPECT_TRUE(Near(beyond->rect.right, 2800 + 7 * colW - 200));
  // Both in lane 0: they share no instant... they do share the 5th and
  // 6th, so "beyond" takes lane 1.
  EXPECT_TRUE(Near(beyond->rect.bottom - across->rect.bottom, -500));
}

// The seven days from 29 December 2025 end on 4 January 2026. The title goes by the day the page
// starts on, not by the year most of the week lies in.
TEST_F(PrintSchedule, WeekTitleKeepsTheYearOfItsFirstDay) {
  CRecordingDC dc;
  CPIMPrintSchedule layout(0);
  layout.DrawWeekPage(&m_obj, m_db, &dc, kLandscape, 2025, 12, 29, 9, 1.0f);
  EXPECT_NE(dc.Find("週間スケジュール（2025～）"), nullptr);
}

TEST_F(PrintSchedule, ItemPagesSplitSeventyLinksAndLeaveHiddenOnesOut) {
  CSelectTips links;
  // The fourth memo is secret and lies among the first 64, so hiding it has to show in the count
  // of links kept.
  for (int i = 0; i < 70; ++i) links.Add(static_cast<uint32_t>(PutMemo("memo" + std::to_string(i), i == 3 ? 1 : 0)));
  const int32_t id = PutDay("with links", At(2026, 3, 2, 9, 0), 2, At(2026, 3, 2, 10, 30), 2, 0, links);
  const CSelectTips ids{static_cast<uint32_t>(id)};

  CPIMPrintSchedule open(0);
  // LoadRecords must come first: the item pages below get no database, just a place in the loaded
  // selection, here 0.
  ASSERT_TRUE(open.LoadRecords(&m_obj, m_db, ids, 1));
  // A record keeps at most 64 links, so 6 of the 70 are dropped on loading. That is why memo63 is
  // the last one to print anywhere.
  EXPECT_EQ(open.GetLinkCell(0).count, 64);
  // A page of 280 mm holds 19 rows of two links.
  {
    CRecordingDC first;
    open.DrawDayItemPage(&first, kPortrait, 0, 9, 1.0f);
    EXPECT_NE(first.Find("～"), nullptr);
    EXPECT_NE(first.Find("10:30"), nullptr);
    // 19 rows of two links make 38, memo0 to memo37; memo38 is the first that has to wait for the
    // next page.
    EXPECT_NE(first.Find("■　【memo37】memo37"), nullptr);
    EXPECT_EQ(first.Find("■　【memo38】memo38"), nullptr);
  }
  // HasOverflow speaks of the page drawn last: true here with 26 of the 64 links still to come,
  // false once the next page has drawn them.
  EXPECT_TRUE(open.HasOverflow());
  EXPECT_EQ(open.GetRecordPages(0), 2);
  {
    CRecordingDC next;
    // The continuation picks up where the page before it stopped, so it must be called on the same
    // layout object, after DrawDayItemPage for the same record.
    open.DrawDayItemNextPage(&next, kPortrait, 0, 9, 1.0f);
    EXPECT_NE(next.Find("■　【memo38】memo38"), nullptr);
    EXPECT_NE(next.Find("■　【memo63】memo63"), nullptr);
    EXPECT_EQ(next.Find("■　【memo64】memo64"), nullptr);
  }
  EXPECT_FALSE(open.HasOverflow());

  CPIMPrintSchedule secret(1);
  ASSERT_TRUE(secret.LoadRecords(&m_obj, m_db, ids, 1));
  // 63, not 64: the hidden link is taken out of the first 64, and memo64 does not move up into its
  // place.
  EXPECT_EQ(secret.GetLinkCell(0).count, 63);

  RecordingPrint job({9}, &m_obj, m_db, false);
  ASSERT_EQ(job.print.PrintSchedule(&ids), 0);
  EXPECT_EQ(job.log.pages, 2);
}

TEST_F(PrintSchedule, ItemMemoGoesOnForItsLines) {
  std::string memo;
  // The break is put before every line but the first, so the memo has exactly 50 lines, with no
  // empty one at either end.
  for (int i = 0; i < 50; ++i) memo += (i ? "\r\nline " : "line ") + std::to_string(i);
  const int32_t id = PutPeriod(memo, At(2026, 5, 1, 8, 0), 2, At(2026, 5, 3, 13, 15), 2);
  const CSelectTips ids{static_cast<uint32_t>(id)};
  CPIMPrintSchedule layout(0);
  ASSERT_TRUE(layout.LoadRecords(&m_obj, m_db, ids, 1));
  CRecordingDC first;
  layout.DrawPeriodItemPage(&first, kPortrait, 0, 9, 1.0f);
  // How many lines fit comes from the layout after it has drawn a page, so the test bounds the
  // number instead of fixing it. Above 5 and below 50, the memo is sure to need a second page.
  const int perPage = layout.GetMemoLinesPerPage();
  ASSERT_GT(perPage, 5);
  ASSERT_LT(perPage, 50);
  EXPECT_EQ(layout.GetMemoLineCount(), 50);
  EXPECT_NE(first.Find("line 0 "), nullptr);
  EXPECT_EQ(first.Find("line " + std::to_string(perPage) + " "), nullptr);
  // One header text for the period, with both times.
  bool header = false;
  for (const auto& t : first.texts) header |= t.utf8.find("　～　") != std::string::npos;
  EXPECT_TRUE(header);

  RecordingPrint job({9}, &m_obj, m_db, false);
  ASSERT_EQ(job.print.PrintSchedule(&ids), 0);
  // Division rounded up: if 20 lines fitted a page, (50 + 19) / 20 would give 3 pages, of 20, 20
  // and 10 lines.
  EXPECT_EQ(job.log.pages, (50 + perPage - 1) / perPage);
}

TEST_F(PrintSchedule, UnreadableSelectedRecordPrintsNothingOfAnother) {
  const int32_t a = PutDay("first", At(2026, 3, 2), 1, {}, 0, 0, {}, 1);
  const int32_t b = PutPeriod("second", At(2026, 3, 4), 1, At(2026, 3, 6), 1);
  // No record has the middle id. It stands between two good ones, so that data left over from
  // "first" would show up in its place.
  const CSelectTips ids{static_cast<uint32_t>(a), 987654u, static_cast<uint32_t>(b)};

  CPIMPrintSchedule layout(0);
  // One unreadable id does not fail the load. The record keeps its place in the selection, so
  // "second" is still number 2, and HasRecord tells that place 1 is empty.
  ASSERT_TRUE(layout.LoadRecords(&m_obj, m_db, ids, 2));
  EXPECT_FALSE(layout.HasRecord(1));
  CRecordingDC dc;
  layout.DrawListPage(&dc, kPortrait, 0, 3, 9, 1.0f, 38);
  EXPECT_NE(dc.Find("レ"), nullptr);
  EXPECT_NE(dc.Find("first"), nullptr);
  EXPECT_NE(dc.Find("second"), nullptr);
  int rowsWithDates = 0;
  // Counts the texts that begin with a date of that month. A third would mean the unreadable place
  // had printed a neighbour's dates.
  for (const auto& t : dc.texts) rowsWithDates += t.utf8.find("26年03月") == 0;
  EXPECT_EQ(rowsWithDates, 2);
  EXPECT_NE(dc.Find("26年03月02日　～　"), nullptr);
  EXPECT_NE(dc.Find("26年03月04日～26年03月06日"), nullptr);

  RecordingPrint job({9}, &m_obj, m_db, false);
  ASSERT_EQ(job.print.PrintSchedule(&ids), 0);
  // Three ids, two pages: the unreadable one gets no blank page of its own.
  EXPECT_EQ(job.log.pages, 2);
}

// The remarks folder keeps its records in the order they were written: the day's remarks are printed when
// those of a later day were written first (the read stopped at the later day's record and printed none).
TEST_F(PrintSchedule, TheDaysRemarksArePrintedWhenALaterDaysWereWrittenFirst) {
  const CPIMTime day = At(2026, 4, 10);
  // The order of these two calls is what is tested. With the 10th written first, a read that gave
  // up at the first record of another day would still find it.
  PutRemark(At(2026, 4, 11), CSelectTips{static_cast<uint32_t>(PutMemo("tomorrow"))});
  PutRemark(day, CSelectTips{static_cast<uint32_t>(PutMemo("today"))});
  CPIMPrintSchedule layout(1);
  CRecordingDC page;
  layout.DrawDayPage(&m_obj, m_db, &page, kPortrait, 2026, 4, 10, 9, 1.0f);
  EXPECT_NE(page.Find("■  【today】today"), nullptr);
  EXPECT_EQ(page.Find("■  【tomorrow】tomorrow"), nullptr);
}

TEST_F(PrintSchedule, OneDayPageGoesOnInsteadOfRunningOverTheRemarks) {
  const CPIMTime day = At(2026, 4, 10);
  PutPeriod("period", At(2026, 4, 10, 9, 0), 2, At(2026, 4, 12, 18, 0), 2);
  PutPeriod("hidden", At(2026, 4, 9), 1, At(2026, 4, 10), 1, 1);
  for (int i = 0; i < 30; ++i) PutDay("entry" + std::to_string(i), At(2026, 4, 10, 8), 2);
  CSelectTips remarks;
  // remark0 is secret and the layout hides it, so remark1 to remark10 get printed, and remark11
  // finds no room.
  for (int i = 0; i < 12; ++i) remarks.Add(static_cast<uint32_t>(PutMemo("remark" + std::to_string(i), i == 0)));
  PutRemark(day, remarks);

  CPIMPrintSchedule layout(1);
  {
  CRecordingDC first;
  layout.DrawDayPage(&m_obj, m_db, &first, kPortrait, 2026, 4, 10, 9, 1.0f);
  EXPECT_NE(first.Find("１日スケジュール"), nullptr);
  EXPECT_NE(first.Find("＜備考＞"), nullptr);
  // Two period rows (the hidden one left empty) and 24 of the day entries:
  // 26 rows; the last goes on.
  EXPECT_EQ(layout.GetDayRowContinue(), 25);
  int entries = 0;
  // An entry's memo follows a line break within the text, after its time, so the search takes the
  // break along.
  for (const auto& t : first.texts) entries += t.utf8.find("\nentry") != std::string::npos;
  // The page has 25 rows: the two period rows, one of them empty, leave 23 for day entries.
  EXPECT_EQ(entries, 23);
  EXPECT_EQ(first.Find("hidden"), nullptr);
  EXPECT_EQ(first.Find("■  【remark0】remark0"), nullptr);  // secret
  EXPECT_NE(first.Find("■  【remark1】remark1"), nullptr);
  EXPECT_NE(first.Find("■  【remark10】remark10"), nullptr);
  EXPECT_EQ(first.Find("■  【remark11】remark11"), nullptr);
  }
  CRecordingDC second;
  // The call is the same as for the first page. The layout remembers the row to go on from, so the
  // same object must draw all the pages of a day, one after the other.
  layout.DrawDayPage(&m_obj, m_db, &second, kPortrait, 2026, 4, 10, 9, 1.0f);
  int entries = 0;
  for (const auto& t : second.texts) entries += t.utf8.find("\nentry") != std::string::npos;
  EXPECT_EQ(entries, 1);  // the 24th entry; the 25th and later are not printed
  EXPECT_EQ(second.Find("■  【remark1】remark1"), nullptr);
  // Back at 0, the layout is done with this day, and the next call starts a day from its first
  // row. A loop over pages can go by this value.
  EXPECT_EQ(layout.GetDayRowContinue(), 0);

  RecordingPrint job({9}, &m_obj, m_db, false);
  ASSERT_EQ(job.print.PrintScheduleDay(day, day.CalculateDate(1)), 0);
  EXPECT_EQ(job.log.pages, 3);  // the 10th on two pages, the 11th on one
}

// A day of several pages prints from one read of the day, made on its
// first page: a period schedule stored on the day meanwhile (by another
// window) neither prints a row a second time on the next page nor takes a
// row's place, and the pages hold every row once.
TEST_F(PrintSchedule, ADaysPagesComeFromOneReadOfTheDay) {
  const CPIMTime day = At(2026, 4, 10);
  QStringList rows;
  // Two digits for each number, because the rows are later looked up by part of a line: "row1"
  // would also be found in "row10".
  for (int i = 0; i < 60; ++i) {
    char memo[16];
    std::snprintf(memo, sizeof memo, "row%02d", i);
    rows << QString::fromLatin1(memo);
    PutPeriod(memo, At(2026, 4, 10, 8, 0), 2, At(2026, 4, 10, 9, 0), 2);
  }
  // The window that stores meanwhile has an engine object of its own, as m_obj is busy with the
  // print job at that moment.
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  SetPrintBoxMoment(0);
  SetPrintProgressHook([&](int page) {
    // The hook is called with the page number and acts on page 2 alone, when the first page has
    // been made and more rows are still to come.
    if (page != 2) return;
    EXPECT_TRUE(other.SetTipFlag(TIPFLAG_PERIODSCHEDULE));
    EXPECT_TRUE(other.SetMemo("meanwhile"));
    // From 1 April to the printed day, so the new period covers the 10th and starts before all the
    // rows. A second read of the day would have to take it in.
    EXPECT_TRUE(other.SetStartTime(At(2026, 4, 1), 1));
    EXPECT_TRUE(other.SetEndTime(day, 1));
    // The folder has to be open before PutTip and closed after it. A failed ASSERT in this lambda
    // leaves the hook, not the test, and the print goes on.
    ASSERT_EQ(other.FukuroLockOpen(m_db, FUKURO_PERIODSCHEDULE), KIT_OK);
    int32_t id = 0;
    EXPECT_EQ(other.PutTip(m_db, FUKURO_PERIODSCHEDULE, &id), KIT_OK);
    EXPECT_EQ(other.FukuroClose(m_db, FUKURO_PERIODSCHEDULE), KIT_OK);
  });
  std::vector<PrintedPage> pages;
  CKRVSPrint job(nullptr, &m_obj, m_db, 0);
  job.SetDeviceFactory([&pages](int) { return std::make_unique<CTextPaperDevice>(&pages, false); });
  const int result = job.PrintScheduleDay(day, day);
  // The hook refers to locals of this test, so it is taken out before the first ASSERT on the
  // result, which could leave the function with the hook still set.
  SetPrintProgressHook(nullptr);
  SetPrintBoxMoment(-1);
  other.End();
  ASSERT_EQ(result, 0);
  ASSERT_EQ(pages.size(), 3u);  // 25, 25 and 10 rows
  for (const QString& row : rows) {
    // This counts pages that show the row: 0 means it was lost between two pages, 2 that it was
    // printed again on the next.
    const int times = static_cast<int>(std::count_if(pages.begin(), pages.end(), [&](const PrintedPage& p) {
      return p.Lines().filter(row).size() > 0;
    }));
    EXPECT_EQ(times, 1) << row.toStdString();
  }
  for (const PrintedPage& p : pages) EXPECT_FALSE(p.Shows(QStringLiteral("meanwhile")));
}

TEST_F(PrintSchedule, PeriodPagesPackEntriesIntoThirtyEightLanes) {
  // All 39 cover the same three days, one more than there are lanes, so exactly one goes undrawn.
  for (int i = 0; i < 39; ++i) PutPeriod("all" + std::to_string(i), At(2026, 5, 10), 1, At(2026, 5, 12), 1);
  PutPeriod("before", At(2026, 4, 30), 1, At(2026, 5, 2), 1);
  PutPeriod("secret", At(2026, 5, 20), 1, At(2026, 5, 21), 1, 1);
  PutPeriod("after secret", At(2026, 5, 20), 1, At(2026, 5, 21), 1);
  for (int flag : {0, 1}) {
    CRecordingDC dc;
    CPIMPrintSchedule layout(flag);
    layout.DrawPeriodMonthPage(&m_obj, m_db, &dc, kLandscape, 2026, 5, 9, 1.0f);
    EXPECT_NE(dc.Find("期間スケジュール（月間）－2026年 5月"), nullptr);
    int drawn = 0;
    for (int i = 0; i < 39; ++i) drawn += dc.Find("all" + std::to_string(i)) != nullptr;
    EXPECT_EQ(drawn, 38);
    const DrawnText* before = dc.Find("before");
    ASSERT_NE(before, nullptr);
    // A day is 27800 / 31 = 896 wide. "before" covers 1 and 2 May on this page, so its bar runs
    // from 2200 to 3592, and its middle is 2896.
    const int w = 27800 / 31;
    // Its bar, not its (wider) text, gives the columns: the text is centred on it.
    EXPECT_EQ((before->rect.left + before->rect.right) / 2, 2000 + (200 + 2 * w - 200) / 2);
    // The secret entry takes lane 0 of its days unless it is hidden.
    const DrawnText* after = dc.Find("after secret");
    ASSERT_NE(after, nullptr);
    // Lanes are 500 apart. With the secret period hidden, this one moves up into lane 0, at -2800;
    // otherwise it is in lane 1, at -3300.
    EXPECT_EQ(after->rect.bottom, flag == 1 ? -(2000 + 300 + 500) : -(2000 + 300 + 1000));
  }
  CRecordingDC week;
  CPIMPrintSchedule layout(0);
  // The week starts in April and runs into May, so a heading for 1 May and a period begun on 30
  // April must both appear.
  layout.DrawPeriodWeekPage(&m_obj, m_db, &week, kLandscape, 2026, 4, 29, 9, 1.0f);
  EXPECT_NE(week.Find("期間スケジュール（週間）－2026年"), nullptr);
  EXPECT_NE(week.Find(" 5／ 1(金)"), nullptr);
  EXPECT_NE(week.Find("before"), nullptr);
}

TEST_F(PrintSchedule, EveryEntryPointPrintsARealPdf) {
  const int32_t a = PutDay("day", At(2026, 1, 5, 9), 2, At(2026, 1, 5, 10), 2);
  const int32_t b = PutPeriod("period", At(2026, 1, 5), 1, At(2026, 1, 9), 1);
  const CSelectTips ids{static_cast<uint32_t>(a), static_cast<uint32_t>(b)};
  // The entry points differ in their arguments, so each case wraps its call in a function that
  // takes just the print object.
  struct Case {
    const char* name;
    std::function<int(CKRVSPrint&)> print;
    int pages;
  };
  const Case cases[] = {
      {"month", [](CKRVSPrint& p) { return p.PrintScheduleMonth(At(2026, 1, 20), At(2026, 3, 2)); }, 3},
      // 1 January 2026 is a Thursday: weeks from 28 December, 4 and 11 January.
      {"week", [](CKRVSPrint& p) { return p.PrintScheduleWeek(At(2026, 1, 1), At(2026, 1, 11)); }, 3},
      {"day", [](CKRVSPrint& p) { return p.PrintScheduleDay(At(2026, 1, 5), At(2026, 1, 6)); }, 2},
      {"items", [&](CKRVSPrint& p) { return p.PrintSchedule(&ids); }, 2},
      {"list", [&](CKRVSPrint& p) { return p.PrintScheduleList(&ids); }, 1},
      {"period months", [](CKRVSPrint& p) { return p.PrintSchedulePeriod(At(2026, 1, 5), At(2026, 3, 2), 1); }, 3},
      // Weeks from Sunday 4 January to 18 January.
      {"period weeks", [](CKRVSPrint& p) { return p.PrintSchedulePeriod(At(2026, 1, 5), At(2026, 1, 20), 5); }, 3},
  };
  for (const Case& c : cases) {
    const std::string pdf = korvtest::TestDir() + "/" + c.name + ".pdf";
    CKRVSPrint print(nullptr, &m_obj, m_db, 0);
    print.SetOutputFile(pdf);
    ASSERT_EQ(c.print(print), 0) << c.name;
    // Pages are counted in the file written. A range prints whole units: 20 January to 2 March
    // touches three months, so three pages.
    EXPECT_EQ(PdfPages(QString::fromStdString(pdf)), c.pages) << c.name;
  }
}

// Through the dialogs, as a user prints: the page set-up starts turned as
// the layout is, and the PDF's pages come out so.
TEST_F(PrintSchedule, ThePageSetUpStartsInTheLayoutsOrientation) {
  // Answers both dialogs without a user: the printer choice sends the output to a PDF at path, and
  // the page set-up notes the orientation it was offered. path must be set before the print
  // starts.
  class CPdfDialogs : public CFakeServices {
   public:
    bool ChoosePrinter(QPrinter& printer, QWidget*) override {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(QString::fromStdString(path));
      return true;
    }
    bool RunPageSetup(QPrinter& printer, QWidget*) override {
      offered.push_back(printer.pageLayout().orientation());
      // Only the size is set. The orientation stays as offered, so a landscape PDF shows that the
      // job had turned the page itself.
      printer.setPageSize(QPageSize(QPageSize::A4));
      return true;
    }
    std::string path;
    std::vector<QPageLayout::Orientation> offered;
  };
  int32_t folder = 0;
  ASSERT_EQ(m_obj.FukuroCreate(m_db, &folder, "plan", 0), KIT_OK);
  const int32_t plan = PutPlan("plan", At(2026, 1, 5), At(2026, 2, 20), 0, folder);
  const CSelectTips plans{static_cast<uint32_t>(plan)};
  struct Case {
    const char* name;
    std::function<int(CKRVSPrint&)> print;
    bool landscape;
  };
  const Case cases[] = {
      {"month", [](CKRVSPrint& p) { return p.PrintScheduleMonth(At(2026, 1, 20), At(2026, 1, 20)); }, true},
      {"week", [](CKRVSPrint& p) { return p.PrintScheduleWeek(At(2026, 1, 5), At(2026, 1, 5)); }, true},
      {"day", [](CKRVSPrint& p) { return p.PrintScheduleDay(At(2026, 1, 5), At(2026, 1, 5)); }, false},
      {"plan chart", [](CKRVSPrint& p) { return p.PrintPlan(At(2026, 1, 5), At(2026, 1, 5)); }, true},
      {"plan list", [&](CKRVSPrint& p) { return p.PrintPlanList(&plans, 0); }, false},
      {"plan list with its months", [&](CKRVSPrint& p) { return p.PrintPlanList(&plans, 1); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new object for each case, so offered starts empty, and a size of 1 below means the page
    // set-up ran once for the job.
    CPdfDialogs dialogs;
    dialogs.path = korvtest::TestDir() + "/" + c.name + ".pdf";
    CKRVSPrint print(nullptr, &m_obj, m_db, 0);
    ASSERT_EQ(c.print(print), 0);
    ASSERT_EQ(dialogs.offered.size(), 1u);
    EXPECT_EQ(dialogs.offered[0], c.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    const std::vector<QSizeF> pages = PdfPageSizes(QString::fromStdString(dialogs.path));
    ASSERT_FALSE(pages.empty());
    for (const QSizeF& page : pages) EXPECT_EQ(page.width() > page.height(), c.landscape) << page.width();
  }
}

// What the schedule prints write in both time modes, read back from the
// pages printed: every time around midnight and noon as the clock reads it,
// and no cell cut short of the longest time it can hold.
class PrintScheduleTimes : public PrintSchedule {
 protected:
  // The pages of one print, through the print object as a window prints.
  std::vector<PrintedPage> Print(const std::function<int(CKRVSPrint&)>& print) {
    std::vector<PrintedPage> pages;
    CKRVSPrint job(nullptr, &m_obj, m_db, 0);
    job.SetDeviceFactory([&pages](int kind) {
      return std::make_unique<CTextPaperDevice>(&pages, kind == 101 || kind == 102 || kind == 104);
    });
    // EXPECT, because a function that returns a value cannot use ASSERT. After a failed print the
    // pages still go back, so the caller checks that there are some.
    EXPECT_EQ(print(job), 0);
    return pages;
  }
  static void ExpectNothingCut(const std::vector<PrintedPage>& pages) {
    // Every cut text is reported with what is left of it, not just the first, so one run shows all
    // the cells that are too narrow.
    for (const PrintedPage& page : pages)
      for (const PrintedRun* run : page.Cut())
        ADD_FAILURE() << "\"" << run->text.toStdString() << "\" is cut to \"" << run->visible.toStdString() << "\"";
  }
  static void ExpectShown(const std::vector<PrintedPage>& pages, const QStringList& texts) {
    for (const QString& text : texts) {
      // One page with the text is enough; which page it is does not matter. The text of all pages
      // is gathered for the failure message.
      const bool shown = std::any_of(pages.begin(), pages.end(), [&](const PrintedPage& p) { return p.Shows(text); });
      std::string all;
      for (const PrintedPage& p : pages) all += p.Utf8() + "\n--\n";
      EXPECT_TRUE(shown) << text.toStdString() << " is not on the pages:\n" << all;
    }
  }
  // Sets the application's time mode for one scope. The destructor goes back to mode 1, the
  // 24-hour clock, and not to whatever was set before, so these objects should not be nested.
  struct CTimeMode {
    explicit CTimeMode(int mode) { EXPECT_TRUE(GetPartsApp()->SetTimeMode(mode)); }
    ~CTimeMode() { GetPartsApp()->SetTimeMode(1); }
  };
};

TEST_F(PrintScheduleTimes, EveryTimeReadsAsTheClockAndNoCellIsCut) {
  // Monday 5 January 2026: each time around midnight and noon, and the
  // widest times a day holds.
  const int32_t night = PutDay("夜中", At(2026, 1, 5, 0, 0), 2, At(2026, 1, 5, 0, 30), 2);
  PutDay("朝", At(2026, 1, 5, 0, 30), 2, At(2026, 1, 5, 12, 0), 2);
  PutDay("昼", At(2026, 1, 5, 11, 0), 2, At(2026, 1, 5, 12, 30), 2);
  const int32_t noon = PutDay("正午", At(2026, 1, 5, 12, 0), 2, At(2026, 1, 5, 12, 30), 2);
  PutDay("夜", At(2026, 1, 5, 20, 58), 2, At(2026, 1, 5, 22, 58), 2);
  const int32_t period = PutPeriod("期間", At(2026, 1, 5, 12, 0), 2, At(2026, 1, 7, 12, 30), 2);
  // This period is in December, outside the January pages, so it reaches print through the
  // selected ids alone, in the item and list cases.
  const int32_t widest = PutPeriod("幅", At(2026, 12, 28, 20, 58), 2, At(2026, 12, 28, 22, 58), 2);
  const CSelectTips ids{static_cast<uint32_t>(night), static_cast<uint32_t>(noon), static_cast<uint32_t>(period),
                        static_cast<uint32_t>(widest)};
  struct Case {
    int mode;
    const char* name;
    std::function<int(CKRVSPrint&)> print;
    QStringList shown;
  };
  // In 12-hour mode the hour is taken modulo 12, so midnight is AM 0 and noon PM 0, not 12: 12:30
  // reads PM00:30 and 20:58 reads PM08:58. The layouts differ in where they put the AM or PM.
  const Case cases[] = {
      {2, "week", [](CKRVSPrint& p) { return p.PrintScheduleWeek(At(2026, 1, 5), At(2026, 1, 5)); },
       {"AM00:00　～　AM00:30", "AM00:30　～　PM00:00", "AM11:00　～　PM00:30", "PM00:00　～　PM00:30",
        "PM08:58　～　PM10:58"}},
      {1, "week", [](CKRVSPrint& p) { return p.PrintScheduleWeek(At(2026, 1, 5), At(2026, 1, 5)); },
       {"00:00　～　00:30", "12:00　～　12:30", "20:58　～　22:58"}},
      {2, "month", [](CKRVSPrint& p) { return p.PrintScheduleMonth(At(2026, 1, 5), At(2026, 1, 5)); },
       {"AM00:00 夜中", "AM00:30 朝", "AM11:00 昼"}},
      {2, "day", [](CKRVSPrint& p) { return p.PrintScheduleDay(At(2026, 1, 5), At(2026, 1, 5)); },
       {"AM00:00　～　AM00:30", "PM00:00　～　PM00:30",
        "2026年01月05日(月)PM00:00　～　2026年01月07日(水)PM00:30"}},
      {2, "items", [&](CKRVSPrint& p) { return p.PrintSchedule(&ids); },
       {"AM 0:00", "AM 0:30", "PM 0:00", "PM 0:30", "2026年01月05日00:00(PM)　～　2026年01月07日00:30(PM)",
        "2026年12月28日08:58(PM)　～　2026年12月28日10:58(PM)"}},
      {2, "list", [&](CKRVSPrint& p) { return p.PrintScheduleList(&ids); },
       {"26年01月05日00:00(AM)　～　00:30(AM)", "26年01月05日00:00(PM)　～　00:30(PM)",
        "26年01月05日00:00(PM)～26年01月07日00:30(PM)", "26年12月28日08:58(PM)～26年12月28日10:58(PM)"}},
      {1, "list", [&](CKRVSPrint& p) { return p.PrintScheduleList(&ids); },
       {"26年01月05日00:00　～　00:30", "26年01月05日12:00～26年01月07日12:30"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << (c.mode == 2 ? " 12-hour" : " 24-hour"));
    // Must be in force before Print draws, and lasts to the end of this turn of the loop, so the
    // next case starts from mode 1.
    CTimeMode mode(c.mode);
    const std::vector<PrintedPage> pages = Print(c.print);
    ASSERT_FALSE(pages.empty());
    ExpectShown(pages, c.shown);
    ExpectNothingCut(pages);
  }
}

}  // namespace

namespace {

using namespace printtest;

// Unlike the fixtures above it holds no CFakeServices, so GetPrintServices gives the default
// services.
class PrintServicesDefaults : public RecordDb {};

TEST_F(PrintServicesDefaults, AnswerFromTheUILibrary) {
  // Sunday alone is the weekly holiday of a new database; an anniversary
  // has the anniversary colour.
  PutAnniversary("founding", At(2000, 6, 15));
  CPrintServices& services = GetPrintServices();
  // The job is begun before the first question, as a print would do it.
  services.BeginJob();
  EXPECT_EQ(services.GetWeeklyHolidayStatus(m_db, &m_obj, 0), 1);
  EXPECT_EQ(services.GetWeeklyHolidayStatus(m_db, &m_obj, 3), 0);
  // A colour of 0 means the day has none. The anniversary dates from 2000 and colours 15 June
  // 2026, so it is matched by month and day; the 16th stays without.
  EXPECT_NE(services.GetDateColor(m_db, &m_obj, At(2026, 6, 15)), 0u);
  EXPECT_EQ(services.GetDateColor(m_db, &m_obj, At(2026, 6, 16)), 0u);
  EXPECT_EQ(services.GetHolidayColor(), GetPartsApp()->GetHolidayColor());

  // The first day of the week is a setting of the whole application, so it is kept and put back.
  // The check in between is an EXPECT, so a failure there does not skip the restoring.
  const int before = GetPartsApp()->GetStartDayOfWeek();
  ASSERT_TRUE(GetPartsApp()->SetStartDayOfWeek(2));
  EXPECT_EQ(services.GetStartDayOfWeek(), 2);
  GetPartsApp()->SetStartDayOfWeek(before);
}

}  // namespace
