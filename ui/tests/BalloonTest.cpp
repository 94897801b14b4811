// The balloon as a person meets it: it never stands between the pointer
// and what lies under it, it is as big as its text, and it goes when its
// moment is over (the pointer leaves its item, its window hides or is no
// longer the active one).
#include "CodePage.h"
#include "PIMBalloon.h"
#include "PIMFont.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// A window with two buttons side by side; the balloon belongs to it.
struct CBalloonWindow {
  CBalloonWindow() {
    window.resize(300, 200);
    window.move(100, 100);
    first = new QPushButton(QStringLiteral("前日"), &window);
    first->setGeometry(20, 20, 100, 40);
    second = new QPushButton(QStringLiteral("翌日"), &window);
    second->setGeometry(140, 20, 100, 40);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_TRUE(balloon.Create(&window, nullptr));
    balloon.SetOffset(QPoint(0, 0), 6);
  }
  // The pointer comes onto w's centre, as a real move does (the platform
  // moves it and sends the moves, enters and leaves).
  static void PointAt(QWidget* w, QPoint offset = {}) { MoveTo(w->mapToGlobal(w->rect().center() + offset)); }
  static void MoveTo(const QPoint& global) {
    QCursor::setPos(global);
    QApplication::processEvents();
  }
  // The balloon shown where the pointer is, over whatever lies there.
  void ShowAtPointer(const char* text) {
    balloon.ShowBalloon(Utf8ToCp932(text), window.mapFromGlobal(QCursor::pos()));
  }

  QWidget window;
  QPushButton* first = nullptr;
  QPushButton* second = nullptr;
  CPIMBalloon balloon;
};

TEST(BalloonPointer, APressAtThePointerReachesTheWidgetUnderIt) {
  CBalloonWindow w;
  int clicks = 0;
  QObject::connect(w.first, &QPushButton::clicked, [&] { ++clicks; });
  w.PointAt(w.first);
  w.ShowAtPointer("前日");
  ASSERT_TRUE(w.balloon.isVisible());
  const QPoint pointer = QCursor::pos();
  // Asked to stand on the pointer, it stands below it.
  EXPECT_FALSE(w.balloon.geometry().contains(pointer));
  EXPECT_GE(w.balloon.y(), pointer.y() + CPIMBalloon::kPointerClearance);
  QWidget* under = QApplication::widgetAt(pointer);
  ASSERT_EQ(under, w.first) << (under ? under->metaObject()->className() : "nothing");
  QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFromGlobal(pointer));
  EXPECT_EQ(clicks, 1);
  // Where the balloon stands, the pointer reaches the window below it.
  const QPoint onBalloon = w.balloon.geometry().center();
  EXPECT_NE(QApplication::widgetAt(onBalloon), static_cast<QWidget*>(&w.balloon));
}

TEST(BalloonSize, OneLineOfTextStaysOnOneLineAndOnlyALineWiderThanTheLimitWraps) {
  QWidget window;
  window.resize(200, 100);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const QString text = QStringLiteral("2026年5月3日(日)～21日(月)");
  const QFontMetrics metrics(QApplication::font());
  const int width = metrics.horizontalAdvance(text);
  struct Case {
    const char* what;
    int limit;
    bool wraps;
  };
  // Wider than half the limit: the width Qt's own guess halves a label to.
  for (const Case& c : {Case{"fits", width * 3 / 2, false}, Case{"wider than the limit", width * 2 / 3, true}}) {
    SCOPED_TRACE(c.what);
    CPIMBalloon balloon;
    CFont font(QApplication::font());
    ASSERT_TRUE(balloon.Create(&window, &font, c.limit));
    balloon.ShowBalloon(ToCp932(text), QPoint(0, 0));
    ASSERT_TRUE(balloon.isVisible());
    const int lines = balloon.contentsRect().height() / metrics.lineSpacing();
    if (c.wraps) {
      EXPECT_GE(lines, 2);
      EXPECT_LE(balloon.contentsRect().width(), c.limit + 2 * balloon.margin());
    } else {
      EXPECT_EQ(lines, 1);
      EXPECT_GE(balloon.contentsRect().width(), width);
    }
  }
}

TEST(BalloonMoment, GoesWhenItsMomentIsOver) {
  struct Case {
    const char* what;
    std::function<void(CBalloonWindow&)> happen;
  };
  const Case cases[] = {
      {"the pointer moves onto another widget", [](CBalloonWindow& w) { w.PointAt(w.second); }},
      {"the pointer leaves the window",
       [](CBalloonWindow& w) { CBalloonWindow::MoveTo(w.window.geometry().bottomRight() + QPoint(60, 60)); }},
      {"the window closes", [](CBalloonWindow& w) { w.window.close(); }},
      {"the window is hidden", [](CBalloonWindow& w) { w.window.hide(); }},
      {"another window becomes the active one",
       [](CBalloonWindow&) {
         auto* other = new QWidget;
         other->setAttribute(Qt::WA_DeleteOnClose);
         other->resize(100, 100);
         other->move(600, 400);
         other->show();
         other->activateWindow();
         EXPECT_TRUE(QTest::qWaitForWindowActive(other));
         other->close();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CBalloonWindow w;
    w.PointAt(w.first);
    w.ShowAtPointer("前日");
    ASSERT_TRUE(w.balloon.isVisible());
    EXPECT_EQ(w.balloon.GetItem(), w.first);
    // A move within the item keeps it.
    CBalloonWindow::PointAt(w.first, QPoint(5, 2));
    EXPECT_TRUE(w.balloon.isVisible());
    c.happen(w);
    QApplication::processEvents();
    EXPECT_FALSE(w.balloon.isVisible());
  }
}

TEST(BalloonMoment, NothingShowsForAnOwnerOffTheScreen) {
  CBalloonWindow w;
  w.window.hide();
  w.balloon.ShowBalloon(Utf8ToCp932("翌日"), QPoint(10, 10));
  EXPECT_FALSE(w.balloon.isVisible());
}

}  // namespace
