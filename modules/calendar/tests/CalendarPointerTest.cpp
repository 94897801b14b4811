// The calendar's buttons under a person's pointer: resting on one shows
// its balloon, and a press at the pointer reaches the button, not the
// balloon.
#include "CalendarCommands.h"
#include "CalendarDays.h"
#include "CalendarFrame.h"
#include "CalendarTestHost.h"
#include "CalendarView.h"
#include "CommandFrame.h"
#include "PIMButton.h"
#include "ShownBalloon.h"
#include "UserWay.h"

#include <QApplication>
#include <QCursor>
#include <QPointer>
#include <QTest>

#include <memory>

namespace calendartest {
namespace {

class CalendarPointer : public CalendarWindowDb {
 protected:
  CCalendarView* Open() {
    CCalendarView* v = OpenCalendar();
    if (v) m_frame->activateWindow();
    QApplication::processEvents();
    return v;
  }
};

TEST_F(CalendarPointer, APressAtThePointerUnderAButtonsBalloonReachesTheButton) {
  CCalendarView* view = Open();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->FirstMonth(), Day(1998, 4, 1));
  CPIMButton* forward = view->Button(CalCmd_Forward3Months);
  QString why;
  CPIMBalloon* balloon = korvtest::RestForBalloon(forward, &why);
  ASSERT_NE(balloon, nullptr) << why.toStdString();
  EXPECT_EQ(balloon->text(), QStringLiteral("３ヶ月進む"));
  EXPECT_FALSE(balloon->geometry().contains(QCursor::pos()));
  ASSERT_TRUE(userway::Click(forward, forward->rect().center(), Qt::LeftButton, {}, &why)) << why.toStdString();
  EXPECT_EQ(view->FirstMonth(), Day(1998, 7, 1));
}

}  // namespace
}  // namespace calendartest
