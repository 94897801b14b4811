// Where new windows and dialogs go, on a 1000 x 700 screen.
#include "WindowPlacement.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks two placement functions with tables of rectangles worked out for this fixed screen. Both
// try places beside the given rectangle in a set order, leaving a gap of 4 pixels, and differ in
// what they fall back on. The tables' order follows those fallbacks.
const QRect kScreen(0, 0, 1000, 700);

TEST(WindowPlacement, ANewWindowGoesBesideItsOpenerElseCascaded) {
  struct Case {
    const char* what;
    QRect opener;
    QSize size;
    std::vector<QPoint> taken;
    QPoint expected;
  };
  // Right of the first opener is 0 + 400 + 4 = 404; left of the second is 600 - 300 - 4 = 296. A
  // cascade step adds 28 both ways. In the bottom-right case 528, 428 is pulled back to 1000 - 600
  // = 400 and 700 - 400 = 300.
  const Case cases[] = {
      {"right of it", QRect(0, 0, 400, 400), QSize(300, 300), {}, QPoint(404, 0)},
      {"left of it when the right has no room", QRect(600, 50, 390, 300), QSize(300, 300), {}, QPoint(296, 50)},
      {"cascaded when neither side has room", QRect(100, 100, 800, 400), QSize(500, 300), {}, QPoint(128, 128)},
      {"cascaded when a window stands beside already", QRect(0, 0, 400, 400), QSize(300, 300), {QPoint(404, 0)},
       QPoint(28, 28)},
      {"one step further past a cascaded window", QRect(100, 100, 800, 400), QSize(500, 300), {QPoint(128, 128)},
       QPoint(156, 156)},
      {"kept on the screen at its bottom-right", QRect(500, 400, 500, 300), QSize(600, 400), {}, QPoint(400, 300)},
      {"beside, raised to stay on the screen", QRect(0, 500, 400, 200), QSize(300, 300), {}, QPoint(404, 400)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QPoint at = PlaceBesideOpener(c.opener, c.size, kScreen, c.taken);
    EXPECT_EQ(at, c.expected);
    EXPECT_NE(at, c.opener.topLeft());
  }
}

TEST(WindowPlacement, ADialogStandsBesideTheFieldsItIsAbout) {
  struct Case {
    const char* what;
    QRect area;
    QPoint expected;
  };
  const QSize dialog(250, 120);
  // Below is 100 + 50 + 4 = 154, left is 700 - 250 - 4 = 446, above is 550 - 120 - 4 = 426.
  const Case cases[] = {
      {"right of them", QRect(100, 100, 200, 50), QPoint(304, 100)},
      {"below when the right has no room", QRect(700, 100, 280, 50), QPoint(700, 154)},
      {"left when neither right nor below has room", QRect(700, 550, 280, 100), QPoint(446, 550)},
      {"above when nothing else has room", QRect(0, 550, 980, 100), QPoint(0, 426)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QPoint at = PlaceBesideArea(c.area, dialog, kScreen);
    EXPECT_EQ(at, c.expected);
    EXPECT_FALSE(QRect(at, dialog).intersects(c.area));
  }
  // Fields filling the screen: the dialog still stands on it.
  EXPECT_TRUE(kScreen.contains(QRect(PlaceBesideArea(kScreen, dialog, kScreen), dialog)));
}

}  // namespace
