#pragma once
// Waits until pred holds, letting this thread's events run; false after
// ms milliseconds.
#include <QCoreApplication>
#include <QElapsedTimer>

namespace korvtest {

template <class Pred>
bool WaitFor(Pred pred, int ms = 5000) {
  QElapsedTimer timer;
  timer.start();
  while (!pred()) {
    if (timer.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

}  // namespace korvtest
