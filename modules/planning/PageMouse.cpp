/*
 * Builds mouse events by hand and sends them to a parent widget. Both builders end in the same
 * constructor call, so each event carries the private device and the mark of an event made by the
 * application.
 */
#include "PageMouse.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QWidget>

namespace {

// Static because an event keeps only a pointer to its device, which must therefore outlive it.
const QPointingDevice* PageMouseDevice() {
  static QPointingDevice device(QStringLiteral("page mouse"), -1, QInputDevice::DeviceType::Mouse,
                                      QPointingDevice::PointerType::Generic, QInputDevice::Capability::Position, 1,
                                      3);
  return &device;
}

}  // namespace

QMouseEvent MakePageMouse(QEvent::Type type, const QPointF& local, const QPointF& global, Qt::MouseButton button,
                          Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  return QMouseEvent(type, local, local, global, button, buttons, modifiers, Qt::MouseEventSynthesizedByApplication,
                     PageMouseDevice());
}

QMouseEvent MakePageMouse(const QMouseEvent& event, const QPointF& local) {
  return MakePageMouse(event.type(), local, event.globalPosition(), event.button(), event.buttons(), event.modifiers());
}

void ForwardMouseToParent(QWidget* child, const QMouseEvent& event) {
  QWidget* parent = child->parentWidget();
  if (!parent) return;
  // The position is rounded to whole pixels before mapping, while the global point stays exact.
  QMouseEvent mapped = MakePageMouse(event, QPointF(child->mapToParent(event.position().toPoint())));
  QCoreApplication::sendEvent(parent, &mapped);
}
