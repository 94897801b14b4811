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

class CalendarPointer : public CalendarDb {
 protected:
  void SetUp() override {
    CalendarDb::SetUp();
    m_clock = std::make_unique<korvtest::CClockScope>("JST-9", kPinnedNow);
  }
  void TearDown() override {
    if (m_frame) CalendarViewOf(m_frame)->Close();
    CalendarDb::TearDown();
    m_clock.reset();
  }
  CCalendarView* Open() {
    CCommandFrame* frame = NewCalendarFrame();
    if (!frame) return nullptr;
    frame->resize(330, 480);
    frame->show();
    if (!QTest::qWaitForWindowExposed(frame)) return nullptr;
    frame->activateWindow();
    m_frame = frame;
    QApplication::processEvents();
    return CalendarViewOf(frame);
  }

  std::unique_ptr<korvtest::CClockScope> m_clock;
  QPointer<CCommandFrame> m_frame;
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
