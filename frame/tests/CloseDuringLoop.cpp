#include "CloseDuringLoop.h"

#include "PostedDrain.h"
#include "UserWay.h"
#include "WaitFor.h"

#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace userway {

namespace {

// The watch on the menu, kept by its timers while they are pending and
// ended once the person's action has returned.
struct CMenuWatch {
  std::function<void()> closeRequest;
  QPointer<QWidget> window;
  CCloseDuringLoop seen;
  bool watching = true;
  bool ended = false;  // the person ended the loop (or there was nothing left to end)
  int looks = 0;
};

void LookForTheMenu(const std::shared_ptr<CMenuWatch>& watch) {
  if (!watch->watching) return;
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  if (!menu) {
    if (++watch->looks < 1000) QTimer::singleShot(10, [watch] { LookForTheMenu(watch); });
    return;
  }
  watch->seen.loopRan = true;
  watch->closeRequest();
  // The menu's own loop handles what the request sent (a notice is posted),
  // and what that posts in turn, before the person looks again, whatever
  // the machine's speed.
  korvtest::DrainPosted();
  QTimer::singleShot(0, [watch, up = QPointer<QMenu>(menu)] {
    watch->seen.loopStayed = !up.isNull() && up->isVisible();
    watch->seen.windowWaited = !watch->window.isNull() && watch->window->isVisible();
    watch->ended = true;
    if (up.isNull()) return;
    if (!watch->window) {
      up->close();  // a menu left behind by its window: ended, so that its loop returns
      return;
    }
    QString why;
    EXPECT_TRUE(PressKeys(watch->window, QKeySequence(Qt::Key_Escape), &why)) << why.toStdString();
  });
}

}  // namespace

CCloseDuringLoop CloseDuringMenu(QWidget* window, const std::function<void()>& openMenu,
                                 const std::function<void()>& closeRequest) {
  auto watch = std::make_shared<CMenuWatch>();
  watch->closeRequest = closeRequest;
  watch->window = window;
  QTimer::singleShot(0, [watch] { LookForTheMenu(watch); });
  openMenu();
  // A menu that comes a moment after the person's action (the drop's menu)
  // is waited for, and ended.
  korvtest::WaitFor([&] { return watch->ended; });
  watch->watching = false;
  // A menu that stayed up for want of the person's key is closed now.
  if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  CCloseDuringLoop seen = watch->seen;
  seen.windowGone = korvtest::WaitFor([&] { return watch->window.isNull(); });
  return seen;
}

CCloseDuringLoop CloseDuringDrag(QWidget* shownWindow, const std::function<void()>& drag,
                                 const std::function<void()>& closeRequest) {
  CCloseDuringLoop seen;
  QPointer<QWidget> window = shownWindow;
  WhileDragging(
      [&] {
        seen.loopRan = true;
        closeRequest();
      },
      [&] {
        seen.loopStayed = true;
        seen.windowWaited = !window.isNull() && window->isVisible();
      });
  drag();
  WhileDragging(nullptr);
  seen.windowGone = korvtest::WaitFor([&] { return window.isNull(); });
  return seen;
}

::testing::AssertionResult WaitedForTheLoop(const CCloseDuringLoop& seen) {
  if (!seen.loopRan) return ::testing::AssertionFailure() << "no menu or drag came";
  if (!seen.loopStayed) return ::testing::AssertionFailure() << "the menu or drag went with the close request";
  if (!seen.windowWaited) return ::testing::AssertionFailure() << "the window closed under its menu or drag";
  if (!seen.windowGone) return ::testing::AssertionFailure() << "the window stayed after its menu or drag";
  return ::testing::AssertionSuccess();
}

}  // namespace userway
