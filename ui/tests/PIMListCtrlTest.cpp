// The record list driven as a user drives it: check clicks, keys, double
// clicks, right clicks and drags, and what the owner hears of them.
#include "PIMListCtrl.h"

#include "CodePage.h"
#include "OwnerWindow.h"
#include "SelectTips.h"
#include "WindowStyles.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QHeaderView>
#include <QTest>
#include <QTableView>

namespace {

using quenbytest::OwnerWindow;

// Each test gets a fresh list of four records in a shown window that stands as its owner. Input
// goes to the Qt view inside the list, and the results are read from two sides: the list's own
// getters, and the numbered messages m_owner recorded, fetched with Of(). Rows carry ids 100 to
// 103 and check values 0, 1, 0, 1, which the expected numbers in the tests rest on.
class ListCtrl : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_list.Create(QRect(0, 0, 380, 280), &m_owner, 111, WS_VISIBLE | LVS_REPORT, WS_EX_CLIENTEDGE, 6, 0, 1));
    m_list.InsertColumn(0, "", 1);
    m_list.InsertColumn(1, "", 1);
    m_list.InsertColumn(2, Utf8ToCp932("設定日時"), 1);
    m_list.InsertColumn(3, Utf8ToCp932("内  容"), 1);
    m_list.SetSelWidth({18, 18, 120, 200});
    for (int i = 0; i < 4; ++i)
      m_list.AddData({"", "", "98/05/0" + std::to_string(i + 1), Utf8ToCp932("会議") + std::to_string(i)}, i % 2,
                     100 + i);
    m_owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_owner));
    // Drops whatever filling and showing the list sent, so that a test counts only the messages
    // its own input causes.
    m_owner.Clear();
  }

  QAbstractItemView* View() { return m_list.GetView(); }
  // The point is in viewport coordinates, which is why the mouse events built from it go to the
  // viewport and not to the view.
  QPoint CellCentre(int row, int column) {
    return View()->visualRect(View()->model()->index(row, column)).center();
  }
  // The row must exist: GetData gives null for a row the list does not hold.
  int Check(int row) { return m_list.GetData(row)->m_check; }

  OwnerWindow m_owner;
  // Declared after m_owner so that it is destroyed first, while the owner window still exists.
  CPIMListCtrl m_list{117};
};

TEST_F(ListCtrl, ACheckClickAsksTheOwnerAndKeepsOrRestoresTheValue) {
  // A nonzero answer keeps the new value, zero puts the old one back. Row 0 starts at 0, asks for
  // 1, is answered 1 and shows 1; row 3 starts at 1, asks for 0, is answered 0 and stays at 1.
  struct Case {
    int row;
    LRESULT answer;
    int shownAfter;
  } cases[] = {{0, 1, 1}, {1, 1, 0}, {2, 0, 0}, {3, 0, 1}};
  for (const Case& c : cases) {
    m_owner.Clear();
    m_owner.answers[41] = c.answer;
    // Read before the click, which may change it; the message must carry the opposite value.
    const int before = Check(c.row);
    QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, CellCentre(c.row, 0));
    const auto got = m_owner.Of(41);
    ASSERT_EQ(got.size(), 1u) << "row " << c.row;
    EXPECT_EQ(got[0].wParam, static_cast<WPARAM>(before ? 0 : 1));
    EXPECT_EQ(got[0].lParam, c.row);
    EXPECT_EQ(Check(c.row), c.shownAfter) << "row " << c.row;
  }
  // A click on a text column is no check click.
  m_owner.Clear();
  QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, CellCentre(1, 3));
  EXPECT_TRUE(m_owner.Of(41).empty());
  EXPECT_EQ(m_owner.Of(44).size(), 1u);
}

TEST_F(ListCtrl, AnOwnerThatRefillsTheListWhileAnsweringKeepsItsRows) {
  // Runs inside the click, so the clicked row is gone by the time the list has its answer.
  m_owner.handlers[41] = [this](WPARAM, LPARAM) -> LRESULT {
    m_list.DeleteAllData();
    m_list.AddData({"", "", "x", "y"}, 1, 555);  // the stored state, read again
    m_list.AddData({"", "", "x", "z"}, 0, 556);
    return 1;
  };
  QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, CellCentre(0, 0));
  ASSERT_EQ(m_list.GetItemCount(), 2);
  EXPECT_EQ(m_list.GetData(0)->m_tipID, 555);
  // The refilled row came in as 1. Flipping it after the answer would leave 0 here.
  EXPECT_EQ(Check(0), 1);
  EXPECT_EQ(Check(1), 0);
}

TEST_F(ListCtrl, SelectionByIdsPassesOverUnlistedIdsAndComesBackInRowOrder) {
  // 999 belongs to no row, and 103 is named before 101 to show that the order asked for does not
  // matter.
  CSelectTips wanted{103, 999, 101};
  m_list.SetSelectItems(&wanted);
  CSelectTips got;
  m_list.GetSelectItems(&got);
  EXPECT_EQ(got, (CSelectTips{101, 103}));
  EXPECT_FALSE(m_owner.Of(44).empty());
  EXPECT_EQ(m_owner.Of(44).back().wParam, reinterpret_cast<WPARAM>(&m_list));

  m_list.AllSelectItem();
  // The same object is filled again: its earlier 101 and 103 must be replaced, not added to.
  m_list.GetSelectItems(&got);
  EXPECT_EQ(got, (CSelectTips{100, 101, 102, 103}));
  m_list.DeleteSelectData();
  EXPECT_EQ(m_list.GetItemCount(), 0);
  EXPECT_EQ(m_list.GetData(0), nullptr);
  // The other overload reports a missing row by its return value, here even with no place to copy
  // the record to.
  EXPECT_FALSE(m_list.GetData(0, nullptr));
}

TEST_F(ListCtrl, KeysDoubleClicksRightClicksAndDragsReachTheOwner) {
  const WPARAM self = reinterpret_cast<WPARAM>(&m_list);
  m_list.SetCurSel(2);
  EXPECT_EQ(m_list.GetCurSel(), 2);
  QTest::keyClick(View(), Qt::Key_Delete);
  ASSERT_EQ(m_owner.Of(42).size(), 1u);
  EXPECT_EQ(m_owner.Of(42)[0].wParam, self);
  QTest::keyClick(View(), Qt::Key_Return);
  ASSERT_EQ(m_owner.Of(45).size(), 1u);

  // The owner is not cleared within this test, so counts run on: Return made the first 45, the
  // double click makes the second.
  QTest::mouseDClick(View()->viewport(), Qt::LeftButton, {}, CellCentre(1, 2));
  EXPECT_EQ(m_owner.Of(45).size(), 2u);

  const QPoint at = CellCentre(1, 3);
  QTest::mouseClick(View()->viewport(), Qt::RightButton, {}, at);
  ASSERT_EQ(m_owner.Of(47).size(), 1u);
  EXPECT_EQ(m_owner.Of(47)[0].wParam, self);
  EXPECT_EQ(m_owner.Of(47)[0].point, View()->viewport()->mapToGlobal(at));
  // The menu key comes as a context menu event with no mouse press behind it, so it is sent by
  // hand, to the view itself.
  QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(1, 1), View()->mapToGlobal(QPoint(1, 1)));
  QApplication::sendEvent(View(), &menuKey);
  EXPECT_EQ(m_owner.Of(47).size(), 2u);

  // A drag with the right button is the right drag, not a menu.
  std::vector<int> rightDrags;
  QObject::connect(&m_list, &CPIMListCtrl::beginRightDrag, [&](int row) { rightDrags.push_back(row); });
  QTest::mousePress(View()->viewport(), Qt::RightButton, {}, at);
  // Built by hand so that the event says the right button is held during the move. Its 30 pixels
  // are well over Qt's default drag distance of 10.
  QMouseEvent rightMove(QEvent::MouseMove, at + QPoint(30, 0), View()->viewport()->mapToGlobal(at + QPoint(30, 0)),
                        Qt::NoButton, Qt::RightButton, Qt::NoModifier);
  QApplication::sendEvent(View()->viewport(), &rightMove);
  QTest::mouseRelease(View()->viewport(), Qt::RightButton, {}, at + QPoint(30, 0));
  EXPECT_EQ(rightDrags, std::vector<int>{1});
  EXPECT_EQ(m_owner.Of(47).size(), 2u);

  // A press on a selected row and a move away starts a drag, once.
  m_list.SetCurSel(1);
  QTest::mousePress(View()->viewport(), Qt::LeftButton, {}, at);
  // Eight moves, 5 to 40 pixels out, with the button held. Those after the drag has begun must not
  // announce it again, hence one message 43.
  for (int dx = 5; dx <= 40; dx += 5) {
    QMouseEvent move(QEvent::MouseMove, at + QPoint(dx, 0), View()->viewport()->mapToGlobal(at + QPoint(dx, 0)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(View()->viewport(), &move);
  }
  QTest::mouseRelease(View()->viewport(), Qt::LeftButton, {}, at + QPoint(40, 0));
  ASSERT_EQ(m_owner.Of(43).size(), 1u);
  EXPECT_EQ(m_owner.Of(43)[0].wParam, self);
}

TEST_F(ListCtrl, APressOnARowNotYetSelectedAndAMoveDragsThatRow) {
  // Row 0 is selected but row 2 is pressed, so the press has to move the selection before the drag
  // is announced: the result is 102 alone, without 100.
  m_list.SetCurSel(0);
  const QPoint at = CellCentre(2, 3);
  QTest::mousePress(View()->viewport(), Qt::LeftButton, {}, at);
  for (int dx = 5; dx <= 40; dx += 5) {
    QMouseEvent move(QEvent::MouseMove, at + QPoint(dx, 0), View()->viewport()->mapToGlobal(at + QPoint(dx, 0)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(View()->viewport(), &move);
  }
  QTest::mouseRelease(View()->viewport(), Qt::LeftButton, {}, at + QPoint(40, 0));
  ASSERT_EQ(m_owner.Of(43).size(), 1u);
  CSelectTips dragged;
  m_list.GetSelectItems(&dragged);
  EXPECT_EQ(dragged, (CSelectTips{102}));
}

TEST_F(ListCtrl, AHeadingClickAsksForTheColumnMenu) {
  // The cast is unchecked and holds only in the report view, which SetUp asks for with LVS_REPORT.
  auto* report = static_cast<QTableView*>(View());
  QHeaderView* header = report->horizontalHeader();
  // Ten pixels inside the heading keeps the click off its edge, where a header takes a press as a
  // resize.
  const int x = header->sectionViewportPosition(3) + 10;
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
  ASSERT_EQ(m_owner.Of(40).size(), 1u);
  EXPECT_EQ(m_owner.Of(40)[0].lParam, 3);
}

TEST_F(ListCtrl, ColumnsWidthsTitlesAndViews) {
  EXPECT_EQ(m_list.GetSelWidth(), (std::vector<uint16_t>{18, 18, 120, 200}));
  m_list.SetTitle(3, Utf8ToCp932("ＴＥＬ"));
  EXPECT_EQ(Cp932ToUtf8(m_list.GetTitle(3)), "ＴＥＬ");
  EXPECT_GT(m_list.GetHeaderHeight(), 0);
  EXPECT_GT(m_list.GetItemRect(0).height(), 0);
  EXPECT_TRUE(m_list.GetItemRect(9).isEmpty());

  m_list.SetCurSel(3);
  m_list.ChangeViewStyle(0);
  EXPECT_EQ(m_list.GetViewStyle(), 0);
  EXPECT_EQ(m_list.GetCurSel(), 3);  // the selection survives the change of view
  // A click in the icon view selects the record.
  const QRect icon = m_list.GetItemRect(1);
  // An empty rectangle would give the click below no real place to land.
  ASSERT_FALSE(icon.isEmpty());
  // GetItemRect answers in the list's coordinates, so the point is mapped to the viewport for the
  // click; HitTest below takes it unmapped.
  QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, View()->viewport()->mapFrom(&m_list, icon.center()));
  CSelectTips picked;
  m_list.GetSelectItems(&picked);
  EXPECT_EQ(picked, CSelectTips{101});
  bool onIcon = false;
  EXPECT_EQ(m_list.HitTest(icon.center(), &onIcon), 1);
  m_list.SetCurSel(3);
  m_list.ChangeViewStyle(1);
  EXPECT_EQ(m_list.GetViewStyle(), 1);

  // Row images: the small one in the report's image column, the normal one
  // in the icon view.
  QImage red(16, 16, QImage::Format_RGB32), blue(32, 32, QImage::Format_RGB32);
  // A new QImage has uninitialised pixels, so both are filled before use.
  red.fill(Qt::red);
  blue.fill(Qt::blue);
  m_list.AddSmallIconImage(red);
  m_list.AddIconImage(blue);
  // Mapped the other way here, because grab() draws the whole list and not just the viewport.
  const QPoint imageCell = View()->viewport()->mapTo(&m_list, CellCentre(0, 1));
  EXPECT_EQ(m_list.grab().toImage().pixelColor(imageCell), QColor(Qt::red));
  m_list.ChangeViewStyle(0);
  EXPECT_EQ(m_list.grab().toImage().pixelColor(m_list.GetItemRect(0).center().x(), m_list.GetItemRect(0).top() + 10),
            QColor(Qt::blue));
  m_list.ChangeViewStyle(1);

  // Descending ids turn rows 100 to 103 into 103 to 100. Record 103, selected in row 3 above, ends
  // in row 0.
  m_list.SortItems([](const auto& a, const auto& b) { return a.m_tipID > b.m_tipID; });
  EXPECT_EQ(m_list.GetData(0)->m_tipID, 103);
  EXPECT_EQ(m_list.GetCurSel(), 0);  // the selected record moved with its row
}

}  // namespace

namespace {

TEST_F(ListCtrl, ARowsTextColourReachesTheViewAndSurvivesASort) {
  // RGB() keeps red in the lowest byte, while Qt's QRgb keeps blue there. Pure red and pure blue
  // would change places if the value were passed on unconverted.
  m_list.AddData({"", "", "98/05/09", "red"}, 0, 200, 0, RGB(255, 0, 0));
  m_list.AddData({"", "", "98/05/00", "blue"}, 0, 201, 0, RGB(0, 0, 255));
  // Looks a record up by id because the sort changes its row. Column 3 stands for the whole row.
  const auto colourOf = [&](int32_t id) {
    for (int r = 0; r < m_list.GetItemCount(); ++r)
      if (m_list.GetTipID(r) == id) return View()->model()->index(r, 3).data(Qt::ForegroundRole);
    return QVariant();
  };
  EXPECT_FALSE(colourOf(100).isValid());  // a row given no colour keeps the view's
  EXPECT_EQ(colourOf(200).value<QColor>(), QColor(255, 0, 0));
  // Sorts by the date text: "98/05/00" moves record 201 from the last row to the first, and
  // "98/05/09" puts record 200 last, so both colours have to travel with their records.
  m_list.SortItems([](const auto& a, const auto& b) { return a.m_texts[2] < b.m_texts[2]; });
  EXPECT_EQ(m_list.GetTipID(0), 201);
  EXPECT_EQ(colourOf(201).value<QColor>(), QColor(0, 0, 255));
  EXPECT_EQ(colourOf(200).value<QColor>(), QColor(255, 0, 0));
}

}  // namespace
