// One-day schedules deleted from the schedule list while the one-day view
// is open on their day: so many at once that the notice names the folder
// the list deletes through (all schedules) as a whole, not each record. The
// view lets them go at once, as it does for a few, without a refresh.
#include "CodePage.h"
#include "Fukuro.h"
#include "HostIds.h"
#include "PIMListCtrl.h"
#include "SuiteRun.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "WaitFor.h"
#include "WindowSteps.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QMainWindow>
#include <QRegularExpression>

#include <string>

using korvtest::WaitFor;

namespace {

// More than a notice lists record by record (the engine's 256 per folder).
constexpr int kDeleted = 300;

class COneDayDeleteSteps : public CWindowSteps {
 public:
  using CWindowSteps::CWindowSteps;

  // The one-day view, and the day its title shows.
  QMainWindow* OpenOneDay(QDate* day) {
    QMainWindow* window = OpenFromHost(WindowKind_OneDay);
    if (!window) return nullptr;
    static const QRegularExpression shown(QStringLiteral("(\\d+)年\\s*(\\d+)月\\s*(\\d+)日"));
    const auto m = shown.match(window->windowTitle());
    if (m.hasMatch()) *day = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return window;
  }

  // The view read again with F5, as a person does after another program wrote.
  void Refresh(QMainWindow* day) { Keys(day, QKeySequence(Qt::Key_F5), "最新の情報に更新"); }

  // count one-day schedules of day, 10:00 to 11:00, written from outside.
  void PutSchedules(const QDate& day, int count) {
    PutRecords(FUKURO_DAYSCHEDULE, count, [day](CULDAObj& obj, int i) {
      return obj.SetTipFlag(TIPFLAG_DAYSCHEDULE) &&
             obj.SetStartTime(CPIMTime(day.year(), day.month(), day.day(), 10, 0, 0), 2) &&
             obj.SetEndTime(CPIMTime(day.year(), day.month(), day.day(), 11, 0, 0), 2) &&
             obj.SetMemo(Utf8ToCp932("会議" + std::to_string(i)));
    });
  }

  // Every row of the schedule list selected with Ctrl+A and deleted with
  // the Delete key; the question is answered yes.
  void DeleteAllFromList(int listed) {
    QMainWindow* list = OpenFromHost(WindowKind_ScheduleList);
    ASSERT_NE(list, nullptr);
    CPIMListCtrl* rows = RowsIn(list, "");
    ASSERT_NE(rows, nullptr);
    ASSERT_TRUE(WaitFor([&] { return rows->GetItemCount() == listed; })) << rows->GetItemCount() << " rows listed";
    Keys(list, QKeySequence(Qt::CTRL | Qt::Key_A), "すべて選択");
    Keys(list, QKeySequence(Qt::Key_Delete), "削除");
    ASSERT_TRUE(WaitFor([&] { return Count(FUKURO_DAYSCHEDULE) == 0; })) << "the list deleted nothing";
  }

  // The entry rows the day's list shows (a row without an entry is hidden).
  static int ShownEntries(QMainWindow* day) {
    auto* entries = day->findChild<QWidget*>(QStringLiteral("entryList"));
    if (!entries) return -1;
    int shown = 0;
    for (QWidget* row : entries->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      shown += row->inherits("CTolvenEntryRow") && row->isVisible() ? 1 : 0;
    return shown;
  }
};

TEST(OneDayAfterListDelete, TheDayLetsGoOfWhatTheListDeleted) {
  CSuiteRun run(CPIMTime(2030, 6, 3, 8, 0, 0));
  ASSERT_TRUE(run.Start());
  COneDayDeleteSteps steps(run);
  QDate day;
  QMainWindow* oneDay = steps.OpenOneDay(&day);
  ASSERT_NE(oneDay, nullptr);
  ASSERT_TRUE(day.isValid()) << oneDay->windowTitle().toStdString();
  steps.PutSchedules(day, kDeleted);
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  steps.Refresh(oneDay);
  ASSERT_TRUE(WaitFor([&] { return COneDayDeleteSteps::ShownEntries(oneDay) > 0; })) << "the day shows no entry";

  steps.DeleteAllFromList(kDeleted);
  ASSERT_FALSE(testing::Test::HasFatalFailure());

  EXPECT_TRUE(WaitFor([&] { return COneDayDeleteSteps::ShownEntries(oneDay) == 0; }))
      << COneDayDeleteSteps::ShownEntries(oneDay) << " deleted entries still shown";
  run.Close();
}

}  // namespace
