/*
 * Keeps a gate's address as a dynamic property on a widget, finds it again by walking up the
 * parents, and delays a close until the count of open loops is back to zero.
 */
#include "WindowCloseGate.h"

#include "MenuLoopWatch.h"

#include <QObject>
#include <QVariant>
#include <QWidget>

#include <utility>

namespace {

constexpr const char* kGateProperty = "korvCloseGate";

// The property is a bare pointer that owns nothing, so a gate must be detached before it is
// destroyed.
CWindowCloseGate* Held(const QObject* object) {
  const QVariant held = object->property(kGateProperty);
  return held.isValid() ? static_cast<CWindowCloseGate*>(held.value<void*>()) : nullptr;
}

}  // namespace

void CWindowCloseGate::LoopReturned() {
  if (m_open > 0) --m_open;
  // With two loops open, the first return leaves 1 and stops here; the second leaves 0 and runs
  // the close.
  if (m_open > 0 || !m_waiting) return;
  // Taken out first: the close may end the object that holds the gate.
  std::function<void()> close = std::exchange(m_waiting, nullptr);
  // The gate itself may be gone after this call, so no member may be used past it.
  close();
}

void CWindowCloseGate::Close(std::function<void()> close) {
  if (!close) return;
  if (m_open == 0) {
    close();
    return;
  }
  if (!m_waiting) m_waiting = std::move(close);
}

void CWindowCloseGate::Attach(QWidget* holder, CWindowCloseGate* gate) {
  if (!holder) return;
  holder->setProperty(kGateProperty, QVariant::fromValue(static_cast<void*>(gate)));
  // The menus Qt runs for the window's widgets hold the gate too.
  CMenuLoopWatch::Install();
}

void CWindowCloseGate::Detach(QWidget* holder, const CWindowCloseGate* gate) {
  if (holder && Held(holder) == gate) holder->setProperty(kGateProperty, QVariant());
}

QWidget* CWindowCloseGate::HolderOf(const QObject* object) {
  for (; object; object = object->parent())
    if (object->isWidgetType() && Held(object)) return static_cast<QWidget*>(const_cast<QObject*>(object));
  return nullptr;
}

CWindowCloseGate* CWindowCloseGate::Of(const QObject* object) {
  const QWidget* holder = HolderOf(object);
  return holder ? Held(holder) : nullptr;
}
