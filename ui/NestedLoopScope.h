#pragma once
// CNestedLoopScope: a nested event loop of a window, held open in the
// window's close gate (WindowCloseGate.h) for as long as the scope lives.
//
// Every loop a window runs from inside one of its handlers goes inside
// one: a context menu's exec, a drag, a dialog or box of its own, a long
// run that pumps events. A close that reaches the window meanwhile (a
// change notice, a timer's write, the host's query close) waits, and runs
// once as the last such scope of the window ends; until then the frame,
// its children and the objects on the handler's stack stay. The scope is
// made before the loop's objects (a menu or dialog on the stack goes
// first, with the loop still held) and asked, once the loop has returned,
// whether a close now waits: a choice made in a window that is closing is
// not acted on.
#include <QPointer>

class CWindowCloseGate;
class QObject;
class QWidget;

class CNestedLoopScope {
 public:
  // inWindow: the widget (or an object owned by one) whose window runs the
  // loop; one of no gated window holds nothing.
  explicit CNestedLoopScope(const QObject* inWindow);
  ~CNestedLoopScope();
  CNestedLoopScope(const CNestedLoopScope&) = delete;
  CNestedLoopScope& operator=(const CNestedLoopScope&) = delete;

  // A close of the window was asked for and waits for the window's loops.
  bool CloseWaiting() const;

 private:
  CWindowCloseGate* Gate() const;

  // Where the gate was found: a window torn down some other way meanwhile
  // (the gate detached or gone) is not counted back.
  QPointer<QWidget> m_holder;
  CWindowCloseGate* m_gate = nullptr;
};
