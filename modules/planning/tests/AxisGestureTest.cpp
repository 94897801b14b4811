// Gestures on the date axis, fed as event sequences with ticks: the mode,
// the axis, the mouse hold, cursor and timer, and one "view moved" per
// gesture only when something moved.
#include "PIMAxisGesture.h"
#include "PIMDateAxis.h"
#include "PlanTestDays.h"
#include "PlanningCursors.h"

#include <gtest/gtest.h>

namespace {

using plantest::D;
using plantest::L;

using G = CPIMAxisGesture;

class AxisGesture : public ::testing::Test {
 protected:
  // Day scale, 50 pixels a day, 10 May 2026 at the left edge of pages that
  // run from x 100 to 800 of the frame.
  void Make(G::Profile profile) {
    m_axis.SetRulerWidth(700);
    m_axis.SetState(CPIMDateAxis::kDay, 50, D(2026, 5, 10), 0);
    m_axis.UpdateRange();
    m_gesture = std::make_unique<G>(m_axis, profile);
    m_gesture->SetGeometry({0, 800, 100, 800, 40, 300});
    m_gesture->SetRows(3, 10);
    m_gesture->onViewMoved = [this] { ++m_moved; };
    m_gesture->onDaySelected = [this](const CPIMTime& d) { m_selected.push_back(L(d)); };
    m_gesture->onScrolling = [this](bool on) { m_scrolling.push_back(on); };
    m_gesture->onRefresh = [this] { ++m_refreshes; };
    m_gesture->onItemDragStep = [this](int) { return ++m_steps, true; };
  }
  CPIMDateAxis m_axis;
  std::unique_ptr<G> m_gesture;
  int m_moved = 0, m_refreshes = 0, m_steps = 0;
  std::vector<long> m_selected;
  std::vector<bool> m_scrolling;
};

TEST_F(AxisGesture, GripDragGlidesAndReportsOnceAtTheEnd) {
  Make(G::kPlanPane);
  G& g = *m_gesture;
  g.Press(G::kLeft, 50, 20, G::kGrip, G::kLeft);
  EXPECT_EQ(g.Mode(), 2);
  EXPECT_TRUE(g.TimerOn());
  g.Move(52, 20, G::kLeft);  // under 3 pixels: nothing
  EXPECT_EQ(L(m_axis.RangeStart()), 20260510);
  g.Move(150, 20, G::kLeft);  // two days to the right
  EXPECT_EQ(L(m_axis.RangeStart()), 20260508);
  EXPECT_EQ(m_moved, 0);
  g.Release(G::kLeft, 150, 20, G::kGrip, 0);
  EXPECT_EQ(g.Mode(), 0);
  EXPECT_FALSE(g.TimerOn());
  EXPECT_EQ(m_moved, 1);
  // A press and release that moved nothing reports nothing.
  g.Press(G::kRight, 50, 20, G::kGrip, G::kRight);
  g.Release(G::kRight, 50, 20, G::kGrip, 0);
  EXPECT_EQ(m_moved, 1);
}

TEST_F(AxisGesture, SpinsStepOneWholeCellAndAlwaysReport) {
  Make(G::kPlanPane);
  G& g = *m_gesture;
  g.Spin(1);
  EXPECT_EQ(L(m_axis.RangeStart()), 20260511);
  g.Spin(-1);
  EXPECT_EQ(L(m_axis.RangeStart()), 20260510);
  EXPECT_EQ(m_moved, 2);
  // Off a cell edge, a step first aligns the view.
  m_axis.SetState(CPIMDateAxis::kDay, 50, D(2026, 5, 10), 30);
  m_axis.UpdateRange();
  ASSERT_EQ(m_axis.StartOffset(), -20);
  g.Spin(-1);
  EXPECT_EQ(L(m_axis.RangeStart()), 20260508);
  EXPECT_EQ(m_axis.StartOffset(), 0);
  m_axis.SetState(CPIMDateAxis::kDay, 50, D(2026, 5, 10), 30);
  m_axis.UpdateRange();
  g.Spin(1);
  EXPECT_EQ(L(m_axis.RangeStart()), 20260510);
  EXPECT_EQ(m_axis.StartOffset(), 0);
  m_axis.SetState(CPIMDateAxis::kNarrowMonth, 100, D(2026, 5, 1), 0);
  m_axis.UpdateRange();
  g.Spin(1);
  EXPECT_EQ(L(m_axis.RangeStart()), 20260601);
}

TEST_F(AxisGesture, GripDragGoesOnWhileTheOtherButtonIsHeld) {
  Make(G::kPlanPane);
  G& g = *m_gesture;
  g.Press(G::kLeft, 50, 20, G::kGrip, G::kLeft);
  g.Release(G::kLeft, 50, 20, G::kGrip, G::kRight);
  EXPECT_EQ(g.Mode(), 2);
  g.Move(50, 20, 0);  // no button any more
  EXPECT_EQ(g.Mode(), 0);
}

TEST_F(AxisGesture, TickRunsTowardTheEdgeTheCursorIsAt) {
  Make(G::kPlanPane);
  G& g = *m_gesture;
  g.Press(G::kLeft, 400, 20, G::kGrip, G::kLeft);
  g.Move(500, 20, G::kLeft);  // speed +100: the content moves right, earlier days come in
  ASSERT_EQ(L(m_axis.RangeStart()), 20260508);
  g.Tick(-5, 20);  // held left of the frame: the speed turns negative
  EXPECT_EQ(g.Speed(), -100);
  EXPECT_EQ(L(m_axis.RangeStart()), 20260510);
  g.Tick(810, 20);
  EXPECT_EQ(g.Speed(), 100);
  EXPECT_EQ(L(m_axis.RangeStart()), 20260508);
  g.Tick(400, 20);  // inside: no glide
  EXPECT_EQ(L(m_axis.RangeStart()), 20260508);
}

TEST_F(AxisGesture, RightButtonZoomKeepsTheDatesEdge) {
  Make(G::kPlanPane);
  G& g = *m_gesture;
  const int x = 100 + 160;  // in 13 May's cell, which starts at page x 150
  g.Press(G::kRight, x, 100, G::kPointer, G::kRight);
  EXPECT_EQ(g.Mode(), 1);
  EXPECT_TRUE(g.Captured());
  EXPECT_EQ(g.Cursor(), G::kZoomCursor);
  g.Move(x + 6, 100, G::kRight);
  EXPECT_EQ(m_axis.BaseWidth(), 56);
  EXPECT_EQ(m_axis.DateToX(D(2026, 5, 13)), 150);
  g.Move(x + 6, 100, 0);  // the button went up elsewhere
  EXPECT_EQ(g.Mode(), 0);
  EXPECT_FALSE(g.Captured());
  EXPECT_EQ(g.Cursor(), 0);
  g.Release(G::kRight, x, 100, G::kPointer, 0);
  EXPECT_EQ(m_moved, 1);
}

TEST_F(AxisGesture, RulerClickSelectsOnlyTheSameDayInDayCells) {
  Make(G::kPlanPane);
  G& g = *m_gesture;
  g.Press(G::kLeft, 110, 5, G::kRuler, G::kLeft);
  g.Release(G::kLeft, 140, 5, G::kRuler, 0);
  g.Press(G::kLeft, 110, 5, G::kRuler, G::kLeft);
  g.Release(G::kLeft, 160, 5, G::kRuler, 0);
  EXPECT_EQ(m_selected, std::vector<long>{20260510});
  m_axis.SetState(CPIMDateAxis::kNarrowMonth, 100, D(2026, 5, 1), 0);
  m_axis.UpdateRange();
  g.Press(G::kLeft, 110, 5, G::kRuler, G::kLeft);
  g.Release(G::kLeft, 110, 5, G::kRuler, 0);
  EXPECT_EQ(m_selected.size(), 1u);
}

TEST_F(AxisGesture, PlanPanePansBothWaysWithNineCursors) {
  Make(G::kPlanPane);
  G& g = *m_gesture;
  g.Press(G::kMiddle, 400, 150, G::kPointer, G::kMiddle);
  EXPECT_EQ(g.Mode(), 5);
  EXPECT_EQ(g.Cursor(), 144);
  struct Step {
    int x, y, cursor, firstRow;
  };
  const Step steps[] = {{410, 160, 144, 3}, {300, 150, 146, 3}, {500, 150, 145, 3}, {400, 100, 148, 2},
                        {300, 100, 149, 1}, {500, 100, 147, 0}, {400, 200, 151, 1}, {300, 200, 152, 2},
                        {500, 200, 150, 3}};
  for (const Step& s : steps) {
    g.Tick(s.x, s.y);
    EXPECT_EQ(g.Cursor(), s.cursor) << s.x << "," << s.y;
    EXPECT_EQ(g.FirstRow(), s.firstRow) << s.x << "," << s.y;
  }
  g.Tick(300, 150);  // the steps above cancelled out: this one moves the view
  g.Release(G::kMiddle, 400, 150, G::kPointer, 0);
  EXPECT_EQ(g.Mode(), 0);
  EXPECT_FALSE(g.Captured());
  EXPECT_EQ(m_moved, 1);
}

TEST_F(AxisGesture, PlanPaneZoomsWhileCtrlIsHeldAndScrollsRows) {
  Make(G::kPlanPane);
  G& g = *m_gesture;
  g.Wheel(-120, false);
  EXPECT_EQ(g.FirstRow(), 4);
  g.CtrlDown(450, true);
  EXPECT_EQ(g.Mode(), 4);
  EXPECT_TRUE(g.Captured());
  g.Wheel(120, true);
  EXPECT_EQ(m_axis.BaseWidth(), 44);
  g.FocusLost();  // ends without a report
  EXPECT_EQ(g.Mode(), 0);
  EXPECT_EQ(m_moved, 0);
  g.CtrlDown(450, true);
  g.Wheel(-120, true);
  g.CtrlUp();
  EXPECT_EQ(m_moved, 1);
  g.CtrlDown(450, false);  // the centre is not over the pages
  EXPECT_EQ(g.Mode(), 0);
}

TEST_F(AxisGesture, ItemDragScrollsAtThePagesEdgesAndEndsWithAKey) {
  Make(G::kPlanPane);
  G& g = *m_gesture;
  g.ItemDragStart(true, true, 2);
  EXPECT_EQ(g.Mode(), 3);
  g.Press(G::kLeft, 400, 100, G::kPointer, G::kLeft);
  EXPECT_TRUE(g.TimerOn());
  g.Move(400, 100, G::kLeft);
  g.Move(450, 100, G::kLeft);
  EXPECT_EQ(g.Speed(), 50);
  g.Tick(790, 100);  // inside: nothing moves
  EXPECT_EQ(L(m_axis.RangeStart()), 20260510);
  g.Tick(805, 100);  // right of the pages: later days come in
  EXPECT_EQ(L(m_axis.RangeStart()), 20260511);
  g.Tick(400, 20);  // above the rows
  EXPECT_EQ(g.FirstRow(), 2);
  g.OtherKeyDown();
  EXPECT_EQ(g.Mode(), 0);
  EXPECT_EQ(m_moved, 1);
  EXPECT_GT(m_steps, 0);
}

TEST_F(AxisGesture, PicturePaneZoomsWithCtrlAndMiddleInScrollingMode) {
  Make(G::kPicturePane);
  G& g = *m_gesture;
  g.Press(G::kMiddle, 400, 100, G::kPointer, G::kMiddle, true);
  EXPECT_EQ(g.Mode(), 4);
  EXPECT_EQ(m_scrolling, std::vector<bool>{true});
  g.Tick(410, 100);  // within 20 pixels: nothing
  EXPECT_EQ(m_axis.BaseWidth(), 50);
  g.Tick(450, 100);
  EXPECT_EQ(m_axis.BaseWidth(), 56);
  g.Release(G::kMiddle, 450, 100, G::kPointer, 0);
  EXPECT_FALSE(g.TimerOn());
  EXPECT_EQ(g.Mode(), 4);
  g.CtrlUp();
  EXPECT_EQ(g.Mode(), 0);
  EXPECT_EQ(m_scrolling, (std::vector<bool>{true, false}));
  EXPECT_EQ(m_refreshes, 1);
  EXPECT_EQ(m_moved, 1);
}

TEST_F(AxisGesture, PicturePanePansOnlySideways) {
  Make(G::kPicturePane);
  G& g = *m_gesture;
  g.Wheel(-120, false);
  EXPECT_EQ(g.FirstRow(), 3);
  g.Press(G::kMiddle, 400, 150, G::kPointer, G::kMiddle);
  g.Tick(400, 20);
  EXPECT_EQ(g.Cursor(), 144);
  g.Tick(300, 20);
  EXPECT_EQ(g.Cursor(), 146);
  EXPECT_EQ(L(m_axis.RangeStart()), 20260508);
  g.Release(G::kMiddle, 300, 20, G::kPointer, 0);
  EXPECT_EQ(m_refreshes, 1);
  EXPECT_EQ(m_moved, 1);
}

}  // namespace

namespace {

TEST(PlanningCursors, EveryCursorTheGesturesNameIsThere) {
  for (int n : {132, 133, 134, 144, 145, 146, 147, 148, 149, 150, 151, 152}) {
    EXPECT_TRUE(HasPlanningCursor(n)) << n;
    EXPECT_EQ(PlanningCursor(n).shape(), Qt::BitmapCursor) << n;
  }
  EXPECT_EQ(PlanningCursor(0).shape(), Qt::ArrowCursor);
}

}  // namespace
