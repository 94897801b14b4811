#pragma once
// Registered window messages. A message id is registered once per name for
// the process; posting delivers it later on the receiver's thread (safe from
// any thread), sending delivers it at once. A receiver handles them in its
// event() through a CMessageRouter or by testing for CWinMessageEvent.
#include "ThreadHandOff.h"
#include "WinTypes.h"

#include <QEvent>

#include <functional>
#include <string>
#include <unordered_map>

UINT RegisterWindowMessage(const char* name);

// A message made on one thread is read on another (posted to a window of
// another thread, or sent and its result read back): each side takes the
// event over from the other as it reads it (ThreadHandOff.h).
class CWinMessageEvent : public QEvent {
 public:
  CWinMessageEvent(UINT message, WPARAM wParam, LPARAM lParam);
  ~CWinMessageEvent() override { ThreadTakeOver(this); }
  UINT message() const {
    ThreadTakeOver(this);
    return m_message;
  }
  WPARAM wParam() const {
    ThreadTakeOver(this);
    return m_wParam;
  }
  LPARAM lParam() const {
    ThreadTakeOver(this);
    return m_lParam;
  }
  LRESULT result() const {
    ThreadTakeOver(this);
    return m_result;
  }
  void setResult(LRESULT r) {
    m_result = r;
    ThreadHandOff(this);
  }

  // The one QEvent type under which every window message travels.
  static QEvent::Type eventType();

 private:
  UINT m_message;
  WPARAM m_wParam;
  LPARAM m_lParam;
  LRESULT m_result = 0;
};

// Queues the message for receiver's thread. False when receiver is null.
bool PostMessage(HWND receiver, UINT message, WPARAM wParam, LPARAM lParam);
// Delivers the message at once and gives the handler's result. A receiver of
// another thread handles it on its own thread while the caller waits (that
// thread must be running its event loop).
LRESULT SendMessage(HWND receiver, UINT message, WPARAM wParam, LPARAM lParam);

// Routes window messages reaching one object to handlers by message id.
// Use from event(): if (m_router.Dispatch(e)) return true;
class CMessageRouter {
 public:
  using Handler = std::function<LRESULT(WPARAM, LPARAM)>;
  void On(UINT message, Handler handler);
  // True when e is a window message with a handler; sets the event's result.
  bool Dispatch(QEvent* e);

 private:
  std::unordered_map<UINT, Handler> m_handlers;
};
