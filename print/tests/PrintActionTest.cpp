// The action-item layout: item pages with their memo going on, the list,
// items that cannot be read or are hidden, and real PDFs.
#include "CodePage.h"
#include "PIMPrintActionList.h"
#include "PrintJobFakes.h"
#include "PrintTestSupport.h"
#include "RecordDb.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

namespace {

using namespace printtest;

using printtest::kPortrait;

// Checks the action-item layout at two levels. Most tests store items with PutAction, load them
// into a CPIMPrintActionList and draw onto a CRecordingDC, then look up the texts and rectangles
// it kept; LoadRecords has to come before any drawing, with mode 1 for item pages and 2 for the
// list. Page counts come from whole jobs: RecordingPrint with the print object's own layouts, or
// CKRVSPrint writing a PDF.
class PrintAction : public RecordDb {
 protected:
  // Handed to nothing: the fake answers as long as it is alive, so as a fixture member it covers
  // the whole test.
  CFakeServices m_services;
};

std::string Lines(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += (i ? "\r\nline " : "line ") + std::to_string(i);
  return text;
}

// The page's capacity is measured on a short item first, then used to build a memo exactly one
// line too long, so the test holds whatever the row height is.
TEST_F(PrintAction, ItemPageShowsItsValuesAndGoesOnForTheMemo) {
  const int32_t id = PutAction("short", 1, At(2026, 7, 31), CPIMTime(), 2);
  CPIMPrintActionList layout(0);
  ASSERT_TRUE(layout.LoadRecords(&m_obj, m_db, CSelectTips{static_cast<uint32_t>(id)}, 1));
  int perPage = 0;
  {
    CRecordingDC dc;
    layout.DrawItemPage(&dc, kPortrait, 0, 9, 1.0f);
    EXPECT_NE(dc.Find("アクションアイテム"), nullptr);
    EXPECT_NE(dc.Find("緊"), nullptr);
    EXPECT_NE(dc.Find("レ"), nullptr);
    EXPECT_NE(dc.Find(Cp932ToUtf8(At(2026, 7, 31).Format("%#PIMDATEONLY"))), nullptr);
    EXPECT_NE(dc.Find("short"), nullptr);
    EXPECT_EQ(layout.GetContinued(), 0);
    perPage = layout.GetMemoLinesPerPage();
  }
  // With a capacity near zero the overflow case below would prove nothing.
  ASSERT_GT(perPage, 10);

  // One line more than the first page holds: a second page with that line.
  const int32_t longer = PutAction(Lines(perPage + 1), 0);
  // The last argument keeps the real layout, so its own continuation decides the number of pages.
  RecordingPrint job({9}, &m_obj, m_db, false);
  const CSelectTips one{static_cast<uint32_t>(longer)};
  ASSERT_EQ(job.print.PrintActionList1(&one), 0);
  EXPECT_EQ(job.log.pages, 2);

  CPIMPrintActionList again(0);
  ASSERT_TRUE(again.LoadRecords(&m_obj, m_db, CSelectTips{static_cast<uint32_t>(longer)}, 1));
  {
    CRecordingDC dc;
    again.DrawItemPage(&dc, kPortrait, 0, 9, 1.0f);
    // The count of memo lines already printed, which is also the number of the next line; 0 means
    // the memo is finished.
    EXPECT_EQ(again.GetContinued(), perPage);
    EXPECT_NE(dc.Find("Ｃ"), nullptr);
  }
  CRecordingDC next;
  again.DrawItemNextPage(&next, kPortrait, 0, 9, 1.0f);
  EXPECT_NE(next.Find("line " + std::to_string(perPage)), nullptr);
  EXPECT_EQ(again.GetContinued(), 0);
}

TEST_F(PrintAction, UnreadableAndHiddenItemsPrintNothing) {
  const int32_t open = PutAction("open", 2, {}, At(2026, 1, 2), 1);
  const int32_t secret = PutAction("secret", 3, {}, {}, 0, 1);
  const CSelectTips ids{static_cast<uint32_t>(open), 876543u, static_cast<uint32_t>(secret)};
  // With flag 0 hidden items are printed, with 1 they are left out.
  for (int flag : {0, 1}) {
    CPIMPrintActionList layout(flag);
    ASSERT_TRUE(layout.LoadRecords(&m_obj, m_db, ids, 2));
    // The unreadable id keeps its place as an empty slot, so the items after it do not move up.
    EXPECT_FALSE(layout.HasRecord(1));
    CRecordingDC dc;
    layout.DrawListPage(&dc, kPortrait, 0, 3, 9, 1.0f, 38);
    EXPECT_NE(dc.Find("open"), nullptr);
    EXPECT_NE(dc.Find("2026/01/02"), nullptr);
    EXPECT_NE(dc.Find("Ａ"), nullptr);
    EXPECT_EQ(dc.Find("secret") != nullptr, flag == 0);
    EXPECT_EQ(dc.Find("Ｂ") != nullptr, flag == 0);
  }
  // The hidden item is printed in this job, so three ids give two pages.
  RecordingPrint job({9}, &m_obj, m_db, false);
  ASSERT_EQ(job.print.PrintActionList1(&ids), 0);
  EXPECT_EQ(job.log.pages, 2);  // the unreadable item prints no page
}

TEST_F(PrintAction, ListJoinsTheMemoIntoOneCutLine) {
  std::string memo;
  while (memo.size() < 300) memo += "abcdefghi\r\n";
  const int32_t id = PutAction(memo, 4);
  CPIMPrintActionList layout(0);
  ASSERT_TRUE(layout.LoadRecords(&m_obj, m_db, CSelectTips{static_cast<uint32_t>(id)}, 2));
  CRecordingDC dc;
  layout.DrawListPage(&dc, kPortrait, 0, 1, 9, 1.0f, 38);
  EXPECT_NE(dc.Find("Ｃ"), nullptr);
  bool found = false;
  for (const auto& t : dc.texts) {
    // A prefix test: the line breaks of the memo must have become single spaces.
    if (t.utf8.rfind("abcdefghi abcdefghi", 0) != 0) continue;
    found = true;
    EXPECT_LT(t.utf8.size(), 256u);
    EXPECT_EQ(t.utf8.find('\n'), std::string::npos);
  }
  EXPECT_TRUE(found);
}

TEST_F(PrintAction, ListDatesAndMarksStayInsideTheirColumns) {
  const int32_t id = PutAction("memo", 1, At(2028, 12, 28), At(2026, 10, 30), 1);
  CPIMPrintActionList layout(0);
  ASSERT_TRUE(layout.LoadRecords(&m_obj, m_db, CSelectTips{static_cast<uint32_t>(id)}, 2));
  CRecordingDC dc;
  layout.DrawListPage(&dc, kPortrait, 0, 1, 9, 1.0f, 38);
  // GetTextWidth measures in the selected font, so the list's own has to be selected again before
  // comparing.
  dc.SelectFont(CPrintDC::CreatePointFont(100));  // the list's font
  std::vector<const DrawnText*> row;  // the row's cells, left to right
  // In column order, which the neighbour check below relies on: the start date stands before the
  // due date, although PutAction takes the due date first.
  for (const char* text : {"レ", "緊", "2026/10/30", "2028/12/28", "memo"}) {
    const DrawnText* t = dc.Find(text);
    ASSERT_NE(t, nullptr) << text;
    EXPECT_LE(dc.GetTextWidth(Utf8ToCp932(text)), t->rect.Width()) << text;
    row.push_back(t);
  }
  for (size_t i = 1; i < row.size(); ++i) EXPECT_LE(row[i - 1]->rect.right, row[i]->rect.left) << row[i]->utf8;
  // The captions too.
  for (const char* caption : {"チェック", "重要度", "開始日", "期限日"}) {
    const DrawnText* t = dc.Find(caption);
    ASSERT_NE(t, nullptr) << caption;
    EXPECT_LE(dc.GetTextWidth(Utf8ToCp932(caption)), t->rect.Width()) << caption;
  }
}

TEST_F(PrintAction, BothEntryPointsPrintRealPdfs) {
  CSelectTips ids;
  for (int i = 0; i < 40; ++i) ids.Add(static_cast<uint32_t>(PutAction("item" + std::to_string(i), i % 4)));
  for (int list : {1, 2}) {
    const std::string pdf = korvtest::TestDir() + "/action" + std::to_string(list) + ".pdf";
    // No device factory is set here, so the job uses its real device and writes to the output
    // file.
    CKRVSPrint print(nullptr, &m_obj, m_db, 0);
    print.SetOutputFile(pdf);
    ASSERT_EQ(list == 1 ? print.PrintActionList1(&ids) : print.PrintActionList2(&ids), 0);
    // 40 item pages; the list at 7-mm rows on A4 takes two.
    EXPECT_EQ(PdfPages(QString::fromStdString(pdf)), list == 1 ? 40 : 2) << list;
  }
}

}  // namespace
