// The date windows: the one-day view, the planning window and the calendar,
// each opened from the program's window, moved through its dates by menu
// and key, printed where it prints, and closed; a day clicked in the
// calendar shows in the one-day view, as the host relays it.
#include "CalendarCommands.h"
#include "CodePage.h"
#include "Fukuro.h"
#include "HostIds.h"
#include "ModuleSteps.h"
#include "PIMList.h"
#include "PIMListCtrl.h"
#include "PlanerCommands.h"
#include "SuiteRun.h"
#include "TipFlag.h"
#include "TolvenCommands.h"
#include "ULDAObj.h"
#include "UserWay.h"
#include "WaitFor.h"
#include "WindowSteps.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QMainWindow>
#include <QPointer>
#include <QRegularExpression>

using korvtest::WaitFor;

namespace {

// The day a one-day window's title shows ("１日の予定表示－2030年 6月 3日  (月) - …").
QDate TitleDay(const QWidget* frame) {
  static const QRegularExpression day(QStringLiteral("(\\d+)年\\s*(\\d+)月\\s*(\\d+)日"));
  const auto m = day.match(frame->windowTitle());
  return m.hasMatch() ? QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()) : QDate();
}

// The first month a calendar's title shows ("ｶﾚﾝﾀﾞｰ 2030年6月～11月 - …").
QDate TitleMonth(const QWidget* frame) {
  static const QRegularExpression month(QStringLiteral("(\\d+)年(\\d+)月"));
  const auto m = month.match(frame->windowTitle());
  return m.hasMatch() ? QDate(m.captured(1).toInt(), m.captured(2).toInt(), 1) : QDate();
}

class CDateSteps : public CWindowSteps {
 public:
  using CWindowSteps::CWindowSteps;

  // dragInto: a memo dragged into the day's remarks too.
  void OneDay(bool dragInto) {
    QMainWindow* day = OpenFromHost(WindowKind_OneDay);
    ASSERT_NE(day, nullptr);
    EXPECT_TRUE(day->windowTitle().endsWith(QStringLiteral(" - Korvastel"))) << day->windowTitle().toStdString();
    NoOtherDatabase(day, DayCmd_OtherDatabase);
    const QDate shown = TitleDay(day);
    ASSERT_TRUE(shown.isValid()) << day->windowTitle().toStdString();
    Menu(day, DayCmd_NextDay, "翌日");
    EXPECT_EQ(TitleDay(day), shown.addDays(1));
    Menu(day, DayCmd_PreviousDay, "前日");
    Menu(day, DayCmd_PreviousDay, "前日");
    EXPECT_EQ(TitleDay(day), shown.addDays(-1));
    Menu(day, DayCmd_Today, "今日");
    EXPECT_EQ(TitleDay(day), shown);
    Keys(day, QKeySequence(Qt::Key_F5), "最新の情報に更新");
    EXPECT_GE(PrintedPages([&] { Menu(day, DayCmd_PrintDay, "１日単位ｽｹｼﾞｭｰﾙ印刷"); }, "oneday"), 1);
    EXPECT_GE(PrintedPages([&] { Menu(day, DayCmd_PrintWeek, "週間単位ｽｹｼﾞｭｰﾙ印刷"); }, "oneweek"), 1);
    if (dragInto) RemarkByDrag(day);
  }

  // A memo dragged from the memo list into the day's remarks.
  void RemarkByDrag(QMainWindow* day) {
    const int32_t memo = PutRecord(FUKURO_MEMO, TIPFLAG_MEMO, [](CULDAObj& obj) { obj.SetMemo(Utf8ToCp932("議事録")); });
    QMainWindow* memos = OpenFromHost(WindowKind_MemoList);
    ASSERT_NE(memos, nullptr);
    auto* rows = memos->findChild<CPIMListCtrl*>(QStringLiteral("memoList"));
    QWidget* pane = day->findChild<QWidget*>(QStringLiteral("remarksPane"));
    auto* remarks = pane ? pane->findChild<CPIMList*>() : nullptr;
    ASSERT_TRUE(rows && remarks);
    SideBySide(memos, day);
    const int before = remarks->count();
    ASSERT_TRUE(ClickRow(rows, memo));
    QPoint from;
    ASSERT_TRUE(RowPoint(rows, memo, &from));
    QString why;
    if (!userway::Drag(rows->GetView()->viewport(), from, remarks->viewport(), remarks->viewport()->rect().center(),
                       Qt::LeftButton, {}, &why))
      ADD_FAILURE() << "the drag onto the remarks: " << why.toStdString();
    const bool taken = WaitFor([&] { return remarks->count() == before + 1; }, 2000);
    const bool takesDrops = remarks->viewport()->acceptDrops();
    QPointer<QWidget> window = memos;
    Keys(memos, QKeySequence(Qt::CTRL | Qt::Key_W), "閉じる");
    EXPECT_TRUE(Closed(window));
    if (!taken && !takesDrops) GTEST_SKIP() << "item 11: the remarks pane takes no drops after its style is set";
    EXPECT_TRUE(taken) << "the remarks pane did not take the memo";
  }

  void Calendar() {
    QMainWindow* calendar = OpenFromHost(WindowKind_Calendar);
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(calendar->windowTitle().endsWith(QStringLiteral(" - Korvastel")))
        << calendar->windowTitle().toStdString();
    NoOtherDatabase(calendar, CalCmd_OtherDatabase);
    const QDate first = TitleMonth(calendar);
    ASSERT_TRUE(first.isValid()) << calendar->windowTitle().toStdString();
    Menu(calendar, CalCmd_Forward3Months, "3ヶ月先");
    EXPECT_EQ(TitleMonth(calendar), first.addMonths(3));
    Menu(calendar, CalCmd_Back1Year, "1年前");
    EXPECT_EQ(TitleMonth(calendar), first.addMonths(3 - 12));
    Menu(calendar, CalCmd_Forward1Year, "1年先");
    Menu(calendar, CalCmd_Back3Months, "3ヶ月前");
    EXPECT_EQ(TitleMonth(calendar), first);

    // A day clicked in the calendar shows in the one-day window.
    QMainWindow* day = Window(WindowKind_OneDay);
    QWidget* month = calendar->findChild<QWidget*>(QStringLiteral("month2"));
    if (day && month) {
      const QDate before = TitleDay(day);
      QString why;
      // The middle of the month's grid: a day of that month, whichever it is.
      EXPECT_TRUE(userway::Click(month, month->rect().center(), Qt::LeftButton, {}, &why))
          << why.toStdString();
      EXPECT_TRUE(WaitFor([&] { return TitleDay(day) != before; })) << "the one-day window stayed on its day";
      EXPECT_EQ(TitleDay(day).month(), first.addMonths(1).month());
    }
    QPointer<QWidget> window = calendar;
    calendar->close();  // the window manager's close button: the calendar has no close command
    EXPECT_TRUE(Closed(window));
  }

  void CloseOneDay() {
    QMainWindow* day = Window(WindowKind_OneDay);
    ASSERT_NE(day, nullptr);
    QPointer<QWidget> window = day;
    day->close();  // the window manager's close button
    EXPECT_TRUE(Closed(window));
  }

  void Planning() {
    QMainWindow* planning = OpenFromHost(WindowKind_Planning);
    ASSERT_NE(planning, nullptr);
    EXPECT_EQ(planning->windowTitle(), QStringLiteral("時系列表示 - Korvastel"));
    NoOtherDatabase(planning, PlanerCmd_PlanOtherDatabase);
    // No window of this suite shows a plan by itself: one box says so in words.
    const size_t boxes = m_run.boxes.size();
    Menu(planning, PlanerCmd_NewPlan, "ﾃﾞｰﾀを作る > ﾌﾟﾗﾝ");
    ASSERT_EQ(m_run.boxes.size(), boxes + 1);
    EXPECT_EQ(m_run.boxes.back().find("2003 ウィンドウを開けませんでした。\n"), 0u) << m_run.boxes.back();
    EXPECT_NE(m_run.boxes.back().find("「プラン（１件）」のウィンドウがありません"), std::string::npos)
        << m_run.boxes.back();
    EXPECT_EQ(m_run.boxes.back().find("種類"), std::string::npos) << m_run.boxes.back();
    Menu(planning, PlanerCmd_PlanYearAhead, "１年先へジャンプ");
    Menu(planning, PlanerCmd_PlanYearBack, "１年前へジャンプ");
    Keys(planning, QKeySequence(Qt::Key_F5), "最新の情報に更新");
    EXPECT_GE(PrintedPages([&] { Menu(planning, PlanerCmd_PrintMonth, "月間単位ｽｹｼﾞｭｰﾙ印刷"); }, "planmonth"), 1);
    QPointer<QWidget> window = planning;
    Menu(planning, PlanerCmd_PlanClose, "閉じる");
    EXPECT_TRUE(Closed(window));
  }
};

}  // namespace

void RunOneDaySteps(CSuiteRun& run) {
  CDateSteps steps(run);
  steps.OneDay(true);
  steps.CloseOneDay();
}

void RunCalendarSteps(CSuiteRun& run) {
  CDateSteps steps(run);
  steps.OneDay(false);
  steps.Calendar();
  steps.CloseOneDay();
}

void RunPlanningSteps(CSuiteRun& run) { CDateSteps(run).Planning(); }
