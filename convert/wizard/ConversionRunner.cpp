/*
 * Runs a worker body on its own thread and passes its notices to the page's callbacks through
 * event. The end shows itself twice, as m_ended set by the thread and as a notice in the event
 * queue, and either may be seen first. QueryCancel therefore sets m_holdEnd while it waits and
 * asks, event stores the notice meanwhile, and QueryCancel then delivers it or offers it to
 * onCancelledEnd.
 */
#include "ConversionRunner.h"

#include <QCoreApplication>

#include "MsgId.h"

CConversionRunner::CConversionRunner() = default;

CConversionRunner::~CConversionRunner() {
  // A wizard torn down mid-run still must not leave its worker behind.
  if (m_thread.joinable()) {
    m_run->Cancel();
    m_run->RequestPause(false);
    // JoinWorker pumps events, so notices can still arrive here; the flag keeps them from the
    // callbacks.
    m_discardEnd = true;
    JoinWorker();
  }
}

void CConversionRunner::Start(Body body) {
  if (m_thread.joinable()) return;
  m_run = std::make_unique<CConvertRun>();
  m_ended = false;
  m_exitCode = 0;
  m_endHeld = false;
  m_discardEnd = false;
  // The thread uses this bare pointer; m_run is not replaced under it, because Start returns early
  // until the thread is joined.
  CConvertRun* run = m_run.get();
  m_thread = std::thread([this, run, body = std::move(body)] {
    m_exitCode = body(run, this);
    // Set after the exit code, so whoever sees m_ended true reads the code of this run.
    m_ended = true;
  });
}

void CConversionRunner::WaitUntil(const std::function<bool()>& done) {
  while (!done()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void CConversionRunner::JoinWorker() {
  WaitUntil([this] { return m_ended.load(); });
  if (m_thread.joinable()) m_thread.join();
}

bool CConversionRunner::event(QEvent* e) {
  if (e->type() != CWinMessageEvent::eventType()) return QObject::event(e);
  auto* m = static_cast<CWinMessageEvent*>(e);
  const int message = static_cast<int>(m->message());
  if (message == MsgId[2]) {
    if (onProgress && !m_discardEnd) onProgress(m->wParam(), m->lParam());
    m->setResult(1);
    return true;
  }
  if (static_cast<UINT>(message) == CConvertRun::TakingBackMessage()) {
    if (onTakingBack && !m_discardEnd) onTakingBack(m->wParam(), m->lParam());
    return true;
  }
  if (message == MsgId[3]) {
    if (m_discardEnd) return true;
    if (m_holdEnd) {
      m_endHeld = true;
      m_heldFirst = m->wParam();
      m_heldSecond = m->lParam();
      return true;
    }
    DeliverEnd(m->wParam(), m->lParam());
    return true;
  }
  return QObject::event(e);
}

void CConversionRunner::DeliverEnd(WPARAM first, LPARAM second) {
  // Joined first, so that IsRunning is already false when onEnd is called.
  JoinWorker();
  if (onEnd) onEnd(first, second, m_exitCode.load());
}

bool CConversionRunner::QueryCancel(const std::function<bool()>& ask) {
  if (!m_thread.joinable()) return true;
  m_holdEnd = true;
  m_run->RequestPause(true);
  WaitUntil([this] { return m_run->IsPaused() || m_ended.load(); });
  if (m_ended) {
    // The run finished before it could stand still: nothing left to stop.
    m_run->RequestPause(false);
    WaitUntil([this] { return m_endHeld; });
    m_holdEnd = false;
    m_endHeld = false;
    DeliverEnd(m_heldFirst, m_heldSecond);
    return false;
  }
  const bool stop = ask ? ask() : true;
  if (!stop) {
    m_run->RequestPause(false);
    WaitUntil([this] { return m_run->IsRunning() || m_ended.load(); });
    m_holdEnd = false;
    // If the run has ended but its notice is still queued, nothing is held yet, and event delivers
    // it later in the ordinary way.
    if (m_endHeld) {
      m_endHeld = false;
      DeliverEnd(m_heldFirst, m_heldSecond);
    }
    return false;
  }
  m_run->Cancel();
  m_run->RequestPause(false);
  // The cancelled run still ends with its notice (a worker that keeps what
  // it stored says how much); it is held, not shown as a finished run's.
  JoinWorker();
  QCoreApplication::processEvents();  // drain the cancelled run's last notices
  // Set only after the events are drained: event tests this flag before m_holdEnd, so setting it
  // sooner would drop the notice onCancelledEnd is to get.
  m_discardEnd = true;
  m_holdEnd = false;
  const bool ended = m_endHeld;
  m_endHeld = false;
  if (ended && onCancelledEnd && onCancelledEnd(m_heldFirst, m_heldSecond, m_exitCode.load())) return false;
  return true;
}
