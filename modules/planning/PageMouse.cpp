#include "PageMouse.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

void ForwardMouseToParent(QWidget* child, const QMouseEvent& event) {
  QWidget* parent = child->parentWidget();
  if (!parent) return;
  QMouseEvent mapped(event.type(), QPointF(child->mapToParent(event.position().toPoint())), event.globalPosition(),
                     event.button(), event.buttons(), event.modifiers());
  QCoreApplication::sendEvent(parent, &mapped);
}
