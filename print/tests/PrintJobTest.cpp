// The print job: paging per kind, page numbers, the paper check and the
// results, against a recording device and recording layouts.
#include "PrintJobFakes.h"
#include "PrintTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace printtest;
using L = CKRVSPrint::Layout;

// Checks how CKRVSPrint splits each kind of job into pages, what it hands to the layouts and what
// it returns. RecordingPrint puts a CFakeLayout in every slot and a CFakeDevice behind the
// factory, so no record is read: the layouts note each load and page, and DeviceLog the set-ups
// and pages. That is why Ids may invent its ids; they start at 100 so that an id is never mistaken
// for an index. The results seen are 0 for printed, 1 for cancelled or no layout, 2 when the
// document cannot begin, 3 when a page or the end fails.
CSelectTips Ids(int n) {
  CSelectTips ids;
  for (int i = 0; i < n; ++i) ids.Add(100 + i);
  return ids;
}

// The hour is there to show that a time of day does not shift the pages.
CPIMTime Day(int y, int m, int d, int h = 0) { return CPIMTime(y, m, d, h, 0, 0); }

// The record index each page was drawn from, in drawing order; for lists that is the page's first
// row.
std::vector<int> Indexes(const CFakeLayout& layout) {
  std::vector<int> v;
  for (const auto& p : layout.pages) v.push_back(p.index);
  return v;
}

// The start date of each page as a yyyymmdd number, so 1 May 2026 reads 20260501.
std::vector<long> Froms(const CFakeLayout& layout) {
  std::vector<long> v;
  for (const auto& p : layout.pages) v.push_back(p.from.PIMTimeToLong());
  return v;
}

TEST(PrintJob, ListsStepByTheRowsOfAPage) {
  // A4 with 20-mm margins: scale 0.78, 38 rows of 5.46 mm.
  struct Case {
    const char* name;
    std::function<int(CKRVSPrint&, const CSelectTips&)> print;
    L slot;
    // The load mode expected: 2 for lists whose records also have pages of their own, which load
    // with mode 1; 0 for the rest.
    int mode;
    int32_t folder;
    int option;
  };
  const std::vector<Case> cases = {
      {"schedule list", [](CKRVSPrint& p, const CSelectTips& s) { return p.PrintScheduleList(&s); }, L::Schedule, 2, 0, 0},
      {"action list", [](CKRVSPrint& p, const CSelectTips& s) { return p.PrintActionList2(&s); }, L::ActionList, 2, 0, 0},
      {"address book", [](CKRVSPrint& p, const CSelectTips& s) { return p.PrintAddressList(&s, 2); }, L::Address, 0, 0, 2},
      {"memo list", [](CKRVSPrint& p, const CSelectTips& s) { return p.PrintMemoList(&s); }, L::Memo, 2, 0, 0},
      {"file box", [](CKRVSPrint& p, const CSelectTips& s) { return p.PrintHarnelList(0x4711, &s); }, L::BoxList, 0, 0x4711, 0},
      {"plan list", [](CKRVSPrint& p, const CSelectTips& s) { return p.PrintPlanList(&s, 0); }, L::Plan, 0, 0, 0},
      {"documents", [](CKRVSPrint& p, const CSelectTips& s) { return p.PrintFileList(&s); }, L::DocumentList, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingPrint r;
    ASSERT_EQ(c.print(r.print, Ids(100)), 0);
    const CFakeLayout& layout = r.Layout(c.slot);
    // The selection is loaded once for the job, not once a page.
    ASSERT_EQ(layout.loads.size(), 1u);
    EXPECT_EQ(layout.loads[0].mode, c.mode);
    EXPECT_EQ(layout.loads[0].folder, c.folder);
    EXPECT_EQ(layout.loads[0].count, 100);
    // 100 entries at 38 rows: two full pages, and 24 entries from index 76 on the third.
    EXPECT_EQ(Indexes(layout), (std::vector<int>{0, 38, 76}));
    ASSERT_EQ(layout.pages.size(), 3u);
    EXPECT_EQ(layout.pages[2].pageNumber, 3);
    // The count is the whole selection's, not what is left for this page.
    EXPECT_EQ(layout.pages[2].count, 100);
    EXPECT_EQ(layout.pages[2].option, c.option);
    EXPECT_EQ(layout.pages[0].rows, 38);
    EXPECT_EQ(r.log.pages, 3);
    EXPECT_TRUE(r.log.ended);
  }
}

TEST(PrintJob, EmptySelectionPrintsOneEmptyPage) {
  RecordingPrint r;
  CSelectTips none;
  EXPECT_EQ(r.print.PrintMemoList(&none), 0);
  EXPECT_TRUE(r.log.begun && r.log.ended);
  // The device starts its first page with the document, so one page exists although the layout was
  // never asked to draw.
  EXPECT_EQ(r.log.pages, 1);
  EXPECT_TRUE(r.Layout(L::Memo).pages.empty());
  EXPECT_EQ(r.print.PrintMemo(&none), 0);
  // Beginning a document sets the count back to 1, so a second job does not make it 2.
  EXPECT_EQ(r.log.pages, 1);
}

TEST(PrintJob, AddressesFiveAndCardsSixToAPage) {
  RecordingPrint r;
  const CSelectTips eleven = Ids(11);
  ASSERT_EQ(r.print.PrintAddress(&eleven), 0);
  EXPECT_EQ(Indexes(r.Layout(L::Address)), (std::vector<int>{0, 5, 10}));
  RecordingPrint cards;
  // An exact multiple of six: the job must not add an empty third page.
  const CSelectTips twelve = Ids(12);
  ASSERT_EQ(cards.print.PrintAddressCard(&twelve), 0);
  EXPECT_EQ(Indexes(cards.Layout(L::Address)), (std::vector<int>{0, 6}));
  EXPECT_EQ(cards.log.pages, 2);
}

TEST(PrintJob, RecordPagesGoOnWhileTheLayoutSaysSo) {
  // Pointers to member functions, so one body covers the three record kinds; all of them share the
  // same signature.
  for (auto [slot, print] : {std::pair{L::Memo, &CKRVSPrint::PrintMemo}, std::pair{L::ActionList, &CKRVSPrint::PrintActionList1},
                             std::pair{L::Schedule, &CKRVSPrint::PrintSchedule}}) {
    RecordingPrint r;
    // Record 0 goes on for two further pages and record 2 for one, so the indexes drawn are 0, 0,
    // 0, 1, 2, 2.
    r.Layout(slot).morePages = {{0, 2}, {2, 1}};
    const CSelectTips three = Ids(3);
    ASSERT_EQ((r.print.*print)(&three), 0);
    EXPECT_EQ(Indexes(r.Layout(slot)), (std::vector<int>{0, 0, 0, 1, 2, 2}));
    EXPECT_EQ(r.Layout(slot).loads.at(0).mode, 1);
    EXPECT_EQ(r.log.pages, 6);
    // Page numbers run through the job and do not restart with a record.
    EXPECT_EQ(r.Layout(slot).pages.back().pageNumber, 6);
  }
}

TEST(PrintJob, MonthPages) {
  RecordingPrint r;  // from after to: the month of from alone
  ASSERT_EQ(r.print.PrintScheduleMonth(Day(2026, 5, 20, 9), Day(2026, 3, 1)), 0);
  EXPECT_EQ(Froms(r.Layout(L::Schedule)), (std::vector<long>{20260501}));
  RecordingPrint three;
  // Begins on the 31st, a day February lacks: the pages are still the first of each month, with
  // none skipped.
  ASSERT_EQ(three.print.PrintScheduleMonth(Day(2026, 1, 31), Day(2026, 3, 2)), 0);
  EXPECT_EQ(Froms(three.Layout(L::Schedule)), (std::vector<long>{20260101, 20260201, 20260301}));
  EXPECT_EQ(three.Layout(L::Schedule).pages[0].kind, 101);
  RecordingPrint plan;
  // The step from December to January has to carry the year.
  ASSERT_EQ(plan.print.PrintPlan(Day(2026, 11, 5), Day(2027, 1, 5)), 0);
  EXPECT_EQ(Froms(plan.Layout(L::Plan)), (std::vector<long>{20261101, 20261201, 20270101}));
}

TEST(PrintJob, WeekPagesStartOnTheFirstDayOfTheWeek) {
  // Must be alive while the jobs run, since they take the first day of the week from it without
  // being given it.
  CFakeServices services;  // weeks from Sunday
  RecordingPrint r;
  // Wed 2026-05-13 .. Sun 2026-05-24: weeks of 10, 17 and 24 May.
  ASSERT_EQ(r.print.PrintScheduleWeek(Day(2026, 5, 13, 15), Day(2026, 5, 24)), 0);
  // 13 May goes back to Sunday the 10th; 24 May is itself a Sunday and so opens a third week.
  EXPECT_EQ(Froms(r.Layout(L::Schedule)), (std::vector<long>{20260510, 20260517, 20260524}));
  services.startDay = 2;  // Monday
  RecordingPrint monday;
  // Monday to Sunday at 23:00 is one week: the late hour must not open another page.
  ASSERT_EQ(monday.print.PrintScheduleWeek(Day(2026, 5, 11), Day(2026, 5, 17, 23)), 0);
  EXPECT_EQ(Froms(monday.Layout(L::Schedule)), (std::vector<long>{20260511}));
}

TEST(PrintJob, DayPages) {
  RecordingPrint one;
  // Equal start and end still give a page, as both days are included.
  ASSERT_EQ(one.print.PrintScheduleDay(Day(2026, 5, 13, 8), Day(2026, 5, 13, 8)), 0);
  EXPECT_EQ(one.Layout(L::Schedule).pages.size(), 1u);
  RecordingPrint two;
  ASSERT_EQ(two.print.PrintScheduleDay(Day(2026, 5, 13), Day(2026, 5, 14)), 0);
  EXPECT_EQ(Froms(two.Layout(L::Schedule)), (std::vector<long>{20260513, 20260514}));
}

TEST(PrintJob, DetailPlanMonthsCarryThePlanOnTheFirstPageOnly) {
  RecordingPrint r;
  const CSelectTips plan = Ids(1);
  ASSERT_EQ(r.print.PrintDetailPlan(&plan, Day(2026, 2, 10), Day(2026, 5, 3)), 0);
  const auto& pages = r.Layout(L::Plan).pages;
  ASSERT_EQ(pages.size(), 4u);
  EXPECT_EQ(pages[0].id, 100);
  EXPECT_EQ(pages[1].id, 0);
  EXPECT_EQ(pages[3].id, 0);
  EXPECT_EQ(pages[3].from.PIMTimeToLong(), 20260501);
  // Each page carries its own month, so its end is 1 May and not the job's last day, 3 May.
  EXPECT_EQ(pages[3].to.PIMTimeToLong(), 20260501);
}

TEST(PrintJob, PeriodPages) {
  CFakeServices services;
  RecordingPrint months;
  ASSERT_EQ(months.print.PrintSchedulePeriod(Day(2026, 1, 15), Day(2026, 3, 1), 1), 0);
  EXPECT_EQ(Froms(months.Layout(L::Schedule)), (std::vector<long>{20260101, 20260201, 20260301}));
  EXPECT_EQ(months.Layout(L::Schedule).pages[0].option, 1);
  RecordingPrint weeks;  // option 5: from the week's first day; others from the month's
  ASSERT_EQ(weeks.print.PrintSchedulePeriod(Day(2026, 5, 13), Day(2026, 5, 20), 5), 0);
  // Wednesday 13 May goes back to Sunday the 10th, and 20 May falls in the week of the 17th.
  EXPECT_EQ(Froms(weeks.Layout(L::Schedule)), (std::vector<long>{20260510, 20260517}));
  RecordingPrint quarters;
  // Option 2 moves on by three months from the first of the starting month, here February. The
  // last page starts on the end date itself and is still printed.
  ASSERT_EQ(quarters.print.PrintPlanPeriod(Day(2026, 2, 10), Day(2026, 8, 1), 2), 0);
  EXPECT_EQ(Froms(quarters.Layout(L::Plan)), (std::vector<long>{20260201, 20260501, 20260801}));
  RecordingPrint plans;
  const CSelectTips two = Ids(2);
  // Two plans over one year give two pages each. The plan's id is repeated on its second page,
  // unlike in PrintDetailPlan, and the next plan starts again from January.
  ASSERT_EQ(plans.print.PrintDetailPlanPeriod(&two, Day(2026, 1, 1), Day(2026, 12, 31), 3), 0);
  const auto& pages = plans.Layout(L::Plan).pages;
  ASSERT_EQ(pages.size(), 4u);
  EXPECT_EQ(pages[1].id, 100);
  EXPECT_EQ(pages[2].id, 101);
  EXPECT_EQ(pages[2].from.PIMTimeToLong(), 20260101);
  EXPECT_EQ(plans.log.pages, 4);
}

TEST(PrintJob, PageNumbersStartAtOneForEveryJob) {
  RecordingPrint r;
  const CSelectTips ids = Ids(12);
  ASSERT_EQ(r.print.PrintAddress(&ids), 0);
  ASSERT_EQ(r.print.PrintAddress(&ids), 0);
  const auto& pages = r.Layout(L::Address).pages;
  ASSERT_EQ(pages.size(), 6u);
  // The layout keeps the pages of both jobs, three each, so index 3 is the second job's first
  // page.
  EXPECT_EQ(pages[3].pageNumber, 1);
  EXPECT_EQ(pages[5].pageNumber, 3);
}

TEST(PrintJob, PaperMustBeA4OrB5) {
  CFakeServices services;
  // One answer for each set-up: the first paper is refused with a warning and the set-up is run
  // again, then 10 is accepted.
  RecordingPrint r({1, 10});  // letter, then A4 small
  const CSelectTips ids = Ids(1);
  EXPECT_EQ(r.print.PrintMemo(&ids), 0);
  EXPECT_EQ(r.log.setups, 2);
  ASSERT_EQ(services.warnings.size(), 1u);
  EXPECT_EQ(services.warnings[0], "Ａ４・Ｂ５サイズのみ対応しています。\n再度選択し直してください。");
  EXPECT_EQ(services.styles[0], 0u);
  // The only paper is refused, and the second set-up finds no answer left, which counts as a
  // cancel: result 1, with no document begun.
  RecordingPrint cancelled({1});
  EXPECT_EQ(cancelled.print.PrintMemo(&ids), 1);
  EXPECT_FALSE(cancelled.log.begun);
  EXPECT_TRUE(cancelled.Layout(L::Memo).pages.empty());
}

TEST(PrintJob, DeviceFailuresAreNotReportedAsPrinted) {
  CFakeServices services;
  const CSelectTips ids = Ids(12);
  RecordingPrint noDevice;
  // Can still be set after construction, because the factory reads the failure settings only when
  // a job asks for its device.
  noDevice.failBegin = true;
  EXPECT_EQ(noDevice.print.PrintAddress(&ids), 2);
  RecordingPrint badPage;
  // The device refuses a new page once two have been started, so the first two are drawn and the
  // job is aborted.
  badPage.failPageAt = 2;  // the third page cannot be started
  EXPECT_EQ(badPage.print.PrintAddress(&ids), 3);
  EXPECT_TRUE(badPage.log.aborted);
  EXPECT_EQ(badPage.Layout(L::Address).pages.size(), 2u);
  RecordingPrint notWritten;
  // Every page is drawn, yet the job must not return 0 when the document cannot be finished.
  notWritten.failEnd = true;
  EXPECT_EQ(notWritten.print.PrintAddress(&ids), 3);
  ASSERT_EQ(services.warnings.size(), 3u);
  for (const auto& w : services.warnings) EXPECT_EQ(w, "プリンターが使えません");
  EXPECT_EQ(services.styles[0], 0x30u);
}

TEST(PrintJob, KindWithoutALayoutIsNotPrinted) {
  // Built by hand, because RecordingPrint would fill the empty slot with a fake layout.
  CKRVSPrint print(nullptr, nullptr, 1, 0);
  DeviceLog log;
  print.SetDeviceFactory([&log](int) { return std::make_unique<CFakeDevice>(log, std::deque<int>{9}); });
  print.SetLayout(L::Address, nullptr);
  const CSelectTips ids = Ids(3);
  EXPECT_EQ(print.PrintAddress(&ids), 1);
  // The missing layout is noticed before the page set-up, so the user is not asked for a paper in
  // vain.
  EXPECT_EQ(log.setups, 0);
}

}  // namespace
