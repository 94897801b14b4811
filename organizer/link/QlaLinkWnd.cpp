/*
 * Turns the notifications of an adapter library loaded at run time into calls that block while the
 * windows stay live. The adapter's callback posts each notification to this object as an event;
 * event() ends the running wait with it or queues it in m_pending, where the next wait looks
 * before it starts a loop of its own. Load has to succeed first: until then the line and control
 * calls return -5. m_wait is the innermost wait, and the timer, the event handler and the dialog's
 * messages all act on that one.
 */
#include "QlaLinkWnd.h"

#include "LinkLibraryFolder.h"
#include "QlaAdapter.h"
#include "TruvelProp.h"

#include "Registry.h"
#include "WindowMessages.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimerEvent>

#include <dlfcn.h>

// The slots take their types from the adapter header's declarations, so a changed signature there
// shows up at the calls here when compiling.
struct CQlaLinkWnd::CEntries {
  decltype(&qlaInit) init;
  decltype(&qlaInfo) info;
  decltype(&qlaOpenLow) openLow;
  decltype(&qlaOpen) open;
  decltype(&qlaListen) listen;
  decltype(&qlaAccept) accept;
  decltype(&qlaCtrl) ctrl;
  decltype(&qlaRecv) recv;
  decltype(&qlaSend) send;
  decltype(&qlaClose) close;
  decltype(&qlaDefPeer) defPeer;
};

namespace {


// Posting, rather than handling the notification here, lets the adapter call this from inside one
// of its own functions or from another thread; the work is done later by event().
void NotifyWindow(void* context, uint32_t wParam, uint32_t lParam) {
  QCoreApplication::postEvent(static_cast<QObject*>(context),
                              new CWinMessageEvent(CQlaLinkWnd::NotifyMessage(), wParam, lParam));
}

}  // namespace

UINT CQlaLinkWnd::NotifyMessage() {
  static const UINT id = RegisterWindowMessage("KRVSMSG_QLA_NOTIFY");
  return id;
}

UINT CQlaLinkWnd::BackupDialogMessage() {
  static const UINT id = RegisterWindowMessage("TRUVEL_BUPDLG_MESSAGE");
  return id;
}

CQlaLinkWnd::CQlaLinkWnd(QWidget* owner) : m_owner(owner) {}

CQlaLinkWnd::~CQlaLinkWnd() { Unload(); }

// A type out of range is refused before Unload, so the adapter already loaded stays usable; after
// -13 none is loaded. Type 2, for example, looks for "libqlaircom.so".
int CQlaLinkWnd::Load(int type) {
  static const char* const kParts[] = {"irask", "modem", "ircom"};
  if (type < 0 || type > 2) return -4;
  Unload();
  const std::string file = std::string("libqla") + kParts[type] + ".so";
  void* library = OpenLibraryIn(SuiteLibraryFolder(), file);
  if (!library) {
    const auto path = Registry::ReadString("Software\\Velto\\syd3\\Syndrel", "Path1");
    if (path && path->size() <= 259) library = OpenLibraryIn(AbsoluteFolderOf(*path), file);
  }
  if (!library) return -13;
  auto* e = new CEntries;
  bool all = true;
  // One missing name leaves all false for good, so a library with only part of the entry points is
  // closed again and never called.
  auto get = [&](auto& slot, const char* name) {
    slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(dlsym(library, name));
    all = all && slot;
  };
  get(e->init, "qlaInit");
  get(e->info, "qlaInfo");
  get(e->openLow, "qlaOpenLow");
  get(e->open, "qlaOpen");
  get(e->listen, "qlaListen");
  get(e->accept, "qlaAccept");
  get(e->ctrl, "qlaCtrl");
  get(e->recv, "qlaRecv");
  get(e->send, "qlaSend");
  get(e->close, "qlaClose");
  get(e->defPeer, "qlaDefPeer");
  if (!all) {
    delete e;
    dlclose(library);
    return -13;
  }
  m_library = library;
  m_entries = e;
  m_type = type;
  m_entries->init("40719563");
  return 0;
}

// The entry points lead into the library, so they are dropped along with it; notifications and a
// dialog message still held belong to the old line and must not end a wait on the next.
int CQlaLinkWnd::Unload() {
  m_pending.clear();
  m_dialogHeld = false;
  delete m_entries;
  m_entries = nullptr;
  if (m_library) dlclose(m_library);
  m_library = nullptr;
  return 0;
}

int CQlaLinkWnd::OpenLine() {
  if (!m_entries) return -5;
  TRUVELPROP prop;
  GetCommProp(&prop);
  const QlaWindow window{&NotifyWindow, this};
  int status = 0;
  switch (m_type) {
    case 0: status = m_entries->openLow(1, &window, prop.ASKPort.c_str(), "", AskInterfaceText().c_str()); break;
    case 1:
      status = m_entries->openLow(1, &window, prop.SerialPort.c_str(), SerialFlowText(prop).c_str(),
                                  SerialLineText(prop).c_str());
      break;
    case 2: status = m_entries->openLow(1, &window, prop.IrDAPort.c_str(), "", ""); break;
    // Reached when SetAdapterType has set a type outside the table, since Load stores only 0 to 2.
    default: return -13;
  }
  if (status != 0) return -3;
  return Wait(kWaitLimit, -1);
}

int CQlaLinkWnd::CloseLine() {
  if (!m_entries) return -5;
  m_entries->close(1);
  return Wait(kWaitLimit, 0x8004);
}

int CQlaLinkWnd::Send(const void* data, size_t length) {
  if (!m_entries) return -5;
  if (m_entries->send(1, data, static_cast<int>(length)) == -1) return 0;
  return Wait(0, -1);
}

// On a nonzero result neither the buffer nor the length is touched, so the caller must look at the
// result first.
int CQlaLinkWnd::Receive(unsigned char* buffer, size_t* length, size_t capacity) {
  if (!m_entries) return -5;
  const int result = Wait(kWaitLimit, -1);
  if (result == 0) {
    const int n = m_entries->recv(1, buffer, static_cast<int>(capacity));
    *length = n > 0 ? std::min(static_cast<size_t>(n), capacity) : 0;
  }
  return result;
}

int CQlaLinkWnd::Cancel() {
  if (!m_entries) return -5;
  int32_t value = 0;
  m_entries->ctrl(1, 23, &value);
  return 0;
}

int CQlaLinkWnd::Control103(int32_t value) {
  if (!m_entries) return -5;
  return m_entries->ctrl(1, 103, &value) != 0 ? -13 : 0;
}

int CQlaLinkWnd::Control104(uint16_t* blockNumber) {
  if (!m_entries) return -5;
  // The adapter gets room for sixteen words, though only the first is passed on.
  uint16_t status[16] = {};
  if (m_entries->ctrl(1, 104, status) != 0) return -13;
  *blockNumber = status[0];
  return 0;
}

int CQlaLinkWnd::Control105(int32_t blockNumber) {
  if (!m_entries) return -5;
  return m_entries->ctrl(1, 105, &blockNumber) != 0 ? -13 : 0;
}

bool CQlaLinkWnd::TakeDialogMessage(int* result) {
  if (!m_dialogHeld) return false;
  m_dialogHeld = false;
  bool goOn = true;
  *result = OtherMessage(BackupDialogMessage(), 0, m_dialogParam, &goOn);
  return true;
}

// For any notification, one queued entry answers the wait and the rest stay for later waits. For a
// given event, entries are discarded up to the match: with 0x8001 and 0x8004 queued, CloseLine
// drops the first and returns 0 on the second without starting a loop.
int CQlaLinkWnd::Wait(int limitSeconds, int awaited) {
  // A wait for one event (the line's close) is the run's end: a stop
  // changes nothing there.
  if (int result = 0; awaited < 0 && TakeDialogMessage(&result)) return result;
  while (!m_pending.empty()) {
    const auto [wParam, lParam] = m_pending.front();
    m_pending.pop_front();
    if (awaited < 0) return OnNotify(wParam, lParam);
    if ((lParam & 0xFFFF) == uint32_t(awaited)) return 0;
  }
  CWaitState wait;
  wait.limitMs = int64_t{limitSeconds} * 1000;
  wait.awaited = awaited;
  // The wait lives on this stack frame, so the outer one must be put back before returning, or
  // m_wait would point to a dead object.
  CWaitState* outer = m_wait;
  m_wait = &wait;
  const int result = wait.Run(this, limitSeconds > 0 ? 1000 : 0);
  m_wait = outer;
  return result;
}

void CQlaLinkWnd::EndWait(int result) {
  if (m_wait) m_wait->End(result);
}

int CQlaLinkWnd::Pause(int ms) {
  if (int result = 0; TakeDialogMessage(&result)) return result;
  CWaitState wait;
  wait.pause = true;
  CWaitState* outer = m_wait;
  m_wait = &wait;
  const int result = wait.Run(this, ms);
  m_wait = outer;
  return result;
}

void CQlaLinkWnd::timerEvent(QTimerEvent* e) {
  if (m_wait && m_wait->IsTick(e->timerId())) {
    // A pause is over at its first tick, which is set to its whole length; other waits tick each
    // second and compare the time passed with their limit.
    if (m_wait->pause) EndWait(0);
    else if (m_wait->Overdue()) EndWait(-7);
    return;
  }
  QObject::timerEvent(e);
}

bool CQlaLinkWnd::event(QEvent* e) {
  if (e->type() != CWinMessageEvent::eventType()) return QObject::event(e);
  auto* m = static_cast<CWinMessageEvent*>(e);
  // A wait that has ended but whose loop has not yet returned no longer counts, so a second
  // notification in that gap is queued instead of lost.
  const bool waiting = m_wait && !m_wait->Ended();
  if (waiting && m_wait->awaited >= 0) {
    // Waiting for one event: everything else is dropped.
    if (m->message() == NotifyMessage() && (static_cast<uint32_t>(m->lParam()) & 0xFFFF) == uint32_t(m_wait->awaited))
      EndWait(0);
    return true;
  }
  if (m->message() == NotifyMessage()) {
    const auto wParam = static_cast<uint32_t>(m->wParam()), lParam = static_cast<uint32_t>(m->lParam());
    if (waiting && !m_wait->pause) EndWait(OnNotify(wParam, lParam));
    else m_pending.emplace_back(wParam, lParam);
    return true;
  }
  if (waiting) {
    bool goOn = true;
    const int result = OtherMessage(m->message(), m->wParam(), m->lParam(), &goOn);
    // Messages that leave goOn true are swallowed and the wait runs on; a dialog message ends it,
    // a pause included.
    if (!goOn) EndWait(result);
    return true;
  }
  if (m->message() == BackupDialogMessage()) {
    m_dialogHeld = true;
    m_dialogParam = m->lParam();
    return true;
  }
  return QObject::event(e);
}

int CQlaLinkWnd::OnNotify(uint32_t wParam, uint32_t lParam) {
  if ((wParam & 0xFFFF) != 1) return -3;
  const uint32_t event = lParam & 0xFFFF;
  // The control's result is ignored here, so its failure does not end the wait.
  if (event == 0x8001 && m_running) Control103(4);
  // A line that has closed or broken brings nothing more: the run ends now
  // instead of waiting out the time limit.
  if (event == 0x8004 || event == 0x8100 || event == 0x8200 || event == 0x8400) return -3;
  return 0;
}

int CQlaLinkWnd::OtherMessage(UINT message, WPARAM, LPARAM lParam, bool* goOn) {
  *goOn = true;
  if (message != BackupDialogMessage()) return 0;
  *goOn = false;
  // The adapter is told to cancel before the wait ends with -8; this also holds for a message that
  // was kept, as TakeDialogMessage comes through here.
  if (lParam == 1) {
    Cancel();
    return -8;
  }
  return 0;
}
