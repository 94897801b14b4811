#pragma once
// CNestedWait: one wait of a link window for its peer's answer. The wait
// runs a nested event loop on the window's thread until End() gives its
// result; the window's timer ticks while it lasts, so that the window can
// count the wait's seconds against its limit. Waits nest (an event handled
// inside one wait may start another); each ends only its own loop, and once
// ended, later events of the same wait change nothing. A wait ended before
// it runs (an answer already at hand) returns at once.
#include <QEventLoop>

#include <cstdint>

class QObject;

class CNestedWait {
 public:
  CNestedWait() = default;
  CNestedWait(const CNestedWait&) = delete;
  CNestedWait& operator=(const CNestedWait&) = delete;

  // Runs the loop with owner's timer ticking every tickMs (none for 0);
  // the result End gave.
  int Run(QObject* owner, int tickMs, QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);
  // Ends the wait with result; a second call changes nothing.
  void End(int result);
  bool Ended() const { return m_ended; }
  // Whether a timer event is this running wait's tick.
  bool IsTick(int timerId) const { return !m_ended && m_timerId != 0 && timerId == m_timerId; }

  int64_t start = 0;  // seconds, on the owner's clock
  int limit = 0;      // seconds

 private:
  QEventLoop* m_loop = nullptr;
  int m_timerId = 0;
  int m_result = 0;
  bool m_ended = false;
};
