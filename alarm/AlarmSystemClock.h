#pragma once
// The real clock of the alarm service.
//
// Timers are QTimers on the caller's thread. They run on the monotonic
// clock, which stands still while the machine sleeps and does not follow a
// change of the wall clock; both cases are noticed and reported as a clock
// change, so the service arms everything again on the new time:
//  - a change of the wall clock at once, through a timerfd armed on the real
//    clock with cancel-on-set (its read fails with ECANCELED when the clock
//    is set);
//  - a sleep, and any change the timerfd cannot see, by a check every 30 s
//    of how far the wall clock moved against the monotonic clock (a
//    difference above 2 s is a jump).
#include "AlarmClock.h"

#include <QElapsedTimer>
#include <QObject>

#include <map>
#include <memory>

class QSocketNotifier;
class QTimer;

class CSystemAlarmClock : public QObject, public IAlarmClock {
 public:
  explicit CSystemAlarmClock(QObject* parent = nullptr);
  ~CSystemAlarmClock() override;

  int64_t NowMs() override;
  bool SetTimer(uint32_t id, int64_t elapseMs) override;
  void KillTimer(uint32_t id) override;

 private:
  void ArmCancelOnSet();
  void OnCancelOnSet();
  void CheckDrift();

  std::map<uint32_t, std::unique_ptr<QTimer>> m_timers;
  int m_timerFd = -1;
  QSocketNotifier* m_notifier = nullptr;
  QTimer* m_driftTimer = nullptr;
  QElapsedTimer m_monotonic;
  int64_t m_wallAtStartMs = 0;
};
