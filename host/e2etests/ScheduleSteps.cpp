/*
 * Drives the schedule list and entry windows with pointer, keys and menus, then reads the stored
 * records back through the run's separate database object, so a window's own display is not its
 * only witness. OpenList comes first, because the other steps look the list up afresh through List
 * and Rows and use it unchecked. NewEntry gives the record id that the later steps take to find
 * the row and open the entry. Most checks compare a folder count or the number of message boxes
 * before and after a command. Dialogs and the import wizard are answered from inside the run's
 * WithModal, while the command that opened them is still running.
 */
#include "ScheduleSteps.h"

#include "AlarmDialog.h"
#include "AlarmFrame.h"
#include "CodePage.h"
#include "CommandFrame.h"
#include "EditedRecordSteps.h"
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
#include "TamrelCommands.h"
#include "TestEnv.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "UserWay.h"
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

// Picks whichever of the two forms is visible, since field names are then looked up inside that
// form only. Gives null when neither is showing, for instance while the window itself is hidden.
QWidget* Form(QWidget* entry) {
  for (auto* form : {entry->findChild<QWidget*>(QStringLiteral("dayForm")),
                     entry->findChild<QWidget*>(QStringLiteral("periodForm"))})
    if (form && form->isVisible()) return form;
  return nullptr;
}

// A null parent is passed on as null, so a missing form shows up at the field lookup. A child with
// the right name but another type is not found either.
template <class T>
T* Named(QWidget* in, const char* name) {
  return in ? in->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}

// A button of the window, pressed with the pointer.
void PressButton(QWidget* in, const QString& text) {
  // Hidden buttons with the same text are passed over, and the return after the first match keeps
  // the failure below for the case where none was found.
  for (auto* b : in->findChildren<QPushButton*>())
    if (b->text() == text && b->isVisible()) {
      QString why;
      EXPECT_TRUE(userway::Click(b, b->rect().center(), Qt::LeftButton, {}, &why)) << why.toStdString();
      return;
    }
  ADD_FAILURE() << "no button " << text.toStdString();
}

// A field clicked into (its text first selected with Ctrl+A to be replaced), and the text typed.
void TypeInto(QWidget* field, const QString& text, bool replace = false) {
  // The assertions leave only this helper; the calling step goes on after a failure. The click
  // must come first, because the keys below go to the window and reach whichever field has the
  // focus.
  QString why;
  ASSERT_TRUE(userway::Click(field, field->rect().center(), Qt::LeftButton, {}, &why)) << why.toStdString();
  if (replace) {
    ASSERT_TRUE(userway::PressKeys(field->window(), QKeySequence(Qt::CTRL | Qt::Key_A), &why));
  }
  ASSERT_TRUE(userway::TypeText(field->window(), text, &why)) << why.toStdString();
}

}  // namespace

// A namespace-scope const is private to its source file unless an extern declaration was seen
// before it, so an included header has to declare this one for the tests that take it as a
// parameter.
const CEditedWindow kEditedScheduleEntry{{"ScheduleEntry", WindowKind_ScheduleList, WindowKind_ScheduleEntry,
                                          FUKURO_DAYSCHEDULE, TIPFLAG_DAYSCHEDULE, ""},
                                         "memo",
                                         false,
                                         EntryCmd_Store};

// The cast is unchecked: it relies on windows of this kind being command frames. Null when no
// visible schedule list is open.
CCommandFrame* CScheduleSteps::List() const {
  return static_cast<CCommandFrame*>(m_run.LastWindow(WindowKind_ScheduleList));
}

// Searched by type alone, so the first list control found in the window is taken. Null without a
// list window.
CPIMListCtrl* CScheduleSteps::Rows() const { return List() ? List()->findChild<CPIMListCtrl*>() : nullptr; }

void CScheduleSteps::OpenList() {
  ASSERT_NE(OpenFromHost(WindowKind_ScheduleList), nullptr);
  ASSERT_NE(List(), nullptr);
  ASSERT_NE(Rows(), nullptr);
}

// The guarded pointer is taken before the key is sent, because storing may destroy the window; it
// then turns null instead of dangling, and Closed can still be asked.
void CScheduleSteps::Store(CCommandFrame* entry) {
  QPointer<QWidget> window = entry;
  Keys(entry, QKeySequence(Qt::CTRL | Qt::Key_S), "登録");
  EXPECT_TRUE(Closed(window));
}

// Returns 0 when the window or its calendar does not open. The id is found by the memo text after
// storing, so each call needs a memo that no other schedule has.
int32_t CScheduleSteps::NewEntry(const QDate& day, const std::string& memo) {
  Menu(List(), ListCmd_New, "新規作成");
  auto* entry = static_cast<CCommandFrame*>(AwaitWindow(WindowKind_ScheduleEntry));
  EXPECT_NE(entry, nullptr);
  if (!entry) return 0;
  // The entry window must not open exactly on top of the list, where it would hide it.
  EXPECT_NE(entry->frameGeometry().topLeft(), List()->frameGeometry().topLeft());
  QWidget* form = Form(entry);
  // The day, picked on the date box's calendar: the month turned with the
  // keys, the day taken with Return.
  auto* date = Named<QComboBox>(form, "startDate");
  QString why;
  EXPECT_TRUE(userway::Click(date, date->rect().center(), Qt::LeftButton, {}, &why)) << why.toStdString();
  QWidget* popup = QApplication::activePopupWidget();
  auto* calendar = popup ? popup->findChild<QCalendarWidget*>() : nullptr;
  EXPECT_NE(calendar, nullptr);
  if (!calendar) return 0;
  // Whole months are turned only while they do not pass the day, and single days make up the rest.
  // From 2030/06/03 to 2030/08/10: two Page Downs reach 08/03, a third would give 09/03, so seven
  // Rights follow. The Left loop serves a calendar that starts after the day.
  while (calendar->selectedDate().addMonths(1) <= day)
    userway::PressKeys(entry, QKeySequence(Qt::Key_PageDown));
  while (calendar->selectedDate() < day) userway::PressKeys(entry, QKeySequence(Qt::Key_Right));
  while (calendar->selectedDate() > day) userway::PressKeys(entry, QKeySequence(Qt::Key_Left));
  EXPECT_EQ(calendar->selectedDate(), day);
  // Return takes the day and ends the picking, so that the typing below goes to the time fields.
  userway::PressKeys(entry, QKeySequence(Qt::Key_Return));
  // The times, typed as a person does: Tab from the hour to the minute.
  TypeInto(Named<QLineEdit>(form, "startHour"), QStringLiteral("09"));  // two digits go on to the minute
  Keys(entry, QKeySequence(Qt::Key_Tab), "Tab");
  Type(entry, QStringLiteral("30"));
  Keys(entry, QKeySequence(Qt::Key_Tab), "Tab");
  Type(entry, QStringLiteral("1030"));
  // Shows that the Tab after two digits did not skip the minute, and that "1030" typed in one go
  // was split, with 10 kept in the end hour.
  EXPECT_EQ(Named<QLineEdit>(form, "startMinute")->text(), QStringLiteral("30"));
  EXPECT_EQ(Named<QLineEdit>(form, "endHour")->text(), QStringLiteral("10"));
  TypeInto(Named<QPlainTextEdit>(form, "memo"), QString::fromStdString(memo));
  Store(entry);
  const int32_t id = FindByMemo(FUKURO_SCHEDULE, memo);
  EXPECT_NE(id, 0) << memo;
  CPIMTime start;
  int mode = 0;
  // GetTip loads the record into the outside object, with 0 for success; the getters after it read
  // that loaded record, so the order matters.
  EXPECT_EQ(m_run.Outside().GetTip(m_run.Db(), 0, id), 0);
  EXPECT_TRUE(m_run.Outside().GetStartTime(start, &mode));
  EXPECT_EQ(start.Format("%Y/%m/%d %H:%M"), day.toString(QStringLiteral("yyyy/MM/dd")).toStdString() + " 09:30");
  EXPECT_GE(RowOf(Rows(), id), 0);
  return id;
}

// Null when the row cannot be clicked or no window comes up, so callers check before using it.
CCommandFrame* CScheduleSteps::OpenEntry(int32_t id) {
  if (!ClickRow(Rows(), id)) return nullptr;
  Keys(List(), QKeySequence(Qt::Key_Return), "開く");
  return static_cast<CCommandFrame*>(AwaitWindow(WindowKind_ScheduleEntry));
}

// The caller works out rings itself, as ten minutes before the entry's start: 09:20 for an entry
// of NewEntry, which starts at 09:30. The run's clock must not have passed it yet.
void CScheduleSteps::SetAlarm(int32_t id, const CPIMTime& rings) {
  CCommandFrame* entry = OpenEntry(id);
  ASSERT_NE(entry, nullptr);
  m_run.WithModal([&] { PressButton(entry, QStringLiteral("ｱﾗｰﾑ")); },
                  [](QWidget* dialog) {
                    QRadioButton* on = Named<QRadioButton>(dialog, "on");
                    QString why;
                    // Clicked near the left edge, on the round mark: Qt takes a click only over
                    // the mark and its label, so the centre of a wide button could miss.
                    EXPECT_TRUE(userway::Click(on, QPoint(6, on->height() / 2), Qt::LeftButton, {}, &why))
                        << why.toStdString();
                    TypeInto(Named<QLineEdit>(dialog, "amount"), QStringLiteral("10"), true);
                    Named<QComboBox>(dialog, "unit")->setCurrentIndex(0);  // minutes
                    PressButton(dialog, QStringLiteral("OK"));
                  });
  Store(entry);
  CSelectTips alarms;
  m_run.Outside().GetTipList(m_run.Db(), FUKURO_ALARM, alarms);
  // The alarm folder must hold this entry and nothing else, so the step needs a database without
  // other alarms.
  ASSERT_EQ(alarms.GetSize(), 1);
  EXPECT_EQ(static_cast<int32_t>(alarms.GetAt(0)), id);

  // The alarm service rings at the time and its notice is answered.
  CAlarmFrame* service = m_run.Alarm().Frame();
  // The service has to know the alarm before the clock moves; otherwise the time would pass with
  // nothing set to ring.
  ASSERT_TRUE(WaitFor([&] { return service->GetDataFromID(m_run.Db(), id) != nullptr; }));
  // The difference is in seconds and the clock is advanced in milliseconds, with one more to get
  // past the moment. From 08:00:00 to 09:20:00 that is 4800 * 1000 + 1 = 4800001.
  m_run.Clock().Advance((rings.GetTime() - m_run.Clock().Now().GetTime()) * 1000 + 1);
  // The notice may wait for a window that was still closing to let go of
  // the suite (a notice never shows inside another window's modal state).
  tagAlarmData* alarm = nullptr;
  // The data is fetched again on each try, so a pointer from an earlier try is not relied on, and
  // its dialog may be set later than the data itself.
  ASSERT_TRUE(WaitFor([&] {
    alarm = service->GetDataFromID(m_run.Db(), id);
    return alarm && alarm->dialog;
  }));
  ASSERT_TRUE(WaitFor([&] { return alarm->dialog->isVisible(); }));
  EXPECT_FALSE(m_run.sounds.empty());
  QWidget* never = alarm->dialog->Choice(2);  // もう表示しない
  QWidget* ok = alarm->dialog->OkButton();
  QString why;
  // Under a window manager the notice may open beneath the program's window:
  // the person brings it to the front first.
  EXPECT_TRUE(userway::Activate(alarm->dialog, &why)) << why.toStdString();
  EXPECT_TRUE(userway::Click(never, QPoint(6, never->height() / 2), Qt::LeftButton, {}, &why)) << why.toStdString();
  EXPECT_TRUE(userway::Click(ok, ok->rect().center(), Qt::LeftButton, {}, &why)) << why.toStdString();
  // Once answered with the choice above, the service drops its data for the record; the alarm
  // pointer must not be used after this.
  EXPECT_TRUE(WaitFor([&] { return service->GetDataFromID(m_run.Db(), id) == nullptr; }));
}

// copies is the number of records the day-schedule folder gains, so the entry that is already
// there does not count.
void CScheduleSteps::Repeat(int32_t id, const QString& last, int copies) {
  const int32_t before = m_run.Count(FUKURO_DAYSCHEDULE);
  CCommandFrame* entry = OpenEntry(id);
  ASSERT_NE(entry, nullptr);
  QPointer<QWidget> window = entry;
  m_run.WithModal([&] { Menu(entry, EntryCmd_Repeat, "繰り返し登録"); },
                  [&](QWidget* dialog) {
                    TypeInto(Named<QLineEdit>(dialog, "last"), last, true);
                    PressButton(dialog, QStringLiteral("OK"));
                  });
  EXPECT_EQ(m_run.Count(FUKURO_DAYSCHEDULE), before + copies);
  // The window may have closed itself after the repeat; the guarded pointer tells, and only a
  // window still there is closed by its menu.
  if (window) Menu(static_cast<CCommandFrame*>(window.data()), EntryCmd_Close, "閉じる");
  EXPECT_TRUE(Closed(window));
}

// The run's box answerer says yes to the question, so one new box and a record that can no longer
// be read together show that it was asked and carried out.
void CScheduleSteps::Delete(int32_t id) {
  CPIMListCtrl* rows = Rows();
  ASSERT_TRUE(ClickRow(rows, id));
  const size_t asked = m_run.boxes.size();
  Keys(List(), QKeySequence(Qt::Key_Delete), "削除");
  EXPECT_EQ(m_run.boxes.size(), asked + 1);  // the question, answered yes
  EXPECT_NE(m_run.Outside().GetTip(m_run.Db(), 0, id), 0);
  // The record is gone at once, but the list may follow later, so its rows are searched again
  // until the id is missing.
  EXPECT_TRUE(WaitFor([&] {
    for (int row = 0; row < rows->GetItemCount(); ++row)
      if (rows->GetTipID(row) == id) return false;
    return true;
  }));
}

void CScheduleSteps::ImportCsv(int rows) {
  const std::string path = korvtest::TestDir() + "/予定.csv";
  {
    // The inner block closes the file, and so writes it out, before the wizard reads it. Binary
    // mode keeps the line ends as written.
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < rows; ++i) {
      char line[64];
      // Days stay within 1 to 28, valid in any month, months within 7 to 12 and hours within 8 to
      // 17. Row 0 gives 2030/07/01 08:00 to 08:30; row 30 gives month 7 + 1, day 1 + 2 and hour 8
      // + 0, so 2030/08/03 at the same time.
      std::snprintf(line, sizeof line, "2030/%02d/%02d,%02d:00,%02d:30,", 7 + i / 28 % 6, 1 + i % 28, 8 + i % 10,
                    8 + i % 10);
      out << line << Utf8ToCp932("取込" + std::to_string(i)) << "\r\n";
    }
  }
  const int32_t before = m_run.Count(FUKURO_DAYSCHEDULE);
  // An assertion inside the lambda or DriveImport leaves only that function. This flag carries the
  // outcome out, so the step stops below unless the result page was reached.
  bool finished = false;
  m_run.WithModal([&] { Menu(List(), ListCmd_Import, "ｲﾝﾎﾟｰﾄ"); },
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

// The page number is checked after each move, because a page that refuses its input keeps the
// wizard where it is, and because the unchecked page casts depend on it.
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
  // Pairs file column 0 with the first name, column 1 with the second and so on, so the order of
  // the names must match the order in which ImportCsv writes its values. Both sides are selected
  // before the button joins them.
  for (int column = 0; column < 4; ++column) {
    map->GetColumns()->setCurrentItem(map->GetColumns()->topLevelItem(column));
    const auto found =
        map->GetCandidates()->findItems(QString::fromUtf8(fields[column]), Qt::MatchEndsWith);
    QStringList offered;
    for (int i = 0; i < map->GetCandidates()->count(); ++i) offered << map->GetCandidates()->item(i)->text();
    // The name is matched by its ending, so two candidates could fit; exactly one is demanded, and
    // the failure lists what was offered.
    ASSERT_EQ(found.size(), 1) << fields[column] << " among " << offered.join(QLatin1Char('|')).toStdString();
    map->GetCandidates()->setCurrentItem(found.first());
    QTest::mouseClick(map->GetButton(0), Qt::LeftButton);
  }
  sheet->next();
  ASSERT_EQ(sheet->currentId(), CImportDialog::kConfirmPage);
  sheet->next();
  // Moving on from the confirm page starts the import; the wait keeps events running for up to ten
  // minutes until the result page comes.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return sheet->currentId() == static_cast<int>(CImportDialog::kResultPage); }, 600000));
  auto* result = static_cast<CImportResultReportPage*>(sheet->page(CImportDialog::kResultPage));
  EXPECT_EQ(result->GetRegisteredCount()->text(), QString::number(rows) + QStringLiteral("件"));
}

// The 12-hour mode must already be on, and the entry must start at 09:30 as NewEntry makes it. The
// hour is trimmed, so a padded " 9" passes while "09" does not.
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
  Menu(entry, EntryCmd_Close, "閉じる");  // nothing was changed, nothing is asked
  EXPECT_TRUE(Closed(window));
}

// The secret mode is left on at the end, so a caller that needs the entry in the list again has to
// turn it off.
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
  // Counted before the mode changes, so that exactly one row fewer is expected; the loop at the
  // end then makes sure that the missing row is this one.
  const int shown = Rows()->GetItemCount();
  m_run.SetSecretMode(true);
  EXPECT_TRUE(WaitFor([&] { return Rows()->GetItemCount() == shown - 1; }, 120000)) << Rows()->GetItemCount();
  for (int row = 0; row < Rows()->GetItemCount(); ++row) ASSERT_NE(Rows()->GetTipID(row), id);
}

void CScheduleSteps::PrintList(const std::vector<int32_t>& ids) {
  // The plain click starts a new selection and the Ctrl clicks add to it; the size check then
  // shows that no earlier row was lost on the way.
  for (size_t i = 0; i < ids.size(); ++i)
    ASSERT_TRUE(ClickRow(Rows(), ids[i], i == 0 ? Qt::NoModifier : Qt::ControlModifier));
  EXPECT_EQ(Rows()->GetSelectedRows().size(), ids.size());
  EXPECT_GE(PrintedPages([&] { Menu(List(), ListCmd_PrintList, "選択ﾃﾞｰﾀ(ﾘｽﾄ)印刷"); }, "schedules"), 1);
}
