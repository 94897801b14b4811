#pragma once
// Runs one conversion worker (export or import) for a wizard's progress page
// and turns its notices into calls on the page.
//
// States: Idle -> Running (Start) -> Idle (the end notice, or a cancel that
// waited for the thread). Cancel pauses the worker and asks the page; No
// resumes it, Yes cancels it and waits for its thread.
//
// Waiting never blocks the event loop: the worker's last progress notice may
// be sent synchronously to this object, and the worker may already have
// ended with its end notice still queued, in which case it will never report
// "paused". So every wait is for "paused (or running) or ended" while events
// are pumped; an end notice that arrives during such a wait is held back and
// delivered once the wait and the question are over.
#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "ConvertRun.h"
#include "WindowMessages.h"

class CConversionRunner : public QObject {
 public:
  CConversionRunner();
  ~CConversionRunner() override;

  // The worker body gets the run and this object as its page; it posts the
  // end notice itself and answers its exit code.
  using Body = std::function<int(CConvertRun* run, HWND page)>;
  void Start(Body body);
  bool IsRunning() const { return m_thread.joinable(); }

  // Progress: (done, total) as the worker gives them.
  std::function<void(WPARAM, LPARAM)> onProgress;
  // A cancelled run takes back what it stored: (done, total) of its undo,
  // total 0 when the undo has no count.
  std::function<void(WPARAM, LPARAM)> onTakingBack;
  // End: the notice's two values and the worker's exit code.
  std::function<void(WPARAM, LPARAM, int exitCode)> onEnd;
  // The end of a run stopped by Cancel (Yes): the notice's two values and
  // the worker's exit code. Answers true when the page shows what the run
  // left behind (it has moved on), so the wizard stays open; unset or false:
  // the wizard closes, as after a run that left nothing.
  std::function<bool(WPARAM, LPARAM, int exitCode)> onCancelledEnd;

  // The Cancel button. ask shows the question (true = stop the run). Answers
  // true when the wizard may close: no worker, or the worker was cancelled
  // and has ended. false: the run goes on (No), it had already ended and its
  // end has been delivered, or it was cancelled and onCancelledEnd took its
  // end.
  bool QueryCancel(const std::function<bool()>& ask);

 protected:
  bool event(QEvent* e) override;

 private:
  void WaitUntil(const std::function<bool()>& done);
  void JoinWorker();
  void DeliverEnd(WPARAM first, LPARAM second);

  std::unique_ptr<CConvertRun> m_run;
  std::thread m_thread;
  std::atomic<bool> m_ended{false};
  std::atomic<int> m_exitCode{0};
  bool m_holdEnd = false;
  bool m_endHeld = false;
  bool m_discardEnd = false;
  WPARAM m_heldFirst = 0;
  LPARAM m_heldSecond = 0;
};
