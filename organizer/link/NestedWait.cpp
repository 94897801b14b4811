#include "NestedWait.h"

#include <QObject>

int CNestedWait::Run(QObject* owner, int tickMs, QEventLoop::ProcessEventsFlags flags) {
  if (m_ended) return m_result;
  QEventLoop loop;
  m_loop = &loop;
  if (tickMs > 0) m_timerId = owner->startTimer(tickMs);
  loop.exec(flags);
  m_loop = nullptr;
  if (m_timerId) owner->killTimer(m_timerId);
  m_timerId = 0;
  return m_result;
}

void CNestedWait::End(int result) {
  if (m_ended) return;
  m_ended = true;
  m_result = result;
  if (m_loop) m_loop->exit(0);
}
