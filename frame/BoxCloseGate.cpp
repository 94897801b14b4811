#include "BoxCloseGate.h"

#include <utility>

void CBoxCloseGate::BoxEnded() {
  if (m_open > 0) --m_open;
  if (m_open > 0 || !m_waiting) return;
  // Taken out first: the close may end the object that holds the gate.
  std::function<void()> close = std::exchange(m_waiting, nullptr);
  close();
}

void CBoxCloseGate::Close(std::function<void()> close) {
  if (!close) return;
  if (m_open == 0) {
    close();
    return;
  }
  if (!m_waiting) m_waiting = std::move(close);
}
