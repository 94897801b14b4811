/*
 * Keeps each timer's due time in milliseconds on a clock moved by hand: Advance steps from one due
 * time to the next, and Jump shifts clock and timers together.
 */
#include "AlarmTestClock.h"

bool CTestAlarmClock::SetTimer(uint32_t id, int64_t elapseMs) {
  if (m_fail || elapseMs < 0) return false;
  m_due[id] = m_nowMs + elapseMs + m_lateness;
  return true;
}

void CTestAlarmClock::Advance(int64_t ms) {
  const int64_t end = m_nowMs + ms;
  for (;;) {
    auto next = m_due.end();
    for (auto it = m_due.begin(); it != m_due.end(); ++it)
      if (it->second <= end && (next == m_due.end() || it->second < next->second)) next = it;
    if (next == m_due.end()) break;
    const uint32_t id = next->first;
    if (next->second > m_nowMs) m_nowMs = next->second;
    // Erased before firing, so that a handler setting the same id again keeps its new entry.
    m_due.erase(next);
    Fire(id);
  }
  m_nowMs = end;
}

void CTestAlarmClock::Jump(const CPIMTime& when) {
  // A timer 60 s away is still 60 s away after a jump of an hour.
  const int64_t shift = when.GetTime() * 1000 - m_nowMs;
  m_nowMs = when.GetTime() * 1000;
  // Timers run on elapsed time, not on the wall clock.
  for (auto& [id, due] : m_due) due += shift;
  ClockChanged();
}

int64_t CTestAlarmClock::DueOf(uint32_t id) const {
  auto it = m_due.find(id);
  return it == m_due.end() ? 0 : it->second / 1000;
}
