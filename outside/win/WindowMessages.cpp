// Registered window messages over Qt events.
//
// Every message travels as a CWinMessageEvent under one QEvent type. Ids are
// handed out per name from 0xC000 up to 0xFFFF, as the system did; names
// match without regard to ASCII case, as atom names did, so two modules that
// spell a name differently still meet. Posting goes through Qt's event queue
// of the receiver's thread; sending calls the receiver at once, or, when the
// receiver lives on another thread, waits while that thread handles it.
#include "WindowMessages.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <mutex>

namespace {

constexpr UINT kFirstId = 0xC000;
constexpr UINT kLastId = 0xFFFF;

std::string FoldName(const char* name) {
  std::string folded(name);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

}  // namespace

UINT RegisterWindowMessage(const char* name) {
  if (!name || !*name) return 0;
  static std::mutex mutex;
  static std::unordered_map<std::string, UINT> ids;
  static UINT next = kFirstId;
  const std::string key = FoldName(name);
  std::lock_guard<std::mutex> lock(mutex);
  auto it = ids.find(key);
  if (it != ids.end()) return it->second;
  if (next > kLastId) return 0;  // the range is used up
  ids.emplace(key, next);
  return next++;
}

CWinMessageEvent::CWinMessageEvent(UINT message, WPARAM wParam, LPARAM lParam)
    : QEvent(eventType()), m_message(message), m_wParam(wParam), m_lParam(lParam) {
  ThreadHandOff(this);
}

QEvent::Type CWinMessageEvent::eventType() {
  static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

bool PostMessage(HWND receiver, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!receiver) return false;
  QCoreApplication::postEvent(receiver, new CWinMessageEvent(message, wParam, lParam));
  return true;
}

LRESULT SendMessage(HWND receiver, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!receiver) return 0;
  CWinMessageEvent event(message, wParam, lParam);
  if (receiver->thread() == QThread::currentThread()) {
    QCoreApplication::sendEvent(receiver, &event);
  } else {
    // Qt forbids sending to an object of another thread; the receiver's own
    // thread handles it while the sender waits, as a cross-thread send did.
    QMetaObject::invokeMethod(
        receiver, [receiver, &event] { QCoreApplication::sendEvent(receiver, &event); },
        Qt::BlockingQueuedConnection);
  }
  return event.result();
}

void CMessageRouter::On(UINT message, Handler handler) {
  if (handler) {
    m_handlers[message] = std::move(handler);
  } else {
    m_handlers.erase(message);
  }
}

bool CMessageRouter::Dispatch(QEvent* e) {
  if (!e || e->type() != CWinMessageEvent::eventType()) return false;
  auto* message = static_cast<CWinMessageEvent*>(e);
  auto it = m_handlers.find(message->message());
  if (it == m_handlers.end()) return false;
  const Handler handler = it->second;  // a handler may change the table while it runs
  message->setResult(handler(message->wParam(), message->lParam()));
  message->accept();
  return true;
}
