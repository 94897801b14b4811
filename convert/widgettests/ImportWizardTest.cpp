// The import wizard driven through its pages on the offscreen platform.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include "BoxRequest.h"
#include "EngineStatus.h"
#include "ConversionRunner.h"
#include "ImportDialog.h"
#include "FilePageSays.h"
#include "ImportPages.h"
#include "Registry.h"
#include "Sql.h"
#include "TestEnv.h"
#include "UserWay.h"
#include "WorkerGate.h"
#include "WorkerTestDb.h"
#include "ImportWizardFixture.h"

using namespace csvtest;

namespace {

TEST_F(ImportWizardTest, AMappedCsvFileBecomesMemos) {
  const std::string path = korvtest::TestDir() + "/memos.csv";
  WriteBytes(path, Sj("題,本文\r\n買い物,牛乳\r\n会議,資料\r\n"));
  CImportDialog sheet;
  CImportInputheadSelectPage* map = ToMapping(sheet, path);
  ASSERT_EQ(map->GetColumns()->topLevelItemCount(), 2);
  EXPECT_EQ(map->GetColumns()->topLevelItem(0)->text(0), QStringLiteral("題"));
  EXPECT_FALSE(map->GetButton(3)->isEnabled());
  QTest::mouseClick(map->GetButton(4), Qt::LeftButton);  // the next record
  EXPECT_EQ(map->GetColumns()->topLevelItem(1)->text(0), QStringLiteral("牛乳"));
  {
    std::vector<std::string> boxes;
    BoxAnswerer old = SetBoxAnswerer([&](const CBoxRequest& r) {
      boxes.push_back(r.text);
      return IDOK;
    });
    sheet.next();  // nothing paired: the required field is named
    SetBoxAnswerer(old);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(Sj("内容（１）")), std::string::npos);
    EXPECT_EQ(sheet.currentId(), CImportDialog::kMapPage);
  }
  PairRow(map, 0, "タイトル");
  PairRow(map, 1, "内容（１）");
  EXPECT_EQ(map->GetColumns()->topLevelItem(1)->text(1), QStringLiteral("内容（１）"));
  sheet.next();
  ASSERT_EQ(sheet.currentId(), CImportDialog::kConfirmPage);
  QLabel* attribute = LabelOf(sheet.currentPage(), "属性：");
  ASSERT_NE(attribute, nullptr);
  EXPECT_TRUE(attribute->isVisible());
  EXPECT_NE(LabelOf(sheet.currentPage(), "メモ"), nullptr);
  sheet.next();
  ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.currentId() == static_cast<int>(CImportDialog::kResultPage); }, 10000));
  auto* result = static_cast<CImportResultReportPage*>(sheet.page(CImportDialog::kResultPage));
  EXPECT_EQ(result->GetRegisteredCount()->text(), QStringLiteral("2件"));
  EXPECT_EQ(Count(FUKURO_MEMO), 2);  // the title line was not imported
}

// The run's worker works on a database object of its own: the window's
// object, which the window's thread goes on using while the wizard is up
// (its notices, its timers), never holds the run's batch. Held open between
// two of the worker's writes, the window's object sees only what is
// committed and cannot write into the run's folder, which the run holds.
TEST_F(ImportWizardTest, TheWorkerLeavesTheWindowsDatabaseObjectToTheWindow) {
  const std::string path = korvtest::TestDir() + "/memos.csv";
  WriteBytes(path, Sj("題,本文\r\n買い物,牛乳\r\n会議,資料\r\n"));
  PutMemo(Sj("もとから"));
  CImportDialog sheet;
  CImportInputheadSelectPage* map = ToMapping(sheet, path);
  PairRow(map, 0, "タイトル");
  PairRow(map, 1, "内容（１）");
  sheet.next();
  ASSERT_EQ(sheet.currentId(), CImportDialog::kConfirmPage);
  int32_t seen = -1, locked = -1;
  CWorkerGate gate(EBufferStep::kWriting);
  PressNext(sheet);
  // Before the run's second write: its first is written, not yet landed.
  ASSERT_TRUE(QTest::qWaitFor([&] {
    gate.TakeTurn([&] {
      if (gate.Turns() != 1) return;
      m_obj.GetFukuroSize(m_db, FUKURO_MEMO, &seen);
      locked = m_obj.FukuroLockOpen(m_db, FUKURO_MEMO);
      if (locked != KITERR_NOTOPENED) m_obj.FukuroClose(m_db, FUKURO_MEMO);
    });
    return sheet.currentId() == static_cast<int>(CImportDialog::kResultPage);
  }, 10000));
  EXPECT_EQ(gate.Turns(), 2);
  EXPECT_EQ(seen, 1);  // the run's writes are not the window's to read before they land
  EXPECT_EQ(locked, ENGERR_BUSY);
  auto* result = static_cast<CImportResultReportPage*>(sheet.page(CImportDialog::kResultPage));
  EXPECT_EQ(result->GetRegisteredCount()->text(), QStringLiteral("2件"));
  EXPECT_EQ(Count(FUKURO_MEMO), 3);
}

TEST_F(ImportWizardTest, TheTemplatesAreReadFromADataFolderWrittenInWindowsForm) {
  // The host writes ROOTDIR as an installer would, with backslashes.
  std::string windows = korvtest::DataDir() + "/";
  std::replace(windows.begin(), windows.end(), '/', '\\');
  ASSERT_TRUE(Registry::WriteString("Software\\Velto\\KORVSTL", "ROOTDIR", windows));
  WriteBytes(korvtest::DataDir() + "/Csvtmp.dat",
             "VELTO Korvastel CSV Template Ver2.0\r\nTITLE=" + Sj("住所録から") + "\r\nO2_10=14,4\r\n");
  const std::string path = korvtest::TestDir() + "/memos.csv";
  WriteBytes(path, Sj("題,本文\r\n"));
  CImportDialog sheet;
  CImportInputheadSelectPage* map = ToMapping(sheet, path);
  ASSERT_TRUE(map->GetTemplates()->isEnabled());
  ASSERT_EQ(map->GetTemplates()->count(), 2);
  EXPECT_EQ(map->GetTemplates()->itemText(1), QStringLiteral("住所録から"));
}

// A template holding a value that names no field ("1 1", a full-width
// digit) is refused when chosen, the value named: it was taken as "*", the
// template applied and the column imported into nothing unsaid.
TEST_F(ImportWizardTest, ATemplateWithAValueThatIsNoNumberIsRefusedNamingIt) {
  ASSERT_TRUE(Registry::WriteString("Software\\Velto\\KORVSTL", "ROOTDIR", korvtest::DataDir()));
  WriteBytes(korvtest::DataDir() + "/Csvtmp.dat", "VELTO Korvastel CSV Template Ver2.0\r\n"
                                                  "TITLE=good\r\nO0_10=0,4\r\nO1_10=12,13\r\nO1_13=12,13\r\nO2_10=14,4\r\n"
                                                  "TITLE=bad\r\nO0_10=0,4\r\nO1_10=12,13\r\nO1_13=12,13\r\n"
                                                  "O2_10=14," + Sj("４") + "\r\n");
  const std::string path = korvtest::TestDir() + "/memos.csv";
  WriteBytes(path, Sj("題,本文\r\n"));
  CImportDialog sheet;
  CImportInputheadSelectPage* map = ToMapping(sheet, path);
  QComboBox* templates = map->GetTemplates();
  ASSERT_EQ(templates->count(), 3);
  std::vector<std::string> boxes;
  // The next template, chosen with the keyboard as a person does.
  const auto chooseNext = [&] {
    BoxAnswerer old = SetBoxAnswerer([&](const CBoxRequest& r) {
      boxes.push_back(Cp932ToUtf8(r.text));
      return IDOK;
    });
    templates->setFocus();
    QTest::keyClick(templates, Qt::Key_Down);
    SetBoxAnswerer(old);
  };
  chooseNext();
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(map->GetColumns()->topLevelItem(1)->text(1), QStringLiteral("内容（１）"));
  chooseNext();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "Csvtmp.dat のﾃﾝﾌﾟﾚｰﾄ「bad」は使えません。O2_10 の「４」は項目の番号として読めません"
                      "（番号か * を , で区切って書きます）。");
  EXPECT_EQ(templates->currentIndex(), 0);
  EXPECT_EQ(map->GetColumns()->topLevelItem(0)->text(1), QString());
  EXPECT_EQ(map->GetColumns()->topLevelItem(1)->text(1), QString());
}

TEST_F(ImportWizardTest, CancelDuringALongImportLeavesTheDatabaseAsItWas) {
  const std::string path = korvtest::TestDir() + "/long.csv";
  std::string text;
  for (int i = 0; i < 5000; ++i) text += Sj("題,本文\r\n");
  WriteBytes(path, text);
  PutMemo(Sj("もとから"));
  CImportDialog sheet;
  CImportInputheadSelectPage* map = ToMapping(sheet, path);
  map->GetFirstLine()->setChecked(true);
  PairRow(map, 0, "タイトル");
  PairRow(map, 1, "内容（１）");
  sheet.next();
  sheet.next();
  ASSERT_EQ(sheet.currentId(), CImportDialog::kProgressPage);
  auto* progress = static_cast<CImportProgressPage*>(sheet.page(CImportDialog::kProgressPage));
  ASSERT_TRUE(QTest::qWaitFor([&] { return progress->GetRunner()->IsRunning(); }, 5000));
  BoxAnswerer old = SetBoxAnswerer([](const CBoxRequest&) { return IDYES; });
  QSignalSpy rejected(&sheet, &QDialog::rejected);
  sheet.reject();
  SetBoxAnswerer(old);
  EXPECT_FALSE(progress->GetRunner()->IsRunning());
  if (rejected.count() == 1)
    EXPECT_EQ(Count(FUKURO_MEMO), 1);  // the cancelled run's records were taken back
  else
    EXPECT_EQ(sheet.currentId(), CImportDialog::kResultPage);
}

TEST_F(ImportWizardTest, SuiteCsvSkipsKindAndMappingAndAnEmptyFileIsRefused) {
  const std::string path = korvtest::TestDir() + "/empty.kcf";
  WriteBytes(path, "");
  CImportDialog sheet;
  CImportFileSelectPage* file = ToSuiteFilePage(sheet);
  ASSERT_NE(file, nullptr);
  file->GetNameEdit()->setText(QString::fromStdString(korvtest::TestDir()));
  EXPECT_FALSE(sheet.button(QWizard::NextButton)->isEnabled());  // a folder
  file->GetNameEdit()->setText(QString::fromStdString(path));
  std::vector<std::string> boxes;
  BoxAnswerer old = SetBoxAnswerer([&](const CBoxRequest& r) {
    boxes.push_back(r.text);
    return IDOK;
  });
  sheet.next();
  SetBoxAnswerer(old);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].rfind(path, 0), 0u);  // the message starts with the file's name
  EXPECT_EQ(sheet.currentId(), CImportDialog::kFilePage);

  // A suite file names its records' kinds itself: the confirmation shows no
  // attribute row, not an empty one.
  WriteBytes(path, "\"M\",\"0D\",\"Korvastelv3.0\",\"0001\"\r\n");
  sheet.next();
  ASSERT_EQ(sheet.currentId(), CImportDialog::kConfirmPage);
  QLabel* attribute = LabelOf(sheet.currentPage(), "属性：");
  ASSERT_NE(attribute, nullptr);
  EXPECT_FALSE(attribute->isVisible());
  EXPECT_NE(LabelOf(sheet.currentPage(), "Korvastel CSV 形式"), nullptr);
}

// The file page with a name typed that names no file to read: 次へ stays
// greyed and the line under the name says why (it used to say nothing); the
// name of a file there clears the line.
TEST_F(ImportWizardTest, TheFilePageSaysWhyATypedNameIsNoFileToRead) {
  const std::string dir = korvtest::TestDir();
  const std::string there = dir + "/memos.kcf";
  WriteBytes(there, "\"M\",\"0D\",\"Korvastelv3.0\",\"0001\"\r\n");
  CImportDialog sheet;
  CImportFileSelectPage* file = ToSuiteFilePage(sheet);
  ASSERT_NE(file, nullptr);
  convertwidgettest::ExpectNamesSaid(
      sheet, file, file->GetNameEdit(),
      {
          {"no such file", dir + "/gone.kcf", "ﾌｧｲﾙ「" + dir + "/gone.kcf」がありません。"},
          {"a folder that is not there", dir + "/nowhere/memos.kcf", "ﾌｫﾙﾀﾞ「" + dir + "/nowhere」がありません。"},
          {"the name of a folder", dir, "「" + dir + "」はﾌｫﾙﾀﾞです。ｲﾝﾎﾟｰﾄするﾌｧｲﾙ名を入力してください。"},
          {"a folder and its separator", dir + "/", "ｲﾝﾎﾟｰﾄするﾌｧｲﾙ名を入力してください。"},
          {"a file there", there, ""},
      });
}

TEST_F(ImportWizardTest, ACutSuiteCsvFileIsRefusedBeforeAnythingIsStored) {
  const std::string text = ActionLines(20) + "\x1A";
  const std::string cutPath = korvtest::TestDir() + "/cut.kcf";
  WriteBytes(cutPath, text.substr(0, text.size() * 6 / 10));
  {
    CImportDialog sheet;
    CImportResultReportPage* result = ImportSuiteFile(sheet, cutPath);
    const QString headline = result->GetHeadline()->text();
    EXPECT_TRUE(headline.startsWith(QStringLiteral("ｲﾝﾎﾟｰﾄできませんでした。"))) << headline.toStdString();
    EXPECT_TRUE(headline.contains(QStringLiteral("途中で切れている"))) << headline.toStdString();
    EXPECT_EQ(result->GetRegisteredCount()->text(), QStringLiteral("0件"));
    EXPECT_EQ(Count(FUKURO_ACTION), 0);
    EXPECT_EQ(Count(FUKURO_MEMO), 0);
  }
  // The same file whole is stored whole, and says so.
  const std::string wholePath = korvtest::TestDir() + "/whole.kcf";
  WriteBytes(wholePath, text);
  CImportDialog sheet;
  CImportResultReportPage* result = ImportSuiteFile(sheet, wholePath);
  EXPECT_EQ(result->GetHeadline()->text(), QStringLiteral("ｲﾝﾎﾟｰﾄが終了しました。"));
  EXPECT_EQ(result->GetRegisteredCount()->text(), QStringLiteral("20件"));
  EXPECT_EQ(Count(FUKURO_ACTION), 20);
}

// The links a suite file gives among its records are saved after its end
// mark. A save that fails (here its write fails to land) is said on the
// result page, with what stayed, not passed over as a finished run; the
// record the reader refused is told all the same.
TEST_F(ImportWizardTest, ASuiteImportWhoseLinksCannotBeSavedSaysSo) {
  std::string text = kRefusedScheduleSection + "\"I\",\"SCRT\",\"TCDY\",\"MEM1\",\"IMG1\",\"tPID\",\"SKIX\"\r\n";
  for (int i = 1; i <= 5; ++i)
    text += "\"D\",,,\"" + Sj("メモ") + std::to_string(i) + "\",,\"" + std::to_string(i) + "\",\"" +
            (i > 1 ? std::to_string(i - 1) + "/" : std::string()) + "\"\r\n";
  text += "\x1A";
  const std::string path = korvtest::TestDir() + "/linked.kcf";
  WriteBytes(path, text);
  // The memos of the file that carry a link (the summary memos left out).
  auto linked = [&] {
    int n = 0;
    CSelectTips ids;
    m_obj.FukuroOpen(m_db, FUKURO_MEMO);
    m_obj.GetTipList(m_db, FUKURO_MEMO, ids);
    for (uint32_t id : ids) {
      std::string title;
      CSelectTips links;
      EXPECT_EQ(m_obj.GetTip(m_db, FUKURO_MEMO, int32_t(id)), 0);
      m_obj.GetFilename(title);
      m_obj.GetLinkData(links);
      if (title != Sj("登録(ファイル)") && !links.IsEmpty()) ++n;
    }
    m_obj.FukuroClose(m_db, FUKURO_MEMO);
    return n;
  };
  // A whole run, its writes counted: the last to land is the links' save.
  int64_t commits = 0;
  {
    CImportDialog sheet;
    CImportResultReportPage* result = ImportSuiteFile(sheet, path, [] { SqlFaults::Clear(); });
    commits = SqlFaults::Commits();
    EXPECT_EQ(result->GetHeadline()->text(), QStringLiteral("ｲﾝﾎﾟｰﾄが終了しました。") + kRefusedScheduleTold);
    EXPECT_EQ(linked(), 4);
  }
  ASSERT_GT(commits, 0);
  // The same run again, with that last write failing.
  CImportDialog sheet;
  CImportResultReportPage* result = ImportSuiteFile(sheet, path, [&] {
    SqlFaults::Clear();
    SqlFaults::FailCommit(commits);
  });
  SqlFaults::Clear();
  EXPECT_EQ(result->GetHeadline()->text(),
            QStringLiteral("ｲﾝﾎﾟｰﾄが終了しましたが、ﾘﾝｸﾃﾞｰﾀを保存できませんでした。ﾃﾞｰﾀﾍﾞｰｽへの書き込みに失敗しました。\n"
                           "登録したﾃﾞｰﾀはそのまま残っています。") +
                kRefusedScheduleTold);
  EXPECT_EQ(result->GetRegisteredCount()->text(), QStringLiteral("5件"));
  EXPECT_EQ(Count(FUKURO_MEMO), 2 * (5 + 1));  // each run's memos and its summary
  EXPECT_EQ(linked(), 4);                      // the second run's links are not there
}

// A suite file of two schedules and three memos. The engine commits each
// kind as the reader closes its folders: the schedules at the memos' field
// codes, the memos at the end mark (then the summary memo). A commit that
// fails stores none of its kind: the result page names the records lost and
// counts only what landed, which is what another connection finds.
TEST_F(ImportWizardTest, ASuiteKindWhoseCommitFailsIsToldAndOnlyWhatLandedIsCounted) {
  const std::string text = "\"I\",\"SCRT\",\"TIM1\",\"TIM2\",\"ALRM\",\"ALON\",\"MEM1\"\r\n"
                           "\"D\",,\"20240305100000\",\"20240305110000\",,,\"" + Sj("会議") + "\"\r\n"
                           "\"D\",,\"20240306100000\",\"20240306110000\",,,\"" + Sj("来客") + "\"\r\n" +
                           "\"I\",\"SCRT\",\"TCDY\",\"MEM1\"\r\n"
                           "\"D\",,,\"" + Sj("メモ1") + "\"\r\n\"D\",,,\"" + Sj("メモ2") + "\"\r\n\"D\",,,\"" +
                           Sj("メモ3") + "\"\r\n\x1A";
  const std::string path = korvtest::TestDir() + "/kinds.kcf";
  WriteBytes(path, text);
  {
    CImportDialog sheet;
    CImportResultReportPage* result = ImportSuiteFile(sheet, path, [] { SqlFaults::Clear(); });
    ASSERT_EQ(SqlFaults::Commits(), 3) << "the schedules' close, the memos' close, the summary memo's";
    SqlFaults::Clear();
    EXPECT_EQ(result->GetRegisteredCount()->text(), QStringLiteral("5件"));
  }
  const struct {
    const char* when;
    int64_t commit;
    QString headline;
    const char* registered;
    int32_t schedules, memos;
  } cases[] = {
      {"the schedules' close fails", 1,
       QStringLiteral("ｲﾝﾎﾟｰﾄできませんでした。ﾃﾞｰﾀﾍﾞｰｽへの書き込みに失敗したため、スケジュール2件は登録されていません。\n"
                      "ﾃﾞｰﾀは登録していません。"),
       "0件", 0, 0},
      {"the memos' close fails", 2,
       QStringLiteral("ｲﾝﾎﾟｰﾄは途中で中止されました。ﾃﾞｰﾀﾍﾞｰｽへの書き込みに失敗したため、メモ3件は登録されていません。\n"
                      "中止までに登録したﾃﾞｰﾀはそのまま残っています。"),
       "2件", 2, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.when);
    const int32_t schedules = CountSeenFromOutside(FUKURO_DAYSCHEDULE), memos = CountSeenFromOutside(FUKURO_MEMO);
    CImportDialog sheet;
    CImportResultReportPage* result = ImportSuiteFile(sheet, path, [&] {
      SqlFaults::Clear();
      SqlFaults::FailCommit(c.commit);
    });
    SqlFaults::Clear();
    EXPECT_EQ(result->GetHeadline()->text(), c.headline);
    EXPECT_EQ(result->GetRegisteredCount()->text(), QString::fromUtf8(c.registered));
    EXPECT_EQ(CountSeenFromOutside(FUKURO_DAYSCHEDULE), schedules + c.schedules);
    EXPECT_EQ(CountSeenFromOutside(FUKURO_MEMO), memos + c.memos);  // no summary memo either
  }
}

// A plain run holds its folder open and the engine commits its records as
// it closes it: a close that fails stored none of them, and the result page
// says so rather than counting them.
TEST_F(ImportWizardTest, APlainRunWhoseCommitFailsSaysItStoredNothing) {
  const std::string path = korvtest::TestDir() + "/memos.csv";
  WriteBytes(path, Sj("題,本文\r\n買い物,牛乳\r\n会議,資料\r\n"));
  CImportDialog sheet;
  CImportInputheadSelectPage* map = ToMapping(sheet, path);
  PairRow(map, 0, "タイトル");
  PairRow(map, 1, "内容（１）");
  PressNext(sheet);
  ASSERT_EQ(sheet.currentId(), CImportDialog::kConfirmPage);
  SqlFaults::Clear();
  SqlFaults::FailCommit(1);
  PressNext(sheet);
  ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.currentId() == static_cast<int>(CImportDialog::kResultPage); }, 10000));
  SqlFaults::Clear();
  auto* result = static_cast<CImportResultReportPage*>(sheet.page(CImportDialog::kResultPage));
  EXPECT_EQ(result->GetHeadline()->text(),
            QStringLiteral("ｲﾝﾎﾟｰﾄできませんでした。ﾃﾞｰﾀﾍﾞｰｽへの書き込みに失敗しました。\nﾃﾞｰﾀは登録していません。"));
  EXPECT_EQ(result->GetDataCount()->text(), QStringLiteral("2件"));
  EXPECT_EQ(result->GetRegisteredCount()->text(), QStringLiteral("0件"));
  EXPECT_EQ(CountSeenFromOutside(FUKURO_MEMO), 0);
}

TEST_F(ImportWizardTest, ARecordTheFileEndsInsideAQuoteOfIsNotStored) {
  std::string text = Sj("題,本文\r\n");
  for (int i = 1; i <= 5; ++i) text += Sj("題") + std::to_string(i) + "," + Sj("本文") + std::to_string(i) + "\r\n";
  text += Sj("\"CUT切れ\",\"途中で切");
  const std::string path = korvtest::TestDir() + "/cut.csv";
  WriteBytes(path, text);
  CImportDialog sheet;
  CImportInputheadSelectPage* map = ToMapping(sheet, path);
  PairRow(map, 0, "タイトル");
  PairRow(map, 1, "内容（１）");
  PressNext(sheet);
  ASSERT_EQ(sheet.currentId(), CImportDialog::kConfirmPage);
  PressNext(sheet);
  ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.currentId() == static_cast<int>(CImportDialog::kResultPage); }, 10000));
  auto* result = static_cast<CImportResultReportPage*>(sheet.page(CImportDialog::kResultPage));
  EXPECT_EQ(result->GetDataCount()->text(), QStringLiteral("6件"));
  EXPECT_EQ(result->GetRegisteredCount()->text(), QStringLiteral("5件"));
  CSelectTips ids;
  m_obj.FukuroOpen(m_db, FUKURO_MEMO);
  m_obj.GetTipList(m_db, FUKURO_MEMO, ids);
  m_obj.FukuroClose(m_db, FUKURO_MEMO);
  ASSERT_EQ(ids.GetSize(), 5);
  for (uint32_t id : ids) {
    ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_MEMO, int32_t(id)), 0);
    std::string memo;
    EXPECT_TRUE(m_obj.GetMemo(memo));
    EXPECT_EQ(memo.find(Sj("途中で切")), std::string::npos) << memo;
  }
}

// The result page of a plain run says which records it refused and why,
// and which values it could not read and left out: it showed only the two
// counts, and a check date it could not read was dropped unsaid.
TEST_F(ImportWizardTest, APlainRunsResultSaysWhichRecordAndValueItCouldNotTake) {
  const std::string path = korvtest::TestDir() + "/told.csv";
  WriteBytes(path, Sj("題,本文,チェック日\r\n題1,本文1,2024/03/08\r\n題2,,2024/03/08\r\n題3,本文3,2024/3/8 9:00\r\n"));
  CImportDialog sheet;
  CImportInputheadSelectPage* map = ToMapping(sheet, path);
  PairRow(map, 0, "タイトル");
  PairRow(map, 1, "内容（１）");
  PairRow(map, 2, "チェック日");
  PressNext(sheet);
  ASSERT_EQ(sheet.currentId(), CImportDialog::kConfirmPage);
  PressNext(sheet);
  ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.currentId() == static_cast<int>(CImportDialog::kResultPage); }, 10000));
  auto* result = static_cast<CImportResultReportPage*>(sheet.page(CImportDialog::kResultPage));
  EXPECT_EQ(result->GetDataCount()->text(), QStringLiteral("3件"));
  EXPECT_EQ(result->GetRegisteredCount()->text(), QStringLiteral("2件"));
  EXPECT_EQ(result->GetHeadline()->text(),
            QStringLiteral("ｲﾝﾎﾟｰﾄが終了しました。\n次の1件は登録できませんでした。\n2件目（3行目）：「内容（１）」がありません。\n"
                           "次の1件は、読めない値を除いて登録しました。\n3件目（4行目）：「チェック日」の「2024/3/8 9:00」"));
  int checked = 0;
  CULDAObj other;  // what reached the database, as another connection reads it
  ASSERT_TRUE(other.Init(nullptr));
  CSelectTips ids;
  other.FukuroOpen(m_db, FUKURO_MEMO);
  other.GetTipList(m_db, FUKURO_MEMO, ids);
  other.FukuroClose(m_db, FUKURO_MEMO);
  ASSERT_EQ(ids.GetSize(), 2);
  for (uint32_t id : ids) {
    int check = 0;
    ASSERT_EQ(other.GetTip(m_db, FUKURO_MEMO, int32_t(id)), 0);
    other.GetCheck(&check);
    checked += check;
  }
  other.End();
  EXPECT_EQ(checked, 1);  // the third memo's check date was none, never the 8th
}

TEST_F(ImportWizardTest, APlainRunThatFindsItsFolderHeldSaysItStoredNothing) {
  const std::string path = korvtest::TestDir() + "/memos.csv";
  WriteBytes(path, Sj("題,本文\r\n買い物,牛乳\r\n"));
  CImportDialog sheet;
  CImportInputheadSelectPage* map = ToMapping(sheet, path);
  PairRow(map, 0, "タイトル");
  PairRow(map, 1, "内容（１）");
  PressNext(sheet);
  ASSERT_EQ(sheet.currentId(), CImportDialog::kConfirmPage);
  CULDAObj other;  // another writer holds the memo folder
  ASSERT_TRUE(other.Init(nullptr));
  ASSERT_EQ(other.FukuroLockOpen(m_db, FUKURO_MEMO), 0);
  PressNext(sheet);
  ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.currentId() == static_cast<int>(CImportDialog::kResultPage); }, 10000));
  other.FukuroClose(m_db, FUKURO_MEMO);
  other.End();
  auto* result = static_cast<CImportResultReportPage*>(sheet.page(CImportDialog::kResultPage));
  const QString headline = result->GetHeadline()->text();
  EXPECT_TRUE(headline.startsWith(QStringLiteral("ｲﾝﾎﾟｰﾄできませんでした。ﾃﾞｰﾀﾍﾞｰｽが他で使用されています。")))
      << headline.toStdString();
  EXPECT_EQ(result->GetRegisteredCount()->text(), QStringLiteral("0件"));
  EXPECT_EQ(Count(FUKURO_MEMO), 0);
}

// A file past what a way reads is named on the file page, not passed over
// without a word.
TEST_F(ImportWizardTest, AFileOverTheWaysBoundIsRefusedWithTheReason) {
  struct Case {
    int row;
    const char* name;
    uintmax_t size;
    const char* bound;
  } cases[] = {{0, "/big.csv", (uintmax_t{1} << 30) + 1, "1GB"}, {1, "/big.kcf", (uintmax_t{256} << 20) + 1, "256MB"}};
  for (const Case& c : cases) {
    const std::string path = korvtest::TestDir() + c.name;
    WriteBytes(path, "x");
    std::filesystem::resize_file(path, c.size);  // sparse: no gigabyte written
    CImportDialog sheet;
    sheet.Setup(&m_obj, m_db, nullptr);
    sheet.show();
    static_cast<CImportWaySelectPage*>(sheet.page(CImportDialog::kWayPage))->GetList()->setCurrentRow(c.row);
    PressNext(sheet);
    if (c.row == 0) PressNext(sheet);  // the kind page: memos
    ASSERT_EQ(sheet.currentId(), CImportDialog::kFilePage) << c.name;
    static_cast<CImportFileSelectPage*>(sheet.page(CImportDialog::kFilePage))
        ->GetNameEdit()
        ->setText(QString::fromStdString(path));
    std::vector<std::string> boxes;
    BoxAnswerer old = SetBoxAnswerer([&](const CBoxRequest& r) {
      boxes.push_back(r.text);
      return IDOK;
    });
    PressNext(sheet);
    QTest::qWait(0);  // a page that steps back does so from the event loop
    SetBoxAnswerer(old);
    ASSERT_EQ(boxes.size(), 1u) << c.name;
    EXPECT_NE(boxes[0].find(Sj("大きすぎる")), std::string::npos) << c.name;
    EXPECT_NE(boxes[0].find(c.bound), std::string::npos) << c.name;
    EXPECT_EQ(sheet.currentId(), CImportDialog::kFilePage) << c.name;
    std::filesystem::remove(path);
  }
}

}  // namespace
