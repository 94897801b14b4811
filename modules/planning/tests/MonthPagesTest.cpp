// The month page and panel bases: day records, the counts they paint, the
// grid style's cell sizes and the mouse messages they hand on.
#include "PIMCalendarPage.h"
#include "PIMListPage.h"
#include "PlanTestDays.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTest>

namespace {

using plantest::D;

TEST(ListPage, CountsLeaveSecretsOutOnlyInSecretMode) {
  CPIMListPage page;
  // The packed 65537 counts as 3 items outside secret mode and as 2 in it, while the second count,
  // 2, comes back as it was given.
  page.AddScheduleDay(3, 65537, 2, {"a", "b", "c"}, {1, 2, 3}, {10, 11, 12}, {0, 0, 1});
  page.AddDocumentDay(4, 3, {"x", "y", "z"}, {20, 21, 22}, {7, 8, 9});
  auto counts = page.DayCounts(1);
  EXPECT_EQ(counts[0].countA, 3);
  EXPECT_EQ(counts[0].countB, 2);
  page.SetSecretMode(1);
  counts = page.DayCounts(1);
  EXPECT_EQ(counts[0].countA, 2);
  // Document panels leave out records flagged secret, one by one.
  counts = page.DayCounts(0);
  // The document count is taken as a plain number: 65537 less the one record whose flag is 1 in
  // {0, 0, 1}.
  EXPECT_EQ(counts[0].countA, 65537 - 1);
  EXPECT_EQ(counts[1].countA, 3);
  EXPECT_EQ(counts[1].countB, 0);
}

TEST(ListPage, DayObjectsNeedTheirDay) {
  CPIMListPage page;
  page.AddDocumentDay(4, 1, {"x"}, {20}, {7});
  const QPixmap picture(4, 4);
  // No records were added for day 5, so nothing is stored and day 4 keeps its null slot. The page
  // holds the pointer itself, so the picture must outlive its use there.
  EXPECT_EQ(page.SetDayObjects(5, {&picture}), 0);
  EXPECT_EQ(page.Days()[0].objects, std::vector<const QPixmap*>{nullptr});
  EXPECT_EQ(page.SetDayObjects(4, {&picture}), 1);
  EXPECT_EQ(page.Days()[0].objects[0], &picture);
}

TEST(ListPage, GridCellsAndListDays) {
  CPIMListPage page;
  page.resize(703, 140);
  page.SetHeaderHeight(20);
  page.SetMonth(CPIMListPage::kGridStyle, 703, D(2026, 12, 1));
  // 703 / 7 gives 100 with 3 pixels left over, half of which is the offset of 1; (140 - 20) / 6
  // gives the height of 20.
  EXPECT_EQ(page.CellWidth(), 100);
  EXPECT_EQ(page.CellHeight(), 20);
  EXPECT_EQ(page.XOffset(), 1);
  EXPECT_EQ(page.DayAt(250, 25), 1);  // December 2026 begins in the third column
  page.SetMonth(CPIMListPage::kListStyle | 1, 40, D(2026, 5, 10));
  // In list style the 40 is one day's width, so x = 85 lies in the third column, two days after 10
  // May.
  EXPECT_EQ(page.DateAtX(85).PIMTimeToLong(), 20260512);
}

class CSeen : public QWidget {
 public:
  std::vector<QEvent::Type> seen;

 protected:
  void mousePressEvent(QMouseEvent* e) override { seen.push_back(e->type()); }
  void mouseReleaseEvent(QMouseEvent* e) override { seen.push_back(e->type()); }
  void mouseMoveEvent(QMouseEvent* e) override { seen.push_back(e->type()); }
};

void Send(QWidget* to, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held) {
  QMouseEvent e(type, QPointF(5, 5), to->mapToGlobal(QPointF(5, 5)), button, held, Qt::NoModifier);
  QCoreApplication::sendEvent(to, &e);
}

TEST(MonthPages, MouseGoesOnToTheParent) {
  CSeen parent;
  // Qt hands a widget moves without a button only while tracking is on; the list page's move below
  // needs this.
  parent.setMouseTracking(true);
  auto* list = new CPIMListPage(&parent);
  auto* month = new CPIMCalendarPage(&parent);
  month->SetPageStyle(0x10000);
  for (QWidget* page : {static_cast<QWidget*>(list), static_cast<QWidget*>(month)}) {
    Send(page, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);  // the page's own
    Send(page, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton);
    Send(page, QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoButton);
  }
  // Two pages each pass on the right press and the middle release; the left press stays with the
  // page.
  EXPECT_EQ(parent.seen.size(), 4u);
  parent.seen.clear();
  Send(list, QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
  Send(month, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(parent.seen.size(), 1u);  // a month page passes a move only with both buttons
  Send(month, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton | Qt::RightButton);
  EXPECT_EQ(parent.seen.size(), 2u);
}

}  // namespace
