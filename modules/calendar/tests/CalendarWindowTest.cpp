/*
 * Opens a real calendar window and drives it with mouse events, commands and host events, then
 * checks what it shows and what it hands back. The fixture's clock stands at 17 May 1998, so a
 * freshly opened window has April in box 0 and May in box 1, and the expected dates are counted
 * from there. Results are read from the view and its month boxes, from the host's log of
 * properties and calls, and from the record of picked days, sent ids and settings. Modal dialogs
 * block the command that opens them, so timers set beforehand drive them. A second fixture keeps
 * the seeded holidays and opens one window per date under a clock of its own.
 */
#include "CalendarCommands.h"
#include "CalendarDays.h"
#include "CalendarFrame.h"
#include "CalendarMonthCtrl.h"
#include "CalendarTestHost.h"
#include "CalendarView.h"
#include "CommandFrame.h"
#include "DBSelect.h"
#include "DBSelectModel.h"
#include "DateInputDialog.h"
#include "HostIds.h"
#include "PIMButton.h"
#include "PIMDColor.h"
#include "ColorRef.h"
#include "QuenbyApp.h"
#include "UserWay.h"
#include "BoxRequest.h"
#include "PostedDrain.h"

#include <QApplication>
#include <QImage>
#include <QKeySequence>
#include <QLineEdit>
#include <QAbstractButton>
#include <QPushButton>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWizard>

#include <algorithm>
#include <chrono>
#include <memory>

namespace calendartest {
namespace {

using calendartest::Day;

// Move and Release send to m_view, so a test has to call Open before it drags.
class CalendarWindow : public CalendarWindowDb {
 protected:
  CCalendarView* Open() {
    m_view = OpenCalendar();
    // Runs the events that showing the window left pending, so that the boxes have their final
    // geometry before a test computes points from it.
    QApplication::processEvents();
    return m_view;
  }
  // The database keeps its name in code page 932, while the titles are compared as UTF-8.
  std::string Name() {
    std::string name;
    m_obj.GetDBName(m_db, name);
    return Cp932ToUtf8(name);
  }
  // The grid is asked for anew on each call, because a shift of the months puts the same day
  // number in another cell. The point is in the box's own coordinates.
  static QPoint DayPoint(CCalendarMonthCtrl* box, int day) {
    const CMonthGrid grid = box->Grid();
    return grid.CellRect(grid.CellOfDay(day)).center();
  }
  static QPoint GlobalDay(CCalendarMonthCtrl* box, int day) { return box->mapToGlobal(DayPoint(box, day)); }
  // Sends a drag's move straight to the view, though the press went to a month box. The left
  // button is given as held, not as the cause of the event. The event is delivered before the call
  // returns, so the next line can check its effect.
  void Move(const QPoint& global) {
    QMouseEvent e(QEvent::MouseMove, m_view->mapFromGlobal(QPointF(global)), QPointF(global), Qt::NoButton,
                  Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_view, &e);
  }
  // On a release the left button is the cause and no longer among the held ones, the reverse of
  // Move.
  void Release(const QPoint& global) {
    QMouseEvent e(QEvent::MouseButtonRelease, m_view->mapFromGlobal(QPointF(global)), QPointF(global),
                  Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(m_view, &e);
  }
  // The inverted days of a box as day numbers.
  static std::vector<int> Inverted(CCalendarMonthCtrl* box) {
    // Bit 0 of the mask is day 1, so 28 to 30 April are bits 27 to 29.
    std::vector<int> days;
    for (int d = 1; d <= 31; ++d)
      if ((box->Highlight() >> (d - 1)) & 1u) days.push_back(d);
    return days;
  }

  CCalendarView* m_view = nullptr;
};

// The pinned day lies in May, yet the first box has to be April, the first month of its quarter.
TEST_F(CalendarWindow, OpensOnTodaysQuarterWithItsTitle) {
  CCalendarView* view = Open();
  ASSERT_NE(view, nullptr);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(view->Month(k)->GetCurrentMonth(), Day(1998, 4 + k, 1)) << k;
  EXPECT_EQ(view->TitleText(), "ｶﾚﾝﾀﾞｰ 1998年4月～9月 - " + Name());
  EXPECT_TRUE(view->Month(1)->ShowsTodaysMonth());
  EXPECT_FALSE(view->Month(0)->ShowsTodaysMonth());
  EXPECT_EQ(view->Month(0)->width() % 8, 0);
  EXPECT_EQ(view->Month(0)->height() % 7, 0);
  EXPECT_EQ(m_log.props[HostProp_WindowKind], WindowKind_Calendar);

  QTest::mouseClick(view->Button(CalCmd_Forward3Months), Qt::LeftButton);
  EXPECT_EQ(view->TitleText(), "ｶﾚﾝﾀﾞｰ 1998年7月～12月 - " + Name());
  QTest::mouseClick(view->Button(CalCmd_Forward3Months), Qt::LeftButton);
  // The six months now cross a year's end, so the title names the year a second time; within one
  // year it stands once.
  EXPECT_EQ(view->TitleText(), "ｶﾚﾝﾀﾞｰ 1998年10月～1999年3月 - " + Name());
  QTest::mouseClick(view->Button(CalCmd_Back1Year), Qt::LeftButton);
  EXPECT_EQ(view->FirstMonth(), Day(1997, 10, 1));
}

// Makes the frame directly instead of through Open, which would resize it to 330 by 480 and hide
// the size taken from the host. The two properties have to be set before the frame is made.
TEST_F(CalendarWindow, TheHostsPlacementIsRaisedToTheMinimum) {
  m_log.props[HostProp_WindowWidth] = 100;
  m_log.props[HostProp_WindowHeight] = 120;
  CCommandFrame* frame = NewCalendarFrame();
  ASSERT_NE(frame, nullptr);
  // Handing the frame to the fixture lets TearDown close it through its view.
  m_frame = frame;
  EXPECT_GE(frame->width(), 150);
  EXPECT_GE(frame->height(), 175);
}

TEST_F(CalendarWindow, TheFirstWeekdayFollowsTheHost) {
  CCalendarView* view = Open();
  ASSERT_NE(view, nullptr);
  // The start day belongs to the application, not to the window, so it is put back at the end for
  // the tests that follow.
  const int before = GetPartsApp()->GetStartDayOfWeek();
  // The setting counts Monday as 2 and the grid counts it as 1, hence the different number
  // expected below.
  ASSERT_TRUE(GetPartsApp()->SetStartDayOfWeek(2));  // Monday
  CHostEvent e;
  e.id = HostEvent_StartDayChange;
  view->DispatchHostEvent(e);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(view->Month(k)->Grid().StartDayOfWeek(), 1) << k;
  GetPartsApp()->SetStartDayOfWeek(before);
}

TEST_F(CalendarWindow, ClickingADaySelectsItThroughTheHost) {
  CCalendarView* view = Open();
  ASSERT_NE(view, nullptr);
  CCalendarMonthCtrl* may = view->Month(1);
  // Press and release fall on the same day, which is reported as a single day and not as a range.
  QTest::mouseClick(may, Qt::LeftButton, {}, DayPoint(may, 10));
  ASSERT_EQ(m_seen.selectedDates.size(), 1u);
  EXPECT_EQ(m_seen.selectedDates[0], (std::array<int32_t, 3>{1998, 5, 10}));
  CPIMTime current;
  // The test host passes the pick on to its base after recording it, so the application's current
  // date has to follow as well.
  ASSERT_EQ(GetPartsApp()->GetCurrentDate(&current), 1);
  EXPECT_EQ(current.PIMTimeToLong(), 19980510);
  EXPECT_TRUE(Inverted(may).empty()) << "the highlight is cleared on release";
}

// The drag goes first past the day pressed and then back over it, so 11 and 12 May, inverted by
// the first move, have to be cleared by the second.
TEST_F(CalendarWindow, DraggingBackReportsTheRangeInOrder) {
  CCalendarView* view = Open();
  ASSERT_NE(view, nullptr);
  CCalendarMonthCtrl* april = view->Month(0);
  CCalendarMonthCtrl* may = view->Month(1);
  QTest::mousePress(may, Qt::LeftButton, {}, DayPoint(may, 10));
  Move(GlobalDay(may, 12));
  Move(GlobalDay(april, 28));
  EXPECT_EQ(Inverted(april), (std::vector<int>{28, 29, 30}));
  EXPECT_EQ(Inverted(may), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  Move(GlobalDay(may, 3));
  Release(GlobalDay(may, 3));
  // The drag ended on the 3rd, before the 10th where it began; the earlier day still has to be the
  // start.
  EXPECT_EQ(m_log.props[HostProp_StartDate], 19980503);
  EXPECT_EQ(m_log.props[HostProp_EndDate], 19980510);
  EXPECT_EQ(m_log.methods.back(), HostMethod_SelectDateRange);
  // A range must not be reported as a picked day too.
  EXPECT_TRUE(m_seen.selectedDates.empty());
  for (int k = 0; k < 6; ++k) EXPECT_TRUE(Inverted(view->Month(k)).empty()) << k;
}

TEST_F(CalendarWindow, DraggingPastTheRightEdgeShiftsTheMonths) {
  CCalendarView* view = Open();
  ASSERT_NE(view, nullptr);
  CCalendarMonthCtrl* may = view->Month(1);
  QTest::mousePress(may, Qt::LeftButton, {}, DayPoint(may, 10));
  // The last pixel column of the view in screen coordinates; anything greater lies past the right
  // edge.
  const int right = view->mapToGlobal(QPoint(view->width() - 1, 0)).x();
  const int y = GlobalDay(may, 10).y();
  Move(QPoint(right + 5, y));
  // The first step takes the end from 10 May to 10 August and the boxes on by three months, so box
  // 1 now holds August.
  EXPECT_EQ(view->FirstMonth(), Day(1998, 7, 1));
  EXPECT_EQ(Inverted(view->Month(1)), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));  // August
  Move(QPoint(right + 5, y));  // not farther: nothing moves
  EXPECT_EQ(view->FirstMonth(), Day(1998, 7, 1));
  // Each move goes one pixel farther, since a repeat at the same place does not step. Three of the
  // six moves take the end to 10 November, 10 February and 9 May; the others must change nothing.
  for (int x = 6; x < 12; ++x) Move(QPoint(right + x, y));  // at most four steps: 1999-05-09
  Release(QPoint(right + 12, y));
  EXPECT_EQ(m_log.props[HostProp_StartDate], 19980510);
  EXPECT_EQ(m_log.props[HostProp_EndDate], 19990509);
}

TEST_F(CalendarWindow, CaptionClickPicksTheMonthAndAHeaderPressFirstPicksNothing) {
  CCalendarView* view = Open();
  ASSERT_NE(view, nullptr);
  CCalendarMonthCtrl* april = view->Month(0);
  // A press on the weekday header before any day was pressed.
  QTest::mouseClick(april, Qt::LeftButton, {}, QPoint(april->width() / 2, 2));
  EXPECT_TRUE(m_seen.selectedDates.empty());
  // Counts the calls instead of looking at the last one, because the log may already hold others
  // from opening the window.
  EXPECT_EQ(std::count(m_log.methods.begin(), m_log.methods.end(), HostMethod_SelectDateRange), 0);

  // The press only inverts the caption; the release clears it and reports the whole month, 1 to 30
  // April.
  const QPoint caption = april->CaptionRect().center();
  QTest::mousePress(april, Qt::LeftButton, {}, caption);
  EXPECT_TRUE(april->CaptionInverted());
  QTest::mouseRelease(april, Qt::LeftButton, {}, caption);
  EXPECT_FALSE(april->CaptionInverted());
  EXPECT_EQ(m_log.props[HostProp_StartDate], 19980401);
  EXPECT_EQ(m_log.props[HostProp_EndDate], 19980430);
  EXPECT_EQ(m_log.methods.back(), HostMethod_SelectDateRange);
}

TEST_F(CalendarWindow, HostDatesMoveTheMonthsAndImpossibleOnesAreIgnored) {
  CCalendarView* view = Open();
  ASSERT_NE(view, nullptr);
  const auto dateChange = [&](int y, int m, int d) {
    CHostEvent e;
    e.id = HostEvent_DateChange;
    e.args[0] = y;
    e.args[1] = m;
    e.args[2] = d;
    view->DispatchHostEvent(e);
  };
  dateChange(1998, 9, 1);  // day 1 of the sixth month: shown
  EXPECT_EQ(view->FirstMonth(), Day(1998, 4, 1));
  // September is already on display as the sixth month, but only its first day counts as shown.
  // The 15th moves the window on by a quarter.
  dateChange(1998, 9, 15);
  EXPECT_EQ(view->FirstMonth(), Day(1998, 7, 1));
  // November would lie in the quarter from October, whose six months would run into 2100. The
  // window stops at July, so that December 2099 is its last month.
  dateChange(2099, 11, 5);
  EXPECT_EQ(view->FirstMonth(), Day(2099, 7, 1));
  // A day February lacks, a thirteenth month, the days just outside 1901 to 2099, and a negative
  // year; each has to leave the window where the last good date put it.
  for (const auto& [y, m, d] : {std::array{1998, 2, 30}, std::array{1998, 13, 1}, std::array{2100, 1, 1},
                                std::array{1900, 12, 31}, std::array{-1, 5, 1}}) {
    dateChange(y, m, d);
    EXPECT_EQ(view->FirstMonth(), Day(2099, 7, 1)) << y << "-" << m << "-" << d;
  }
  EXPECT_TRUE(m_seen.selectedDates.empty()) << "a host date is not reported back";
}

TEST_F(CalendarWindow, ARefusedShiftFlashesWithoutBlocking) {
  CCalendarView* view = Open();
  ASSERT_NE(view, nullptr);
  CHostEvent e;
  e.id = HostEvent_DateChange;
  // February 1901 brings up January 1901, the earliest months there are, so the step back below
  // has to be refused.
  e.args[0] = 1901;
  e.args[1] = 2;
  e.args[2] = 1;
  view->DispatchHostEvent(e);
  ASSERT_EQ(view->FirstMonth(), Day(1901, 1, 1));
  bool ranMeanwhile = false;
  // A zero timer fires only when the event loop runs. If the command waited for its flash in a
  // loop of its own, the flag would already be set when it returned.
  QTimer::singleShot(0, [&] { ranMeanwhile = true; });
  view->OnCommand(CalCmd_Back3Months);
  EXPECT_EQ(view->FirstMonth(), Day(1901, 1, 1));
  EXPECT_TRUE(view->Flashing());
  EXPECT_TRUE(view->Month(0)->Flashed());
  EXPECT_FALSE(ranMeanwhile) << "the command returned before the flash ended";
  // Waiting lets the event loop run, which ends the flash and also fires the timer above.
  ASSERT_TRUE(WaitFor([&] { return !view->Flashing(); }));
  EXPECT_TRUE(ranMeanwhile);
  EXPECT_FALSE(view->Month(5)->Flashed());
}

// Runs the date command and lets act drive the dialog once it shows.
void RunDateDialog(CCalendarView* view, std::function<void(CDateInputDialog*)> act) {
  // The timer is set before the command, because the command does not return until the dialog is
  // closed. A failed assertion in here leaves only the lambda, not the test.
  QTimer::singleShot(0, [act] {
    auto* dialog = qobject_cast<CDateInputDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    act(dialog);
    // A dialog that act left open would keep OnCommand from returning, so it is dismissed here.
    if (dialog->isVisible()) dialog->reject();
  });
  view->OnCommand(CalCmd_DateEntry);
}

TEST_F(CalendarWindow, TheDateDialogFiltersChecksAndGoesToTheDate) {
  CCalendarView* view = Open();
  ASSERT_NE(view, nullptr);
  // The dialog starts from the current date, so this fixes the text it has to show.
  GetPartsApp()->SetCurrentDate(Day(1998, 5, 17));
  QString shown, afterTyping, afterReplacing;
  bool openAfterBadDate = false;
  RunDateDialog(view, [&](CDateInputDialog* dialog) {
    auto* line = qobject_cast<QLineEdit*>(dialog->Edit()->GetEditor());
    shown = line->text();
    line->setFocus();
    line->end(false);
    QTest::keyClicks(line, QStringLiteral("7a-"));  // ten characters already: all dropped
    afterTyping = line->text();
    // With the whole text selected, the typing replaces it, so the limit of ten characters does
    // not stop the nine of 1998/2/30.
    line->selectAll();
    QTest::keyClicks(line, QStringLiteral("1998/2/30"));
    afterReplacing = line->text();
    // 30 February has to bring up box 788 and leave the dialog open with no result, ready for the
    // next entry.
    dialog->accept();
    openAfterBadDate = dialog->isVisible() && dialog->result() == 0;
    line->selectAll();
    // A date without its day is taken as the first of the month: 2000/2 selects 1 February 2000
    // and shows the quarter from January.
    QTest::keyClicks(line, QStringLiteral("2000/2"));
    dialog->accept();
  });
  EXPECT_EQ(shown, QStringLiteral("1998/05/17"));
  EXPECT_EQ(afterTyping, QStringLiteral("1998/05/17"));
  EXPECT_EQ(afterReplacing, QStringLiteral("1998/2/30"));
  EXPECT_TRUE(openAfterBadDate);
  EXPECT_EQ(m_boxes, (std::vector<std::string>{"788"}));
  EXPECT_EQ(view->FirstMonth(), Day(2000, 1, 1));
  ASSERT_EQ(m_seen.selectedDates.size(), 1u);
  EXPECT_EQ(m_seen.selectedDates[0], (std::array<int32_t, 3>{2000, 2, 1}));
  // One pair of states for the whole command, although the first entry was refused in between.
  EXPECT_EQ(m_log.uiStates, (std::vector<int32_t>{0, 1}));
}

// Each day number stands in its own cell with room to its neighbours, at
// the first size and at a large one: on the screen, the ink of 10 ends well
// before the ink of 11 begins.
TEST_F(CalendarWindow, DayNumbersStandApartAtEverySize) {
  CCalendarView* view = Open();
  ASSERT_NE(view, nullptr);
  for (const QSize size : {QSize(330, 480), QSize(1000, 900)}) {
    SCOPED_TRACE(size.width());
    m_frame->resize(size);
    QApplication::processEvents();
    CCalendarMonthCtrl* box = view->Month(1);  // May 1998
    const QImage shot = m_frame->screen()->grabWindow(m_frame->winId()).toImage();
    const QPoint origin = box->mapTo(m_frame, QPoint(0, 0));
    // The background is sampled two pixels inside the bottom right corner of the day area, so no
    // digit may reach there. In the cells, any pixel that differs from it counts as ink.
    const QRgb background = shot.pixel(origin + box->DayRect().bottomRight() - QPoint(2, 2));
    const CMonthGrid grid = box->Grid();
    // The first and last column of ink in a day's cell (-1 for none).
    auto ink = [&](int day, bool last) {
      const QRect cell = grid.CellRect(grid.CellOfDay(day)).translated(origin);
      int found = -1;
      for (int x = cell.left(); x <= cell.right(); ++x)
        for (int y = cell.top(); y <= cell.bottom(); ++y)
          if (shot.pixel(x, y) != background) {
            // The first column with ink is kept unless last is asked for; then each later one
            // replaces it. One pixel is enough for a column, so the scan goes on to the next.
            if (found < 0 || last) found = x;
            break;
          }
      return found;
    };
    const int cellWidth = grid.CellRect(grid.CellOfDay(10)).width();
    int pairs = 0;
    for (int day = 10; day < 31; ++day) {
      if (grid.CellOfDay(day) / 7 != grid.CellOfDay(day + 1) / 7) continue;  // the week ends between them
      ++pairs;
      const int end = ink(day, true), next = ink(day + 1, false);
      ASSERT_GE(end, 0) << day;
      ASSERT_GE(next, 0) << day + 1;
      // Counts the free columns between the two numbers: ink ending at 40 and beginning at 52
      // leaves 11. A cell 40 wide needs 10 of them, and a narrow one never fewer than 3.
      EXPECT_GE(next - end - 1, std::max(3, cellWidth / 4)) << day << " and " << day + 1;
    }
    // The 21 pairs from 10 to 31 span three weeks, so three are skipped at a week's end and 18
    // remain. The floor keeps the test from passing with hardly a pair compared.
    EXPECT_GE(pairs, 15);
  }
}

// The box that refuses a date stands beside the date field, so that the
// user still sees what to correct: the real box, through the menu and keys.
TEST_F(CalendarWindow, TheRefusalOfADateStandsClearOfTheDateField) {
  CCalendarView* view = Open();
  ASSERT_NE(view, nullptr);
  QRect field, box;
  QString typing;
  // Keeps the answerer that was in place, so that it can be put back once the real box has been
  // seen.
  const BoxAnswerer answerer = SetBoxAnswerer({});  // the real box this time
  QTimer driver;
  // The two timers share this count: 0 waits for the dialog, 1 for the box, 2 for the dialog to be
  // left again, and 3 is done.
  int step = 0;
  QObject::connect(&driver, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    if (step == 0) {
      auto* dialog = qobject_cast<CDateInputDialog*>(modal);
      if (!dialog || !dialog->isVisible()) return;
      ++step;
      QWidget* edit = dialog->Edit()->GetEditor();
      // Taken in screen coordinates, as the box's frame is, so that the two rectangles can be
      // compared.
      field = QRect(edit->mapToGlobal(QPoint(0, 0)), edit->size());
      // Into the field, its whole text replaced by a day February does not
      // have, then OK.
      korvtest::DrainPosted();  // what its showing posted (layout, focus) has been handled
      auto* ok = dialog->findChild<QPushButton*>();
      // The chain stops at the first step that fails, leaving its reason in typing. The dialog is
      // then rejected, or the menu command would never return.
      if (!userway::Click(edit, edit->rect().center(), Qt::LeftButton, {}, &typing) ||
          !userway::PressKeys(dialog, QKeySequence(QKeySequence::SelectAll), &typing) ||
          !userway::TypeText(dialog, QStringLiteral("1998/2/30"), &typing) || !ok ||
          !userway::Click(ok, ok->rect().center(), Qt::LeftButton, {}, &typing))
        dialog->reject();
    } else if (step == 2) {
      auto* dialog = qobject_cast<CDateInputDialog*>(modal);
      if (!dialog) return;
      ++step;
      dialog->reject();
    }
  });
  // The box comes up while the dialog's OK is still being pressed: it is
  // answered from a timer of its own.
  QTimer boxDriver;
  QObject::connect(&boxDriver, &QTimer::timeout, [&] {
    auto* message = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (step != 1 || !message || !message->isVisible()) return;
    // The count goes up before the click, so that a later tick does not answer the same box again.
    ++step;
    box = message->frameGeometry();
    QAbstractButton* ok = message->buttons().value(0);
    if (!ok || !userway::Click(ok, ok->rect().center(), Qt::LeftButton, {}, &typing)) message->done(0);
  });
  // Both timers have to run before the menu command, which comes back only after the dialog has
  // closed.
  boxDriver.start(20);
  driver.start(20);
  QString why;
  const bool chosen = userway::ChooseMenuCommand(m_frame, CalCmd_DateEntry, &why);
  // The timers are stopped and the answerer restored before the first ASSERT, which would leave
  // the test at once and skip them.
  driver.stop();
  boxDriver.stop();
  SetBoxAnswerer(answerer);
  ASSERT_TRUE(chosen) << why.toStdString();
  EXPECT_TRUE(typing.isEmpty()) << typing.toStdString();
  ASSERT_EQ(step, 3);
  ASSERT_FALSE(field.isEmpty());
  ASSERT_FALSE(box.isEmpty());
  EXPECT_FALSE(box.intersects(field)) << "box " << box.x() << "," << box.y() << " " << box.width() << "x"
                                      << box.height() << " field " << field.x() << "," << field.y();
  EXPECT_EQ(view->FirstMonth(), Day(1998, 4, 1));  // nothing moved
}

TEST_F(CalendarWindow, AnAnniversaryWrittenElsewhereColoursItsDay) {
  CCalendarView* view = Open();
  ASSERT_NE(view, nullptr);
  CCalendarMonthCtrl* may = view->Month(1);
  int paints = 0;
  struct Counter : QObject {
    int* n;
    explicit Counter(int* count) : n(count) {}
    // Returning false lets the paint go on to the box; the filter only counts.
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) ++*n;
      return false;
    }
  } counter(&paints);
  may->installEventFilter(&counter);
  const auto hasAnniversaryColour = [&] {
    const QImage image = may->grab().toImage();
    const QColor want = ToQColor(CPIMDColor::GetAnniversaryColor());
    const QRect cell = may->Grid().CellRect(may->Grid().CellOfDay(20));
    // The digits are drawn smoothed, thin at this size: a pixel of the
    // colour's hue, clearly tinted, tells the colour.
    for (int y = cell.top(); y <= cell.bottom(); ++y)
      for (int x = cell.left(); x <= cell.right(); ++x) {
        // A grey has no hue, so the saturation is checked first. The hue may then differ from the
        // wanted one by at most 20 degrees.
        const QColor c = image.pixelColor(x, y);
        if (c.hsvSaturation() > 60 && std::abs(c.hsvHue() - want.hsvHue()) <= 20) return true;
      }
    return false;
  };
  EXPECT_FALSE(hasAnniversaryColour());
  // Grabbing the box paints it too, so the count starts again here and only the notice can raise
  // it.
  paints = 0;
  // A second data object stands for the other window: it writes the record itself and then
  // announces the change.
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  // The record's year is 1980, but an anniversary returns yearly, so 20 May 1998 has to take the
  // colour.
  const CPIMTime may20(1980, 5, 20, 0, 0, 0);
  PutAnniversary(&may20, 0, &other);
  ASSERT_EQ(other.BeginAdviseData(), KIT_OK);
  ASSERT_TRUE(WaitFor([&] { return paints > 0; })) << "the notice repaints the months";
  may->removeEventFilter(&counter);
  EXPECT_TRUE(hasAnniversaryColour());
}

TEST_F(CalendarWindow, SendingUnderSecretModeOneHandsOnlyTheOpenRecords) {
  const CPIMTime may20(1980, 5, 20, 0, 0, 0);
  const int32_t open = PutAnniversary(&may20, 0);
  // The same day as the open record, differing only in its secret flag, so that only the secret
  // mode can keep it out.
  PutAnniversary(&may20, 1);
  m_log.secretModes[m_db] = 1;
  CCalendarView* view = Open();
  ASSERT_NE(view, nullptr);
  view->OnCommand(CalCmd_SendMonthDay);
  ASSERT_EQ(m_seen.sent.size(), 1u);
  EXPECT_EQ(m_seen.sent[0], (std::vector<uint32_t>{uint32_t(open)}));
  EXPECT_TRUE(m_boxes.empty());
}

TEST_F(CalendarWindow, SendingFromAnUnreadableDatabaseSaysSoAndSendsNothing) {
  m_log.db = m_db + 999;  // the host names a database that is not there
  CCalendarView* view = Open();
  ASSERT_NE(view, nullptr);
  view->OnCommand(CalCmd_SendAll);
  EXPECT_TRUE(m_seen.sent.empty());
  EXPECT_EQ(m_boxes, (std::vector<std::string>{"785"}));
  // The states come in a pair even when the read fails, so the failure does not leave the host in
  // state 0.
  EXPECT_EQ(m_log.uiStates, (std::vector<int32_t>{0, 1}));
  view->Close();
  EXPECT_EQ(m_log.closed, 1);
}

TEST_F(CalendarWindow, SettingsSearchAndSendMenuStates) {
  CCalendarView* view = Open();
  ASSERT_NE(view, nullptr);
  for (UINT id : {CalCmd_HolidaySettings, CalCmd_WeeklyHolidays, CalCmd_Anniversaries, CalCmd_StartDay})
    view->OnCommand(id);
  // The three holiday and anniversary commands ask the host for the same settings value; only the
  // start day asks for 0.
  EXPECT_EQ(m_seen.settings, (std::vector<int32_t>{0x10001, 0x10001, 0x10001, 0}));
  view->OnCommand(CalCmd_Search);
  ASSERT_EQ(m_log.opened.size(), 1u);
  EXPECT_EQ(m_log.opened[0].kind, WindowKind_Search);
  EXPECT_EQ(m_log.props[HostProp_SearchKinds], 0);
  // What is checked is the returned false, by which the view does not answer for the command. The
  // frame then has to treat it as disabled and refuse to run it.
  bool enabled = true;
  EXPECT_FALSE(view->CommandState(CalCmd_Refresh, &enabled, nullptr));
  EXPECT_FALSE(view->CommandState(CalCmd_Help, &enabled, nullptr));
  EXPECT_FALSE(m_frame->IsCommandEnabled(CalCmd_Refresh));
  EXPECT_FALSE(m_frame->RunCommand(CalCmd_Refresh));
}

TEST_F(CalendarWindow, ImportAndExportOpenTheWizards) {
  CCalendarView* view = Open();
  ASSERT_NE(view, nullptr);
  // Only the beginning of the title is compared, as more may follow it.
  const QString exported = WizardTitleOf(view, CalCmd_Export);
  EXPECT_TRUE(exported.startsWith(QString::fromUtf8("Korvastel ｴｸｽﾎﾟｰﾄ"))) << exported.toStdString();
  const QString imported = WizardTitleOf(view, CalCmd_Import);
  EXPECT_TRUE(imported.startsWith(QString::fromUtf8("Korvastel ｲﾝﾎﾟｰﾄ"))) << imported.toStdString();
  EXPECT_EQ(m_log.uiStates, (std::vector<int32_t>{0, 1, 0, 1}));
  EXPECT_TRUE(m_boxes.empty());
}

TEST_F(CalendarWindow, AnotherDatabaseOpensItsCalendar) {
  int32_t second = 0;
  std::string secondName = "second";
  ASSERT_EQ(m_obj.Create(secondName, &second), KIT_OK);
  CCalendarView* view = Open();
  ASSERT_NE(view, nullptr);
  // The choice is arranged before the command, which asks for it while it runs.
  ChooseInNextDatabaseChoice(second);
  view->OnCommand(CalCmd_OtherDatabase);
  ASSERT_EQ(m_log.opened.size(), 1u);
  EXPECT_EQ(m_log.opened[0].method, HostMethod_OpenWindow);
  EXPECT_EQ(m_log.opened[0].db, second);
  EXPECT_EQ(m_log.opened[0].kind, WindowKind_Calendar);
}


// A new database as Create seeds it: the national holidays kept.
class CalendarHolidays : public korvtest::ModuleTest {
 protected:
  // Built on ModuleTest and not on CalendarDb, whose SetUp removes the seeded records that are
  // tested here.
  CalendarHolidays() : ModuleTest("holidays") {}
};

TEST_F(CalendarHolidays, TheDaysOffInForceAreRedAndTheOldOnesAreNot) {
  struct Case {
    int y, m, d;
    bool red;
  } cases[] = {
      {2026, 12, 23, false}, {2027, 2, 23, true},  // 天皇誕生日 moved
      {2027, 1, 11, true},   {2027, 1, 15, false},  // 成人の日: the second Monday
      {2026, 10, 12, true},  {2026, 10, 10, false}, // スポーツの日: the second Monday
      {2026, 7, 20, true},   {2027, 7, 19, true},   {2027, 7, 20, false},  // 海の日
      {2026, 9, 21, true},   {2026, 9, 15, false},  // 敬老の日
      {2026, 3, 20, true},   {2026, 3, 21, false},  // 春分の日
      {2026, 9, 23, true},   {2026, 8, 11, true},   {2027, 4, 29, true},  {2027, 5, 4, true},
  };
  // The digits are drawn smoothed: thin strokes of the holiday colour may
  // reach no pixel whole, so a pixel counts when it leans the colour's way.
  const QColor red = ToQColor(GetPartsApp()->GetHolidayColor());
  // The pixel test below only makes sense while the holiday colour is a strong red, so that is
  // made sure of first.
  ASSERT_GT(red.red(), 200);
  ASSERT_LT(std::max(red.green(), red.blue()), 60);
  // Red has to exceed the stronger of the other two by more than 100: 255, 120, 120 counts with
  // 135, while 255, 180, 180 with 75 does not.
  const auto reddish = [](const QColor& c) { return c.red() - std::max(c.green(), c.blue()) > 100; };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.y) + "-" + std::to_string(c.m) + "-" + std::to_string(c.d));
    // Noon in Japan on the day: the calendar opens on the months around it.
    const auto day = std::chrono::sys_days(std::chrono::year(c.y) / c.m / c.d);
    // Days since 1970 times 86400 is midnight UTC, and three hours more is noon in Japan, nine
    // hours ahead. 17 May 1998 is day 10363, which gives 895374000. The clock has to be set before
    // the frame, which chooses its months on opening.
    korvtest::CClockScope clock("JST-9", day.time_since_epoch().count() * int64_t{86400} + 3 * 3600);
    QPointer<CCommandFrame> frame = NewCalendarFrame();
    ASSERT_NE(frame, nullptr);
    frame->resize(330, 480);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    CCalendarView* view = CalendarViewOf(frame);
    CCalendarMonthCtrl* box = nullptr;
    // The month number alone finds the box, since six months in a row cannot hold the same month
    // twice.
    for (int k = 0; k < 6; ++k)
      if (view->Month(k)->GetCurrentMonth().GetMonth() == c.m) box = view->Month(k);
    ASSERT_NE(box, nullptr);
    const QImage image = box->grab().toImage();
    const QRect cell = box->Grid().CellRect(box->Grid().CellOfDay(c.d));
    bool shownRed = false;
    for (int y = cell.top(); y <= cell.bottom() && !shownRed; ++y)
      for (int x = cell.left(); x <= cell.right() && !shownRed; ++x) shownRed = reddish(image.pixelColor(x, y));
    EXPECT_EQ(shownRed, c.red);
    // Each window is closed and its events are handled before the next date opens one and changes
    // the clock.
    view->Close();
    QApplication::processEvents();
  }
}

}  // namespace
}  // namespace calendartest
