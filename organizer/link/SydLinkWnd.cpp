#include "SydLinkWnd.h"

#include "NestedWait.h"

#include "SharedBlock.h"
#include "SydSocket.h"
#include "SydWire.h"

#include "CodePage.h"
#include "Registry.h"
#include "TextBox.h"
#include "WindowMessages.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimerEvent>
#include <QWidget>

#include <unistd.h>

#include <algorithm>
#include <limits>

namespace {
// The time the engine has to answer the hello when it is found: one that
// does not is stopped or hung.
constexpr int kHelloMs = 5000;

// The waits that no box of an exchange stands for.
constexpr CSydLinkWnd::CWaitBoxText kLinkingBox{"データ通信", "同期エンジン（syndrel）に接続しています。"};
constexpr CSydLinkWnd::CWaitBoxText kEndingBox{"データ通信", "同期エンジン（syndrel）との接続を終えています。"};

// A wait's tick: fine enough for a short bound, and a long one is not held
// far past its end by a coarse timer.
constexpr int kTickMs = 100;
}  // namespace

int CSydLinkWnd::StopWaitMs() {
  const auto value = Registry::ReadDword("Software\\Velto\\KORVSTL\\Truvel", "StopWaitMs");
  if (!value || *value == 0) return kStopWaitMs;
  return static_cast<int>(std::min<DWORD>(*value, std::numeric_limits<int>::max()));
}

UINT CSydLinkWnd::RawRequestMessage() {
  static const UINT id = RegisterWindowMessage("KRVSMSG_PIMDE_RAWREQUEST");
  return id;
}

CSydLinkWnd::CSydLinkWnd(QWidget* owner) : m_owner(owner), m_handle(SydWire::NewLinkHandle()) {}

CSydLinkWnd::~CSydLinkWnd() {
  ReleaseRequestMemory();
  ForgetEngine();
}

int CSydLinkWnd::FindEngine() {
  if (m_fd >= 0 && m_engine != 0) return kOk;
  ForgetEngine();  // a line whose hello never came is not used again
  const std::string path = SydWire::SocketPath();
  if (path.empty()) return kErrNoEngine;
  m_fd = SydSocket::Dial(path, m_handle);
  if (m_fd < 0) return kErrNoEngine;
  m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
  connect(m_notifier, &QSocketNotifier::activated, this, [this] { ReadSocket(); });
  // An engine that is stopped or hung takes the connection and does not
  // answer it: the hello is waited for between the window's events, with
  // the wait box after a moment, until kHelloMs or 中止.
  ReadSocket();
  int waited = kOk;
  if (m_fd >= 0 && m_engine == 0) waited = Wait(kHelloMs, -1, &kLinkingBox);
  if (m_fd >= 0 && m_engine != 0) return kOk;
  ForgetEngine();
  return waited == kErrCancelled ? kErrCancelled : kErrNoEngine;
}

void CSydLinkWnd::ForgetEngine() {
  delete m_notifier;
  m_notifier = nullptr;
  if (m_fd >= 0) close(m_fd);
  m_fd = -1;
  m_engine = 0;
  m_flags = 0;
}

void CSydLinkWnd::ReadSocket() {
  while (m_fd >= 0 && SydSocket::WaitReadable(m_fd, 0)) {
    const auto frame = SydSocket::ReceiveFrame(m_fd);
    if (!frame) {
      BreakLine();
      return;
    }
    if (m_engine == 0) {
      // The first frame of a line is the engine's hello, which FindEngine
      // waits for; anything else is no engine of ours.
      if (frame->tag != SydWire::kTagHello || frame->wParam == 0) {
        BreakLine();
        return;
      }
      m_engine = frame->wParam;
      EndWait(kOk);
      continue;
    }
    if (frame->tag != SydWire::kTagRequest) continue;
    QCoreApplication::postEvent(this, new CWinMessageEvent(RawRequestMessage(), frame->wParam,
                                                           static_cast<LPARAM>(frame->lParam)));
  }
}

// The engine went away (it ended, or was stopped): nothing more can be
// posted on this line. The replies it sent before going are already
// posted and still count, so the engine is forgotten, and a wait ended,
// only after them, in turn with the window's other events.
void CSydLinkWnd::BreakLine() {
  if (m_notifier) {
    m_notifier->setEnabled(false);
    m_notifier->deleteLater();
    m_notifier = nullptr;
  }
  if (m_fd >= 0) close(m_fd);
  m_fd = -1;
  QMetaObject::invokeMethod(this, [this] { OnLineBroken(); }, Qt::QueuedConnection);
}

bool CSydLinkWnd::IsLinked() {
  ReadSocket();
  return m_fd >= 0;
}

void CSydLinkWnd::OnLineBroken() {
  if (m_fd >= 0) return;  // linked afresh meanwhile
  m_engine = 0;
  m_flags = 0;
  EndWait(kErrFailed);
}

bool CSydLinkWnd::PostRequest(uint32_t code, uint32_t arg) {
  if (m_fd < 0 || m_engine == 0) return false;
  return SydSocket::SendFrame(m_fd, {SydWire::kTagRequest, m_handle, SydWire::Pack(code, arg, m_connection)});
}

void CSydLinkWnd::ReleaseRequestMemory() { m_request.reset(); }

bool CSydLinkWnd::MakeRequestMemory(const std::vector<unsigned char>& bytes) {
  ReleaseRequestMemory();
  auto block = std::make_unique<CSharedBlock>();
  if (!block->Create(SydWire::BlockName("SYD_RAW_F_", m_handle), bytes.size())) return false;
  std::copy(bytes.begin(), bytes.end(), block->Data());
  m_request = std::move(block);
  return true;
}

int CSydLinkWnd::WaitForEngine(int limitMs, const CWaitBoxText& box, bool dropOnTimeLimit) {
  const int result = Wait(limitMs, -1, &box);
  // A reply that still comes would find a wait it does not belong to.
  if (result == kErrCancelled || (result == kErrTimeLimit && dropOnTimeLimit)) DropLine();
  return result;
}

int CSydLinkWnd::Initialise() {
  if (const int found = FindEngine(); found != kOk) return found;
  if (!PostRequest(0, 0)) return kErrFailed;
  return WaitForEngine(RequestWaitMs(), kLinkingBox, false);
}

int CSydLinkWnd::Terminate() {
  if (!PostRequest(1, 0)) return kErrFailed;
  // The suite closes: an engine that is stopped does not keep it open.
  return WaitForEngine(StopWaitMs(), kEndingBox, true);
}

int CSydLinkWnd::Open(const std::string& connection) {
  ReleaseRequestMemory();
  std::vector<unsigned char> bytes(connection.begin(), connection.end());
  bytes.push_back(0);
  if (!MakeRequestMemory(bytes)) return kErrMemory;
  m_connection = 0;
  // A request that cannot be posted is a line that is gone, not memory.
  if (!PostRequest(2, 0)) {
    ReleaseRequestMemory();
    return kErrFailed;
  }
  return WaitForEngine(RequestWaitMs(), kLinkingBox, false);
}

int CSydLinkWnd::Close() {
  if (!PostRequest(3, 0)) return kErrFailed;
  return WaitForEngine(StopWaitMs(), kEndingBox, true);
}

int CSydLinkWnd::Send(const void* data, size_t length) {
  m_sendAnswer = SendAnswer::kNone;
  if (!MakeRequestMemory(SydWire::EncodeBlock(data, length))) return kErrMemory;
  if (!PostRequest(4, 0)) {
    ReleaseRequestMemory();
    return kErrFailed;
  }
  return Wait(0);
}

int CSydLinkWnd::Control(int32_t code, int32_t value) {
  if (!MakeRequestMemory(SydWire::EncodeControl(code, value))) return kErrMemory;
  if (!PostRequest(7, 0)) {
    ReleaseRequestMemory();
    return kErrFailed;
  }
  // The sending box stands for this wait.
  return Wait(RequestWaitMs());
}

int CSydLinkWnd::Abort() {
  // Without a line no answer can come: waiting would never end.
  if (!PostRequest(8, 0)) return kErrFailed;
  // An engine that cannot answer a stop in a few seconds is stopped itself
  // or hung: the user who stopped the exchange is not kept waiting on it,
  // and the line it may come back to is not used again.
  const int result = Wait(StopWaitMs(), 8);
  if (result == kErrTimeLimit) DropLine();
  return result;
}

void CSydLinkWnd::DropLine() {
  ReleaseRequestMemory();
  ForgetEngine();
}

void CSydLinkWnd::Acknowledge() { PostRequest(5, 1); }

int CSydLinkWnd::ReadReceivedBlock(std::vector<unsigned char>& out, size_t capacity) {
  CSharedBlock block;
  // The length comes from the peer: it must lie inside the mapping and the
  // reader's buffer, or nothing is read.
  if (block.Open(SydWire::BlockName("SYD_RAW_B_", m_handle)) && block.ReadBlock(out, capacity)) return kOk;
  out.clear();
  PostRequest(5, 10);
  return kErrMemory;
}

int CSydLinkWnd::Wait(int limitMs, int awaited, const CWaitBoxText* box) {
  CReplyWait wait;
  wait.limitMs = limitMs;
  wait.awaited = awaited;
  if (box)
    wait.ShowBoxAfterMoment(m_owner, QString::fromUtf8(box->title), QString::fromUtf8(box->what),
                            [&wait] { wait.End(kErrCancelled); });
  CReplyWait* outer = m_wait;
  m_wait = &wait;
  const int result = wait.Run(this, limitMs > 0 ? std::min(limitMs, kTickMs) : 0);
  m_wait = outer;
  return result;
}

bool CSydLinkWnd::Waiting() const { return m_wait && !m_wait->Ended(); }

void CSydLinkWnd::EndWait(int result) {
  if (m_wait) m_wait->End(result);
}

void CSydLinkWnd::timerEvent(QTimerEvent* e) {
  if (m_wait && m_wait->IsTick(e->timerId())) {
    if (m_wait->Overdue()) EndWait(kErrTimeLimit);
    return;
  }
  QObject::timerEvent(e);
}

bool CSydLinkWnd::event(QEvent* e) {
  if (e->type() != CWinMessageEvent::eventType()) return QObject::event(e);
  auto* m = static_cast<CWinMessageEvent*>(e);
  const bool waiting = m_wait && !m_wait->Ended();
  if (m->message() == RawRequestMessage()) {
    const uint32_t w = static_cast<uint32_t>(m->wParam()), l = static_cast<uint32_t>(m->lParam());
    const bool foreign = m_engine == 0 || w != m_engine;
    const int result = ReplyDispatch(w, l);
    m->setResult(result);
    // A wait for one reply is not ended by the others (a chunk of data, the
    // answer to the request it stops), only by a reply that is not the
    // engine's.
    if (waiting && (m_wait->awaited < 0 || foreign || SydWire::CodeOf(l) == uint32_t(m_wait->awaited)))
      EndWait(result);
    return true;
  }
  if (waiting) {
    bool goOn = true;
    const int result = OtherMessage(m->message(), m->wParam(), m->lParam(), &goOn);
    if (!goOn) EndWait(result);
    return true;
  }
  return QObject::event(e);
}

int CSydLinkWnd::ReplyDispatch(uint32_t wParam, uint32_t lParam) {
  if (m_engine == 0 || wParam != m_engine) return kErrFailed;
  return OnReply(static_cast<int>(SydWire::CodeOf(lParam)), lParam);
}

int CSydLinkWnd::OnReply(int code, uint32_t lParam) {
  const uint32_t result = SydWire::ArgOf(lParam);
  switch (code) {
    case 0: return result == 1 ? kOk : kErrFailed;
    case 1:
      if (result == 0) {
        PostRequest(1, 1);
        return kOk;
      }
      if (result == 1) {
        ForgetEngine();
        return kOk;
      }
      return kErrFailed;
    case 2:
      ReleaseRequestMemory();
      if (result != 1) return kErrNoEngine;
      m_connection = SydWire::ValueOf(lParam);
      return kOk;
    case 3:
      if (result != 1) return kErrFailed;
      m_flags &= ~2u;
      return kOk;
    case 4:
      m_sendAnswer = result == 1 ? SendAnswer::kTaken : SendAnswer::kRefused;
      ReleaseRequestMemory();
      return result == 1 ? kOk : kErrFailed;
    case 7:
      ReleaseRequestMemory();
      return result == 1 ? kOk : kErrFailed;
    case 5: return ReceiveStep(lParam);
    case 6: {
      if (result == 1) {
        std::vector<unsigned char> dropped;
        CSharedBlock block;
        if (block.Open(SydWire::BlockName("SYD_RAW_B_", m_handle))) block.ReadBlock(dropped, SydWire::kMaxChunk);
      }
      return kOk;
    }
    case 8: return kOk;
    case 9:
      if (result == 'e')
        ShowTextBox(m_owner, Utf8ToCp932("受信データ処理中に新たに受信したデータは無視されます"), MB_OK);
      return kOk;
    default: return kErrNoEngine;
  }
}

int CSydLinkWnd::ReceiveStep(uint32_t) {
  // The plain link has nowhere to put data: the block is dropped.
  Acknowledge();
  return kOk;
}

int CSydLinkWnd::OtherMessage(UINT, WPARAM, LPARAM, bool* goOn) {
  *goOn = true;
  return kOk;
}
