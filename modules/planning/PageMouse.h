#pragma once
// The mouse messages a page, row or grip hands on to the widget above it:
// the point mapped into that widget, the buttons as they were.
//
// Every message made here stands on a pointing device of its own. A mouse
// message made on the pointer's own device would write itself into the
// record the window system keeps of that device, where the last press lies
// that a double click is told by: a press handed on would then hide the
// real one, and no double click would ever reach a page's panels.
#include <QEvent>
#include <QPointF>
#include <Qt>

class QMouseEvent;
class QWidget;

// The message at local (global where the pointer is) in the receiver's
// coordinates, everything else as event had it.
QMouseEvent MakePageMouse(const QMouseEvent& event, const QPointF& local);
// A message of its own kind at local and global.
QMouseEvent MakePageMouse(QEvent::Type type, const QPointF& local, const QPointF& global, Qt::MouseButton button,
                          Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
void ForwardMouseToParent(QWidget* child, const QMouseEvent& event);
