// The one-month calendar base: its day layout, hit test, the inverted runs
// of a dragged selection, holiday colours and the press it reports.
#include "OneMonthCalCtrl.h"

#include "ColorRef.h"
#include "OwnerWindow.h"
#include "PIMDColor.h"
#include "QuenbyTestDb.h"

#include "ClockScope.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

using quenbytest::OwnerWindow;

TEST(MonthGrid, DayOneFallsUnderItsWeekday) {
  struct Case {
    // start counts from Sunday as 0. The column is the weekday less start, wrapped to a week:
    // Friday 5 from Monday gives 4, Sunday 0 from Monday gives 6.
    int year, month, start, firstColumn;
  } cases[] = {
      {1998, 5, 0, 5},  // 1998-05-01 was a Friday
      {1998, 5, 1, 4},  // weeks from Monday
      {2024, 2, 0, 4},  // a Thursday
      {2024, 9, 0, 0},  // a Sunday
      {2024, 9, 1, 6},
  };
  for (const Case& c : cases) {
    CMonthGrid g;
    g.SetMonth(c.year, c.month);
    g.SetStartDayOfWeek(c.start);
    g.SetRect(QRect(0, 0, 70, 60), 6);
    EXPECT_EQ(g.FirstColumn(), c.firstColumn) << c.year << "-" << c.month;
    EXPECT_EQ(g.DayOfCell(c.firstColumn), 1);
    // For September 2024 from Sunday this asks for cell -1, so an index below the grid must give 0
    // too.
    EXPECT_EQ(g.DayOfCell(c.firstColumn - 1), 0);
    EXPECT_EQ(g.CellOfDay(g.DaysInMonth()), c.firstColumn + g.DaysInMonth() - 1);
  }
  CMonthGrid g;
  g.SetMonth(1998, 5);
  g.SetRect(QRect(10, 10, 70, 60), 6);
  // Seven columns and six rows make cells of 10 x 10; cell 8 is row 1, column 1, so its corner is
  // the grid's own 10 plus 10.
  EXPECT_EQ(g.CellRect(8), QRect(20, 20, 10, 10));
  EXPECT_EQ(g.CellAt(QPoint(25, 25)), 8);
  EXPECT_EQ(g.CellAt(QPoint(5, 5)), -1);
}

// A box as the calendar module makes one: caption strip, header row, days.
class TestMonthBox : public COneMonthCalCtrl {
 public:
  using COneMonthCalCtrl::COneMonthCalCtrl;
  // One bit a day: bit 0 is day 1, so days 1 to 3 are 0b111.
  uint32_t Highlight() const { return m_dwHighlight; }
  void ClearHighlight() {
    m_dwHighlight = 0;
    update();
  }

 protected:
  // The day area takes what the divisions leave over, so no strip of the widget stays uncovered.
  // At 160 x 140 it is 140 x 120, seven columns by six rows.
  void resizeEvent(QResizeEvent*) override {
    const int w = width(), h = height();
    m_rcCaption = QRect(0, 0, w / 8, h);
    m_rcHeader = QRect(w / 8, 0, w - w / 8, h / 7);
    m_rcDay = QRect(w / 8, h / 7, w - w / 8, h - h / 7);
  }
};

TEST(OneMonthCal, OpensOnTheMonthOfTheSuitesClock) {
  // 2031-08-01 00:30 in Japan, still July 31st in UTC.
  korvtest::CClockScope clock("JST-9", 1943278200);
  // No month is set, so this is the date the box picks for itself, and the clock has to be in
  // place first; UTC would give month 7, day 31.
  COneMonthCalCtrl box(nullptr);
  EXPECT_EQ(box.GetCurrentMonth().GetYear(), 2031);
  EXPECT_EQ(box.GetCurrentMonth().GetMonth(), 8);
  EXPECT_EQ(box.GetCurrentMonth().GetDay(), 1);
}

class MonthBox : public quenbytest::SeededDb {
 protected:
  void SetUp() override {
    SeededDb::SetUp();
    m_box = new TestMonthBox(&m_owner);
    m_box->setGeometry(0, 0, 160, 140);  // cells of 20 x 20
    m_box->InitCalendar(m_db, &m_obj);
    m_box->SetStartDayOfWeek(0);
    m_box->SetCurrentMonth(CPIMTime(2024, 2, 14, 0, 0, 0));
    // Qt holds back the resize event of a hidden widget until it is shown, and resizeEvent is
    // where the box gets its areas, so cell positions are read only after this.
    m_owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_owner));
  }
  QPoint CentreOf(int day) { return m_box->Grid().CellRect(m_box->Grid().CellOfDay(day)).center(); }
  // Whether a pixel of the cell is near colour c (text is smoothed at its
  // edges, so few pixels take the colour exactly).
  bool HasColour(const QImage& image, const QRect& r, COLORREF c) {
    const QColor want = ToQColor(c);
    for (int x = r.left(); x <= r.right(); ++x)
      for (int y = r.top(); y <= r.bottom(); ++y) {
        const QColor p = image.pixelColor(x, y);
        if (std::abs(p.red() - want.red()) + std::abs(p.green() - want.green()) + std::abs(p.blue() - want.blue()) < 90)
          return true;
      }
    return false;
  }

  OwnerWindow m_owner;
  TestMonthBox* m_box = nullptr;
};

TEST_F(MonthBox, APressIsReportedAndHitTestedOnDaysOnly) {
  QPoint got;
  m_owner.handlers[0] = [&](WPARAM, LPARAM l) -> LRESULT {
    // lParam points at the sender's QPoint, so the point is copied during the call and the pointer
    // not kept.
    got = *reinterpret_cast<const QPoint*>(l);
    return 0;
  };
  const QPoint at = CentreOf(14);
  QTest::mouseClick(m_box, Qt::LeftButton, {}, at);
  ASSERT_EQ(m_owner.Of(0).size(), 1u);
  EXPECT_EQ(m_owner.Of(0)[0].wParam, reinterpret_cast<WPARAM>(m_box));
  EXPECT_EQ(got, at);

  int cell = -1;
  CPIMTime day;
  ASSERT_EQ(m_box->GetPosOfRect(at, &cell, &day), 1);
  EXPECT_EQ(day, CPIMTime(2024, 2, 14, 0, 0, 0));
  EXPECT_EQ(m_box->GetPosOfRect(QPoint(5, 70), &cell, &day), 0);   // the caption strip
  EXPECT_EQ(m_box->GetPosOfRect(QPoint(30, 5), &cell, &day), 0);   // the header
  // 1 February 2024 is a Thursday in column 4; one cell width of 20 to the left is column 3,
  // inside the day area but empty.
  EXPECT_EQ(m_box->GetPosOfRect(CentreOf(1) - QPoint(20, 0), &cell, &day), 0);  // before day 1
}

TEST_F(MonthBox, RunsOfDaysInvertAndASecondInversionRestoresThem) {
  m_box->InvertDayToDay(CPIMTime(2024, 1, 20, 0, 0, 0), CPIMTime(2024, 2, 3, 0, 0, 0));  // clipped to February
  EXPECT_EQ(m_box->Highlight(), 0b111u);
  // Inversion flips bits, so day 2, already set, goes out: 0b111 becomes 0b101.
  m_box->InvertDayToDay(CPIMTime(2024, 2, 2, 0, 0, 0), CPIMTime(2024, 2, 2, 0, 0, 0));
  EXPECT_EQ(m_box->Highlight(), 0b101u);
  QImage shot = m_box->grab().toImage();
  // A pixel just inside the corner shows the cell's background, away from the digits: black when
  // inverted, white when not.
  EXPECT_EQ(ToColorRef(shot.pixelColor(m_box->Grid().CellRect(m_box->Grid().CellOfDay(1)).topLeft() + QPoint(1, 1))),
            RGB(0, 0, 0));
  EXPECT_EQ(ToColorRef(shot.pixelColor(m_box->Grid().CellRect(m_box->Grid().CellOfDay(2)).topLeft() + QPoint(1, 1))),
            RGB(255, 255, 255));
  m_box->InvertDayToDay(CPIMTime(2024, 3, 1, 0, 0, 0), CPIMTime(2024, 3, 9, 0, 0, 0));  // another month: nothing
  EXPECT_EQ(m_box->Highlight(), 0b101u);
  m_box->ClearHighlight();
  shot = m_box->grab().toImage();
  EXPECT_EQ(ToColorRef(shot.pixelColor(m_box->Grid().CellRect(m_box->Grid().CellOfDay(1)).topLeft() + QPoint(1, 1))),
            RGB(255, 255, 255));
}

TEST_F(MonthBox, HolidaysAndSundaysAreDrawnInTheHolidayColour) {
  const COLORREF holiday = CPIMDColor().GetHolidayColor();
  m_box->SetCurrentMonth(CPIMTime(2024, 1, 1, 0, 0, 0));
  const QImage shot = m_box->grab().toImage();
  // Taken after the change to January, since the same day lies in another cell in February.
  const CMonthGrid g = m_box->Grid();
  EXPECT_TRUE(HasColour(shot, g.CellRect(g.CellOfDay(8)), holiday));   // a seeded holiday: the second Monday
  EXPECT_TRUE(HasColour(shot, g.CellRect(g.CellOfDay(7)), holiday));   // a Sunday
  // The 16th is a plain Tuesday; without it a box painted wholly in the holiday colour would pass.
  EXPECT_FALSE(HasColour(shot, g.CellRect(g.CellOfDay(16)), holiday));
}

}  // namespace
