// What the import wizard says when a run ends short of its file: a run
// stopped with キャンセル (a suite run keeps what it stored, a plain run takes
// its records back and says what it could not), and a plain file whose
// reading stopped at a quote that never closes. The cancel comes at a chosen
// record: the worker is held there until キャンセル asks it to stand still.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "BoxLog.h"
#include "CodePage.h"
#include "ConvertRun.h"
#include "ImportWizardFixture.h"
#include "Sql.h"

using namespace csvtest;

namespace {

class ImportCancelTest : public ImportWizardTest {
 protected:
  void TearDown() override {
    CConvertRun::HoldAtStep(0);
    CSqlConnection::SetBusyTimeout(5000);
  }

  // The worker is held at its step'th step (one a record); then キャンセル is
  // pressed with the pointer, and answer answers the question.
  void CancelAtStep(CImportDialog& sheet, long long step, std::function<int(const CBoxRequest&)> answer,
                    std::vector<std::string>* asked) {
    ASSERT_TRUE(QTest::qWaitFor([] { return CConvertRun::Held(); }, 30000));
    CBoxLog boxes(std::move(answer));
    QAbstractButton* cancel = sheet.button(QWizard::CancelButton);
    QString why;
    ASSERT_TRUE(userway::Click(cancel, cancel->rect().center(), Qt::LeftButton, {}, &why)) << why.toStdString();
    *asked = boxes.texts;
    (void)step;
  }

  // The memos of the database as another connection reads them: text and
  // title by id, and the links of each.
  struct Memo {
    int32_t id;
    std::string title, text;
    CSelectTips links;
  };
  std::vector<Memo> MemosSeenFromOutside() {
    CULDAObj other;
    EXPECT_TRUE(other.Init(nullptr));
    std::vector<Memo> out;
    CSelectTips ids;
    other.FukuroOpen(m_db, FUKURO_MEMO);
    other.GetTipList(m_db, FUKURO_MEMO, ids);
    for (uint32_t id : ids) {
      Memo m{static_cast<int32_t>(id), {}, {}, {}};
      EXPECT_EQ(other.GetTip(m_db, FUKURO_MEMO, m.id), 0);
      other.GetFilename(m.title);
      other.GetMemo(m.text);
      other.GetLinkData(m.links);
      out.push_back(std::move(m));
    }
    other.FukuroClose(m_db, FUKURO_MEMO);
    other.End();
    return out;
  }
};

// Another program writing into the database: its own connection to the
// database's file, holding the file's write lock from Hold until LetGo.
class COtherProgramWriter {
 public:
  explicit COtherProgramWriter(const std::string& file) {
    if (sqlite3_open_v2(file.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) LetGo();
  }
  ~COtherProgramWriter() {
    LetGo();
    sqlite3_close(m_db);
  }
  bool Hold() { return m_db && sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK; }
  void LetGo() {
    if (m_db && !sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
  }

 private:
  sqlite3* m_db = nullptr;
};

std::string Hex(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%x", n);
  return buf;
}

// 100 would do as well as 100,000: the cancel comes after the 200th memo
// whatever the file's length. Each memo links to the one before it; the
// schedule before them the reader refuses, and the result tells it.
TEST_F(ImportCancelTest, ACancelledSuiteImportKeepsWhatItStoredWithItsSummaryAndLinks) {
  std::string text = kRefusedScheduleSection + "\"I\",\"SCRT\",\"TCDY\",\"MEM1\",\"IMG1\",\"tPID\",\"SKIX\"\r\n";
  for (int i = 0; i < 1000; ++i)
    text += "\"D\",,,\"" + Sj("メモ") + std::to_string(i) + "\",,\"" + Hex(i + 1) + "\",\"" +
            (i > 0 ? Hex(i) + "/" : std::string()) + "\"\r\n";
  text += "\x1A";
  const std::string path = korvtest::TestDir() + "/memos.kcf";
  WriteBytes(path, text);
  CConvertRun::HoldAtStep(202);  // the schedule refused, 200 memos stored, the 201st not read
  CImportDialog sheet;
  ASSERT_TRUE(ToSuiteConfirm(sheet, path));
  PressNext(sheet);
  QSignalSpy rejected(&sheet, &QDialog::rejected);
  std::vector<std::string> asked;
  CancelAtStep(sheet, 202, [](const CBoxRequest&) { return IDYES; }, &asked);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], Sj("ｲﾝﾎﾟｰﾄ中です。ｲﾝﾎﾟｰﾄを中断しますか？"));

  // The wizard says what stayed, as after a failure partway.
  EXPECT_EQ(rejected.count(), 0);
  ASSERT_EQ(sheet.currentId(), CImportDialog::kResultPage);
  auto* result = static_cast<CImportResultReportPage*>(sheet.page(CImportDialog::kResultPage));
  EXPECT_EQ(result->GetHeadline()->text(),
            QStringLiteral("ｲﾝﾎﾟｰﾄは途中で中止されました。\n中止までに登録したﾃﾞｰﾀはそのまま残っています。") +
                kRefusedScheduleTold);
  EXPECT_EQ(result->GetRegisteredCount()->text(), QStringLiteral("200件"));
  EXPECT_FALSE(sheet.button(QWizard::CancelButton)->isEnabled());
  EXPECT_FALSE(sheet.button(QWizard::BackButton)->isEnabled());

  // What stayed: the 200 memos, each linked to the one before it, and the
  // summary memos that list them, as a finished registration leaves them.
  std::map<std::string, int32_t> idOf;
  std::vector<Memo> summaries;
  const std::vector<Memo> memos = MemosSeenFromOutside();
  for (const Memo& m : memos) {
    if (m.title == Sj("登録(ファイル)"))
      summaries.push_back(m);
    else
      idOf[m.text] = m.id;
  }
  ASSERT_EQ(idOf.size(), 200u);
  EXPECT_EQ(idOf.count(Sj("メモ199")), 1u);
  EXPECT_EQ(idOf.count(Sj("メモ200")), 0u);
  for (const Memo& m : memos) {
    if (m.title == Sj("登録(ファイル)") || m.text == Sj("メモ0")) continue;
    const int n = std::stoi(Cp932ToUtf8(m.text).substr(std::string("メモ").size()));
    ASSERT_EQ(m.links.GetSize(), 1) << n;
    EXPECT_EQ(int32_t(m.links[0]), idOf[Sj("メモ") + std::to_string(n - 1)]) << n;
  }
  ASSERT_EQ(summaries.size(), 4u);  // 64 a memo
  CSelectTips listed;
  for (const Memo& s : summaries) {
    EXPECT_NE(s.text.find(Sj("メモ:200件")), std::string::npos) << Cp932ToUtf8(s.text);
    for (uint32_t id : s.links) listed.Add(id);
  }
  EXPECT_EQ(listed.GetSize(), 200);
}

// The memos a cancelled suite run read land as it closes their folder,
// the engine's commit. When that commit fails, none of them stayed: the
// wizard says so, with no summary memo listing records that are not there.
TEST_F(ImportCancelTest, ACancelledSuiteImportWhoseCommitFailsSaysNothingStayed) {
  std::string text = "\"I\",\"SCRT\",\"TCDY\",\"MEM1\"\r\n";
  for (int i = 0; i < 20; ++i) text += "\"D\",,,\"" + Sj("メモ") + std::to_string(i) + "\"\r\n";
  text += "\x1A";
  const std::string path = korvtest::TestDir() + "/memos.kcf";
  WriteBytes(path, text);
  CConvertRun::HoldAtStep(11);  // 10 memos read
  CImportDialog sheet;
  ASSERT_TRUE(ToSuiteConfirm(sheet, path));
  PressNext(sheet);
  std::vector<std::string> asked;
  CancelAtStep(sheet, 11, [](const CBoxRequest&) {
    SqlFaults::Clear();
    SqlFaults::FailCommit(1);  // the close the cancel makes
    return IDYES;
  }, &asked);
  SqlFaults::Clear();
  ASSERT_EQ(sheet.currentId(), CImportDialog::kResultPage);
  auto* result = static_cast<CImportResultReportPage*>(sheet.page(CImportDialog::kResultPage));
  EXPECT_EQ(result->GetHeadline()->text(),
            QStringLiteral("ｲﾝﾎﾟｰﾄは途中で中止されました。ﾃﾞｰﾀﾍﾞｰｽへの書き込みに失敗したため、メモ10件は登録されていません。\n"
                           "ﾃﾞｰﾀは登録していません。"));
  EXPECT_EQ(result->GetRegisteredCount()->text(), QStringLiteral("0件"));
  EXPECT_TRUE(MemosSeenFromOutside().empty());
}

TEST_F(ImportCancelTest, ACancelledPlainImportTakesBackWhatItCanAndSaysWhatItCouldNot) {
  std::string text = Sj("題,本文\r\n");
  for (int i = 1; i <= 500; ++i) text += Sj("題") + std::to_string(i) + "," + Sj("本文") + "\r\n";
  const std::string path = korvtest::TestDir() + "/memos.csv";
  WriteBytes(path, text);
  const int32_t before = PutMemo(Sj("もとから"));
  CULDAObj other;  // another writer on the same database
  ASSERT_TRUE(other.Init(nullptr));
  const struct {
    const char* name;
    // What the other writer does while the question is asked (the run's
    // records are written and its folder let go).
    std::function<void()> meanwhile;
    bool closes;
    const char* headline;
    int memosAfter;
  } cases[] = {
      {"the other writer holds the folder",
       [&] { ASSERT_EQ(other.FukuroLockOpen(m_db, FUKURO_MEMO), 0); }, false,
       "ｲﾝﾎﾟｰﾄを中止しましたが、登録したﾃﾞｰﾀを取り消せませんでした。ﾃﾞｰﾀﾍﾞｰｽが他で使用されています。\n"
       "取り消せなかったﾃﾞｰﾀ 200件はそのまま残っています。",
       1 + 200},
      {"a record of the run deleted meanwhile",
       [&] {
         CSelectTips ids, newest;
         ASSERT_EQ(other.FukuroLockOpen(m_db, FUKURO_MEMO), 0);
         other.GetTipList(m_db, FUKURO_MEMO, ids);
         uint32_t last = 0;
         for (uint32_t id : ids) last = std::max(last, id);
         newest.Add(last);
         EXPECT_EQ(other.RemoveTip(m_db, FUKURO_MEMO, newest), 0);
         EXPECT_EQ(other.FukuroClose(m_db, FUKURO_MEMO), 0);
       },
       true, nullptr, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CConvertRun::HoldAtStep(202);  // the field-name line and 200 records read
    CImportDialog sheet;
    CImportInputheadSelectPage* map = ToMapping(sheet, path);
    PairRow(map, 0, "タイトル");
    PairRow(map, 1, "内容（１）");
    PressNext(sheet);
    PressNext(sheet);
    QSignalSpy rejected(&sheet, &QDialog::rejected);
    std::vector<std::string> asked;
    CancelAtStep(sheet, 202, [&](const CBoxRequest&) {
      c.meanwhile();
      return IDYES;
    }, &asked);
    EXPECT_EQ(asked.size(), 1u);
    if (c.closes) {
      EXPECT_EQ(rejected.count(), 1);  // undone: nothing to tell
    } else {
      EXPECT_EQ(rejected.count(), 0);
      ASSERT_EQ(sheet.currentId(), CImportDialog::kResultPage);
      auto* result = static_cast<CImportResultReportPage*>(sheet.page(CImportDialog::kResultPage));
      EXPECT_EQ(result->GetHeadline()->text(), QString::fromUtf8(c.headline));
      EXPECT_EQ(result->GetRegisteredCount()->text(), QStringLiteral("200件"));
      other.FukuroClose(m_db, FUKURO_MEMO);
    }
    const std::vector<Memo> memos = MemosSeenFromOutside();
    EXPECT_EQ(static_cast<int>(memos.size()), c.memosAfter);
    EXPECT_TRUE(std::any_of(memos.begin(), memos.end(), [&](const Memo& m) { return m.id == before; }));
    // The next case starts from the memo that was there before.
    CSelectTips run;
    for (const Memo& m : memos)
      if (m.id != before) run.Add(static_cast<uint32_t>(m.id));
    if (!run.IsEmpty()) {
      ASSERT_EQ(m_obj.FukuroLockOpen(m_db, FUKURO_MEMO), 0);
      ASSERT_EQ(m_obj.RemoveTip(m_db, FUKURO_MEMO, run), 0);
      ASSERT_EQ(m_obj.FukuroClose(m_db, FUKURO_MEMO), 0);
    }
  }
  other.End();
}

// The undo of a cancelled plain run waits for another program that writes
// into the same database. Meanwhile the page says that it is taking the run
// back; once the undo is seen waiting, the gate lets the other program go,
// or lets the wait give up, and the page then shows how the undo came out.
TEST_F(ImportCancelTest, APlainUndoWaitingForAnotherWriterSaysItIsTakingTheRunBack) {
  std::string text = Sj("題,本文\r\n");
  for (int i = 1; i <= 500; ++i) text += Sj("題") + std::to_string(i) + "," + Sj("本文") + "\r\n";
  const std::string path = korvtest::TestDir() + "/memos.csv";
  WriteBytes(path, text);
  std::string file;
  ASSERT_TRUE(m_obj.GetDBLocation(m_db, 1, file));
  const QString takingBack = QStringLiteral("登録したﾃﾞｰﾀを取り消しています。");
  const struct {
    const char* name;
    bool letGo;  // the other program lets go, or keeps the lock past the wait
    int memosAfter;
  } cases[] = {{"the other program lets go", true, 0}, {"the other program keeps the lock", false, 200}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // No wait for a lock gives up by itself: the gate below ends it.
    CSqlConnection::SetBusyTimeout(600000);
    COtherProgramWriter other(file);
    CConvertRun::HoldAtStep(202);  // the field-name line and 200 records read
    CImportDialog sheet;
    CImportInputheadSelectPage* map = ToMapping(sheet, path);
    PairRow(map, 0, "タイトル");
    PairRow(map, 1, "内容（１）");
    PressNext(sheet);
    PressNext(sheet);
    auto* progress = static_cast<CImportProgressPage*>(sheet.page(CImportDialog::kProgressPage));
    QString shown;
    bool shownVisible = false;
    int storedWhileShown = -1;
    QTimer gate;
    gate.setInterval(1);
    SqlFaults::Clear();
    QObject::connect(&gate, &QTimer::timeout, [&] {
      // The gate opens once the undo waits for the other program's lock,
      // with every notice the run posted before that handled.
      if (SqlFaults::LongestWaitAllowed() == 0) return;
      gate.stop();
      QCoreApplication::sendPostedEvents();
      shown = progress->GetPercentLabel()->text();
      shownVisible = progress->GetPercentLabel()->isVisible();
      // Read through a database object of its own: the wizard's is the
      // undo's, busy with its wait.
      storedWhileShown = static_cast<int>(MemosSeenFromOutside().size());
      if (c.letGo)
        other.LetGo();
      else
        CSqlConnection::SetBusyTimeout(0);
    });
    gate.start();
    QSignalSpy rejected(&sheet, &QDialog::rejected);
    std::vector<std::string> asked;
    CancelAtStep(sheet, 202, [&](const CBoxRequest&) {
      EXPECT_TRUE(other.Hold());  // while the question is asked, the run's folder let go
      return IDYES;
    }, &asked);
    gate.stop();
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(shown, takingBack);
    EXPECT_TRUE(shownVisible);
    EXPECT_EQ(storedWhileShown, 200);  // the undo was still waiting
    if (c.letGo) {
      EXPECT_EQ(rejected.count(), 1);  // undone: nothing to tell
    } else {
      EXPECT_EQ(rejected.count(), 0);
      ASSERT_EQ(sheet.currentId(), CImportDialog::kResultPage);
      auto* result = static_cast<CImportResultReportPage*>(sheet.page(CImportDialog::kResultPage));
      EXPECT_EQ(result->GetHeadline()->text(),
                QStringLiteral("ｲﾝﾎﾟｰﾄを中止しましたが、登録したﾃﾞｰﾀを取り消せませんでした。ﾃﾞｰﾀﾍﾞｰｽが他で使用されています。\n"
                               "取り消せなかったﾃﾞｰﾀ 200件はそのまま残っています。"));
    }
    other.LetGo();
    EXPECT_EQ(Count(FUKURO_MEMO), c.memosAfter);
    // The next case starts from an empty folder.
    CSelectTips run;
    m_obj.FukuroOpen(m_db, FUKURO_MEMO);
    m_obj.GetTipList(m_db, FUKURO_MEMO, run);
    m_obj.FukuroClose(m_db, FUKURO_MEMO);
    if (!run.IsEmpty()) {
      ASSERT_EQ(m_obj.FukuroLockOpen(m_db, FUKURO_MEMO), 0);
      ASSERT_EQ(m_obj.RemoveTip(m_db, FUKURO_MEMO, run), 0);
      ASSERT_EQ(m_obj.FukuroClose(m_db, FUKURO_MEMO), 0);
    }
  }
}

// One stray quote in the third of ten records: the reading runs on to the
// file's end inside it. The result says where the reading stopped and why.
TEST_F(ImportCancelTest, APlainFileReadOnlyToAStrayQuoteSaysWhereTheReadingStopped) {
  std::string text = Sj("品名,数量,備考,メモ\r\n");
  for (int i = 1; i <= 10; ++i)
    text += Sj("良") + std::to_string(i) + (i == 3 ? Sj(",5\"テレビ,,\r\n") : Sj(",5,テレビ,,\r\n"));
  const std::string path = korvtest::TestDir() + "/stray.csv";
  WriteBytes(path, text);
  CImportDialog sheet;
  CImportInputheadSelectPage* map = ToMapping(sheet, path);
  PairRow(map, 0, "タイトル");
  PairRow(map, 2, "内容（１）");
  PressNext(sheet);
  PressNext(sheet);
  ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.currentId() == static_cast<int>(CImportDialog::kResultPage); }, 10000));
  auto* result = static_cast<CImportResultReportPage*>(sheet.page(CImportDialog::kResultPage));
  EXPECT_EQ(result->GetDataCount()->text(), QStringLiteral("3件"));
  EXPECT_EQ(result->GetRegisteredCount()->text(), QStringLiteral("2件"));
  QStringList shown;
  for (QLabel* label : result->findChildren<QLabel*>())
    if (label->isVisible()) shown << label->text();
  EXPECT_TRUE(shown.contains(QStringLiteral(
      "ﾌｧｲﾙの読み込みは 3件目のﾃﾞｰﾀ（4行目）で終わりました。このﾃﾞｰﾀの \" が閉じられていないため、"
      "ﾌｧｲﾙの最後（11行目）までを 1件のﾃﾞｰﾀとして読み、登録していません。")))
      << shown.join(QLatin1Char('|')).toStdString();
  EXPECT_FALSE(sheet.button(QWizard::BackButton)->isEnabled());
  EXPECT_EQ(Count(FUKURO_MEMO), 2);
}

}  // namespace
