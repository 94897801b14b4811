#pragma once
// CNestedWait: one wait of a link window for its peer's answer. The wait
// runs a nested event loop on the window's thread until End() gives its
// result; the window's timer ticks while it lasts, so that the window can
// hold the wait against its limit (Overdue). Waits nest (an event handled
// inside one wait may start another); each ends only its own loop, and once
// ended, later events of the same wait change nothing. A wait ended before
// it runs (an answer already at hand) returns at once.
//
// A wait that nothing else on screen accounts for names its wait box
// (ShowBoxAfterMoment): once it has run past a moment the suite's wait box
// shows what is waited for, with 中止, which ends the wait as the box's
// owner decides. The box is application-modal; a wait that kept the user's
// input out takes it from then on, since only the box can receive it.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QString>

#include <cstdint>
#include <functional>

class QObject;
class QWidget;

class CNestedWait {
 public:
  CNestedWait() { m_clock.start(); }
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
  // Whether limitMs has passed since the wait was made.
  bool Overdue() const { return m_clock.elapsed() >= limitMs; }

  // The wait box: parent (may be null), its title and line; stop runs on
  // its 中止 (the button, Esc or the box's close).
  void ShowBoxAfterMoment(QWidget* parent, QString title, QString what, std::function<void()> stop);

  int64_t limitMs = 0;

 private:
  QEventLoop* m_loop = nullptr;
  QEventLoop::ProcessEventsFlags m_flags = QEventLoop::AllEvents;
  bool m_widened = false;  // the loop is to run again, taking input
  QElapsedTimer m_clock;
  int m_timerId = 0;
  int m_result = 0;
  bool m_ended = false;
  struct CBox {
    QWidget* parent = nullptr;
    QString title, what;
    std::function<void()> stop;
  };
  CBox m_box;
  bool m_boxWanted = false;
};

// How long a wait runs before its box shows, in milliseconds.
inline constexpr int kLinkWaitBoxMomentMs = 500;
