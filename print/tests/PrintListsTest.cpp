// The document list and the file-box list: type names, dates, records left
// out without a gap, and real PDFs.
#include "CodePage.h"
#include "PIMPrintBoxList.h"
#include "PIMPrintDocumentList.h"
#include "PrintJobFakes.h"
#include "PrintTestSupport.h"
#include "PrintedPages.h"
#include "RecordDb.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <utime.h>

namespace {

using namespace printtest;

using printtest::kPortrait;

class PrintLists : public RecordDb {
 protected:
  void SetUp() override {
    RecordDb::SetUp();
    ASSERT_TRUE(m_obj.GetDBLocation(m_db, 2, m_folder));
    std::filesystem::create_directories(m_folder);
  }
  int32_t PutDocument(const std::string& name, CPIMTime shown = {}, int secret = 0, bool file = true) {
    if (file) std::ofstream(m_folder + "/" + name) << "content";
    EXPECT_TRUE(m_obj.SetTipFlag(TIPFLAG_DOCUMENT));
    EXPECT_TRUE(m_obj.SetFilename(name));
    if (shown.GetTime()) {
      EXPECT_TRUE(m_obj.SetDisplayDate(shown));
    } else {
      m_obj.SetDisplayDate();
    }
    if (secret) { EXPECT_TRUE(m_obj.SetSecret(secret)); }
    return Write(FUKURO_DOCUMENT);
  }
  // The files last changed at noon of one day, whenever the test runs.
  void SetChanged(int year, int month, int day, std::initializer_list<std::string> files) {
    std::tm changed{};
    changed.tm_year = year - 1900;
    changed.tm_mon = month - 1;
    changed.tm_mday = day;
    changed.tm_hour = 12;
    changed.tm_isdst = -1;
    const utimbuf times{std::mktime(&changed), std::mktime(&changed)};
    for (const std::string& file : files) ASSERT_EQ(utime((m_folder + "/" + file).c_str(), &times), 0) << file;
  }

  CFakeServices m_services;
  std::string m_folder;
};

TEST_F(PrintLists, DocumentTypesAndDates) {
  const int32_t text = PutDocument("notes.txt", At(2026, 8, 12));
  const int32_t odd = PutDocument("data.zz9");
  const int32_t bare = PutDocument("README");
  const int32_t gone = PutDocument("gone.txt", {}, 0, false);
  const int32_t secret = PutDocument("secret.txt", {}, 1);
  ASSERT_NO_FATAL_FAILURE(SetChanged(2027, 2, 3, {"notes.txt", "data.zz9", "README", "secret.txt"}));
  const CSelectTips ids{static_cast<uint32_t>(text), static_cast<uint32_t>(odd), 654321u,
                        static_cast<uint32_t>(bare), static_cast<uint32_t>(gone), static_cast<uint32_t>(secret)};
  CPIMPrintDocumentList layout(1);
  ASSERT_TRUE(layout.LoadRecords(&m_obj, m_db, ids));
  EXPECT_EQ(layout.GetLoadedCount(), 4);  // the unreadable and the secret one left out
  CRecordingDC dc;
  layout.DrawListPage(&dc, kPortrait, 0, 4, 9, 1.0f, 38);
  EXPECT_NE(dc.Find("書類リスト"), nullptr);
  EXPECT_NE(dc.Find("2026/08/12"), nullptr);
  EXPECT_NE(dc.Find("zz9 ﾌｧｲﾙ"), nullptr);
  EXPECT_NE(dc.Find("ﾌｧｲﾙ"), nullptr);  // no extension
  EXPECT_EQ(dc.Find("secret.txt"), nullptr);
  // The text file is described by the MIME database, not by its extension.
  const DrawnText* name = dc.Find("notes.txt");
  ASSERT_NE(name, nullptr);
  const DrawnText* type = nullptr;
  for (const auto& t : dc.texts)
    if (t.rect.top == name->rect.top && t.rect.left > name->rect.left && t.rect.left < name->rect.left + 11000)
      type = &t;
  ASSERT_NE(type, nullptr);
  EXPECT_NE(type->utf8, "txt ﾌｧｲﾙ");
  EXPECT_FALSE(type->utf8.empty());
  // A missing file still has its row, with no update date.
  EXPECT_NE(dc.Find("gone.txt"), nullptr);
  int dated = 0;
  for (const auto& t : dc.texts) dated += t.utf8 == "2027/02/03";
  EXPECT_EQ(dated, 3);
}

// Every cell of the document list read back from the paper: the dates whole (the widest ones there are:
// a file changed on 16 December, a display date of 28 December), the name and the type cut short of the
// next column's rule, and no text touching a rule. The update date used to run over both rules of its column
// and lose its last digit (「2026/12/1」).
TEST_F(PrintLists, EveryCellOfTheDocumentListStandsWholeBetweenItsRules) {
  std::string longName;
  for (int i = 0; i < 8; ++i) longName += Utf8ToCp932("とても長い書類の名前");
  longName += ".txt";
  const std::string oddType = "data.abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz";
  const CSelectTips ids{static_cast<uint32_t>(PutDocument(longName, At(2028, 12, 28))),
                        static_cast<uint32_t>(PutDocument(oddType, At(2026, 12, 16)))};
  ASSERT_NO_FATAL_FAILURE(SetChanged(2026, 12, 16, {longName, oddType}));

  std::vector<PrintedPage> pages;
  CKRVSPrint job(nullptr, &m_obj, m_db, 0);
  job.SetDeviceFactory([&pages](int) { return std::make_unique<CTextPaperDevice>(&pages, false); });
  ASSERT_EQ(job.PrintFileList(&ids), 0);
  ASSERT_EQ(pages.size(), 1u);
  const PrintedPage& page = pages[0];
  for (const char* text : {"書類リスト", "ファイル名", "ファイルの種類", "更新日", "表示日", "2026/12/16", "2028/12/28",
                           "とても長い書類の名前とても長い", "abcdefghijklmnop"})
    EXPECT_TRUE(page.Shows(QString::fromUtf8(text))) << text << " is not on the page:\n" << page.Utf8();
  EXPECT_FALSE(page.Shows(QString::fromUtf8("とても長い書類の名前.txt")));  // the name is cut, not squeezed
  for (const PrintedRun* run : page.Cut())
    ADD_FAILURE() << "\"" << run->text.toStdString() << "\" is cut to \"" << run->visible.toStdString() << "\"";
  const double clearance = 0.3 / 25.4 * 300;  // 0.3 mm on the test's 300-dpi paper: a gap the eye sees
  for (const PrintedRun* run : page.OverRules(clearance))
    ADD_FAILURE() << "\"" << run->text.toStdString() << "\" touches or runs over a rule";
}

TEST_F(PrintLists, BoxListShowsItsRecordsWithoutGaps) {
  int32_t box = 0;
  ASSERT_EQ(m_obj.FukuroCreate(m_db, &box, "box", 0), KIT_OK);
  const int32_t memo = PutMemo("first memo");
  const int32_t action = PutAction("an action", 1);
  CSelectTips tips{static_cast<uint32_t>(memo), static_cast<uint32_t>(action)};
  ASSERT_EQ(m_obj.FukuroLockOpen(m_db, box), KIT_OK);
  ASSERT_EQ(m_obj.PutTipToFukuro(m_db, box, tips), KIT_OK);
  ASSERT_EQ(m_obj.FukuroClose(m_db, box), KIT_OK);
  const CSelectTips ids{static_cast<uint32_t>(memo), 543210u, static_cast<uint32_t>(action)};

  CPIMPrintBoxList layout;
  ASSERT_TRUE(layout.LoadRecords(&m_obj, m_db, box, ids));
  ASSERT_EQ(layout.GetLoadedCount(), 2);
  CRecordingDC dc;
  layout.DrawListPage(&dc, kPortrait, 0, 2, 9, 1.0f, 38);
  const DrawnText* first = nullptr;
  const DrawnText* second = nullptr;
  for (const auto& t : dc.texts) {
    if (t.utf8.find("first memo") != std::string::npos) first = &t;
    if (t.utf8.find("an action") != std::string::npos) second = &t;
  }
  ASSERT_TRUE(first && second);
  EXPECT_EQ(second->rect.top - first->rect.top, -700);

  const std::string pdf = korvtest::TestDir() + "/box.pdf";
  CKRVSPrint print(nullptr, &m_obj, m_db, 0);
  print.SetOutputFile(pdf);
  ASSERT_EQ(print.PrintHarnelList(box, &ids), 0);
  EXPECT_EQ(PdfPages(QString::fromStdString(pdf)), 1);
}

TEST_F(PrintLists, DocumentListPrintsARealPdfOfTwoPages) {
  CSelectTips ids;
  for (int i = 0; i < 45; ++i) ids.Add(static_cast<uint32_t>(PutDocument("doc" + std::to_string(i) + ".txt")));
  const std::string pdf = korvtest::TestDir() + "/documents.pdf";
  CKRVSPrint print(nullptr, &m_obj, m_db, 0);
  print.SetOutputFile(pdf);
  ASSERT_EQ(print.PrintFileList(&ids), 0);
  EXPECT_EQ(PdfPages(QString::fromStdString(pdf)), 2);
}

}  // namespace
