#pragma once
// What the alarm service needs of time: the current local time (to the
// millisecond, so that a timer is armed for the very moment its alarm is
// due, not for a moment within the second after it), one-shot timers by id,
// and word when the wall clock jumped (set by hand, by time synchronisation,
// or after the machine slept), because then every timer armed on the old
// time is wrong.
//
// A timer id stands for one timer: setting an id that runs replaces it. A
// timer fires once through the handler given to SetHandlers and is gone
// after that. CSystemAlarmClock is the real clock; CTestAlarmClock (tests
// and checks by hand) is moved forward or set by its owner.
#include "PIMTime.h"

#include <cstdint>
#include <functional>

class IAlarmClock {
 public:
  using TimerHandler = std::function<void(uint32_t id)>;
  using ChangeHandler = std::function<void()>;

  virtual ~IAlarmClock() = default;

  // The local time as the kit counts it (CPIMTime::GetTickCount), in
  // milliseconds.
  virtual int64_t NowMs() = 0;
  CPIMTime Now() { return CPIMTime(NowMs() / 1000); }
  // False when the timer cannot be set (the old one of that id then runs on).
  virtual bool SetTimer(uint32_t id, int64_t elapseMs) = 0;
  virtual void KillTimer(uint32_t id) = 0;

  void SetHandlers(TimerHandler onTimer, ChangeHandler onClockChange) {
    m_onTimer = std::move(onTimer);
    m_onClockChange = std::move(onClockChange);
  }

 protected:
  void Fire(uint32_t id) {
    if (m_onTimer) m_onTimer(id);
  }
  void ClockChanged() {
    if (m_onClockChange) m_onClockChange();
  }

 private:
  TimerHandler m_onTimer;
  ChangeHandler m_onClockChange;
};
