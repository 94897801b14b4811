#pragma once
// The event loop's turns while work runs on the user's thread: a timer of
// no interval fires at every turn of the loop (and at every processEvents),
// so the longest time between two of its firings, or from the start to the
// first, is the longest the user's input would have waited.
//
// A timer of no interval keeps the thread turning all the time. Where the
// work runs on another thread beside the loop, that would take a processor
// from it: a short interval then measures the gaps to within itself and
// leaves the processor to the work.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

class CLoopGaps {
 public:
  explicit CLoopGaps(int intervalMs = 0) {
    m_timer.setInterval(intervalMs);
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Turn(); });
  }
  void Start() {
    m_clock.start();
    m_last = 0;
    m_longest = 0;
    m_first = -1;
    m_turns = 0;
    m_timer.start();
  }
  void Stop() {
    Turn();
    m_timer.stop();
  }
  double LongestMs() const { return static_cast<double>(m_longest) / 1e6; }
  // The longest so far, counting the wait since the last turn as one.
  double LongestNowMs() const {
    return static_cast<double>(std::max(m_longest, m_clock.nsecsElapsed() - m_last)) / 1e6;
  }
  double FirstTurnMs() const { return static_cast<double>(m_first) / 1e6; }
  int Turns() const { return m_turns; }

 private:
  void Turn() {
    const qint64 now = m_clock.nsecsElapsed();
    m_longest = std::max(m_longest, now - m_last);
    if (m_first < 0) m_first = now;
    m_last = now;
    ++m_turns;
  }

  QTimer m_timer;
  QElapsedTimer m_clock;
  qint64 m_last = 0;
  qint64 m_longest = 0;
  qint64 m_first = -1;
  int m_turns = 0;
};
