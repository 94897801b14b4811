#pragma once
// A window's close that waits for the window's own nested loops.
//
// A window runs event loops of its own from inside its handlers: a message
// box or dialog, a context menu (QMenu::exec), a drag (QDrag::exec), the
// loop of a long run that keeps the screen alive. A change notice, a timer
// or the host can close the window from inside such a loop; closing then
// would delete the frame, and with it what the loop and the handler that
// started it still use, under their feet (the frame's deferred delete is
// taken by the innermost loop running). So the gate counts the window's
// open loops (CNestedLoopScope, NestedLoopScope.h, and the frame's modal
// bracket for boxes); a close asked for while one is open is held and runs
// as the last loop returns, after it has returned (the window goes with the
// next pass of the loop that started the first).
//
// States: no loop and no close waiting; loops open (a count); loops open
// and a close waiting. A close asked for with no loop open runs at once; a
// second close while one waits is dropped.
//
// Where a loop finds its window's gate: the window's host control wrapper
// owns the gate and attaches it to the window's view and frame; a scope
// looks for it from the widget that runs the loop up through its parents,
// so every widget of the window, and every dialog or menu owned by one,
// reaches it. A widget of no gated window finds none, and its loops hold
// nothing. The pop-up menus Qt runs itself for a window's widgets hold the
// gate through the application's menu watch (MenuLoopWatch.h).
#include <functional>

class QObject;
class QWidget;

class CWindowCloseGate {
 public:
  CWindowCloseGate() = default;
  CWindowCloseGate(const CWindowCloseGate&) = delete;
  CWindowCloseGate& operator=(const CWindowCloseGate&) = delete;

  void LoopEntered() { ++m_open; }
  // One loop returned; the last one runs the close that waited for it.
  void LoopReturned();
  bool LoopOpen() const { return m_open > 0; }
  bool CloseWaiting() const { return static_cast<bool>(m_waiting); }
  // Runs close now when no loop is open, else when the last one returns.
  void Close(std::function<void()> close);

  // Makes gate the one the widgets inside holder (holder too) reach, until
  // Detach; the nearest attached holder above a widget wins.
  static void Attach(QWidget* holder, CWindowCloseGate* gate);
  // Undoes Attach, when holder still holds gate.
  static void Detach(QWidget* holder, const CWindowCloseGate* gate);
  // The gate of the window object belongs to; null when none.
  static CWindowCloseGate* Of(const QObject* object);
  // The widget the gate of object's window is attached to; null when none.
  static QWidget* HolderOf(const QObject* object);

 private:
  int m_open = 0;
  std::function<void()> m_waiting;
};
