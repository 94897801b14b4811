#include "ScheduleSteps.h"

#include "AlarmDialog.h"
#include "AlarmFrame.h"
#include "CodePage.h"
#include "CommandFrame.h"
#include "Fukuro.h"
#include "Host.h"
#include "HostAlarm.h"
#include "HostIds.h"
#include "HostMainWindow.h"
#include "ImportDialog.h"
#include "ImportPages.h"
#include "PIMListCtrl.h"
#include "SelectTips.h"
#include "SuiteRun.h"
#include "TestEnv.h"
#include "ULDAObj.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <fstream>

using korvtest::WaitFor;

namespace {

QWidget* Form(QWidget* entry) {
  for (auto* form : {entry->findChild<QWidget*>(QStringLiteral("dayForm")),
                     entry->findChild<QWidget*>(QStringLiteral("periodForm"))})
    if (form && form->isVisible()) return form;
  return nullptr;
}

template <class T>
T* Named(QWidget* in, const char* name) {
  return in ? in->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}

// Text typed into the focused widget: ASCII as keys, kana and kanji as an
// input method hands them on.
void TypeText(const QString& text) {
  for (const QChar c : text) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    if (c.unicode() < 0x80)
      QTest::keyClick(focus, c.toLatin1());
    else
      QTest::sendKeyEvent(QTest::Click, focus, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
}

void PressButton(QWidget* in, const QString& text) {
  for (auto* b : in->findChildren<QPushButton*>())
    if (b->text() == text && b->isVisible()) {
      QTest::mouseClick(b, Qt::LeftButton);
      return;
    }
  ADD_FAILURE() << "no button " << text.toStdString();
}

void Activate(QWidget* window) {
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

}  // namespace

CCommandFrame* CScheduleSteps::List() const {
  return static_cast<CCommandFrame*>(m_run.LastWindow(WindowKind_ScheduleList));
}

CPIMListCtrl* CScheduleSteps::Rows() const { return List() ? List()->findChild<CPIMListCtrl*>() : nullptr; }

void CScheduleSteps::OpenList() {
  ASSERT_EQ(m_run.MainWindow().OpenListed(WindowKind_ScheduleList), kHostOpenDone);
  ASSERT_NE(List(), nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(List()));
  ASSERT_NE(Rows(), nullptr);
}

int32_t CScheduleSteps::FindByMemo(const std::string& memo) {
  CSelectTips ids;
  m_run.Outside().GetTipList(m_run.Db(), FUKURO_SCHEDULE, ids);
  for (int i = 0; i < ids.GetSize(); ++i) {
    const auto id = static_cast<int32_t>(ids.GetAt(i));
    std::string text;
    if (m_run.Outside().GetTip(m_run.Db(), 0, id) == 0 && m_run.Outside().GetMemo(text) && Cp932ToUtf8(text) == memo)
      return id;
  }
  return 0;
}

void CScheduleSteps::Store(CCommandFrame* entry) {
  QPointer<QWidget> window = entry;
  Activate(entry);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(WaitFor([&] { return window.isNull() || !window->isVisible(); }));
}

int32_t CScheduleSteps::NewEntry(const QDate& day, const std::string& memo) {
  Activate(List());
  List()->MenuAction(57723)->trigger();  // ﾌｧｲﾙ > 新規作成
  auto* entry = static_cast<CCommandFrame*>(m_run.LastWindow(WindowKind_ScheduleEntry));
  EXPECT_NE(entry, nullptr);
  if (!entry) return 0;
  EXPECT_TRUE(QTest::qWaitForWindowExposed(entry));
  EXPECT_NE(entry->frameGeometry().topLeft(), List()->frameGeometry().topLeft());
  QWidget* form = Form(entry);
  // The day, picked on the date box's calendar.
  QTest::mouseClick(Named<QComboBox>(form, "startDate"), Qt::LeftButton);
  QWidget* popup = QApplication::activePopupWidget();
  auto* calendar = popup ? popup->findChild<QCalendarWidget*>() : nullptr;
  EXPECT_NE(calendar, nullptr);
  if (!calendar) return 0;
  calendar->setCurrentPage(day.year(), day.month());
  calendar->setSelectedDate(day);
  QTest::keyClick(calendar->findChild<QAbstractItemView*>(), Qt::Key_Return);
  // The times, typed as a person does: Tab from the hour to the minute.
  Activate(entry);
  Named<QLineEdit>(form, "startHour")->setFocus();
  TypeText(QStringLiteral("09"));  // two digits take the focus on to the minute
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  TypeText(QStringLiteral("30"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  TypeText(QStringLiteral("1030"));
  EXPECT_EQ(Named<QLineEdit>(form, "startMinute")->text(), QStringLiteral("30"));
  EXPECT_EQ(Named<QLineEdit>(form, "endHour")->text(), QStringLiteral("10"));
  Named<QPlainTextEdit>(form, "memo")->setFocus();
  TypeText(QString::fromStdString(memo));
  Store(entry);
  const int32_t id = FindByMemo(memo);
  EXPECT_NE(id, 0) << memo;
  CPIMTime start;
  int mode = 0;
  EXPECT_EQ(m_run.Outside().GetTip(m_run.Db(), 0, id), 0);
  EXPECT_TRUE(m_run.Outside().GetStartTime(start, &mode));
  EXPECT_EQ(start.Format("%Y/%m/%d %H:%M"), day.toString(QStringLiteral("yyyy/MM/dd")).toStdString() + " 09:30");
  EXPECT_TRUE(WaitFor([&] {
    for (int row = 0; row < Rows()->GetItemCount(); ++row)
      if (Rows()->GetTipID(row) == id) return true;
    return false;
  }));
  return id;
}

CCommandFrame* CScheduleSteps::OpenEntry(int32_t id) {
  Activate(List());
  CPIMListCtrl* rows = Rows();
  int found = -1;
  EXPECT_TRUE(WaitFor([&] {
    for (int row = 0; row < rows->GetItemCount() && found < 0; ++row)
      if (rows->GetTipID(row) == id) found = row;
    return found >= 0;
  }));
  if (found < 0) return nullptr;
  rows->SetCurSel(found);
  rows->GetView()->setFocus();
  QTest::keyClick(rows->GetView(), Qt::Key_Return);
  auto* entry = static_cast<CCommandFrame*>(m_run.LastWindow(WindowKind_ScheduleEntry));
  EXPECT_NE(entry, nullptr);
  if (entry) {
    EXPECT_TRUE(QTest::qWaitForWindowExposed(entry));
  }
  return entry;
}

void CScheduleSteps::SetAlarm(int32_t id, const CPIMTime& rings) {
  CCommandFrame* entry = OpenEntry(id);
  ASSERT_NE(entry, nullptr);
  m_run.WithModal([&] { PressButton(entry, QStringLiteral("ｱﾗｰﾑ")); },
                  [](QWidget* dialog) {
                    Named<QRadioButton>(dialog, "on")->click();
                    auto* amount = Named<QLineEdit>(dialog, "amount");
                    amount->selectAll();
                    amount->setFocus();
                    TypeText(QStringLiteral("10"));
                    Named<QComboBox>(dialog, "unit")->setCurrentIndex(0);  // minutes
                    PressButton(dialog, QStringLiteral("OK"));
                  });
  Store(entry);
  CSelectTips alarms;
  m_run.Outside().GetTipList(m_run.Db(), FUKURO_ALARM, alarms);
  ASSERT_EQ(alarms.GetSize(), 1);
  EXPECT_EQ(static_cast<int32_t>(alarms.GetAt(0)), id);

  // The alarm service rings at the time and its notice is answered.
  CAlarmFrame* service = m_run.Alarm().Frame();
  ASSERT_TRUE(WaitFor([&] { return service->GetDataFromID(m_run.Db(), id) != nullptr; }));
  m_run.Clock().Advance((rings.GetTime() - m_run.Clock().Now().GetTime()) * 1000 + 1);
  // The notice may wait for a window that was still closing to let go of
  // the suite (a notice never shows inside another window's modal state).
  tagAlarmData* alarm = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    alarm = service->GetDataFromID(m_run.Db(), id);
    return alarm && alarm->dialog;
  }));
  ASSERT_TRUE(WaitFor([&] { return alarm->dialog->isVisible(); }));
  EXPECT_FALSE(m_run.sounds.empty());
  alarm->dialog->Choice(2)->click();  // もう表示しない
  QTest::mouseClick(alarm->dialog->OkButton(), Qt::LeftButton);
  EXPECT_TRUE(WaitFor([&] { return service->GetDataFromID(m_run.Db(), id) == nullptr; }));
}

void CScheduleSteps::Repeat(int32_t id, const QString& last, int copies) {
  const int32_t before = m_run.Count(FUKURO_DAYSCHEDULE);
  CCommandFrame* entry = OpenEntry(id);
  ASSERT_NE(entry, nullptr);
  QPointer<QWidget> window = entry;
  m_run.WithModal([&] { entry->MenuAction(2033)->trigger(); },  // ﾌｧｲﾙ > 繰り返し登録
                  [&](QWidget* dialog) {
                    auto* date = Named<QLineEdit>(dialog, "last");
                    date->selectAll();
                    date->setFocus();
                    TypeText(last);
                    PressButton(dialog, QStringLiteral("OK"));
                  });
  EXPECT_EQ(m_run.Count(FUKURO_DAYSCHEDULE), before + copies);
  if (window) static_cast<CCommandFrame*>(window.data())->RunCommand(32796);  // 閉じる
  EXPECT_TRUE(WaitFor([&] { return window.isNull() || !window->isVisible(); }));
}

void CScheduleSteps::Delete(int32_t id) {
  Activate(List());
  CPIMListCtrl* rows = Rows();
  int found = -1;
  for (int row = 0; row < rows->GetItemCount(); ++row)
    if (rows->GetTipID(row) == id) found = row;
  ASSERT_GE(found, 0);
  rows->SetCurSel(found);
  rows->GetView()->setFocus();
  const size_t asked = m_run.boxes.size();
  QTest::keyClick(rows->GetView(), Qt::Key_Delete);
  EXPECT_EQ(m_run.boxes.size(), asked + 1);  // the question, answered yes
  EXPECT_NE(m_run.Outside().GetTip(m_run.Db(), 0, id), 0);
  EXPECT_TRUE(WaitFor([&] {
    for (int row = 0; row < rows->GetItemCount(); ++row)
      if (rows->GetTipID(row) == id) return false;
    return true;
  }));
}

void CScheduleSteps::ImportCsv(int rows) {
  const std::string path = korvtest::TestDir() + "/予定.csv";
  {
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < rows; ++i) {
      char line[64];
      std::snprintf(line, sizeof line, "2030/%02d/%02d,%02d:00,%02d:30,", 7 + i / 28 % 6, 1 + i % 28, 8 + i % 10,
                    8 + i % 10);
      out << line << Utf8ToCp932("取込" + std::to_string(i)) << "\r\n";
    }
  }
  const int32_t before = m_run.Count(FUKURO_DAYSCHEDULE);
  bool finished = false;
  m_run.WithModal([&] { List()->MenuAction(32775)->trigger(); },  // ﾌｧｲﾙ > ｲﾝﾎﾟｰﾄ
                  [&](QWidget* modal) {
                    auto* sheet = dynamic_cast<CImportDialog*>(modal);
                    ASSERT_NE(sheet, nullptr);
                    DriveImport(sheet, path, rows);
                    finished = sheet->currentId() == static_cast<int>(CImportDialog::kResultPage);
                    if (finished)
                      sheet->accept();
                    else
                      sheet->reject();  // a step failed: the run goes on without the wizard
                  });
  ASSERT_TRUE(finished);
  EXPECT_EQ(m_run.Count(FUKURO_DAYSCHEDULE), before + rows);
  // The list takes the new rows in without being asked.
  EXPECT_TRUE(WaitFor([&] { return Rows()->GetItemCount() == m_run.Count(FUKURO_SCHEDULE); }, 120000))
      << Rows()->GetItemCount();
}

void CScheduleSteps::DriveImport(CImportDialog* sheet, const std::string& path, int rows) {
  sheet->next();  // plain CSV is the first way
  ASSERT_EQ(sheet->currentId(), CImportDialog::kAttributePage);
  auto* kinds = static_cast<CImportAttribSelectPage*>(sheet->page(CImportDialog::kAttributePage));
  const auto day = kinds->GetList()->findItems(QStringLiteral("１日スケジュール"), Qt::MatchExactly);
  ASSERT_EQ(day.size(), 1);
  kinds->GetList()->setCurrentItem(day.first());
  sheet->next();
  ASSERT_EQ(sheet->currentId(), CImportDialog::kFilePage);
  static_cast<CImportFileSelectPage*>(sheet->page(CImportDialog::kFilePage))
      ->GetNameEdit()
      ->setText(QString::fromStdString(path));
  sheet->next();
  ASSERT_EQ(sheet->currentId(), CImportDialog::kMapPage);
  auto* map = static_cast<CImportInputheadSelectPage*>(sheet->page(CImportDialog::kMapPage));
  map->GetFirstLine()->setChecked(true);  // the file has no heading line
  const char* fields[] = {"設定日", "開始時刻", "終了時刻", "内容（１）"};
  for (int column = 0; column < 4; ++column) {
    map->GetColumns()->setCurrentItem(map->GetColumns()->topLevelItem(column));
    const auto found =
        map->GetCandidates()->findItems(QString::fromUtf8(fields[column]), Qt::MatchEndsWith);
    QStringList offered;
    for (int i = 0; i < map->GetCandidates()->count(); ++i) offered << map->GetCandidates()->item(i)->text();
    ASSERT_EQ(found.size(), 1) << fields[column] << " among " << offered.join(QLatin1Char('|')).toStdString();
    map->GetCandidates()->setCurrentItem(found.first());
    QTest::mouseClick(map->GetButton(0), Qt::LeftButton);
  }
  sheet->next();
  ASSERT_EQ(sheet->currentId(), CImportDialog::kConfirmPage);
  sheet->next();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return sheet->currentId() == static_cast<int>(CImportDialog::kResultPage); }, 600000));
  auto* result = static_cast<CImportResultReportPage*>(sheet->page(CImportDialog::kResultPage));
  EXPECT_EQ(result->GetRegisteredCount()->text(), QString::number(rows) + QStringLiteral("件"));
}

void CScheduleSteps::ShowsTwelveHourTimes(int32_t id) {
  CCommandFrame* entry = OpenEntry(id);
  ASSERT_NE(entry, nullptr);
  QPointer<QWidget> window = entry;
  QWidget* form = Form(entry);
  auto* half = Named<QComboBox>(form, "startHalf");
  EXPECT_TRUE(half->isEnabled());
  EXPECT_EQ(half->currentText(), QStringLiteral("AM"));
  EXPECT_EQ(Named<QLineEdit>(form, "startHour")->text().trimmed(), QStringLiteral("9"));
  EXPECT_EQ(Named<QLineEdit>(form, "startMinute")->text(), QStringLiteral("30"));
  entry->RunCommand(32796);  // 閉じる: nothing was changed, nothing is asked
  EXPECT_TRUE(WaitFor([&] { return window.isNull() || !window->isVisible(); }));
}

void CScheduleSteps::SecretLeavesTheList(int32_t id) {
  CCommandFrame* entry = OpenEntry(id);
  ASSERT_NE(entry, nullptr);
  PressButton(entry, QStringLiteral("ｼｰｸﾚｯﾄ"));
  const size_t asked = m_run.boxes.size();
  Store(entry);
  EXPECT_EQ(m_run.boxes.size(), asked + 1);  // storing a secret entry is confirmed
  int secret = 0;
  ASSERT_EQ(m_run.Outside().GetTip(m_run.Db(), 0, id), 0);
  ASSERT_TRUE(m_run.Outside().GetSecret(&secret));
  EXPECT_EQ(secret, 1);
  const int shown = Rows()->GetItemCount();
  m_run.SetSecretMode(true);
  EXPECT_TRUE(WaitFor([&] { return Rows()->GetItemCount() == shown - 1; }, 120000)) << Rows()->GetItemCount();
  for (int row = 0; row < Rows()->GetItemCount(); ++row) ASSERT_NE(Rows()->GetTipID(row), id);
}
