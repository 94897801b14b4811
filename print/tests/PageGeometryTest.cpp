// The design page, its scale and the scaling functions.
#include "KRVSPrint.h"
#include "PageGeometry.h"
#include "PrintDC.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace {

using namespace pagegeo;

TEST(PageGeometry, DesignRectAndScaleFromTheMargins) {
  // A4 portrait, 20-mm margins on every side.
  const CPrintRect design = DesignRect(13, 2000, 2000);
  EXPECT_EQ(design, (CPrintRect{34, 34, 234, 314}));
  EXPECT_FLOAT_EQ(PageScale(210, 297, 2000, 2000, design), (190.0f - 34) / 200);
  // Landscape kinds turn the page; here the height limits.
  const CPrintRect wide = DesignRect(101, 1000, 1000);
  EXPECT_EQ(wide, (CPrintRect{24, 24, 304, 224}));
  EXPECT_FLOAT_EQ(PageScale(297, 210, 1000, 1000, wide), (200.0f - 24) / 200);
}

TEST(PageGeometry, ScalingOnlyOnAcceptedPaper) {
  const CPrintRect design{34, 34, 234, 314};
  const CPrintRect r{3400 + 1000, -(3400 + 1000), 3400 + 3001, -(3400 + 2001)};
  EXPECT_EQ(GetA4A5SizeRect(kPaperA4, r, 0.5f, design), (CPrintRect{3900, -3900, 4900, -4400}));
  EXPECT_EQ(GetA4A5SizeRect(kPaperB5, r, 0.5f, design), GetA4A5SizeRect(kPaperA4Small, r, 0.5f, design));
  EXPECT_EQ(GetA4A5SizeRect(1, r, 0.5f, design), r);  // letter
  EXPECT_EQ(GetA4A5SizeFont(kPaperA4, 95, 0.5f), 47);
  EXPECT_EQ(GetA4A5NumSize(kPaperA4, -95, 0.5f), -47);
  EXPECT_EQ(GetA4A5SizeFont(5, 95, 0.5f), 95);
}

TEST(PageGeometry, RowsPerPage) {
  const CPrintRect design{34, 34, 234, 314};
  EXPECT_EQ(RowsPerPage(kPaperA4, design, 1.0f), 26800 / 700);
  EXPECT_EQ(RowsPerPage(kPaperA4, design, 0.78f), 20904 / 546);
  EXPECT_EQ(BodyRect(design), (CPrintRect{3400, -4100, 23200, -30900}));
  EXPECT_EQ(FooterRect(design), (CPrintRect{3400, -30900, 23400, -31400}));
}

TEST(PrintDC, HiMetricMapsHundredthsOfAMillimetre) {
  QImage image(400, 400, QImage::Format_RGB32);
  image.setDotsPerMeterX(10000);  // 254 dpi: 10 pixels a millimetre
  image.setDotsPerMeterY(10000);
  QPainter painter(&image);
  CPrintDC dc(&painter);
  EXPECT_EQ(dc.SetMapMode(CPrintDC::kHiMetric), CPrintDC::kText);
  EXPECT_EQ(dc.ToDevice(1000, -2000), QPointF(100, 200));
  EXPECT_EQ(dc.HimetricToDpX(2540), 254);
  dc.SelectFont(CPrintDC::CreatePointFont(100));
  const int wide = dc.GetTextWidth("\x82\xA0\x82\xA0");  // two full-width characters of 10 pt
  EXPECT_GT(wide, 500);  // 10 pt is 3.53 mm; the proportional face is a little narrower
  EXPECT_LE(wide, 2 * 353);
  EXPECT_GT(dc.GetTextHeight(), 300);
}

}  // namespace

namespace {

// Text fitting needs no printer: a screen-sized image in pixels will do.
TEST(PrintDC, FitsTextInPixelsOnAnyDevice) {
  QImage image(100, 100, QImage::Format_RGB32);
  QPainter painter(&image);
  CPrintDC dc(&painter);
  dc.SelectFont(CPrintDC::CreatePointFont(100));
  const std::string text = "\x82\xA0\x82\xA2\x82\xA4\x82\xA6\x82\xA8";  // あいうえお
  const int one = dc.GetTextWidth("\x82\xA0");
  ASSERT_GT(one, 3);
  EXPECT_EQ(CKRVSPrint::GetLineCnt(text, 2 * one + one / 2, dc), 3);
  EXPECT_EQ(CKRVSPrint::GetStrSingleLineData(text, 2, 2 * one + one / 2, dc), "\x82\xA8");
  EXPECT_EQ(CKRVSPrint::GetDispMoji(text, one, 0, dc), "\x82\xA0");
}

}  // namespace
