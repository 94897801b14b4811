// A print of a selection, failed at each statement of the job in turn (the
// engine's fault seam, as a busy or broken database fails a read): a job
// that says it printed drew the very pages a whole job draws, one record
// after another; one whose read failed says so and prints nothing (the
// document is thrown away), never a page without a record or with it
// blank. A record another program removed is left out, as the pages leave
// out a record they do not show.
#include "CodePage.h"
#include "PrintJobFakes.h"
#include "PrintTestSupport.h"
#include "RecordDb.h"
#include "StoredWholeOrNothing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>

namespace {

using namespace printtest;

// The ids SetUp stored, one selection for each kind of print. boxed lists the memos filed in the
// file box whose number is box.
struct CSelections {
  CSelectTips addresses, memos, schedules, actions, documents, boxed, plans;
  int32_t box = 0;
};

// A row of the table: prints the selection; what the job answered.
using CSelectionPrint = korvtest::NamedCommand<int(CKRVSPrint&, const CSelections&)>;

// Fills a fresh database with a few records of each kind, so that the jobs of the table and the
// removal test below start from the same contents.
class PrintSelectionFaults : public RecordDb, public testing::WithParamInterface<CSelectionPrint> {
 protected:
  void SetUp() override {
    RecordDb::SetUp();
    std::string docs;
    // The folder returned here is where the document files are written further down, so it has to
    // exist before them.
    ASSERT_TRUE(m_obj.GetDBLocation(m_db, 2, docs));
    std::filesystem::create_directories(docs);
    for (const char* name : {"阿部", "馬場", "千葉"})
      m_s.addresses.Add(static_cast<uint32_t>(PutAddress(name, "商会", "03-1111-2222", "", "東京都")));
    for (const char* title : {"議事録", "買い物", "旅行"}) m_s.memos.Add(static_cast<uint32_t>(PutMemo(title)));
    // The first schedule carries a link to the first memo, which is why the memos are stored
    // before the schedules.
    const CSelectTips linked{m_s.memos[0]};
    m_s.schedules.Add(static_cast<uint32_t>(PutDay("会議", At(2030, 1, 7, 10), 2, At(2030, 1, 7, 11), 2, 0, linked)));
    m_s.schedules.Add(static_cast<uint32_t>(PutDay("歯医者", At(2030, 1, 8, 15), 2)));
    m_s.schedules.Add(static_cast<uint32_t>(PutPeriod("出張", At(2030, 1, 9), 1, At(2030, 1, 11), 1)));
    for (const char* memo : {"報告", "連絡", "相談"})
      m_s.actions.Add(static_cast<uint32_t>(PutAction(memo, 1, At(2030, 2, 1))));
    // m_obj holds the record being built: its fields are set first, then Write stores it and
    // returns the id. The temporary stream closes at the end of its statement, so the file is
    // complete on disk before its record is written.
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
      std::ofstream(docs + "/" + name) << "content";
      EXPECT_TRUE(m_obj.SetTipFlag(TIPFLAG_DOCUMENT));
      EXPECT_TRUE(m_obj.SetFilename(name));
      m_obj.SetDisplayDate();
      m_s.documents.Add(static_cast<uint32_t>(Write(FUKURO_DOCUMENT)));
    }
    // FukuroCreate puts the new box's number into m_s.box. The box is opened with a lock before
    // the memos are put in and closed afterwards, so that no lock is left for the print jobs to
    // meet.
    ASSERT_EQ(m_obj.FukuroCreate(m_db, &m_s.box, "箱", 0), KIT_OK);
    m_s.boxed = m_s.memos;
    ASSERT_EQ(m_obj.FukuroLockOpen(m_db, m_s.box), KIT_OK);
    ASSERT_EQ(m_obj.PutTipToFukuro(m_db, m_s.box, m_s.boxed), KIT_OK);
    ASSERT_EQ(m_obj.FukuroClose(m_db, m_s.box), KIT_OK);
    // Each plan is filed in a folder of its own and runs from 1 January to 31 March 2030, so it
    // spans three months.
    for (const char* memo : {"計画A", "計画B"}) {
      const int32_t folder = PutPlanFolder();
      m_s.plans.Add(static_cast<uint32_t>(Filed(folder, PutPlan(memo, At(2030, 1, 1), At(2030, 3, 31), 1, folder))));
    }
  }
  void TearDown() override {
    // Cleared first, so that a fault still armed when a test stops early cannot strike the base
    // class's clean-up.
    SqlFaults::Clear();
    RecordDb::TearDown();
  }
  CSelections m_s;
};

// One undisturbed run gives the reference pages. EachFailingStatement then repeats the job with a
// failing statement, using three callbacks: reset the warnings, run the job, judge the outcome.
TEST_P(PrintSelectionFaults, SaidPrintedIsEveryPageWholeAndAFailedReadPrintsNothing) {
  const CSelectionPrint& job = GetParam();
  CFakeServices services;
  std::vector<QByteArray> whole;
  {
    RecordingPrint r({9}, &m_obj, m_db, false);
    ASSERT_EQ(job.run(r.print, m_s), CKRVSPrint::kPrinted);
    whole = r.log.drawn;
    // Without this check two empty recordings would compare equal below and prove nothing.
    ASSERT_FALSE(whole.empty());
  }
  int result = -1;
  // result and log stand outside the callbacks because the recorder lives only inside the run; the
  // check reads the copies.
  DeviceLog log;
  int failed = 0;
  const int64_t positions = korvtest::EachFailingStatement(
      [&] { services.warnings.clear(); },
      [&] {
        RecordingPrint r({9}, &m_obj, m_db, false);
        result = job.run(r.print, m_s);
        log = r.log;
      },
      [&](int64_t, bool) {
        // A run may still answer kPrinted, but then its pages must equal the reference exactly and
        // no warning may have been shown. The return keeps it out of the failed count.
        if (result == CKRVSPrint::kPrinted) {
          EXPECT_EQ(log.drawn, whole) << "said printed, the pages not those of the whole job";
          EXPECT_TRUE(services.warnings.empty());
          return;
        }
        ++failed;
        EXPECT_EQ(result, CKRVSPrint::kReadFailed);
        EXPECT_TRUE(log.aborted) << "a job that could not read its records went out";
        // A failed ASSERT leaves just this callback, which is enough to protect the access to
        // warnings[0] on the next line.
        ASSERT_EQ(services.warnings.size(), 1u);
        // rfind with position 0 can match only at the start, so this tests a prefix; whatever
        // follows it in the warning is left open.
        EXPECT_EQ(services.warnings[0].rfind("データの読み込みに失敗しました", 0), 0u) << services.warnings[0];
      });
  // Guards against an empty success: if no run had reported a failed read, the checks above would
  // have passed without testing one.
  EXPECT_GT(failed, 0);
  // The two counts go into the test report and do not affect the result.
  RecordProperty("positions", static_cast<int>(positions));
  RecordProperty("saidFailed", failed);
}

// Each row ties a job to the selection it prints. The plans appear twice, with 0 and 1 as the last
// argument, to cover both forms. The final function makes the row's name part of the test name, so
// names must be unique and consist of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Print, PrintSelectionFaults,
    testing::Values(
        CSelectionPrint{"AddressBoxes", [](CKRVSPrint& p, const CSelections& s) { return p.PrintAddress(&s.addresses); }},
        CSelectionPrint{"AddressBook",
                        [](CKRVSPrint& p, const CSelections& s) { return p.PrintAddressList(&s.addresses, 1); }},
        CSelectionPrint{"AddressCards",
                        [](CKRVSPrint& p, const CSelections& s) { return p.PrintAddressCard(&s.addresses); }},
        CSelectionPrint{"MemoPages", [](CKRVSPrint& p, const CSelections& s) { return p.PrintMemo(&s.memos); }},
        CSelectionPrint{"MemoList", [](CKRVSPrint& p, const CSelections& s) { return p.PrintMemoList(&s.memos); }},
        CSelectionPrint{"SchedulePages",
                        [](CKRVSPrint& p, const CSelections& s) { return p.PrintSchedule(&s.schedules); }},
        CSelectionPrint{"ScheduleList",
                        [](CKRVSPrint& p, const CSelections& s) { return p.PrintScheduleList(&s.schedules); }},
        CSelectionPrint{"ActionPages",
                        [](CKRVSPrint& p, const CSelections& s) { return p.PrintActionList1(&s.actions); }},
        CSelectionPrint{"ActionList",
                        [](CKRVSPrint& p, const CSelections& s) { return p.PrintActionList2(&s.actions); }},
        CSelectionPrint{"Documents", [](CKRVSPrint& p, const CSelections& s) { return p.PrintFileList(&s.documents); }},
        CSelectionPrint{"FileBox",
                        [](CKRVSPrint& p, const CSelections& s) { return p.PrintHarnelList(s.box, &s.boxed); }},
        CSelectionPrint{"PlanList", [](CKRVSPrint& p, const CSelections& s) { return p.PrintPlanList(&s.plans, 0); }},
        CSelectionPrint{"PlanMonths", [](CKRVSPrint& p, const CSelections& s) { return p.PrintPlanList(&s.plans, 1); }}),
    [](const testing::TestParamInfo<CSelectionPrint>& info) { return std::string(info.param.name); });

// A selected record another program removed is left out, the rest printed.
TEST_F(PrintSelectionFaults, ARecordAnotherProgramRemovedIsLeftOutAndTheRestPrinted) {
  CFakeServices services;
  // The reference is a print of the first and third address alone, the selection as it should look
  // once the second is gone.
  CSelectTips rest;
  rest.Add(m_s.addresses[0]);
  rest.Add(m_s.addresses[2]);
  std::vector<QByteArray> expected;
  {
    RecordingPrint r({9}, &m_obj, m_db, false);
    ASSERT_EQ(r.print.PrintAddressList(&rest, 1), CKRVSPrint::kPrinted);
    expected = r.log.drawn;
  }
  // A second database object plays the other program. The removal goes through it, so
  // m_s.addresses still lists all three ids when it is printed below.
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  ASSERT_EQ(other.RemoveTip(m_db, FUKURO_ADDRESS, CSelectTips{m_s.addresses[1]}), KIT_OK);
  RecordingPrint r({9}, &m_obj, m_db, false);
  EXPECT_EQ(r.print.PrintAddressList(&m_s.addresses, 1), CKRVSPrint::kPrinted);
  // Identical pages show that the removed record leaves no gap or blank entry behind, and the job
  // counts as printed without a warning.
  EXPECT_EQ(r.log.drawn, expected);
  EXPECT_TRUE(services.warnings.empty());
}

}  // namespace
