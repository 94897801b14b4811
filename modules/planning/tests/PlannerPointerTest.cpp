// The planning window's bars under a person's pointer, at the opening zoom:
// the pointer rests on a bar until its balloon shows, and then presses,
// drags, stretches and double-clicks reach the row under the pointer, not
// the balloon. The balloon itself goes when the window stops being the
// active one.
#include "CodePage.h"
#include "HostIds.h"
#include "PIMBalloon.h"
#include "PIMPeriodSchedulePage.h"
#include "PIMPlanPage.h"
#include "PIMPlanner.h"
#include "PlanMDIFrame.h"
#include "PlanPrintSelectDialog.h"
#include "PlanerCommands.h"
#include "PlanerMainFrame.h"
#include "ViewMDIFrame.h"
#include "PlanningTestDb.h"
#include "QuenbyApp.h"
#include "UserWay.h"
#include "WaitFor.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QListWidget>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace planningtest {
namespace {

using korvtest::WaitFor;

class PlannerPointer : public PlanningDb {
 protected:
  void SetUp() override {
    PlanningDb::SetUp();
    GetPartsApp()->SetCurrentDate(D(2026, 5, 6));
    GetPartsApp()->SetStartDayOfWeek(1);
    // Within the screen of the test platform, so every bar's day is on it.
    m_log.props[HostProp_WindowWidth] = 780;
    m_log.props[HostProp_WindowHeight] = 560;
    m_plan = PutPlan(D(2026, 5, 3), D(2026, 5, 10), 0, &m_folder);
    m_milestone = PutMilestone(m_folder, D(2026, 5, 5));
    m_detail = PutDetail(m_folder, D(2026, 5, 4), D(2026, 5, 8), 0);
    const CPIMTime end = D(2026, 5, 8);
    m_period = PutSchedule(D(2026, 5, 4), &end);
  }
  void TearDown() override {
    if (m_frame) m_frame->CloseFrame();
    QApplication::processEvents();
    PlanningDb::TearDown();
  }
  CMainFrame* Open() {
    auto* frame = dynamic_cast<CMainFrame*>(NewPlanerFrame());
    if (!frame) return nullptr;
    m_frame = frame;
    frame->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(frame));
    frame->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(frame));
    // The strip and the day lists come on the loop's next turns.
    EXPECT_TRUE(
        WaitFor([frame] { return !frame->PlanPane()->Loading() && !frame->PicturePane()->DocumentsDue(); }));
    return frame;
  }
  CPlanMDIFrame* Pane() { return m_frame->PlanPane(); }
  // The row of rows showing record id.
  static CPIMPlanner* RowOf(const std::vector<CPIMPlanner*>& rows, int32_t id) {
    for (CPIMPlanner* row : rows)
      if (row->Row().FindItemById(id, 0) >= 0) return row;
    return nullptr;
  }
  static QPoint At(CPIMPlanner* row, int mayDay) { return {row->Row().XOfDate(D(2026, 5, mayDay)), row->Row().BarY()}; }
  // The pointer comes to rest on the bar line at that day: two moves in
  // its cell, as the balloon asks.
  static bool Rest(CPIMPlanner* row, int mayDay) {
    const QPoint p = At(row, mayDay);
    QString why;
    if (!userway::Move(row, p - QPoint(1, 0), Qt::NoButton, &why) || !userway::Move(row, p, Qt::NoButton, &why)) {
      ADD_FAILURE() << why.toStdString();
      return false;
    }
    return row->BalloonVisible();
  }
  static bool DragAlong(CPIMPlanner* row, int fromDay, int toDay) {
    QString why;
    const bool ok = userway::Drag(row, At(row, fromDay), row, At(row, toDay), Qt::LeftButton, {}, &why);
    EXPECT_TRUE(ok) << why.toStdString();
    return ok;
  }
  std::vector<long> Dates(int32_t id) {
    const CSeen s = Seen(id);
    return s.hasEnd ? std::vector<long>{L(s.start), L(s.end)} : std::vector<long>{L(s.start)};
  }

  QPointer<CMainFrame> m_frame;
  int32_t m_folder = 0, m_plan = 0, m_milestone = 0, m_detail = 0, m_period = 0;
};

TEST_F(PlannerPointer, BarsAreDraggedAndStretchedThroughTheirBalloons) {
  struct Case {
    const char* what;
    bool periodStrip;
    int32_t id;  // the record dragged, whose dates are checked
    int fromDay, toDay;
    std::vector<long> dates;
  };
  // Days the opening window shows whole on the screen.
  const Case cases[] = {
      {"a plan bar moved", false, m_plan, 7, 8, {20260504, 20260511}},
      {"a plan's start stretched", false, m_plan, 4, 2, {20260502, 20260511}},
      {"a milestone moved", false, m_milestone, 6, 8, {20260508}},
      {"a period bar moved", true, m_period, 6, 7, {20260505, 20260509}},
  };
  ASSERT_NE(Open(), nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto& rows = c.periodStrip ? Pane()->PeriodPage()->Rows() : Pane()->PlanPage()->Rows();
    CPIMPlanner* row = RowOf(rows, c.id);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(Rest(row, c.fromDay));
    ASSERT_TRUE(DragAlong(row, c.fromDay, c.toDay));
    QApplication::processEvents();
    const std::vector<long> seen = Dates(c.id);
    ASSERT_GE(seen.size(), c.dates.size());
    EXPECT_EQ(std::vector<long>(seen.begin(), seen.begin() + static_cast<long>(c.dates.size())), c.dates);
  }
  EXPECT_TRUE(m_boxes.empty());
}

TEST_F(PlannerPointer, ADragOverFreeDaysAsksForANewPlanAndADoubleClickOpensABar) {
  ASSERT_NE(Open(), nullptr);
  // A free row: a drag over its days asks for a new plan there.
  CPIMPlanner* free = Pane()->PlanPage()->Rows()[1];
  ASSERT_TRUE(Rest(free, 8));
  ASSERT_TRUE(DragAlong(free, 8, 10));
  QApplication::processEvents();
  ASSERT_FALSE(m_log.opened.empty());
  EXPECT_EQ(m_log.opened.back().method, HostMethod_NewRecordWindow);
  EXPECT_EQ(m_log.opened.back().kind, 17);
  EXPECT_EQ(m_log.props[HostProp_StartDate], 20260508);
  EXPECT_EQ(m_log.props[HostProp_EndDate], 20260510);

  // Some time after that drag, as a person's double click comes (Qt tells
  // one by the moments of its two presses).
  CPIMPlanner* row = RowOf(Pane()->PlanPage()->Rows(), m_plan);
  ASSERT_NE(row, nullptr);
  ASSERT_TRUE(Rest(row, 8));
  QString why;
  ASSERT_TRUE(userway::DoubleClick(row, At(row, 8), Qt::LeftButton, {}, &why)) << why.toStdString();
  EXPECT_EQ(m_log.opened.back().method, HostMethod_OpenWindow);
  EXPECT_EQ(m_log.opened.back().kind, 17);
  EXPECT_THAT(m_log.opened.back().ids, ::testing::Contains(static_cast<uint32_t>(m_plan)));
}

TEST_F(PlannerPointer, ADetailPlanIsDraggedInItsPlansView) {
  CMainFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  // The plan view asks which plan: the only one, once the dialog is up
  // (looked for again until it shows, for a few seconds at most).
  auto answer = std::make_shared<std::function<void()>>();
  std::weak_ptr<std::function<void()>> again = answer;
  auto looks = std::make_shared<int>(0);
  *answer = [again, looks] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = dynamic_cast<CPlanPrintSelectDialog*>(w); d && d->isVisible()) {
        d->List()->setCurrentRow(0);
        d->accept();
        return;
      }
    if (auto next = again.lock(); next && ++*looks < 300) QTimer::singleShot(10, [next] { (*next)(); });
  };
  QTimer::singleShot(0, [answer] { (*answer)(); });
  QString why;
  ASSERT_TRUE(userway::ChooseMenuCommand(frame, PlanerCmd_DetailPlansView, &why)) << why.toStdString();
  CPIMPlanner* row = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (row = RowOf(Pane()->PlanPage()->Rows(), m_detail)) != nullptr; }));
  ASSERT_TRUE(Rest(row, 6));
  ASSERT_TRUE(DragAlong(row, 6, 7));
  QApplication::processEvents();
  EXPECT_EQ(Dates(m_detail), (std::vector<long>{20260505, 20260509}));
}

TEST_F(PlannerPointer, ThePeriodStripsBalloonGoesWhenAnotherWindowIsActive) {
  ASSERT_NE(Open(), nullptr);
  CPIMPlanner* row = RowOf(Pane()->PeriodPage()->Rows(), m_period);
  ASSERT_NE(row, nullptr);
  ASSERT_TRUE(Rest(row, 6));
  CPIMBalloon& balloon = Pane()->PeriodPage()->Balloon();
  ASSERT_TRUE(balloon.isVisible());
  // Sized to its date text: one line.
  EXPECT_LT(balloon.height(), 2 * balloon.fontMetrics().lineSpacing());
  QWidget other;
  other.resize(200, 150);
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  EXPECT_FALSE(balloon.isVisible());
}

}  // namespace
}  // namespace planningtest
