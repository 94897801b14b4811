#pragma once
// The pop-up menus a window's own widgets run without our code around
// them, held as nested loops of the window.
//
// Qt runs some menus itself, in an event loop of the menu's own: a scroll
// bar's and a spin box's context menus, a tool button's menu, a calendar's
// month menu. A close of the window that comes while one is up would take
// the window, and the widget that runs the menu, away under the menu's
// loop. The watch sees every pop-up menu shown in the program; one that
// belongs to a window with a close gate (WindowCloseGate.h) holds that
// window's close in a CNestedLoopScope until the menu is gone and the loop
// it ran has returned (a menu hidden inside its own loop lets go only once
// that loop is over). A menu that runs no loop of its own (a menu bar's)
// lets go as it hides.
//
// The watch is one per application, installed by the first gate attached
// and owned by the application object.
#include "NestedLoopScope.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

class QMenu;

class CMenuLoopWatch : public QObject {
 public:
  // Installs the watch on the application unless it is there already.
  static void Install();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct CHeld {
    const QObject* menu = nullptr;  // identity only: the menu may be gone
    int loopLevel = 0;              // the thread's loop level when it showed
    bool hidden = false;
    QMetaObject::Connection gone;   // a menu deleted while shown sends no hide
    std::unique_ptr<CNestedLoopScope> scope;
  };

  CMenuLoopWatch() = default;
  void Hold(QMenu* menu);
  void LetGo(const QObject* menu);
  // Ends the holds of hidden menus whose loops have returned; looks again
  // a moment later while one is still inside its loop (or another loop the
  // window runs after it, a box its choice opened).
  void EndReturned();

  std::vector<CHeld> m_held;
  bool m_retrying = false;
};
