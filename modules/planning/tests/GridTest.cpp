// Month grids: where each day sits for every first weekday, how the item
// bars of a cell are packed, packed counts, the click rule and one painted
// month with today's frame and a holiday.
#include "ColorRef.h"
#include "PIMDColor.h"
#include "PIMDatePage.h"
#include "PlanningTestDb.h"
#include "QuenbyApp.h"

#include <gmock/gmock.h>

#include <QImage>
#include <QPainter>

namespace planningtest {
namespace {

CPIMDateGrid Month(int year, int month, int startDay, int cw = 40, int ch = 20, int header = 0, int style = 0) {
  CPIMDateGrid g;
  g.SetStartDay(startDay);
  g.SetGeometry(header, cw * 7, QRect(0, 0, cw * 7, header + ch * 6));
  g.SetMonthData(cw, ch, D(year, month, 1), D(2000, 1, 1), 0, CPIMTime::GetDaysInMonth(year, month), style);
  return g;
}

TEST(DateGrid, DaysSitUnderTheirWeekdayForEveryFirstWeekday) {
  // December 2026 begins on a Tuesday and has 31 days.
  struct Case {
    int startDay, firstColumn, lastColumn, lastRow;
  };
  const Case cases[] = {{0, 2, 4, 4}, {1, 1, 3, 4}, {2, 0, 2, 4}, {3, 6, 1, 5},
                        {4, 5, 0, 5}, {5, 4, 6, 4}, {6, 3, 5, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.startDay);
    const CPIMDateGrid g = Month(2026, 12, c.startDay);
    EXPECT_EQ(g.FirstDayColumn(), c.firstColumn);
    int column = -1, row = -1;
    ASSERT_TRUE(g.CellOfDay(1, &column, &row));
    EXPECT_EQ(column, c.firstColumn);
    EXPECT_EQ(row, 0);
    ASSERT_TRUE(g.CellOfDay(31, &column, &row));
    EXPECT_EQ(column, c.lastColumn);
    EXPECT_EQ(row, c.lastRow);
    EXPECT_FALSE(g.CellOfDay(32, &column, &row));
    EXPECT_FALSE(g.CellOfDay(0, &column, &row));
  }
}

TEST(DateGrid, FebruaryStartingOnTheFirstWeekdayFillsFourRows) {
  const CPIMDateGrid g = Month(2026, 2, 0);  // 1 February 2026 is a Sunday
  EXPECT_EQ(g.FirstDayColumn(), 0);
  EXPECT_EQ(g.DayNumberSourceX(0), 40 * 6);  // day 1 is the strip's seventh cell
  for (int r = 0; r < 4; ++r) EXPECT_GT(g.DayNumberWidth(r), 0) << r;
  EXPECT_LE(g.DayNumberWidth(4), 0);
}

TEST(DateGrid, BarsArePackedIntoRows) {
  struct Case {
    const char* name;
    CPIMDayCount entry;
    int variant;
    std::vector<QRect> rows;
  };
  // Day 1 of February 2026 is at column 0, row 0; the indent is 14, a full row 25 wide.
  const Case cases[] = {
      {"25 items in 3 rows of 4", {1, 25, 0}, 0, {QRect(15, 2, 25, 4), QRect(15, 7, 25, 4), QRect(15, 12, 25, 4)}},
      {"a short row", {1, 3, 0}, 0, {QRect(15, 2, 18, 4)}},
      {"none", {1, 0, 0}, 0, {}},
      {"only the lower half", {1, 0, 3}, 1, {QRect(15, 11, 18, 4)}},
      {"both halves", {1, 2, 1}, 1, {QRect(15, 2, 12, 4), QRect(15, 11, 6, 4)}},
      {"a day outside the month", {29, 2, 0}, 0, {}},
  };
  const CPIMDateGrid g = Month(2026, 2, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(g.BarRows(c.entry, c.variant), c.rows);
  }
  const CPIMDateGrid bare = Month(2026, 2, 0, 40, 20, 0, CPIMDateGrid::kBareGrid);
  EXPECT_EQ(bare.BarRows({1, 1, 0}, 0), std::vector<QRect>{QRect(2, 2, 6, 4)});
}

TEST(DateGrid, PackedCountsLeaveSecretsOutOnlyInSecretMode) {
  EXPECT_EQ(ShownCount(65537, false), 3);
  EXPECT_EQ(ShownCount(65537, true), 2);
  EXPECT_EQ(ShownCount(4, true), 4);
}

TEST(DateGrid, ClickRuleAndCellSizes) {
  int cw = 0, ch = 0, xo = 0;
  CPIMDateGrid::CellSizeFor(703, 140, 20, &cw, &ch, &xo);
  EXPECT_EQ(cw, 100);
  EXPECT_EQ(ch, 20);
  EXPECT_EQ(xo, 1);
  EXPECT_EQ(L(CPIMDateGrid::ListDateAtX(D(2026, 5, 1), 10, 40, 85)), 20260512);

  const CPIMDateGrid g = Month(2026, 12, 0, 40, 20, 16);  // day 1 at column 2
  struct Case {
    int x, y, day;
  };
  const Case cases[] = {{85, 20, 1}, {5, 20, 0}, {300, 5, 5}, {279, 20, 5}, {170, 16 + 20 * 4 + 3, 31},
                        {200, 16 + 20 * 5 + 3, 0}};
  for (const Case& c : cases) EXPECT_EQ(g.DayAt(c.x, c.y), c.day) << c.x << "," << c.y;
  for (int size : {0, 6}) {
    CPIMDateGrid tiny = Month(2026, 12, 0, size / 7, 0, 0);
    EXPECT_EQ(tiny.DayAt(3, 3), 0);
  }
}

class PaintedMonth : public PlanningDb {};

TEST_F(PaintedMonth, TodayIsFramedAndHolidaysAreColoured) {
  ASSERT_TRUE(GetPartsApp()->SetStartDayOfWeek(1));
  // A new database knows the national holidays: 5 May 2026 is one.
  const uint32_t holidays = GetHolidayOfMonthBit(m_db, &m_obj, 2026, 5);
  ASSERT_TRUE(holidays & (1u << 4));
  CPIMDatePage page;
  const int cw = 60, ch = 40, header = 18;
  page.SetGeometry(header, cw * 7, QRect(0, 0, cw * 7, header + ch * 6 + 2));
  page.SetMonthData(cw, ch, D(2026, 5, 1), D(2026, 5, 13), 0, 31, 0);
  page.SetDatabase(m_db, &m_obj);
  const QPixmap weekdays = page.MakeWeekdayBitmap(), numbers = page.MakeDayNumberBitmap(),
                bars = CPIMDatePage::MakeBarBitmap();
  page.SetBitmaps(&weekdays, &numbers, &bars);
  QImage image(cw * 7, header + ch * 6 + 2, QImage::Format_RGB32);
  image.fill(Qt::gray);
  {
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    EXPECT_EQ(page.PaintGrid(p, false, {{13, 2, 0}}, 0), 5);  // 1 May 2026 is a Friday
  }
  // 13 May: column 3, row 2 (from the 1st at column 5).
  const int left = 3 * cw, top = 2 * ch + header + 1;
  EXPECT_EQ(image.pixelColor(left, top + ch / 2), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(left + cw / 2, top), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(left + cw, top + ch / 2), QColor(Qt::white));
  // Its two item squares, red.
  EXPECT_EQ(image.pixelColor(left + 1 + 14 + 1, 2 * ch + header + 2 + 2), QColor(255, 0, 0));
  // 5 May: column 2, row 1; its number is drawn in the holiday colour.
  const QColor holiday = ToQColor(GetPartsApp()->GetHolidayColor());
  // Text edges are smoothed: a pixel near the holiday colour counts.
  auto near = [&](const QColor& c) {
    return std::abs(c.red() - holiday.red()) + std::abs(c.green() - holiday.green()) +
               std::abs(c.blue() - holiday.blue()) < 90;
  };
  int coloured = 0;
  for (int x = 2 * cw; x < 2 * cw + 20; ++x)
    for (int y = header + ch + 1; y < header + ch + 18; ++y) coloured += near(image.pixelColor(x, y));
  EXPECT_GT(coloured, 0);
  // 7 May, an ordinary day, has none.
  coloured = 0;
  for (int x = 4 * cw; x < 4 * cw + 20; ++x)
    for (int y = header + ch + 1; y < header + ch + 18; ++y) coloured += near(image.pixelColor(x, y));
  EXPECT_EQ(coloured, 0);
}

}  // namespace
}  // namespace planningtest
