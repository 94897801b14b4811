#include "PageMouse.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

void ForwardMouseToParent(QWidget* child, const QMouseEvent& event) {
  QWidget* parent = child->parentWidget();
  if (!parent) return;
  QMouseEvent mapped(event.type(), QPointF(child->mapToParent(event.position().toPoint())), event.globalPosition(),
                     event.button(), event.buttons(), event.modifiers(), event.pointingDevice());
  // The moment of the press goes along: Qt tells a double click by the
  // moments of the presses its pointer delivered, and a press without one
  // would make the next press never a double click.
  mapped.setTimestamp(event.timestamp());
  QCoreApplication::sendEvent(parent, &mapped);
}
