#pragma once
// Lets every event posted so far to this thread's objects be handled,
// without a clock: a mark posted now comes after all of them (the thread's
// queue keeps the order of events of one priority, whatever their
// receivers), so once the mark has arrived, so has everything posted
// before it, however loaded the machine. A "nothing arrived" check made
// after it is sound for what was posted before. What those events post or
// start in their turn (a read spread over later turns) comes after the
// mark: wait for that by asking the component whether it is still at work.
#include "WaitFor.h"

#include <QCoreApplication>
#include <QObject>

namespace korvtest {

// False when the mark did not arrive within ms (the thread's loop is
// stuck: the test has failed).
inline bool DrainPosted(int ms = 30000) {
  QObject receiver;
  bool arrived = false;
  QMetaObject::invokeMethod(&receiver, [&arrived] { arrived = true; }, Qt::QueuedConnection);
  return WaitFor([&arrived] { return arrived; }, ms);
}

}  // namespace korvtest
