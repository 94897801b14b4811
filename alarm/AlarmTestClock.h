#pragma once
// A clock that stands still until its owner moves it: tests (and checks by
// hand) set the time, move it forward, which fires every timer that fell due
// on the way in the order of their due times, and jump the wall clock.
#include "AlarmClock.h"

#include <map>

class CTestAlarmClock : public IAlarmClock {
 public:
  explicit CTestAlarmClock(const CPIMTime& now) : m_nowMs(now.GetTime() * 1000) {}

  int64_t NowMs() override { return m_nowMs; }
  bool SetTimer(uint32_t id, int64_t elapseMs) override;
  void KillTimer(uint32_t id) override { m_due.erase(id); }

  // Moves the time forward by ms, firing what falls due (a timer set by a
  // handler fires too when it falls due within the move).
  void Advance(int64_t ms);
  // The wall clock jumps to when; timers keep their elapse; the service is told.
  void Jump(const CPIMTime& when);

  // Every timer set from now on fires ms after its due time, as a system
  // timer does when the machine is busy.
  void SetLateness(int64_t ms) { m_lateness = ms; }
  // Refuses every SetTimer from now on (for the failure path).
  void FailTimers(bool fail) { m_fail = fail; }
  bool IsRunning(uint32_t id) const { return m_due.count(id) != 0; }
  // The due time of a running timer as seconds since 1970 (0 when none).
  int64_t DueOf(uint32_t id) const;
  size_t RunningCount() const { return m_due.size(); }

 private:
  int64_t m_nowMs;
  std::map<uint32_t, int64_t> m_due;  // id -> due in ms
  int64_t m_lateness = 0;
  bool m_fail = false;
};
