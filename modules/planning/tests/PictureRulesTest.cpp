// The picture pane's plain rules: where its strips and page lie, which
// picture size a day column holds, how much is worth reading, how a day's
// documents fit into rows and what a click hits, and the pane titles.
#include "PIMDateAxis.h"
#include "PictureRules.h"
#include "PlanningTestDb.h"
#include "PlanningTitles.h"

#include <gtest/gtest.h>

namespace planningtest {
namespace {

TEST(PicturePaneLayout, StripsAndPageWithTheLowestPageRaisedToItsMinimum) {
  struct Case {
    QRect client, page, ruler, monthStrip, rightSpin;
  };
  const Case cases[] = {
      // A tiny client: the page is still 105 pixels high (top + 137 in all).
      {QRect(0, 18, 400, 60), QRect(32, 50, 352, 105), QRect(32, 34, 352, 16), QRect(32, 18, 336, 16),
       QRect(368, 18, 32, 16)},
      {QRect(0, 0, 500, 300), QRect(32, 32, 452, 268), QRect(32, 16, 452, 16), QRect(32, 0, 436, 16),
       QRect(468, 0, 32, 16)},
      // Exactly the minimum.
      {QRect(0, 0, 200, 137), QRect(32, 32, 152, 105), QRect(32, 16, 152, 16), QRect(32, 0, 136, 16),
       QRect(168, 0, 32, 16)},
  };
  for (const Case& c : cases) {
    const CPicturePaneLayout l = LayoutPicturePane(c.client);
    EXPECT_EQ(l.page, c.page) << c.client.height();
    EXPECT_EQ(l.ruler, c.ruler);
    EXPECT_EQ(l.monthStrip, c.monthStrip);
    EXPECT_EQ(l.rightSpin, c.rightSpin);
    EXPECT_EQ(l.labels, QRect(0, c.page.top(), 32, c.page.height()));
    EXPECT_EQ(l.rightMargin, QRect(c.page.right() + 1, c.page.top(), 16, c.page.height()));
    EXPECT_EQ(l.pointer, QRect(32, c.ruler.top(), c.ruler.width(), 16 + c.page.height()));
  }
}

TEST(PictureModes, NarrowColumnsLowerTheIconMode) {
  struct Case {
    int mode, width, lowered;
  };
  const Case cases[] = {{4, 120, 4}, {4, 113, 4}, {4, 112, 3}, {4, 82, 2}, {4, 70, 2}, {4, 66, 1},
                        {3, 83, 3},  {3, 82, 2},  {2, 67, 2},  {2, 66, 1}, {1, 200, 1}};
  for (const Case& c : cases) EXPECT_EQ(WidthLoweredMode(c.mode, c.width), c.lowered) << c.mode << " " << c.width;
}

TEST(PictureModes, ReadLimitsFollowThePageHeightAndTheModeAsSet) {
  struct Case {
    int height, width, mode, lines, pictures;
  };
  const Case cases[] = {
      {404, 120, 4, 35, 8},    // 133-pixel cells
      {404, 100, 4, 35, 9},    // large lowered for the width counts as medium
      {404, 90, 3, 35, 9},     // 101
      {404, 80, 3, 35, 10},    // 69
      {404, 200, 2, 35, 20},   // small: two to a row
      {404, 30, 1, 35, 10},    // list
      {0, 120, 4, 2, 5},       // no height yet
      {3060, 100, 2, 0, 98},   // 257 lines: all icons
      {3200, 100, 2, 0, 0},    // 102 pictures: all of them
  };
  for (const Case& c : cases) {
    const CPictureReadLimits l = PictureReadLimits(c.height, c.width, c.mode);
    EXPECT_EQ(l.lines, c.lines) << c.height << " " << c.width << " " << c.mode;
    EXPECT_EQ(l.pictures, c.pictures) << c.height << " " << c.width << " " << c.mode;
  }
}

TEST(PictureRows, SmallPicturesGoTwoToARowFrom134Pixels) {
  EXPECT_FALSE(PictureTwoColumns(2, 133));
  EXPECT_TRUE(PictureTwoColumns(2, 134));
  EXPECT_FALSE(PictureTwoColumns(3, 200));
  EXPECT_FALSE(PictureTwoColumns(1, 400));
}

TEST(PictureRows, RowsThatDoNotFitGiveWayToTheMark) {
  struct Case {
    bool two;
    int rowHeight, height, count;
    int rows, documents;
    bool overflow;
    int markRow;
    bool markRight;
  };
  const Case cases[] = {
      {false, 69, 150, 2, 2, 2, false, -1, false},  // both fit whole
      {false, 69, 150, 3, 1, 1, true, 1, false},    // the third would show 9 pixels: the second makes room for the mark
      {false, 69, 180, 3, 2, 2, true, 2, false},    // the last row fits only in part: the mark stands there
      {false, 69, 180, 4, 2, 2, true, 2, false},    // a part-row followed by more: the mark takes its place
      {true, 69, 150, 4, 2, 4, false, -1, false},   // two to a row, all fit
      {true, 69, 150, 5, 2, 3, true, 1, true},      // the last row's right half holds the mark
      {false, 14, 50, 5, 2, 2, true, 2, false},     // list rows
      {false, 69, 40, 1, 0, 0, true, 0, false},     // not even one row
      {false, 69, 400, 0, 0, 0, false, -1, false},  // an empty day
  };
  for (const Case& c : cases) {
    const CPictureRowFit f = FitPictureRows(c.two, c.rowHeight, c.height, c.count);
    SCOPED_TRACE(testing::Message() << c.two << " " << c.height << " " << c.count);
    EXPECT_EQ(f.rows, c.rows);
    EXPECT_EQ(f.documents, c.documents);
    EXPECT_EQ(f.overflow, c.overflow);
    EXPECT_EQ(f.markRow, c.markRow);
    EXPECT_EQ(f.markRight, c.markRight);
  }
}

TEST(PictureRows, AClickHitsADocumentOrTheMark) {
  struct Case {
    bool two;
    int height, count, x, y;
    int document;
    bool mark;
  };
  const Case cases[] = {
      {true, 150, 5, 10, 10, 0, false},
      {true, 150, 5, 100, 10, 1, false},   // right half from 134 / 2 + 2
      {true, 150, 5, 68, 10, 0, false},
      {true, 150, 5, 10, 80, 2, false},
      {true, 150, 5, 100, 80, -1, true},   // the mark
      {true, 150, 4, 100, 80, 3, true},    // no overflow: a document, and still the dialog's place
      {true, 150, 5, 10, 145, -1, false},  // below the drawn rows
      {false, 150, 3, 10, 10, 0, false},
      {false, 150, 3, 10, 80, -1, true},
      {false, 150, 3, 10, 145, -1, false},
      {false, 400, 2, 10, 200, -1, false},  // between the drawn rows and the bottom
  };
  for (const Case& c : cases) {
    const CPictureRowFit f = FitPictureRows(c.two, 69, c.height, c.count);
    const CPictureHit h = PictureHitTest(f, c.two, 69, 134, c.count, c.x, c.y);
    EXPECT_EQ(h.document, c.document) << c.two << " " << c.count << " " << c.x << "," << c.y;
    EXPECT_EQ(h.mark, c.mark) << c.two << " " << c.count << " " << c.x << "," << c.y;
  }
}

TEST(PictureTitles, RangeInTheWordsOfTheScale) {
  const std::string p = "画像の時系列表示 - ";
  struct Case {
    int scale;
    CPIMTime from, to;
    int firstWeekday;
    std::string title;
  };
  const Case cases[] = {
      {CPIMDateAxis::kDay, D(2026, 5, 3), D(2026, 5, 9), 1, p + "2026年5月3日(日)～9日(土)"},
      {CPIMDateAxis::kDay, D(2026, 5, 28), D(2026, 6, 3), 1, p + "2026年5月28日(木)～6月3日(水)"},
      {CPIMDateAxis::kDay, D(2026, 12, 30), D(2027, 1, 2), 1, p + "2026年12月30日(水)～2027年 1月 2日(土)"},
      {CPIMDateAxis::kWeek, D(2026, 5, 3), D(2026, 5, 9), 1, p + "2026年5月第2週"},
      {CPIMDateAxis::kWeek, D(2026, 5, 3), D(2026, 5, 20), 1, p + "2026年5月第2週～第4週"},
      {CPIMDateAxis::kWeek, D(2026, 5, 3), D(2026, 5, 4), 2, p + "2026年5月第1週～第2週"},  // Monday first
      {CPIMDateAxis::kWeek, D(2026, 5, 28), D(2026, 6, 3), 1, p + "2026年5月第5週～6月第1週"},
      {CPIMDateAxis::kWeek, D(2026, 12, 27), D(2027, 1, 9), 1, p + "2026年12月第5週～2027年1月第2週"},
      {CPIMDateAxis::kWideMonth, D(2026, 5, 1), D(2026, 5, 31), 1, p + "2026年5月"},
      {CPIMDateAxis::kNarrowMonth, D(2026, 3, 1), D(2026, 8, 31), 1, p + "2026年3月～8月"},
      {CPIMDateAxis::kWideMonth, D(2026, 11, 1), D(2027, 2, 28), 1, p + "2026年11月～2027年2月"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RangeTitle("画像の時系列表示", c.scale, c.from, c.to, c.firstWeekday).toStdString(), c.title);
  }
}

TEST(PictureTitles, WeekOfMonthFollowsTheFirstWeekday) {
  // May 2026 begins on a Friday.
  EXPECT_EQ(WeekOfMonth(D(2026, 5, 1), 1), 1);
  EXPECT_EQ(WeekOfMonth(D(2026, 5, 2), 1), 1);
  EXPECT_EQ(WeekOfMonth(D(2026, 5, 3), 1), 2);
  EXPECT_EQ(WeekOfMonth(D(2026, 5, 3), 2), 1);
  EXPECT_EQ(WeekOfMonth(D(2026, 5, 4), 2), 2);
  EXPECT_EQ(WeekOfMonth(D(2026, 5, 1), 6), 1);  // Friday first: the 1st opens week 1
  EXPECT_EQ(WeekOfMonth(D(2026, 5, 8), 6), 2);
  EXPECT_EQ(WeekOfMonth(D(2026, 5, 31), 1), 6);
}

}  // namespace
}  // namespace planningtest
