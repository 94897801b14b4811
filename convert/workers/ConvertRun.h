#pragma once
// What a conversion worker shares with the wizard page that started it.
//
// The page owns a CConvertRun for one run: the cancel, paused and running
// signals (each set and reset by one side only: the page sets cancel, the
// worker sets paused/running), and the pause request that the page writes
// under the run's lock. The worker reports through two registered messages to
// the page: MsgId[2] progress (posted, the last one sent so that it arrives
// before the end) and MsgId[3] end (posted once). A cancelled run that takes
// back what it stored says so first (TakingBackMessage, posted), and again
// as its undo goes on when the undo has steps to count: the undo may wait
// for another writer, and the page must not stand still without a word.
//
// Pause protocol: at every step the worker looks at the request. The first
// time it finds it set it raises "paused", drops "running" and stands still
// (releasing what it must, see the import worker) until the request is
// withdrawn; then it drops "paused" and raises "running" again.
//
// Tests order a cancel after a chosen number of steps without a clock:
// HoldAtStep(n) makes the worker that reaches its nth step wait there (Held)
// until the page asks it to pause or cancels it; it then stands still at
// that step as usual. Unarmed, the seam costs one relaxed atomic load a step.
#include <atomic>
#include <functional>
#include <mutex>

#include "WinTypes.h"

class CConvertRun {
 public:
  // Page side.
  void RequestPause(bool on) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_pauseRequested = on ? 1 : 0;
  }
  void Cancel() { m_cancel = true; }
  bool IsPaused() const { return m_paused; }
  bool IsRunning() const { return m_running; }

  // Worker side. standStill/resume run when the worker starts and stops
  // standing still; resume not when it stopped for a cancel (a cancelled
  // import would wait for another writer to take its folder up again, only
  // to let go of it at once).
  void PausePoint(const std::function<void()>& standStill = {}, const std::function<void()>& resume = {});
  bool IsCancelled() const { return m_cancel; }

  // Test seam (above): 0 disarms; Held is true while a worker waits there.
  static void HoldAtStep(long long n);
  static bool Held();

  // The notices to the page (none when page is null).
  void NotifyProgress(HWND page, WPARAM done, LPARAM total, bool last) const;
  void NotifyEnd(HWND page, WPARAM first, LPARAM second) const;
  // done of total steps of the undo; total 0 when it has none to count.
  void NotifyTakingBack(HWND page, WPARAM done, LPARAM total) const;
  static UINT TakingBackMessage();

 private:
  bool PauseRequested() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_pauseRequested == 1;
  }

  void WaitIfHeld();

  std::mutex m_lock;
  int m_pauseRequested = 0;
  long long m_steps = 0;
  std::atomic<bool> m_cancel{false};
  std::atomic<bool> m_paused{false};
  std::atomic<bool> m_running{true};
};
