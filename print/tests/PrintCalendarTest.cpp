// The small month calendar: where names and numbers go, and their colours.
#include "PIMPrintCalendar.h"
#include "PrintTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace printtest;

using printtest::kLandscape;
// A grid of 7 x 3,500 across and 7 x 2,000 down from (30 mm, 40 mm).
const CPrintRect kGrid{3000, -4000, 3000 + 24500, -4000 - 14000};

struct Cell {
  int column;
  int row;  // 0 the names, 1..6 the weeks
};

Cell CellOf(const DrawnText& t) {
  return {(t.rect.left - kGrid.left) / 3500, (kGrid.top + 1 - t.rect.top) / 2000};
}

TEST(PrintCalendar, DayOneOnTheFirstWeekdayStartsTheSecondRow) {
  CFakeServices services;
  CRecordingDC dc;
  CPIMPrintCalendar calendar(nullptr, 1);
  calendar.DrawMonth(2, 2026, kGrid, kGrid, &dc, 2, 9, kLandscape, 1.0f);  // 1 Feb 2026 is a Sunday
  const DrawnText* one = dc.Find(" 1");
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(CellOf(*one).column, 0);
  EXPECT_EQ(CellOf(*one).row, 1);
  EXPECT_EQ(one->rect.right, one->rect.left + 3500 - 0 - 51);
  EXPECT_EQ(one->flags & CPrintDC::kRight, CPrintDC::kRight);
  EXPECT_EQ(dc.Find("29"), nullptr);
}

TEST(PrintCalendar, AMonthFromTheLastWeekdayUsesSixWeeks) {
  CFakeServices services;
  CRecordingDC dc;
  CPIMPrintCalendar calendar(nullptr, 1);
  calendar.DrawMonth(8, 2026, kGrid, kGrid, &dc, 2, 9, kLandscape, 1.0f);  // 1 Aug 2026 is a Saturday
  EXPECT_EQ(CellOf(*dc.Find(" 1")).column, 6);
  EXPECT_EQ(CellOf(*dc.Find(" 1")).row, 1);
  EXPECT_EQ(CellOf(*dc.Find("31")).row, 6);
  EXPECT_EQ(CellOf(*dc.Find("31")).column, 1);
}

TEST(PrintCalendar, MondayFirstAndColours) {
  CFakeServices services;
  services.startDay = 2;
  services.dateColours[20260511] = RGB(0, 0, 255);
  CRecordingDC dc;
  dc.SetTextColor(Qt::black);
  CPIMPrintCalendar calendar(nullptr, 1);
  calendar.DrawMonth(5, 2026, kGrid, kGrid, &dc, 1, 9, kLandscape, 1.0f);
  ASSERT_GE(dc.texts.size(), 8u);
  EXPECT_EQ(dc.texts[0].utf8, " 5月");  // the caption of mode 1
  std::string headings;
  for (int i = 1; i <= 7; ++i) headings += dc.texts[i].utf8;
  EXPECT_EQ(headings, "月火水木金土日");
  EXPECT_EQ(dc.texts[7].colour, QColor(200, 0, 0));  // Sunday, the weekly holiday, in the last column
  EXPECT_EQ(dc.texts[1].colour, QColor(Qt::black));
  const DrawnText* coloured = dc.Find("11");
  EXPECT_EQ(coloured->colour, QColor(0, 0, 255));
  EXPECT_TRUE(coloured->bold && coloured->italic);
  const DrawnText* plain = dc.Find("12");
  EXPECT_EQ(plain->colour, QColor(Qt::black));
  EXPECT_FALSE(plain->bold || plain->italic);
  EXPECT_EQ(dc.GetTextColor(), QColor(Qt::black));  // restored
  EXPECT_EQ(CellOf(*dc.Find(" 4")).column, 0);      // 4 May 2026 is a Monday
}

TEST(PrintCalendar, OffsetIsHalfTheRemainder) {
  CFakeServices services;
  for (const auto& [width, offset] : {std::pair{24500, 0}, std::pair{24503, 1}}) {
    CRecordingDC dc;
    CPIMPrintCalendar calendar(nullptr, 1);
    const CPrintRect grid{3000, -4000, 3000 + width, -18000};
    calendar.DrawMonth(3, 2026, grid, grid, &dc, 2, 9, kLandscape, 1.0f);
    EXPECT_EQ(dc.texts[0].rect.left, 3000 + offset);  // the first heading
    EXPECT_EQ(dc.texts[0].rect.right, 3000 + offset + 3500);
  }
}

}  // namespace
