/*
 * Reports a nested loop to the window's close gate on construction and its return on destruction.
 */
#include "NestedLoopScope.h"

#include "WindowCloseGate.h"

#include <QWidget>

CNestedLoopScope::CNestedLoopScope(const QObject* inWindow)
    : m_holder(CWindowCloseGate::HolderOf(inWindow)), m_gate(CWindowCloseGate::Of(m_holder)) {
  if (m_gate) m_gate->LoopEntered();
}

CNestedLoopScope::~CNestedLoopScope() {
  // Last: a close that waited may run now.
  if (CWindowCloseGate* gate = Gate()) gate->LoopReturned();
}

CWindowCloseGate* CNestedLoopScope::Gate() const {
  // The gate is looked up again and compared before the plain pointer is used, because only the
  // holder is tracked by a QPointer.
  return m_gate && m_holder && CWindowCloseGate::Of(m_holder) == m_gate ? m_gate : nullptr;
}

bool CNestedLoopScope::CloseWaiting() const {
  const CWindowCloseGate* gate = Gate();
  return gate && gate->CloseWaiting();
}
