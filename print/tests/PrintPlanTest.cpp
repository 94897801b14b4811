// The plan charts: bars by day, secret plans, milestones inside the month,
// the period chart's labels, and real PDFs.
#include "CodePage.h"
#include "FukuroScope.h"
#include "OtherPlansChildren.h"
#include "PIMPrintPlan.h"
#include "PrintJobFakes.h"
#include "PrintTestSupport.h"
#include "RecordDb.h"
#include "TestEnv.h"
#include "ULDAEngine.h"

#include <gtest/gtest.h>


namespace {

using namespace printtest;

using printtest::kLandscape;

class PrintPlan : public RecordDb {
 protected:
  CFakeServices m_services;
};

TEST_F(PrintPlan, MonthChartDrawsBarsByDayAndMilestonesOfTheMonth) {
  // February 2028: 29 columns of 27800 / 29 = 958.
  PutPlan("whole", At(2028, 1, 20), At(2028, 3, 10), 0, 0x100101);
  PutPlan("one day", At(2028, 2, 3), At(2028, 2, 3), 1, 0x100102);
  PutPlan("hidden", At(2028, 2, 5), At(2028, 2, 9), 2, 0x100103, 1);
  PutPlan("row ten", At(2028, 2, 5), At(2028, 2, 9), 10, 0x100104);
  PutMilestone("last day", At(2028, 2, 29), 0x100101);
  PutMilestone("next month", At(2028, 3, 1), 0x100101);
  PutMilestone("secret mile", At(2028, 2, 6), 0x100103);

  for (int flag : {0, 1}) {
    CRecordingDC dc;
    CPIMPrintPlan layout(flag);
    layout.DrawPlanMonthPage(&m_obj, m_db, &dc, kLandscape, 2028, 2, 9, 1.0f);
    EXPECT_NE(dc.Find("＜プラン－2028年 2月＞"), nullptr);
    EXPECT_NE(dc.Find("29"), nullptr);
    EXPECT_EQ(dc.Find("30"), nullptr);
    EXPECT_EQ(dc.Find("row ten"), nullptr);
    EXPECT_EQ(dc.Find("hidden") != nullptr, flag == 0);
    EXPECT_EQ(dc.Find("secret mile") != nullptr, flag == 0);
    EXPECT_NE(dc.Find("last day"), nullptr);
    EXPECT_EQ(dc.Find("next month"), nullptr);
    const DrawnText* whole = dc.Find("whole");
    const DrawnText* one = dc.Find("one day");
    ASSERT_TRUE(whole && one);
    EXPECT_EQ(whole->rect.left, 2000 + 150);
    EXPECT_EQ(whole->rect.right, 2000 + 29 * 958 - 150);
    // A one-day bar stands under the third column, unless its text is wider.
    EXPECT_LE(one->rect.left, 2000 + 2 * 958 + 150);
    EXPECT_EQ((one->rect.left + one->rect.right) / 2, 2000 + 2 * 958 + 958 / 2);
  }
}

TEST_F(PrintPlan, PeriodChartLabelsTheYearAtItsStartAndEachJanuary) {
  PutPlan("across", At(2025, 12, 10), At(2026, 1, 20), 0, 0x100101);
  CRecordingDC dc;
  CPIMPrintPlan layout(0);
  layout.DrawPlanPeriodPage(&m_obj, m_db, &dc, kLandscape, 2025, 12, 9, 2, 1.0f);
  EXPECT_NE(dc.Find("＜全体プラン（３ヶ月）＞"), nullptr);
  EXPECT_NE(dc.Find("2025年 12月"), nullptr);
  EXPECT_NE(dc.Find("2026年  1月"), nullptr);
  EXPECT_NE(dc.Find(" 2月"), nullptr);
  EXPECT_NE(dc.Find("across"), nullptr);
  EXPECT_NE(dc.Find("10"), nullptr);  // its start day
  EXPECT_NE(dc.Find("20"), nullptr);  // its end day
}

// The pages of a job go forward: one past the months the job read widens them, keeping those read and
// reading only the plans of the months that come in, so that a month crowded with plans is read once (it was
// read again at the widening, the plan folder passed whole).
TEST_F(PrintPlan, APagePastTheMonthsReadReadsOnlyThePlansThatComeIn) {
  // More than the engine takes as the candidates of a date filter (a few thousand).
  constexpr int kCrowd = 5000;
  {
    CFukuroScope batch(m_obj, m_db, FUKURO_PLAN, CFukuroScope::kLock);
    for (int i = 0; i < kCrowd; ++i) PutPlan("crowd", At(2026, 2, 1 + i % 28), At(2026, 2, 28), i % 10, 0x110000 + i);
  }
  PutPlan("late", At(2027, 10, 5), At(2027, 10, 9), 1, 0x100102);
  PutMilestone("late mile", At(2027, 10, 7), 0x100102);
  CPIMPrintPlan layout(0);
  layout.BeginJob(nullptr);
  CRecordingDC first, second;
  layout.DrawPlanPeriodPage(&m_obj, m_db, &first, kLandscape, 2026, 1, 9, 4, 1.0f);
  EXPECT_NE(first.Find("crowd"), nullptr);
  const uint64_t before = CULDAEngine::MembersLooked();
  layout.DrawPlanPeriodPage(&m_obj, m_db, &second, kLandscape, 2027, 1, 9, 4, 1.0f);
  EXPECT_LT(CULDAEngine::MembersLooked() - before, static_cast<uint64_t>(kCrowd) / 10);
  EXPECT_NE(second.Find("late"), nullptr);
  EXPECT_NE(second.Find("late mile"), nullptr);
  EXPECT_EQ(second.Find("crowd"), nullptr);
  layout.EndJob();
}

TEST_F(PrintPlan, ChartsPrintRealPdfs) {
  const int32_t plan = PutPlan("plan", At(2026, 1, 5), At(2026, 4, 20), 0, 0x100101);
  PutDetail("detail", At(2026, 2, 1), At(2026, 2, 10), 0, 0x100101);
  const CSelectTips ids{static_cast<uint32_t>(plan)};
  struct Case {
    const char* name;
    std::function<int(CKRVSPrint&)> print;
    int pages;
  };
  const Case cases[] = {
      {"plan", [](CKRVSPrint& p) { return p.PrintPlan(At(2026, 1, 15), At(2026, 3, 2)); }, 3},
      {"period", [](CKRVSPrint& p) { return p.PrintPlanPeriod(At(2026, 1, 15), At(2026, 8, 2), 3); }, 2},
      {"detail", [&](CKRVSPrint& p) { return p.PrintDetailPlan(&ids, At(2026, 1, 5), At(2026, 4, 20)); }, 4},
      {"detail period",
       [&](CKRVSPrint& p) { return p.PrintDetailPlanPeriod(&ids, At(2026, 1, 5), At(2026, 4, 20), 2); }, 2},
      // The job steps from the plan's start by months while before its end:
      // 5 January, February, March, April, and 5 May.
      {"list of details", [&](CKRVSPrint& p) { return p.PrintPlanList(&ids, 1); }, 5},
  };
  for (const Case& c : cases) {
    const std::string pdf = korvtest::TestDir() + "/" + c.name + ".pdf";
    CKRVSPrint print(nullptr, &m_obj, m_db, 0);
    print.SetOutputFile(pdf);
    ASSERT_EQ(c.print(print), 0) << c.name;
    EXPECT_EQ(PdfPages(QString::fromStdString(pdf)), c.pages) << c.name;
  }
}

TEST_F(PrintPlan, DetailPageChartsOnePlanWithItsOwnRecords) {
  const int32_t f1 = PutPlanFolder(), f2 = PutPlanFolder();
  const int32_t plan = Filed(f1, PutPlan("the plan", At(2026, 2, 5), At(2026, 5, 20), 0, f1));
  Filed(f2, PutPlan("other plan", At(2026, 2, 1), At(2026, 2, 28), 1, f2));
  Filed(f1, PutDetail("early detail", At(2026, 1, 20), At(2026, 3, 3), 0, f1));
  Filed(f1, PutDetail("secret detail", At(2026, 3, 10), At(2026, 3, 12), 1, f1, 1));
  Filed(f1, PutDetail("row ten", At(2026, 3, 10), At(2026, 3, 12), 10, f1));
  Filed(f1, PutMilestone("own mile", At(2026, 3, 31), f1));
  Filed(f2, PutMilestone("other mile", At(2026, 3, 15), f2));
  for (int flag : {0, 1}) {
    CPIMPrintPlan layout(flag);
    {
      CRecordingDC dc;
      layout.DrawDetailPlanMonthPage(&m_obj, m_db, &dc, kLandscape, plan, 9, 1.0f, At(2026, 3, 1));
      EXPECT_NE(dc.Find("＜詳細プラン－2026年 3月＞"), nullptr);
      const DrawnText* own = dc.Find("the plan");
      ASSERT_NE(own, nullptr);
      EXPECT_EQ(own->rect.left, 2000 + 150);
      const DrawnText* early = dc.Find("early detail");
      ASSERT_NE(early, nullptr);
      // Its text is wider than its bar of two days: centred on the bar.
      EXPECT_GE(early->rect.left, 2000);
      EXPECT_LE(early->rect.left, 2000 + 150);
      EXPECT_NE(dc.Find("own mile"), nullptr);
      EXPECT_EQ(dc.Find("other mile"), nullptr);
      EXPECT_EQ(dc.Find("other plan"), nullptr);
      EXPECT_EQ(dc.Find("row ten"), nullptr);
      EXPECT_EQ(dc.Find("secret detail") != nullptr, flag == 0);
    }
    // A later page keeps the plan read before.
    CRecordingDC next;
    layout.DrawDetailPlanMonthPage(&m_obj, m_db, &next, kLandscape, 0, 9, 1.0f, At(2026, 4, 1));
    EXPECT_NE(next.Find("the plan"), nullptr);
  }
  // In secret mode a secret plan shows nothing of its own.
  const int32_t f3 = PutPlanFolder();
  const int32_t secret = Filed(f3, PutPlan("secret plan", At(2026, 3, 1), At(2026, 3, 9), 2, f3, 1));
  Filed(f3, PutDetail("its detail", At(2026, 3, 2), At(2026, 3, 4), 0, f3));
  CPIMPrintPlan hidden(1);
  CRecordingDC dc;
  hidden.DrawDetailPlanMonthPage(&m_obj, m_db, &dc, kLandscape, secret, 9, 1.0f, At(2026, 3, 1));
  EXPECT_EQ(dc.Find("secret plan"), nullptr);
  EXPECT_EQ(dc.Find("its detail"), nullptr);
}

// The detail pages of one plan read its milestones and detail plans from the plan's own folder: among the
// children of 4,000 other plans, the months of a year print looking at a few records, and still show its own.
TEST_F(PrintPlan, DetailPagesOfOnePlanReadItsOwnFolderAlone) {
  constexpr int kCrowd = 4000;
  const int32_t own = PutPlanFolder();
  const int32_t plan = Filed(own, PutPlan("the plan", At(2026, 1, 5), At(2026, 12, 20), 0, own));
  Filed(own, PutMilestone("own mile", At(2026, 3, 31), own));
  Filed(own, PutDetail("own detail", At(2026, 3, 2), At(2026, 3, 9), 0, own));
  for (uint16_t kind : {TIPFLAG_MILESTONE, TIPFLAG_DETAILPLAN})
    ASSERT_NO_FATAL_FAILURE(korvtest::PutOtherPlansChildren(m_obj, m_db, kind, kCrowd, own + 1, At(2026, 3, 1)));
  CPIMPrintPlan layout(0);
  CRecordingDC march;
  const uint64_t before = CULDAEngine::MembersLooked();
  layout.DrawDetailPlanMonthPage(&m_obj, m_db, &march, kLandscape, plan, 9, 1.0f, At(2026, 3, 1));
  EXPECT_LT(CULDAEngine::MembersLooked() - before, 100u);
  EXPECT_NE(march.Find("own mile"), nullptr);
  EXPECT_NE(march.Find("own detail"), nullptr);
  EXPECT_EQ(march.Find("crowd"), nullptr);
}

TEST_F(PrintPlan, ListLeavesOutHiddenAndUnreadablePlans) {
  const int32_t a = PutPlan("first plan", At(2026, 1, 5), At(2026, 1, 5), 0, 0x100101);
  const int32_t b = PutPlan("secret plan", At(2026, 2, 1), At(2026, 3, 1), 1, 0x100102, 1);
  const CSelectTips ids{static_cast<uint32_t>(b), 432109u, static_cast<uint32_t>(a)};
  for (int flag : {0, 1}) {
    CPIMPrintPlan layout(flag);
    ASSERT_TRUE(layout.LoadPlanList(&m_obj, m_db, ids));
    EXPECT_EQ(layout.GetPrintCount(3), flag == 0 ? 2 : 1);
    CRecordingDC dc;
    layout.DrawPlanListPage(&dc, CPrintRect{20, 20, 220, 300}, 0, layout.GetPrintCount(3), 9, 1.0f, 38);
    EXPECT_NE(dc.Find("プランリスト"), nullptr);
    EXPECT_NE(dc.Find("2026/01/05 － 2026/01/05"), nullptr);
    EXPECT_EQ(dc.Find("secret plan") != nullptr, flag == 0);
  }
  CSelectTips many;
  for (int i = 0; i < 40; ++i) many.Add(static_cast<uint32_t>(PutPlan("p" + std::to_string(i), At(2026, 1, 1), At(2026, 1, 2), 0, 0x100200 + i)));
  const std::string pdf = korvtest::TestDir() + "/plans.pdf";
  CKRVSPrint print(nullptr, &m_obj, m_db, 0);
  print.SetOutputFile(pdf);
  ASSERT_EQ(print.PrintPlanList(&many, 0), 0);
  EXPECT_EQ(PdfPages(QString::fromStdString(pdf)), 2);
}

}  // namespace
