#pragma once
// A page's or grip's mouse message handed on to its parent, the point
// mapped into the parent's coordinates, the buttons, the pointing device
// and the moment as they were.
class QMouseEvent;
class QWidget;

void ForwardMouseToParent(QWidget* child, const QMouseEvent& event);
