#pragma once
// Lets every event posted so far to this thread's objects be handled, and
// what those post in their turn, without a clock: a mark posted now comes
// after all of them (the thread's queue keeps the order of events of one
// priority, whatever their receivers), so once the mark has arrived, so has
// everything posted before it, however loaded the machine. What was handled
// meanwhile may have posted more (a close that follows a notice): then
// another mark goes, until one arrives alone, the queue at rest. A "nothing
// arrived" check made after it is sound for what was posted before and what
// it set going through the queue (a timer of no while included). A timer
// with a while to wait is not the queue's: wait for what it does by asking
// the component whether it is still at work.
#include "WaitFor.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

namespace korvtest {

namespace detail {

// Counts the events this thread's objects are handed, but the marks and
// the ticks of timers with a while to wait (a poll of the test's own keeps
// ticking, queue or not). A timer of no while is a "next turn" like a
// posted event, and counts.
class CDeliveryCount : public QObject {
 public:
  explicit CDeliveryCount(const QObject* mark) : m_mark(mark) {
    QCoreApplication::instance()->installEventFilter(this);
  }
  ~CDeliveryCount() override { QCoreApplication::instance()->removeEventFilter(this); }
  int delivered = 0;

 protected:
  bool eventFilter(QObject* to, QEvent* event) override {
    if (to == m_mark) return false;
    if (event->type() == QEvent::Timer) {
      const auto* timer = qobject_cast<const QTimer*>(to);
      if (!timer || timer->interval() != 0) return false;
    }
    ++delivered;
    return false;
  }

 private:
  const QObject* m_mark;
};

}  // namespace detail

// False when a mark did not arrive within ms (the thread's loop is stuck:
// the test has failed). Stops after turns marks even if the queue never
// came to rest (a window that keeps repainting).
inline bool DrainPosted(int ms = 30000, int turns = 20) {
  QObject mark;
  detail::CDeliveryCount count(&mark);
  for (int turn = 0; turn < turns; ++turn) {
    count.delivered = 0;
    bool arrived = false;
    QMetaObject::invokeMethod(&mark, [&arrived] { arrived = true; }, Qt::QueuedConnection);
    if (!WaitFor([&arrived] { return arrived; }, ms)) return false;
    if (count.delivered == 0) return true;
  }
  return true;
}

}  // namespace korvtest
