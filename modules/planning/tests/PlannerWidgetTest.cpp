// A planner row and the grip as a person uses them: hover until the balloon
// shows, press, drag, release, and what reached the database.
#include "PIMBalloon.h"
#include "PIMPlanner.h"
#include "PIMPlannerPage.h"
#include "PIMSmoothMoveGrip.h"
#include "PlanningTestDb.h"

#include <gmock/gmock.h>

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

namespace planningtest {
namespace {

using ::testing::ElementsAre;

// The page as the plan page will be: it steps the drag on every move the row forwards.
class CFakePage : public QWidget, public IPIMPlannerPage {
 public:
  void DragStarted(CPIMPlanner*, bool, bool, int kind) override { drags.push_back(kind); }
  void NewRecordRequested(CPIMPlanner*, const CPIMTime& start, const CPIMTime& end, int32_t, int) override {
    // Only the dates are kept, as yyyymmdd numbers.
    requests.push_back({L(start), L(end)});
  }
  void OpenRequested(CPIMPlanner*, int kind, const CSelectTips&) override { opened.push_back(kind); }
  void EscapePressed(CPIMPlanner*) override { ++escapes; }
  void RowMouse(CPIMPlanner* row, const QMouseEvent& event) override {
    if (event.type() != QEvent::MouseMove) return;
    CPIMTime start, end;
    QRect rect;
    COLORREF colour = 0;
    // The four results are thrown away: the call matters because it advances the drag, and without
    // it the row would not follow the test's mouse moves.
    row->GetDragResult(&start, &end, &rect, &colour, row->Row().DisplayRow());
  }
  void RowWheel(CPIMPlanner*, const QWheelEvent&) override {}

  std::vector<int> drags, opened;
  std::vector<std::pair<long, long>> requests;
  int escapes = 0;
};

// Puts a live row over a test database holding one plan, 3 to 10 May, and its milestone on the
// 5th. The tests send mouse and key events to the row, then check what the page was told, which
// boxes and notices came up, and the dates now stored.
class PlannerWidget : public PlanningDb {
 protected:
  void SetUp() override {
    PlanningDb::SetUp();
    // PutPlan fills m_folder, so it must come before PutMilestone, which files the milestone under
    // that folder.
    m_plan = PutPlan(D(2026, 5, 3), D(2026, 5, 10), 0, &m_folder);
    m_milestone = PutMilestone(m_folder, D(2026, 5, 5));
    m_page.resize(400, 60);
    m_balloon.Create(&m_page, nullptr);
    m_row = new CPIMPlanner(nullptr, m_db, &m_obj, FUKURO_PLAN, 15, 1, &m_balloon, &m_page);
    m_row->setGeometry(0, 0, 400, 30);
    m_row->SetPage(&m_page);
    m_row->SetMoveNotice(Notices());
    // Twenty pixels a day from 1 May, so the 400 pixel row shows 1 to 20 May. X() repeats these
    // numbers and has to change with them.
    m_row->SetScale({0x10001, 20, 0, D(2026, 5, 1), D(2026, 6, 9), 1});
    // The items are given by hand, not loaded, so their dates and ids must match the records
    // written above.
    m_row->AddItem({2, D(2026, 5, 3), D(2026, 5, 10), "plan", 0xFF, m_plan, m_folder});
    m_row->AddItem({3, D(2026, 5, 5), D(2026, 5, 5), "milestone", 0xFF00, m_milestone, 0});
    m_page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_page));
  }
  // The middle of a day's cell: day 7 gives 6 * 20 + 10 = 130, in a cell running from 120 to 139.
  static int X(int mayDay) { return (mayDay - 1) * 20 + 10; }
  // Two moves inside one day cell: the balloon shows from the second on.
  void Hover(int x) {
    QTest::mouseMove(m_row, QPoint(x - 1, 15));
    QTest::mouseMove(m_row, QPoint(x, 15));
  }
  // Plan start, plan end, milestone day, in that order, each fetched afresh by Seen(), so a change
  // held only in the row does not show.
  std::vector<long> Dates() {
    const CSeen plan = Seen(m_plan);
    return {L(plan.start), L(plan.end), L(Seen(m_milestone).start)};
  }

  CFakePage m_page;
  CPIMBalloon m_balloon;
  CPIMPlanner* m_row = nullptr;
  int32_t m_folder = 0;
  int32_t m_plan = 0;
  int32_t m_milestone = 0;
};

// Grabbing on the 7th and letting go on the 10th is a shift of three days: the plan goes from 3-10
// to 6-13 May and the milestone from the 5th to the 8th, though only the plan was dragged.
TEST_F(PlannerWidget, DraggingAPlanMovesItWithItsMilestone) {
  Hover(X(7));
  ASSERT_TRUE(m_row->BalloonVisible());
  EXPECT_EQ(m_row->Row().HoverMode(), CPIMPlannerRow::kMove);
  QTest::mousePress(m_row, Qt::LeftButton, {}, QPoint(X(7), 15));
  EXPECT_THAT(m_page.drags, ElementsAre(CPIMPlannerRow::kPlan));
  QTest::mouseMove(m_row, QPoint(X(9), 15));
  QTest::mouseMove(m_row, QPoint(X(10), 15));
  QTest::mouseRelease(m_row, Qt::LeftButton, {}, QPoint(X(10), 15));
  EXPECT_THAT(Dates(), ElementsAre(20260506, 20260513, 20260508));
  EXPECT_TRUE(m_boxes.empty());
  EXPECT_FALSE(m_notices.empty());
}

// The release that follows Escape must not store the shift to the 10th: the dates stay, the page
// hears of one escape and no notice goes out.
TEST_F(PlannerWidget, EscapeMidDragWritesNothing) {
  Hover(X(7));
  QTest::mousePress(m_row, Qt::LeftButton, {}, QPoint(X(7), 15));
  QTest::mouseMove(m_row, QPoint(X(10), 15));
  QTest::keyClick(m_row, Qt::Key_Escape);
  QTest::mouseRelease(m_row, Qt::LeftButton, {}, QPoint(X(10), 15));
  EXPECT_THAT(Dates(), ElementsAre(20260503, 20260510, 20260505));
  EXPECT_EQ(m_page.escapes, 1);
  EXPECT_TRUE(m_notices.empty());
}

TEST_F(PlannerWidget, RecordGoneSinceTheHoverIsReported) {
  Hover(X(7));
  ASSERT_TRUE(m_row->BalloonVisible());
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  // A second object deletes the plan while the row still shows it, so the row finds out only at
  // the press: one box, no tracking, and hover mode kCancelled.
  ASSERT_EQ(other.RemoveTip(m_db, FUKURO_PLAN, CSelectTips{static_cast<uint32_t>(m_plan)}), KIT_OK);
  QTest::mousePress(m_row, Qt::LeftButton, {}, QPoint(X(7), 15));
  EXPECT_THAT(m_boxes, ElementsAre("771"));
  EXPECT_FALSE(m_row->Row().Tracking());
  EXPECT_EQ(m_row->Row().HoverMode(), CPIMPlannerRow::kCancelled);
  QTest::mouseRelease(m_row, Qt::LeftButton, {}, QPoint(X(7), 15));
  // The row stays usable.
  Hover(X(15));
  EXPECT_EQ(m_row->Row().HoverMode(), CPIMPlannerRow::kNewRange);
}

// On the 5th the milestone lies over the plan and the hover picks the milestone. Dragged to the
// 14th, it stops at the plan's end, the 10th, and the plan keeps its own dates.
TEST_F(PlannerWidget, MilestoneDragStaysInsideItsPlan) {
  Hover(X(5));
  ASSERT_EQ(m_row->Row().HoverMode(), CPIMPlannerRow::kMilestoneMove);
  QTest::mousePress(m_row, Qt::LeftButton, {}, QPoint(X(5), 15));
  QTest::mouseMove(m_row, QPoint(X(14), 15));
  QTest::mouseRelease(m_row, Qt::LeftButton, {}, QPoint(X(14), 15));
  EXPECT_THAT(Dates(), ElementsAre(20260503, 20260510, 20260510));
}

// Day 5 opens the milestone (19) and day 8, where only the plan lies, opens the plan (17). Day 20
// is empty, so it asks for a new record starting that day.
TEST_F(PlannerWidget, DoubleClicksOpenOrAskForANewRecord) {
  QTest::mouseDClick(m_row, Qt::LeftButton, {}, QPoint(X(5), 15));
  QTest::mouseDClick(m_row, Qt::LeftButton, {}, QPoint(X(8), 15));
  QTest::mouseDClick(m_row, Qt::LeftButton, {}, QPoint(X(20), 15));
  EXPECT_THAT(m_page.opened, ElementsAre(19, 17));
  ASSERT_EQ(m_page.requests.size(), 1u);
  EXPECT_EQ(m_page.requests[0].first, 20260520);
}

// The grip's parent sees every press, move and release in its own coordinates.
class CGripParent : public QWidget {
 public:
  std::vector<std::pair<QEvent::Type, QPoint>> seen;

 protected:
  void mousePressEvent(QMouseEvent* e) override { seen.push_back({e->type(), e->position().toPoint()}); }
  void mouseReleaseEvent(QMouseEvent* e) override { seen.push_back({e->type(), e->position().toPoint()}); }
  void mouseMoveEvent(QMouseEvent* e) override { seen.push_back({e->type(), e->position().toPoint()}); }
};

// The overlap marks lie on the bar line, one pixel high, under the bars that came later: each is drawn right
// after the bar whose addition made it, so the later bars cover it and the marks of the last bar show on top.
TEST(PlannerPaint, OverlapMarksAreDrawnInTheOrderTheyWereMade) {
  QWidget page;
  CPIMPlanner row(nullptr, 0, nullptr, FUKURO_PERIODSCHEDULE, 18, 0, nullptr, &page);
  row.setGeometry(0, 0, 400, 25);
  row.SetScale({0x10001, 20, 0, D(2026, 5, 1), D(2026, 5, 20), 0});
  const COLORREF red = 0x0000FF, green = 0x00FF00, blue = 0xFF0000;  // 0x00BBGGRR
  // Bar b meets a on days 5 to 10, which makes a red mark; c meets both on days 7 and 8, making a
  // red mark and then a green one.
  row.AddItem({5, D(2026, 5, 1), D(2026, 5, 10), "a", red, 1, 0});
  row.AddItem({5, D(2026, 5, 5), D(2026, 5, 12), "b", green, 2, 0});
  row.AddItem({5, D(2026, 5, 7), D(2026, 5, 8), "c", blue, 3, 0});
  QImage image(400, 25, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter p(&image);
    row.Draw(&p, QRect(0, 0, 400, 25), 0);
  }
  auto at = [&](int mayDay, int y) { return image.pixelColor((mayDay - 1) * 20 + 10 + 4, y); };
  const int bar = 18;
  EXPECT_EQ(at(2, bar), QColor(Qt::red)) << "bar a alone";
  EXPECT_EQ(at(6, bar), QColor(Qt::red)) << "b's mark with a, over b's line";
  EXPECT_EQ(at(6, bar - 1), QColor(Qt::green)) << "b's line above its mark";
  EXPECT_EQ(at(7, bar), QColor(Qt::green)) << "c's marks: with a, then with b on top";
  EXPECT_EQ(at(7, bar - 1), QColor(Qt::blue)) << "c's line above them";
  EXPECT_EQ(at(9, bar), QColor(Qt::red)) << "c's line ends; b's mark with a again";
  EXPECT_EQ(at(11, bar), QColor(Qt::green)) << "b alone";
}

// Capture must outlast the first button's release and end only when no button is held. The events
// after the first press are built by hand, so each states both the button that changed and the
// buttons still down.
TEST(SmoothMoveGrip, KeepsTheMouseWhileTheOtherButtonIsHeld) {
  CGripParent parent;
  parent.resize(200, 100);
  auto* grip = new CPIMSmoothMoveGrip(&parent);
  grip->setGeometry(50, 40, 20, 20);
  parent.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
  QTest::mousePress(grip, Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_EQ(parent.seen.size(), 1u);
  // The grip sits at (50, 40), so its point (5, 5) is (55, 45) to the parent.
  EXPECT_EQ(parent.seen[0].second, QPoint(55, 45));
  // The right button joins; the left goes up while the right is held.
  QMouseEvent rightDown(QEvent::MouseButtonPress, QPointF(6, 5), grip->mapToGlobal(QPointF(6, 5)), Qt::RightButton,
                        Qt::LeftButton | Qt::RightButton, Qt::NoModifier);
  QCoreApplication::sendEvent(grip, &rightDown);
  QMouseEvent leftUp(QEvent::MouseButtonRelease, QPointF(6, 5), grip->mapToGlobal(QPointF(6, 5)), Qt::LeftButton,
                     Qt::RightButton, Qt::NoModifier);
  QCoreApplication::sendEvent(grip, &leftUp);
  EXPECT_TRUE(grip->Captured());
  EXPECT_EQ(QWidget::mouseGrabber(), grip);
  // Neither the right press nor the left release reached the parent: it still knows just the first
  // press.
  EXPECT_EQ(parent.seen.size(), 1u);
  QMouseEvent moved(QEvent::MouseMove, QPointF(9, 5), grip->mapToGlobal(QPointF(9, 5)), Qt::NoButton, Qt::RightButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(grip, &moved);
  QMouseEvent rightUp(QEvent::MouseButtonRelease, QPointF(9, 5), grip->mapToGlobal(QPointF(9, 5)), Qt::RightButton,
                      Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(grip, &rightUp);
  EXPECT_FALSE(grip->Captured());
  EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
  ASSERT_EQ(parent.seen.size(), 3u);
  EXPECT_EQ(parent.seen[1], std::make_pair(QEvent::MouseMove, QPoint(59, 45)));
  EXPECT_EQ(parent.seen[2].first, QEvent::MouseButtonRelease);
}

}  // namespace
}  // namespace planningtest
