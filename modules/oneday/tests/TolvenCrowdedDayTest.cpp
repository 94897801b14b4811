// The one-day window on a crowded day, driven as a person does: the work of
// showing a day of many one-day schedules, counted, and a day that many
// period schedules cover, read while the window answers.
#include "CommandFrame.h"
#include "HeldRead.h"
#include "ModuleWindows.h"
#include "PIMDailyWindow.h"
#include "PIMDayScheduleData.h"
#include "PIMPeriodSpec.h"
#include "PIMPeriodWindow.h"
#include "PIMButton.h"
#include "PIMTimeBarWindow.h"
#include "PrintTestSupport.h"
#include "TestEnv.h"
#include "QuenbyApp.h"
#include "RecordFill.h"
#include "TolvenCommands.h"
#include "TolvenFrame.h"
#include "TolvenView.h"
#include "TolvenViewTestDb.h"
#include "UserWay.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

#include <functional>
#include <set>

namespace tolventest {
namespace {

class TolvenCrowdedDay : public korvtest::ModuleWindows<TolvenDb> {
 protected:
  // n one-day schedules on day, a minute apart from 08:00 for ten hours (the hours the time bar shows), each
  // with a time.
  void FillDay(const CPIMTime& day, int n) {
    ASSERT_EQ(korvfill::FillSchedules(m_obj, m_db, FUKURO_DAYSCHEDULE, n, [&day](int i) {
                korvfill::CScheduleFields f;
                f.start = CPIMTime(day.GetYear(), day.GetMonth(), day.GetDay(), 8 + i % 600 / 60, i % 60, 0);
                f.end = f.start;
                f.memo = "entry " + std::to_string(i);
                return f;
              }),
              KIT_OK);
  }
  CTolvenView* OpenOn(const CPIMTime& day) {
    GetPartsApp()->SetCurrentDate(day);
    return OpenWindow(NewOneDayFrame, OneDayViewOf);
  }
  // n period schedules covering day, starting on the days before it (the first the earliest).
  std::set<int32_t> FillPeriods(const CPIMTime& day, int n) {
    std::vector<int32_t> ids;
    EXPECT_EQ(korvfill::FillSchedules(m_obj, m_db, FUKURO_PERIODSCHEDULE, n, [&day, n](int i) {
                korvfill::CScheduleFields f;
                f.kind = TIPFLAG_PERIODSCHEDULE;
                f.timeMode = 1;
                f.start = CPIMTime(day.GetYear(), day.GetMonth(), day.GetDay(), 0, 0, 0) - CPIMTimeSpan(n - i, 0, 0, 0);
                f.end = CPIMTime(day.GetYear(), day.GetMonth(), day.GetDay(), 0, 0, 0) + CPIMTimeSpan(i % 3, 0, 0, 0);
                f.memo = "period " + std::to_string(i);
                return f;
              }, &ids),
              KIT_OK);
    return std::set<int32_t>(ids.begin(), ids.end());
  }
  // The records the strip's rows show now.
  static std::vector<int32_t> StripShows(CTolvenView* view) {
    std::vector<int32_t> ids;
    for (CTolvenEntryRow* row : view->PeriodStrip()->Rows())
      if (row->isVisible() && row->RecordId() != 0) ids.push_back(row->RecordId());
    return ids;
  }
  // Scrolled through to its end with its down button, the strip has shown exactly ids, in start order.
  static void ExpectStripHolds(CTolvenView* view, const std::set<int32_t>& ids) {
    std::set<int32_t> seen;
    CPIMButton* down = view->PeriodStrip()->DownButton();
    QString why;
    for (size_t i = 0; i <= ids.size(); ++i) {
      const std::vector<int32_t> shown = StripShows(view);
      EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << "in start order, as written";
      seen.insert(shown.begin(), shown.end());
      if (!down->isEnabled()) break;
      ASSERT_TRUE(userway::Click(down, down->rect().center(), Qt::LeftButton, {}, &why)) << why.toStdString();
    }
    EXPECT_FALSE(down->isEnabled());
    EXPECT_EQ(seen, ids);
  }
  static void Choose(CTolvenView* view, UINT command) {
    QString why;
    EXPECT_TRUE(userway::ChooseMenuCommand(FrameOf(view), command, &why)) << why.toStdString();
  }
};

// Opening the window on a day and coming back to it after a move to the next day looks at the day's entries
// a few times each: twice the entries, about twice the looks (the time bar counted the whole day again for
// each entry it placed, the square of the day: 40 s and more at 100,000). The day list counts every look at
// an entry where it holds them, whoever walks them and whether or not the walk counts itself. What the window
// shows is the day.
TEST_F(TolvenCrowdedDay, ShowingADayOfManyEntriesLooksAtEachAFewTimes) {
  const CPIMTime small(2025, 6, 10, 0, 0, 0), large(2025, 6, 20, 0, 0, 0);
  constexpr int kEntries = 400;
  FillDay(small, kEntries);
  FillDay(large, 2 * kEntries);
  size_t looks[2] = {};
  for (int pass = 0; pass < 2; ++pass) {
    const CPIMTime day = pass == 0 ? small : large;
    const size_t n = pass == 0 ? kEntries : 2 * kEntries;
    CTolvenView* view = OpenOn(day);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->TimeBar()->Blocks().size(), n);
    Choose(view, DayCmd_NextDay);
    EXPECT_TRUE(view->TimeBar()->Blocks().empty());
    Choose(view, DayCmd_PreviousDay);
    EXPECT_EQ(view->ShownDate(), day);
    EXPECT_EQ(view->TimeBar()->Blocks().size(), n);
    looks[pass] = view->EntryList()->GetDayData()->EntryLooks();
    view->CloseWindow();
    QApplication::processEvents();
  }
  EXPECT_GT(looks[0], 0u);
  EXPECT_LE(looks[1], looks[0] * 5 / 2) << looks[0] << " looks for " << kEntries << " entries, " << looks[1]
                                        << " for " << 2 * kEntries;
}

// The strip's read held until open: the strip asks on every turn it would read.
using CHeldStripRead = korvtest::CHeldRead<&CPIMPeriodWindow::SetReadGate>;

// A day that many period schedules cover: the window shows with the strip's first screen read while the rest
// is held, and answers a key, a press and a close meanwhile (it used to read every one of them before it
// showed: 71,427 took 15 to 24 s); once the read goes on the strip holds every one, each once, in start order.
TEST_F(TolvenCrowdedDay, ADayOfManyPeriodSchedulesShowsAtOnceAndArrivesBetweenEvents) {
  const CPIMTime day(2025, 6, 18, 0, 0, 0);  // a Wednesday, no holiday
  constexpr int kPeriods = 120;
  const std::set<int32_t> periods = FillPeriods(day, kPeriods);
  CHeldStripRead held;
  CTolvenView* view = OpenOn(day);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(FrameOf(view)));
  ASSERT_TRUE(korvtest::WaitFor([&held] { return held.asked; }));
  EXPECT_TRUE(view->PeriodStrip()->Loading());
  const std::vector<int32_t> first = StripShows(view);
  ASSERT_FALSE(first.empty()) << "the first of the day is read at once";
  EXPECT_EQ(first.front(), *periods.begin());

  // A key (F5: the refresh, which the host hears of) and a press of the next-day button are taken while the
  // read is held; the day's read begins again each time.
  QString why;
  const int notified = Calls(HostMethod_Notify);
  ASSERT_TRUE(userway::PressKeys(FrameOf(view), QKeySequence(Qt::Key_F5), &why)) << why.toStdString();
  EXPECT_EQ(Calls(HostMethod_Notify), notified + 1);
  CPIMButton* next = view->Button(DayButton_Next);
  ASSERT_TRUE(userway::Click(next, next->rect().center(), Qt::LeftButton, {}, &why)) << why.toStdString();
  EXPECT_EQ(view->ShownDate(), CPIMTime(2025, 6, 19, 0, 0, 0));
  Choose(view, DayCmd_PreviousDay);
  EXPECT_EQ(view->ShownDate(), day);
  EXPECT_TRUE(view->PeriodStrip()->Loading());

  held.open = true;
  ASSERT_TRUE(korvtest::WaitFor([view] { return !view->PeriodStrip()->Loading(); }));
  ExpectStripHolds(view, periods);
}

// A print of the day while the strip's read is held reads the same folder through the window's database
// object: the strip's read is set aside for the print and begun again after it, so that the print has every
// period schedule of the day and the strip still shows each of them once.
TEST_F(TolvenCrowdedDay, APrintWhileTheStripReadsPrintsAndLeavesTheStripWhole) {
  const CPIMTime day(2025, 6, 18, 0, 0, 0);
  const std::set<int32_t> periods = FillPeriods(day, 60);  // 25 rows a page: three pages
  CHeldStripRead held;
  CTolvenView* view = OpenOn(day);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(korvtest::WaitFor([&held] { return held.asked; }));
  const std::string pdf = korvtest::TestDir() + "/crowded-day.pdf";
  {
    printtest::CPdfChoice choice(pdf);
    Choose(view, DayCmd_PrintDay);
    EXPECT_TRUE(choice.warnings.empty());
  }
  EXPECT_EQ(printtest::PdfPages(QString::fromStdString(pdf)), 3);
  EXPECT_TRUE(view->PeriodStrip()->Loading());
  held.open = true;
  ASSERT_TRUE(korvtest::WaitFor([view] { return !view->PeriodStrip()->Loading(); }));
  ExpectStripHolds(view, periods);
}

// A close while the strip's read is held closes the window at once; the read that was under way goes with it.
TEST_F(TolvenCrowdedDay, AWindowWhoseStripIsReadingClosesAtOnce) {
  const CPIMTime day(2025, 6, 18, 0, 0, 0);
  FillPeriods(day, 60);
  CHeldStripRead held;
  QPointer<QWidget> frame = FrameOf(OpenOn(day));
  ASSERT_TRUE(frame && QTest::qWaitForWindowExposed(frame));
  ASSERT_TRUE(korvtest::WaitFor([&held] { return held.asked; }));
  QString why;
  ASSERT_TRUE(userway::CloseWindow(frame, &why)) << why.toStdString();
  EXPECT_TRUE(korvtest::WaitFor([&frame] {
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return frame.isNull() || !frame->isVisible();
  }));
  EXPECT_EQ(m_log.closed, 1);
}

}  // namespace
}  // namespace tolventest
