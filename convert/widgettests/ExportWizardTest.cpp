// The export wizard driven through its pages on the offscreen platform, and
// the runner's waits that must never hang.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QLabel>

#include <filesystem>
#include <functional>

#include "BoxLog.h"
#include "BoxRequest.h"
#include "ClosedFolder.h"
#include "ConversionRunner.h"
#include "ExportDialog.h"
#include "ExportFilePage.h"
#include "ExportPages.h"
#include "FilePageSays.h"
#include "MsgId.h"
#include "PIMPopCal.h"
#include "Sql.h"
#include "SelectionKindCheck.h"
#include "WorkerTestDb.h"
#include "HomeScope.h"
#include "TestEnv.h"
#include "UserWay.h"

using namespace csvtest;
namespace fs = std::filesystem;

namespace {

class ExportWizardTest : public WorkerDb {
 protected:
  void TearDown() override { CConvertRun::HoldAtStep(0); }

  korvtest::CHomeScope m_home;  // the user's documents folder is the test's
  // n memos of a kind (text memos unless told) written in one batch.
  CSelectTips PutMemos(size_t n, uint16_t kind = TIPFLAG_MEMO) {
    CSelectTips ids;
    EXPECT_EQ(m_obj.FukuroLockOpen(m_db, FUKURO_MEMO), 0);
    for (size_t i = 0; i < n; ++i) {
      m_obj.SetTipID(0);
      EXPECT_TRUE(m_obj.SetTipFlag(kind));
      EXPECT_TRUE(m_obj.SetMemo(Sj("メモ")));
      int32_t id = 0;
      EXPECT_EQ(m_obj.PutTip(m_db, FUKURO_MEMO, &id), 0);
      ids.Add(static_cast<uint32_t>(id));
    }
    EXPECT_EQ(m_obj.FukuroClose(m_db, FUKURO_MEMO), 0);
    return ids;
  }
  // The wizard shown on the kinds page, the way of wayRow chosen.
  CExportAttribSelectPage* ToAttributes(CExportDialog& sheet, int wayRow) {
    sheet.Setup(&m_obj, m_db, nullptr, 14, 0, 0);
    sheet.show();
    static_cast<CExportWaySelectPage*>(sheet.page(CExportDialog::kWayPage))->GetList()->setCurrentRow(wayRow);
    sheet.next();
    return static_cast<CExportAttribSelectPage*>(sheet.page(CExportDialog::kAttributePage));
  }
  // A wizard button pressed with the pointer.
  static void Press(CExportDialog& sheet, QWizard::WizardButton which) {
    QAbstractButton* button = sheet.button(which);
    QString why;
    ASSERT_TRUE(userway::Click(button, button->rect().center(), Qt::LeftButton, {}, &why)) << why.toStdString();
  }
  void Walk(CExportDialog& sheet, int wayRow, int attributeRow, const std::string& target,
            const char* extension = ".csv") {
    WalkToConfirm(sheet, wayRow, attributeRow, target, extension);
    if (::testing::Test::HasFatalFailure()) return;
    sheet.next();
    ASSERT_EQ(sheet.currentId(), CExportDialog::kProgressPage);
  }
  void WalkToConfirm(CExportDialog& sheet, int wayRow, int attributeRow, const std::string& target,
                     const char* extension = ".csv") {
    sheet.show();
    auto* way = static_cast<CExportWaySelectPage*>(sheet.page(CExportDialog::kWayPage));
    way->GetList()->setCurrentRow(wayRow);
    sheet.next();
    QString kind;
    if (attributeRow >= 0) {
      ASSERT_EQ(sheet.currentId(), CExportDialog::kAttributePage);
      QListWidget* kinds = static_cast<CExportAttribSelectPage*>(sheet.page(CExportDialog::kAttributePage))->GetList();
      kinds->setCurrentRow(attributeRow);
      kind = kinds->currentItem()->text();
      sheet.next();
    }
    ASSERT_EQ(sheet.currentId(), CExportDialog::kFilePage);
    auto* file = static_cast<CExportFileSelectPage*>(sheet.page(CExportDialog::kFilePage));
    // The file starts in the user's documents folder, named after the kind.
    if (!kind.isEmpty()) {
      EXPECT_EQ(file->GetNameEdit()->text(),
                QString::fromStdString(korvtest::CHomeScope::Documents()) + QLatin1Char('/') + kind + extension);
    }
    EXPECT_TRUE(sheet.button(QWizard::NextButton)->isEnabled());
    file->GetNameEdit()->clear();
    QTest::keyClicks(file->GetNameEdit(), QString::fromStdString(target));
    ASSERT_TRUE(sheet.button(QWizard::NextButton)->isEnabled());
    sheet.next();
    ASSERT_EQ(sheet.currentId(), CExportDialog::kConfirmPage);
  }

  // The two ways an export writes its file.
  struct SWay {
    const char* name;
    int wayRow;
    const char* extension;
  };
  static constexpr SWay kWays[] = {{"plain", 0, ".csv"}, {"suite", 1, ".kcf"}};

  // Exports to target over and over, the storage failing at each statement
  // in turn from the press of a button on the page walk brings a fresh
  // wizard to (on to the confirm page's button when the press leads there),
  // until a run meets no failure. Each run either shows 完了 for a file that
  // holds every text of inside and none of outside, or says its failure in
  // one box more than a run that succeeds shows (quietBoxes) and leaves the
  // old file as it was; some run must fail.
  void ExportWithEachStatementFailing(const SWay& way, const std::string& target,
                                      const std::function<void(CExportDialog&)>& walk, QWizard::WizardButton press,
                                      const std::vector<std::string>& inside, const std::vector<std::string>& outside,
                                      size_t quietBoxes) {
    bool failureSaid = false;
    for (int64_t n = 1;; ++n) {
      ASSERT_LT(n, 5000) << "no end to the statements";
      SCOPED_TRACE(std::string(way.name) + ", statement " + std::to_string(n));
      WriteBytes(target, "old");
      CExportDialog sheet;
      sheet.Setup(&m_obj, m_db, nullptr, 14, 0, 1);
      walk(sheet);
      ASSERT_FALSE(HasFatalFailure());
      const int pressedOn = sheet.currentId();
      CBoxLog boxes(IDYES);  // an overwrite question, and the failure's box
      SqlFaults::Clear();
      SqlFaults::FailStatement(n);
      Press(sheet, press);
      if (sheet.currentId() == static_cast<int>(CExportDialog::kConfirmPage)) Press(sheet, QWizard::CommitButton);
      ASSERT_TRUE(QTest::qWaitFor(
          [&] {
            return !sheet.isVisible() || sheet.currentId() == static_cast<int>(CExportDialog::kResultPage) ||
                   sheet.currentId() == pressedOn;
          },
          30000));
      const int64_t ran = SqlFaults::Statements();
      SqlFaults::Clear();
      const std::string bytes = ReadBytes(target);
      if (sheet.isVisible() && sheet.currentId() == static_cast<int>(CExportDialog::kResultPage)) {
        for (const std::string& text : inside)
          EXPECT_NE(bytes.find(text), std::string::npos) << "done was said for a file without a record";
        for (const std::string& text : outside) EXPECT_EQ(bytes.find(text), std::string::npos);
        EXPECT_EQ(boxes.texts.size(), quietBoxes);
      } else {
        failureSaid = true;
        EXPECT_EQ(bytes, "old");
        EXPECT_EQ(boxes.texts.size(), quietBoxes + 1);
      }
      if (ran < n) break;  // nothing failed
      if (HasFailure()) return;
    }
    EXPECT_TRUE(failureSaid) << way.name;
  }
};


// A name the folder takes is chosen as typed and written, whatever it
// holds: brackets and dots name themselves (no wildcard is expanded, no dot
// is refused), and a last part as long as the folder takes is written whole.
// The wizard does not widen for a long name, and its result page leads
// nowhere back.
TEST_F(ExportWizardTest, AnyNameTheFolderTakesIsWrittenAndTheWizardKeepsItsWidth) {
  PutMemo(Sj("一行目"));
  const std::string dir = korvtest::TestDir() + "/out";
  fs::create_directory(dir);
  const struct {
    std::string leaf;
    bool exists;
  } cases[] = {
      {"rep[1].csv", true},
      {"report.v2.csv", true},
      {std::string(251, 'n') + ".csv", false},  // 255 bytes, the longest a name may be
      {std::string(251, 'e') + ".csv", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.leaf.substr(0, 16));
    const std::string path = dir + "/" + c.leaf;
    if (c.exists) WriteBytes(path, "old");
    CBoxLog boxes(IDYES);  // the overwrite question
    CExportDialog sheet;
    sheet.Setup(&m_obj, m_db, nullptr, 14, 0, 1);
    sheet.show();
    static_cast<CExportWaySelectPage*>(sheet.page(CExportDialog::kWayPage))->GetList()->setCurrentRow(0);
    Press(sheet, QWizard::NextButton);
    static_cast<CExportAttribSelectPage*>(sheet.page(CExportDialog::kAttributePage))->GetList()->setCurrentRow(2);
    Press(sheet, QWizard::NextButton);
    ASSERT_EQ(sheet.currentId(), CExportDialog::kFilePage);
    const int width = sheet.width();
    auto* file = static_cast<CExportFileSelectPage*>(sheet.page(CExportDialog::kFilePage));
    file->GetNameEdit()->clear();
    QTest::keyClicks(file->GetNameEdit(), QString::fromStdString(path));
    ASSERT_TRUE(sheet.button(QWizard::NextButton)->isEnabled());
    Press(sheet, QWizard::NextButton);
    ASSERT_EQ(sheet.currentId(), CExportDialog::kConfirmPage);
    Press(sheet, QWizard::CommitButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.currentId() == static_cast<int>(CExportDialog::kResultPage); }, 10000));
    EXPECT_EQ(boxes.texts.size(), c.exists ? 1u : 0u);  // no word but the overwrite question
    EXPECT_NE(ReadBytes(path).find(Sj("一行目")), std::string::npos);
    EXPECT_LE(sheet.width(), width);
    EXPECT_FALSE(sheet.button(QWizard::BackButton)->isEnabled());
    for (const auto& entry : fs::directory_iterator(dir))  // no work file stays
      EXPECT_EQ(entry.path().extension().string(), ".csv") << entry.path();
  }
}

TEST_F(ExportWizardTest, MemosToAPlainCsvFileThroughEveryPage) {
  PutMemo(Sj("一行目"));
  PutMemo(Sj("二行目"));
  PutMemo(Sj("秘密"), TIPFLAG_MEMO, 1);
  const std::string dir = korvtest::TestDir();
  CExportDialog sheet;
  sheet.Setup(&m_obj, m_db, nullptr, 14, 0, 1);
  auto* way = static_cast<CExportWaySelectPage*>(sheet.page(CExportDialog::kWayPage));
  sheet.show();
  EXPECT_EQ(way->GetList()->count(), 2);  // no selection: only the two ways of a chosen kind
  Walk(sheet, 0, 2, dir + "/memos");
  ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.currentId() == static_cast<int>(CExportDialog::kResultPage); }, 10000));
  auto* result = static_cast<CExportResultReportPage*>(sheet.page(CExportDialog::kResultPage));
  EXPECT_EQ(result->GetCountLabel()->text(), QStringLiteral("3件"));
  EXPECT_FALSE(sheet.button(QWizard::CancelButton)->isEnabled());
  const std::string bytes = ReadBytes(dir + "/memos.csv");  // the extension was added
  ASSERT_FALSE(bytes.empty());
  EXPECT_NE(bytes.find(Sj("一行目")), std::string::npos);
  EXPECT_NE(bytes.find(Sj("二行目")), std::string::npos);
  EXPECT_NE(bytes.find(Sj("秘密")), std::string::npos);  // plain CSV keeps secret records
  size_t lines = 0;
  for (size_t p = bytes.find("\r\n"); p != std::string::npos; p = bytes.find("\r\n", p + 2)) ++lines;
  EXPECT_EQ(lines, 4u);  // the field-name line and three records
}

// The suite file: the conversion reads every record before its first line,
// on the worker, and the file holds the records in Shift-JIS.
TEST_F(ExportWizardTest, MemosToASuiteFileThroughEveryPage) {
  PutMemo(Sj("一行目"));
  PutMemo(Sj("二行目"));
  const std::string dir = korvtest::TestDir();
  CExportDialog sheet;
  sheet.Setup(&m_obj, m_db, nullptr, 14, 0, 1);
  Walk(sheet, 1, 2, dir + "/memos", ".kcf");
  ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.currentId() == static_cast<int>(CExportDialog::kResultPage); }, 10000));
  auto* result = static_cast<CExportResultReportPage*>(sheet.page(CExportDialog::kResultPage));
  EXPECT_EQ(result->GetCountLabel()->text(), QStringLiteral("2件"));
  std::string bytes;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().stem() == "memos") bytes = ReadBytes(entry.path().string());
  EXPECT_NE(bytes.find(Sj("一行目")), std::string::npos);
  EXPECT_NE(bytes.find(Sj("二行目")), std::string::npos);
}

// The plain CSV way is offered for a selection whose records are all of one
// kind, and not for one that mixes kinds (the last selected record differs).
TEST_F(ExportWizardTest, ThePlainCsvWayIsOfferedOnlyForRecordsOfOneKind) {
  CSelectTips oneKind;
  for (int i = 0; i < 300; ++i) oneKind.Add(static_cast<uint32_t>(PutMemo(Sj("メモ"))));
  CSelectTips mixed = oneKind;
  mixed.Add(static_cast<uint32_t>(PutMemo(Sj("手書き"), TIPFLAG_MEMO + 1)));
  const auto ways = [this](const CSelectTips& ids) {
    CExportDialog sheet;
    sheet.Setup(&m_obj, m_db, &ids, 8, 1, 0);
    sheet.show();
    QStringList texts;
    QListWidget* list = static_cast<CExportWaySelectPage*>(sheet.page(CExportDialog::kWayPage))->GetList();
    for (int row = 0; row < list->count(); ++row) texts << list->item(row)->text();
    return texts;
  };
  const QStringList all = ways(oneKind);
  const QStringList fewer = ways(mixed);
  ASSERT_EQ(all.size(), fewer.size() + 1);
  for (const QString& text : fewer) EXPECT_TRUE(all.contains(text)) << text.toStdString();
}

// A selection of more records than one slice reads: the first page is up,
// and the event loop turns, before their kinds are all read; the ways that
// do not depend on them are offered meanwhile. Once they are read the page
// offers what it offers a short selection: the plain way (preselected) for
// records of one kind that a plain file holds, not for a mix nor for memos
// of the second text kind, which the plain memo line does not take.
TEST_F(ExportWizardTest, TheFirstPageIsUpBeforeALargeSelectionsKindsAreRead) {
  CSelectTips oneKind = PutMemos(2 * kKindCheckSlice + 1);
  CSelectTips mixed = oneKind;
  mixed.Add(static_cast<uint32_t>(PutMemo(Sj("手書き"), TIPFLAG_MEMO + 1)));
  const CSelectTips secondText = PutMemos(2 * kKindCheckSlice + 1, 0x505);
  const auto ways = [](const QListWidget* list) {
    std::vector<int> out;
    for (int row = 0; row < list->count(); ++row) out.push_back(list->item(row)->data(Qt::UserRole).toInt());
    return out;
  };
  const struct {
    const char* name;
    const CSelectTips* selection;
    bool plain;
  } cases[] = {{"one kind", &oneKind, true}, {"mixed", &mixed, false}, {"second text kind", &secondText, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CExportDialog sheet;
    sheet.Setup(&m_obj, m_db, c.selection, 8, 1, 0);
    auto* page = static_cast<CExportWaySelectPage*>(sheet.page(CExportDialog::kWayPage));
    std::vector<int> atFirstTurn;
    QTimer::singleShot(0, &sheet, [&] { atFirstTurn = ways(page->GetList()); });
    sheet.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->WaysKnown(); }, 10000));
    EXPECT_EQ(atFirstTurn, (std::vector<int>{1, 2, 4}));
    const std::vector<int> offered = ways(page->GetList());
    EXPECT_EQ(offered, c.plain ? (std::vector<int>{1, 2, 3, 4}) : (std::vector<int>{1, 2, 4}));
    ASSERT_NE(page->GetList()->currentItem(), nullptr);
    EXPECT_EQ(page->GetList()->currentItem()->data(Qt::UserRole).toInt(), c.plain ? 3 : 4);
  }
}

// 次へ on the plain way of a list's records (preselected) while a large
// selection's kinds are still being read: the rest is read under a box
// first, then the choice is taken for one kind that a plain file holds and
// refused, with a box that says why, for a mix of kinds, for memos of a kind
// the plain form has no line for, and for a record gone meanwhile. The
// selection is many slices long, more than the press lets run, so the
// press always comes while the reading goes on.
TEST_F(ExportWizardTest, NextOnThePlainWayFinishesReadingTheKindsUnderABoxFirst) {
  CSelectTips oneKind = PutMemos(16 * kKindCheckSlice);
  CSelectTips mixed = oneKind;
  mixed.Add(static_cast<uint32_t>(PutMemo(Sj("手書き"), TIPFLAG_MEMO + 1)));
  const CSelectTips secondText = PutMemos(16 * kKindCheckSlice, 0x505);
  CSelectTips gone = oneKind;
  gone.Add(static_cast<uint32_t>(PutMemo(Sj("消える"))));
  {
    CSelectTips last;
    last.Add(gone[gone.GetSize() - 1]);
    ASSERT_EQ(m_obj.FukuroLockOpen(m_db, FUKURO_MEMO), 0);
    ASSERT_EQ(m_obj.RemoveTip(m_db, FUKURO_MEMO, last), 0);
    ASSERT_EQ(m_obj.FukuroClose(m_db, FUKURO_MEMO), 0);
  }
  // The box, seen as it shows.
  struct CBoxWatch : QObject {
    int shown = 0;
    bool eventFilter(QObject* o, QEvent* e) override {
      if (e->type() == QEvent::Show && o->objectName() == QStringLiteral("kindCheckBox")) ++shown;
      return false;
    }
  } watch;
  qApp->installEventFilter(&watch);
  const std::string cannot = "\nCSV 形式のﾃｷｽﾄﾃﾞｰﾀに変換することはできません。";
  const struct {
    const char* name;
    const CSelectTips* selection;
    std::string refusal;  // UTF-8, empty: taken
  } cases[] = {
      {"one kind", &oneKind, ""},
      {"mixed", &mixed, "選択されたﾃﾞｰﾀの中に属性が異なるﾃﾞｰﾀが含まれています。" + cannot},
      {"second text kind", &secondText,
       "選択されたﾃﾞｰﾀは CSV 形式のﾃｷｽﾄﾃﾞｰﾀに変換できない属性のﾃﾞｰﾀです。\nKorvastel CSV 形式に変換してください。"},
      {"a record gone", &gone, "選択されたﾃﾞｰﾀを読み込むことができませんでした。" + cannot},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    watch.shown = 0;
    CBoxLog boxes(IDOK);
    CExportDialog sheet;
    sheet.Setup(&m_obj, m_db, c.selection, 14, 1, 0);
    auto* page = static_cast<CExportWaySelectPage*>(sheet.page(CExportDialog::kWayPage));
    sheet.show();
    ASSERT_FALSE(page->WaysKnown());
    ASSERT_NE(page->GetList()->currentItem(), nullptr);
    ASSERT_EQ(page->GetList()->currentItem()->data(Qt::UserRole).toInt(), 3);
    QAbstractButton* next = sheet.button(QWizard::NextButton);
    QString why;
    ASSERT_TRUE(userway::Click(next, next->rect().center(), Qt::LeftButton, {}, &why)) << why.toStdString();
    EXPECT_EQ(watch.shown, 1);
    EXPECT_TRUE(page->WaysKnown());
    EXPECT_EQ(sheet.currentId(), c.refusal.empty() ? CExportDialog::kFilePage : CExportDialog::kWayPage);
    const std::vector<std::string> refused = {Sj(c.refusal.c_str())};
    EXPECT_EQ(boxes.texts, c.refusal.empty() ? std::vector<std::string>{} : refused);
  }
  qApp->removeEventFilter(&watch);
}

TEST_F(ExportWizardTest, WrongExtensionAndEmptyFolderAreRefusedOnTheirPages) {
  const std::string dir = korvtest::TestDir();
  CExportDialog sheet;
  CExportAttribSelectPage* attributes = ToAttributes(sheet, 1);
  EXPECT_EQ(attributes->GetList()->count(), 10);  // suite CSV offers every kind
  attributes->GetList()->setCurrentRow(2);
  {
    CBoxLog boxes(IDOK);
    sheet.next();  // no memo stored: the suite CSV export refuses
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(sheet.currentId(), CExportDialog::kAttributePage);
  }
  sheet.back();
  static_cast<CExportWaySelectPage*>(sheet.page(CExportDialog::kWayPage))->GetList()->setCurrentRow(0);
  sheet.next();
  EXPECT_EQ(attributes->GetList()->count(), 5);  // plain CSV: plans and units gone
  {
    CBoxLog boxes(IDYES);
    sheet.next();  // way 1 asks and goes on
    EXPECT_EQ(boxes.texts.size(), 1u);
  }
  ASSERT_EQ(sheet.currentId(), CExportDialog::kFilePage);
  auto* file = static_cast<CExportFileSelectPage*>(sheet.page(CExportDialog::kFilePage));
  file->GetNameEdit()->clear();
  QTest::keyClicks(file->GetNameEdit(), QString::fromStdString(dir + "/x.KcF"));
  CBoxLog boxes(IDOK);
  sheet.next();
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_NE(boxes.texts[0].find("kcf"), std::string::npos);
  EXPECT_EQ(sheet.currentId(), CExportDialog::kFilePage);
}

// The file page with a name typed that no file can be made of: 次へ stays
// greyed and the line under the name says why (it used to say nothing); a
// name in a folder that takes a new file clears the line and 次へ goes on.
TEST_F(ExportWizardTest, TheFilePageSaysWhyATypedNameCannotBeMade) {
  PutMemo(Sj("一行目"));
  const std::string dir = korvtest::TestDir();
  const std::string closed = dir + "/closed", aFolder = dir + "/kept.csv", aFile = dir + "/plain";
  ASSERT_TRUE(fs::create_directory(closed));
  ASSERT_TRUE(fs::create_directory(aFolder));
  WriteBytes(aFile, "x");
  korvtest::CClosedFolder closing(closed);
  if (!closing.Closed()) GTEST_SKIP() << "no folder refuses a new file to this user";
  CExportDialog sheet;
  sheet.Setup(&m_obj, m_db, nullptr, 14, 0, 1);
  CExportFileSelectPage* file = convertwidgettest::ToPlainFilePage(sheet, 2);
  ASSERT_NE(file, nullptr);
  auto* problem = file->findChild<QLabel*>(QStringLiteral("nameProblem"));
  ASSERT_NE(problem, nullptr);
  EXPECT_FALSE(problem->isVisible());  // the name offered can be written
  convertwidgettest::ExpectNamesSaid(
      sheet, file, file->GetNameEdit(),
      {
          {"a folder that takes no new file", closed + "/memos.csv",
           "ﾌｫﾙﾀﾞ「" + closed + "」にﾌｧｲﾙを作成する権限がありません。"},
          {"a folder that is not there", dir + "/nowhere/memos.csv", "ﾌｫﾙﾀﾞ「" + dir + "/nowhere」がありません。"},
          {"a file where a folder should be", aFile + "/memos.csv",
           "ﾌｫﾙﾀﾞ「" + aFile + "」がありません（途中にﾌｫﾙﾀﾞでないﾌｧｲﾙがあります）。"},
          {"the name of a folder", aFolder,
           "「" + aFolder + "」はﾌｫﾙﾀﾞです。ｴｸｽﾎﾟｰﾄ先のﾌｧｲﾙ名を入力してください。"},
          {"a folder without a file's name", dir + "/", "ﾌｫﾙﾀﾞ名の後にﾌｧｲﾙ名を入力してください。"},
          {"a writable folder", dir + "/memos.csv", ""},
      });
  EXPECT_FALSE(fs::exists(dir + "/memos.csv"));  // the trial file is gone again
}

// The kind's folder cannot be counted when 次へ is pressed: the database
// failure is said, never "no data", and the page stays; pressed again with
// the storage well, it goes on.
TEST_F(ExportWizardTest, AKindThatCannotBeCountedIsSaidAsAFailureNotAsEmpty) {
  PutMemo(Sj("一行目"));
  CExportDialog sheet;
  ToAttributes(sheet, 1)->GetList()->setCurrentRow(2);
  {
    CBoxLog boxes(IDOK);
    SqlFaults::Clear();
    SqlFaults::FailStatement(1);
    Press(sheet, QWizard::NextButton);
    SqlFaults::Clear();
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0].find(Sj("登録されていません")), std::string::npos) << "a failed count said as no data";
    EXPECT_NE(boxes.texts[0].find(Sj("エラー番号")), std::string::npos);
    EXPECT_EQ(sheet.currentId(), CExportDialog::kAttributePage);
  }
  CBoxLog none(IDOK);
  Press(sheet, QWizard::NextButton);
  EXPECT_TRUE(none.texts.empty());
  EXPECT_NE(sheet.currentId(), CExportDialog::kAttributePage);
}

// An export of a whole kind, plain or suite, with the storage failing at
// each statement from the confirm page's button in turn: 完了 is shown only
// for a file that holds every record; otherwise the failure is said and
// the old file stays as it was. A folder whose list cannot be read is no
// empty folder.
TEST_F(ExportWizardTest, AKindThatCannotBeReadIsSaidAndItsOldFileStays) {
  const std::vector<std::string> memos = {Sj("一行目"), Sj("二行目"), Sj("三行目")};
  for (const std::string& memo : memos) PutMemo(memo);
  for (const SWay& way : kWays) {
    const std::string target = korvtest::TestDir() + "/memos" + way.extension;
    const auto walk = [&](CExportDialog& sheet) {
      CBoxLog overwrite(IDYES);
      WalkToConfirm(sheet, way.wayRow, 2, target, way.extension);
    };
    ExportWithEachStatementFailing(way, target, walk, QWizard::CommitButton, memos, {}, 0);
    if (HasFailure()) return;
  }
}

// A period export, plain or suite, of one-day schedules, with the storage
// failing at each statement from the file page's 次へ in turn: the records
// of the period are collected there, and a collection that cannot read the
// folder to its end would pass a part of them for all. 完了 is shown only
// for a file that holds every record of the period as another connection
// reads them, and none outside it; otherwise the failure is said once and
// the old file stays as it was.
TEST_F(ExportWizardTest, APeriodThatCannotBeReadIsSaidAndItsOldFileStays) {
  const struct {
    const char* text;
    CPIMTime start;
  } schedules[] = {{"期間前", T(2024, 3, 1, 9)},
                   {"期間内一", T(2024, 3, 5, 10)},
                   {"期間内二", T(2024, 3, 7, 14)},
                   {"期間内三", T(2024, 3, 9, 8)},
                   {"期間後", T(2024, 3, 20, 9)}};
  for (const auto& s : schedules) {
    EXPECT_TRUE(m_obj.SetTipFlag(TIPFLAG_DAYSCHEDULE));
    EXPECT_TRUE(m_obj.SetMemo(Sj(s.text)));
    EXPECT_TRUE(m_obj.SetStartTime(s.start, 2));
    Store(FUKURO_DAYSCHEDULE);
  }
  const CPIMTime from = T(2024, 3, 4), to = T(2024, 3, 10);
  // The schedules of the period and the others, as another connection
  // reads the folder.
  std::vector<std::string> inside, outside;
  {
    CULDAObj other;
    ASSERT_TRUE(other.Init(nullptr));
    CSelectTips ids;
    ASSERT_EQ(other.FukuroOpen(m_db, FUKURO_DAYSCHEDULE), 0);
    ASSERT_EQ(other.GetTipList(m_db, FUKURO_DAYSCHEDULE, ids), 0);
    for (int i = 0; i < ids.GetSize(); ++i) {
      ASSERT_EQ(other.GetTip(m_db, FUKURO_DAYSCHEDULE, static_cast<int32_t>(ids.GetAt(i))), 0);
      std::string memo;
      CPIMTime start;
      int mode = 0;
      ASSERT_TRUE(other.GetMemo(memo) && other.GetStartTime(start, &mode));
      (start >= from && start < to + CPIMTimeSpan(1, 0, 0, 0) ? inside : outside).push_back(memo);
    }
    other.FukuroClose(m_db, FUKURO_DAYSCHEDULE);
    other.End();
  }
  ASSERT_EQ(inside.size(), 3u);
  ASSERT_EQ(outside.size(), 2u);
  for (const SWay& way : kWays) {
    const std::string target = korvtest::TestDir() + "/period" + way.extension;
    const auto walk = [&](CExportDialog& sheet) {
      sheet.show();
      static_cast<CExportWaySelectPage*>(sheet.page(CExportDialog::kWayPage))->GetList()->setCurrentRow(way.wayRow);
      Press(sheet, QWizard::NextButton);
      ASSERT_EQ(sheet.currentId(), CExportDialog::kAttributePage);
      static_cast<CExportAttribSelectPage*>(sheet.page(CExportDialog::kAttributePage))->GetList()->setCurrentRow(0);
      Press(sheet, QWizard::NextButton);
      ASSERT_EQ(sheet.currentId(), CExportDialog::kFilePage);
      auto* file = static_cast<CExportFileSelectPage*>(sheet.page(CExportDialog::kFilePage));
      file->GetNameEdit()->clear();
      QTest::keyClicks(file->GetNameEdit(), QString::fromStdString(target));
      QTest::mouseClick(file->GetPeriodCheck(), Qt::LeftButton, {}, QPoint(8, file->GetPeriodCheck()->height() / 2));
      ASSERT_TRUE(file->GetPeriodCheck()->isChecked());
      for (auto [picker, day] : {std::pair{file->GetStartPicker(), from}, std::pair{file->GetEndPicker(), to}}) {
        QTest::mouseClick(picker->GetCombo(), Qt::LeftButton);
        ASSERT_TRUE(picker->IsCalendarShown());
        picker->GetCalendarWidget()->setCurrentPage(day.GetYear(), day.GetMonth());
        Q_EMIT picker->GetCalendarWidget()->clicked(QDate(day.GetYear(), day.GetMonth(), day.GetDay()));
      }
    };
    // The file page asks first whether to replace the old file.
    ExportWithEachStatementFailing(way, target, walk, QWizard::NextButton, inside, outside, 1);
    if (HasFailure()) return;
  }
}

TEST_F(ExportWizardTest, CancelDuringALongExportLeavesTheOldTarget) {
  PutMemos(20);
  const std::string dir = korvtest::TestDir();
  WriteBytes(dir + "/old.csv", "old");
  // The run waits half-way, whatever the machine's speed, until Cancel asks
  // it to stand still.
  CConvertRun::HoldAtStep(10);
  CExportDialog sheet;
  sheet.Setup(&m_obj, m_db, nullptr, 14, 0, 0);
  {
    CBoxLog overwrite(IDYES);
    Walk(sheet, 0, 2, dir + "/old.csv");
  }
  auto* progress = static_cast<CExportProgressPage*>(sheet.page(CExportDialog::kProgressPage));
  ASSERT_TRUE(QTest::qWaitFor([] { return CConvertRun::Held(); }, 30000));
  CBoxLog answer(IDYES);
  QSignalSpy rejected(&sheet, &QDialog::rejected);
  Press(sheet, QWizard::CancelButton);
  EXPECT_EQ(rejected.count(), 1);
  EXPECT_EQ(answer.texts.size(), 1u);
  EXPECT_EQ(ReadBytes(dir + "/old.csv"), "old");
  EXPECT_FALSE(progress->GetRunner()->IsRunning());
}

// The waits behind Cancel, with a stand-in worker.
TEST(ConversionRunner, CancelNeverHangs) {
  EnsureApplication();
  struct Case {
    const char* name;
    std::function<int(CConvertRun*, HWND)> body;
    bool closes;
  };
  const Case cases[] = {
      {"pausing worker",
       [](CConvertRun* run, HWND page) {
         for (int i = 0; i < 100000 && !run->IsCancelled(); ++i) {
           run->PausePoint();
           std::this_thread::sleep_for(std::chrono::milliseconds(1));
         }
         run->NotifyEnd(page, 0, 0);
         return run->IsCancelled() ? 1 : 0;
       },
       true},
      {"already ended, end still queued",
       [](CConvertRun* run, HWND page) {
         run->NotifyProgress(page, 1, 1, true);  // sent, not posted
         run->NotifyEnd(page, 7, 0);
         return 0;
       },
       false},
  };
  for (const Case& c : cases) {
    CConversionRunner runner;
    int ends = 0;
    WPARAM endValue = 0;
    runner.onEnd = [&](WPARAM w, LPARAM, int) {
      ++ends;
      endValue = w;
    };
    // Cancel comes at once: the pausing worker steps until it stands still;
    // the other waits in its sent progress until Cancel's wait takes it,
    // then ends, so that Cancel meets it ended with its end still queued.
    runner.Start(c.body);
    int asked = 0;
    const bool closes = runner.QueryCancel([&] {
      ++asked;
      return true;
    });
    EXPECT_EQ(closes, c.closes) << c.name;
    EXPECT_FALSE(runner.IsRunning()) << c.name;
    if (c.closes) {
      EXPECT_EQ(asked, 1) << c.name;
      EXPECT_EQ(ends, 0) << c.name;  // a cancelled run's end is not shown
    } else {
      EXPECT_EQ(asked, 0) << c.name;
      EXPECT_EQ(ends, 1) << c.name;
      EXPECT_EQ(endValue, 7u) << c.name;
    }
  }
}

TEST(ConversionRunner, AnsweringNoLetsTheRunFinish) {
  EnsureApplication();
  CConversionRunner runner;
  std::atomic<int> steps{0};
  int ends = 0;
  runner.onEnd = [&](WPARAM, LPARAM, int code) {
    ++ends;
    EXPECT_EQ(code, 0);
  };
  // Held half-way until Cancel asks it to stand still: the question comes
  // while it runs, whatever the machine's speed.
  CConvertRun::HoldAtStep(100);
  runner.Start([&](CConvertRun* run, HWND page) {
    for (int i = 0; i < 200 && !run->IsCancelled(); ++i) {
      run->PausePoint();
      ++steps;
    }
    run->NotifyEnd(page, 200, 0);
    return 0;
  });
  ASSERT_TRUE(QTest::qWaitFor([] { return CConvertRun::Held(); }, 30000));
  EXPECT_FALSE(runner.QueryCancel([&] { return false; }));
  ASSERT_TRUE(QTest::qWaitFor([&] { return ends == 1; }, 10000));
  EXPECT_EQ(steps.load(), 200);
}

}  // namespace
