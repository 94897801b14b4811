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
#include <QPointer>
#include <QThread>

#include <condition_variable>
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

namespace {

// A message sent from another thread, on its way to the receiver's thread.
// The sender waits on the request's own lock, which the request's end
// (handled there, or dropped undelivered with that thread's queue) marks
// done. Qt's BlockingQueuedConnection would do the same through locks of
// its own, which ThreadSanitizer cannot see; these it can.
struct CSendRequest {
  CSendRequest(QObject* to, CWinMessageEvent* message) : receiver(to), event(message) {}
  QPointer<QObject> receiver;
  CWinMessageEvent* event;
  std::mutex mutex;
  std::condition_variable done;
  bool over = false;

  void Finish() {
    std::lock_guard<std::mutex> lock(mutex);
    over = true;
    done.notify_all();
  }
};

QEvent::Type SendRequestType() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

// The request as an event, handed off when made and taken over where read.
class CSendRequestEvent : public QEvent {
 public:
  explicit CSendRequestEvent(CSendRequest* request) : QEvent(SendRequestType()), m_request(request) {
    ThreadHandOff(this);
  }
  ~CSendRequestEvent() override {
    ThreadTakeOver(this);
    m_request->Finish();
  }
  CSendRequest* Request() const {
    ThreadTakeOver(this);
    return m_request;
  }

 private:
  CSendRequest* m_request;
};

// Lives on the receiver's thread for one request, and hands it on there.
class CSendRelay : public QObject {
 protected:
  bool event(QEvent* e) override {
    if (e->type() != SendRequestType()) return QObject::event(e);
    CSendRequest* request = static_cast<CSendRequestEvent*>(e)->Request();
    if (request->receiver) QCoreApplication::sendEvent(request->receiver, request->event);
    deleteLater();
    return true;
  }
};

}  // namespace

LRESULT SendMessage(HWND receiver, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!receiver) return 0;
  CWinMessageEvent event(message, wParam, lParam);
  if (receiver->thread() == QThread::currentThread()) {
    QCoreApplication::sendEvent(receiver, &event);
    return event.result();
  }
  // Qt forbids sending to an object of another thread; the receiver's own
  // thread handles it while the sender waits, as a cross-thread send did.
  CSendRequest request(receiver, &event);
  auto* relay = new CSendRelay;
  relay->moveToThread(receiver->thread());
  QCoreApplication::postEvent(relay, new CSendRequestEvent(&request));
  std::unique_lock<std::mutex> lock(request.mutex);
  request.done.wait(lock, [&request] { return request.over; });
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
