#include "TruvelCommWnd.h"

#include "LinkFailureText.h"
#include "LoginLine.h"
#include "TruvelConverter.h"
#include "TruvelLinkUp.h"
#include "TruvelProgressDialog.h"
#include "TruvelProp.h"

#include "SydWire.h"

#include "CodePage.h"
#include "Fukuro.h"
#include "MessageWindow.h"
#include "MsgId.h"
#include "QuenbyApp.h"
#include "SelectTips.h"
#include "TextBox.h"
#include "WorkBox.h"
#include "ULDAObj.h"
#include "WindowMessages.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPushButton>

#include <cstring>

namespace {

constexpr size_t kReceiveCapacity = 65535;  // the receive buffer holds a zero after
constexpr int kBatch = 10;
constexpr int kConvertCancelled = -16;  // the converter's preparation heard 中止

UINT ProxyIn() { return CMessageWindow::ProxyInMessage(); }
UINT ProxyOut() { return CMessageWindow::ProxyOutMessage(); }
UINT DbProtect() { return CMessageWindow::SetDbProtectMessage(); }

int ShowBox(QWidget* owner, const char* utf8, UINT type) { return ShowTextBox(owner, Utf8ToCp932(utf8), type); }
int ShowBox(QWidget* owner, const char* utf8, const char* captionUtf8, UINT type) {
  return ShowTextBox(owner, Utf8ToCp932(utf8), Utf8ToCp932(captionUtf8), type);
}
constexpr const char* kConvertFailedCaption = "通信データ作成エラー";

// The wait cursor for the time of one scope.
class CWaitCursor {
 public:
  CWaitCursor() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
      QGuiApplication::setOverrideCursor(Qt::WaitCursor);
      m_set = true;
    }
  }
  ~CWaitCursor() {
    if (m_set) QGuiApplication::restoreOverrideCursor();
  }

 private:
  bool m_set = false;
};

// The window a send was asked from: the one the person works in (a send
// comes from its menu or its keys), unless that is the box of work running
// now, which a refusal must leave usable.
QWidget* AskingWindow() {
  QWidget* active = QApplication::activeWindow();
  return qobject_cast<CWorkBox*>(active) ? nullptr : active;
}

// Counts a call of the window for the time of one scope.
class CInUse {
 public:
  explicit CInUse(int& count) : m_count(count) { ++m_count; }
  ~CInUse() { --m_count; }
  CInUse(const CInUse&) = delete;
  CInUse& operator=(const CInUse&) = delete;

 private:
  int& m_count;
};

}  // namespace

CTruvelCommWnd::CTruvelCommWnd(QWidget* owner, CULDAObj* database)
    : CSydLinkWnd(owner), m_database(database), m_conv(MakeTruvelConverter()), m_run(new CTruvelLinkUp(*this)) {}

CTruvelCommWnd::~CTruvelCommWnd() { delete m_receiving.data(); }

LRESULT CTruvelCommWnd::Bracket(UINT message, WPARAM wParam) {
  CMessageWindow* window = GetPartsApp()->GetMessageWnd();
  return window ? SendMessage(window, message, wParam, 0) : CMessageWindow::kProxyAccepted;
}

void CTruvelCommWnd::PostReceived(WPARAM wParam, LPARAM lParam) {
  if (CMessageWindow* window = GetPartsApp()->GetMessageWnd())
    PostMessage(window, static_cast<UINT>(MsgId[48]), wParam, lParam);
}

int CTruvelCommWnd::OpenLine() {
  std::string texts[6];
  GetSydParams(&texts[0], &texts[1], &texts[2], &texts[3], &texts[4], &texts[5]);
  return Open(SydWire::JoinConnection({texts, texts + 6}));
}

bool CTruvelCommWnd::PumpOnce() {
  m_pumping = true;
  m_convCancel = false;
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  m_pumping = false;
  return m_convCancel;
}

int CTruvelCommWnd::ReplyDispatch(uint32_t wParam, uint32_t lParam) {
  if (m_linkUp) return m_run->DispatchReply(wParam, lParam);
  return CSydLinkWnd::ReplyDispatch(wParam, lParam);
}

bool CTruvelCommWnd::event(QEvent* e) {
  if (e->type() == CWinMessageEvent::eventType()) {
    const CInUse use(m_inUse);
    auto* m = static_cast<CWinMessageEvent*>(e);
    // While a wait of the link-up runs it takes the engine's replies, and
    // nothing else for this window is acted on.
    if (m_run->Waiting()) {
      if (m->message() == RawRequestMessage())
        m_run->OnWaitReply(static_cast<uint32_t>(m->wParam()), static_cast<uint32_t>(m->lParam()));
      return true;
    }
    if (m_run->Holding() && m->message() == RawRequestMessage()) {
      m_run->Hold(static_cast<uint32_t>(m->wParam()), static_cast<uint32_t>(m->lParam()));
      return true;
    }
    if (m->message() == CTruvelLinkUp::AddinMessage() || m->message() == CTruvelLinkUp::PartnerMessage()) {
      m->setResult(m_run->Command(m->wParam(), m->lParam(), m->message() == CTruvelLinkUp::PartnerMessage()));
      return true;
    }
    if (m->message() == CTruvelLinkUp::MemFreeMessage()) {
      m->setResult(m_run->FreeAnswer(m->wParam()));
      return true;
    }
    // Data the organizer sends while a send runs would land in the buffer
    // that holds the text being sent, and go back to the organizer with
    // it. It waits, unacknowledged (so the engine sends no more), until the
    // send has ended, and ends no wait of the send.
    if (m_sendRunning && m->message() == RawRequestMessage() && !m_linkUp &&
        static_cast<uint32_t>(m->wParam()) == EngineHandle() &&
        SydWire::CodeOf(static_cast<uint32_t>(m->lParam())) == 5) {
      m_heldData.push_back(static_cast<uint32_t>(m->lParam()));
      return true;
    }
    // During the conversion and registration loops messages for this
    // window are dropped; only the dialog's cancel is looked at.
    if (m_pumping) {
      if (m->message() == CTruvelProgressDialog::CancelMessageOf(CTruvelProgressDialog::kSendPrep))
        m_convCancel = true;
      return true;
    }
    if (m->message() == CTruvelProgressDialog::CancelMessageOf(CTruvelProgressDialog::kReceiving)) {
      CancelReceiving();
      return true;
    }
    // 中断 of a send between its waits: no wait is stopped, but no block
    // goes after it.
    if (m->message() == CTruvelProgressDialog::CancelMessageOf(CTruvelProgressDialog::kSending) && !Waiting()) {
      if (m_sendBoxUp) m_sendStopped = true;
      return true;
    }
  }
  return CSydLinkWnd::event(e);
}

int CTruvelCommWnd::OtherMessage(UINT message, WPARAM, LPARAM, bool* goOn) {
  *goOn = true;
  if (message == CTruvelProgressDialog::CancelMessageOf(CTruvelProgressDialog::kSending) && m_sendBoxUp &&
      !m_sendStopped) {
    // The request waited on (the control step or the data block) is
    // aborted, and its wait ends as stopped.
    m_sendStopped = true;
    m_sendAbort = Abort();
    *goOn = false;
    return kErrCancelled;
  }
  return kOk;
}

// ---- sending

int CTruvelCommWnd::SendRecords(long databaseId, CSelectTips* ids, int flag) {
  const CInUse use(m_inUse);
  if (!ids || ids->GetSize() == 0) return kErrNothingToSend;
  // A send asked for from inside another one's wait (or during a receive)
  // would mix into it: it is refused, and said so over the window that
  // asked alone. The exchange that runs goes on behind, its box's stop
  // (中断, 中止, its close) usable while the refusal stands.
  if (m_sendRunning || Bracket(ProxyIn(), 0) == CMessageWindow::kProxyRefused) {
    ShowBox(AskingWindow(), ExchangeBusyText().c_str(), MB_OK | MB_ICONEXCLAMATION | MB_OWNERMODAL);
    return 0;
  }
  m_sendRunning = true;
  const int result = SendBracketed(databaseId, *ids, flag);
  m_sendRunning = false;
  // What arrived meanwhile is taken now, in the order it came.
  for (const uint32_t lParam : m_heldData)
    QCoreApplication::postEvent(this, new CWinMessageEvent(RawRequestMessage(), EngineHandle(), lParam));
  m_heldData.clear();
  return result;
}

int CTruvelCommWnd::SendBracketed(long databaseId, CSelectTips& ids, int flag) {
  Bracket(DbProtect(), 0);
  int result = Convert(databaseId, ids, flag);
  if (result == kOk && m_conv && m_conv->GetCSVDataBuffer() && *m_conv->GetCSVDataBuffer()) {
    const int answer = ShowBox(Owner(),
                               "データの送信を開始します。\n受信側の準備が出来ましたら「OK」を押してください。",
                               "送信準備完了", MB_OKCANCEL | MB_ICONINFORMATION);
    if (answer == IDOK) result = SendBuffer();
  }
  if (m_conv) m_conv->FreeCSVBuffer();
  if (result != kOk && result != kErrCancelled)
    ShowBox(Owner(), SendFailureText(result, IsLinked()).c_str(), MB_OK | MB_ICONERROR);
  Bracket(DbProtect(), 1);
  Bracket(ProxyOut(), 0);
  return result;
}

int CTruvelCommWnd::SendBuffer() {
  CTruvelProgressDialog sending(CTruvelProgressDialog::kSending, this);
  sending.show();
  m_sendBoxUp = true;
  m_sendStopped = false;
  m_sendAbort = kOk;
  TRUVELPROP prop;
  GetCommProp(&prop);
  // The control step's own failure is no reason not to send (the engine
  // keeps its protocol); a stop is.
  if (prop.ReceiveMode == 0 && prop.IrMode == 0) Control(103, prop.SendProtocol == 1 ? 2 : 1);
  const char* text = m_conv->GetCSVDataBuffer();
  const bool handed = !m_sendStopped && text;
  int result = kErrCancelled;
  if (!m_sendStopped) result = text ? Send(text, std::strlen(text)) : kErrForm;
  m_sendBoxUp = false;
  sending.EndBox();
  if (!m_sendStopped) return result;
  ShowBox(Owner(), SendStoppedText(handed, LastSendAnswer(), m_sendAbort).c_str(), MB_OK | MB_ICONINFORMATION);
  // A block the organizer took before the stop reached it is sent.
  return handed && LastSendAnswer() == SendAnswer::kTaken ? kOk : kErrCancelled;
}

int CTruvelCommWnd::Convert(long databaseId, CSelectTips& ids, int flag) {
  const char* failed = "通信データ作成中にエラーが発生しました。";
  if (!m_conv) {
    ShowBox(Owner(), failed, kConvertFailedCaption, MB_OK | MB_ICONERROR);
    return kErrForm;
  }
  CTruvelProgressDialog dialog(CTruvelProgressDialog::kSendPrep, this);
  dialog.SetRange(0, ids.GetSize());
  dialog.SetPosition(0);
  dialog.show();
  TRUVELPROP prop;
  GetCommProp(&prop);
  int lineCount = 0;
  // Placing a large selection and collecting its links takes a while of its
  // own: 中止 is heard there too, between the records.
  dialog.CancelButton()->setEnabled(true);
  m_conv->SetWriteCancelCheck([this] { return PumpOnce(); });
  const int prepared = m_conv->SetWriteCSVLineInfo(Owner(), m_database, &prop, databaseId, ids, &lineCount, flag, 1);
  m_conv->SetWriteCancelCheck({});
  if (prepared == kConvertCancelled) {
    dialog.EndBox();
    return kErrCancelled;
  }
  if (prepared != 0) {
    dialog.EndBox();
    ShowBox(Owner(), failed, kConvertFailedCaption, MB_OK | MB_ICONERROR);
    return kErrForm;
  }
  dialog.ShowWritingLook();
  for (int i = 0; i < lineCount; ++i) {
    long recordId = 0;
    if (m_conv->WriteCSVLineToBuffer(&recordId) != 0) {
      m_conv->StopWriteCSVLineToBuffer();
      dialog.EndBox();
      ShowBox(Owner(), failed, kConvertFailedCaption, MB_OK | MB_ICONERROR);
      return kErrForm;
    }
    dialog.SetPosition(dialog.Position() + 1);
    if (PumpOnce()) {
      CWaitCursor wait;
      m_conv->StopWriteCSVLineToBuffer();
      dialog.EndBox();
      return kErrCancelled;
    }
  }
  dialog.EndBox();
  return kOk;
}

// ---- receiving

int CTruvelCommWnd::ReceiveStep(uint32_t) {
  // A chunk of a stopped text that was on its way before the abort: the
  // engine sends no more of it.
  if (m_dropping) {
    Acknowledge();
    return kOk;
  }
  std::vector<unsigned char> block;
  if (ReadReceivedBlock(block, kReceiveCapacity) != kOk) return kErrFailed;
  if (IsLoginLine(block)) {
    if (Bracket(ProxyIn(), 0) == CMessageWindow::kProxyRefused) {
      CTruvelLinkUp::ShowMessage(Owner(), 12);
      return kErrCancelled;
    }
    m_linkUp = 1;
    Acknowledge();
    const int result = m_run->Run(block);
    m_linkUp = 0;
    Bracket(ProxyOut(), 0);
    return result;
  }
  if (!m_conv) {
    Acknowledge();
    return kErrForm;
  }
  const char* held = m_conv->GetCSVDataBuffer();
  if (!held || !*held) {
    if (Bracket(ProxyIn(), 0) == CMessageWindow::kProxyRefused) return 0;
    Bracket(DbProtect(), 0);
    if (m_receiving) m_receiving->EndBox();
    delete m_receiving.data();
    m_receiving = new CTruvelProgressDialog(CTruvelProgressDialog::kReceiving, this,
                                            qobject_cast<QWidget*>(Owner()));
    m_receiving->show();
  }
  const bool last = !block.empty() && block.back() == 0x1A;
  if (m_conv->AddCSVBuffer(block.data(), block.size()) != 0) {
    // A chunk not kept would leave a gap in a text then registered as
    // whole: the receive stops here, and nothing of the text is stored.
    Acknowledge();
    const int aborted = DropReceiving(last);
    ShowBox(Owner(), ReceiveNotKeptText(aborted == kErrTimeLimit).c_str(), MB_OK | MB_ICONERROR);
    return kErrMemory;
  }
  if (last && m_receiving) {
    m_receiving->EndBox();
    m_receiving->deleteLater();
    m_receiving = nullptr;
    const int result = Register();
    Bracket(DbProtect(), 1);
    Bracket(ProxyOut(), 0);
    Acknowledge();
    return result;
  }
  Acknowledge();
  return kOk;
}

void CTruvelCommWnd::OnLineBroken() {
  CSydLinkWnd::OnLineBroken();
  m_run->LineBroken();
  // Text half received can never be completed on this line: the exchange
  // ends, nothing of it is registered, and the user is told why.
  if (m_receiving) {
    CTruvelProgressDialog* dialog = m_receiving;
    m_receiving = nullptr;
    EndReceiving(dialog);
    ShowBox(Owner(), ReceiveBrokenText().c_str(), MB_OK | MB_ICONERROR);
  }
}

void CTruvelCommWnd::CancelReceiving() {
  // No receive runs (its last chunk came first, or the line broke): there
  // is nothing left to stop.
  if (!m_receiving) return;
  if (DropReceiving(false) == kErrTimeLimit)
    ShowBox(Owner(), ReceiveStoppedText().c_str(), MB_OK | MB_ICONEXCLAMATION);
}

int CTruvelCommWnd::DropReceiving(bool lastCame) {
  const QPointer<CTruvelProgressDialog> dialog = m_receiving;
  m_receiving = nullptr;
  if (m_conv) m_conv->FreeCSVBuffer();
  // The bracket stays closed until the engine has answered: what it still
  // sends belongs to this text, and no other exchange may begin meanwhile.
  int aborted = 0;
  if (!lastCame) {
    m_dropping = true;
    aborted = Abort();
    m_dropping = false;
  }
  EndReceiving(dialog.data());
  return aborted;
}

void CTruvelCommWnd::EndReceiving(CTruvelProgressDialog* dialog) {
  if (dialog) {
    dialog->EndBox();
    dialog->deleteLater();
  }
  if (m_conv) m_conv->FreeCSVBuffer();
  Bracket(DbProtect(), 1);
  Bracket(ProxyOut(), 0);
}

int CTruvelCommWnd::WindowKindOf(long id) {
  uint16_t kind = 0;
  if (!m_database || m_database->GetTip(m_receiveDb, 0, static_cast<int32_t>(id)) != 0 ||
      !m_database->GetTipFlag(&kind))
    return 0;
  if (kind == 0x101) return 17;
  if (kind == 0x102) return 19;
  if (kind == 0x103) return 20;
  if (kind == 0x201 || kind == 0x202) return 7;
  if (kind == 0x300) return 9;
  if (kind >= 0x401 && kind <= 0x404) return 11;
  if (kind >= 0x501 && kind <= 0x504) return 13;
  return 0;
}

int CTruvelCommWnd::Register() {
  const char* text = m_conv->GetCSVDataBuffer();
  const long total = text ? static_cast<long>(std::strlen(text)) : 0;
  CTruvelProgressDialog dialog(CTruvelProgressDialog::kReceiveRegister, this);
  dialog.SetRange(0, 100);
  dialog.SetPosition(0);
  dialog.show();
  TRUVELPROP prop;
  GetCommProp(&prop);
  int result = m_conv->SetReadCSVLineInfo(Owner(), m_database, &prop, m_receiveDb, 0);
  if (result != 0) {
    // The text is dropped: kept, it would hold the next exchange open. A
    // text cut short or broken is refused whole before anything is stored.
    m_conv->FreeCSVBuffer();
    dialog.EndBox();
    const std::string failure = result == kErrNoEndMark || result == kErrBrokenHeader
                                    ? "受信したﾃﾞｰﾀが途中で切れているか、壊れています。受信ﾃﾞｰﾀは登録せずに破棄します。"
                                    : RegisterFailureText(m_conv->GetReadFailureText(), 0);
    ShowBox(Owner(), failure.c_str(), MB_OK | MB_ICONERROR);
    return result;
  }
  CSelectTips batch;
  // Lists the batch in the receive box; false when that write did not land.
  auto putBatch = [&] {
    if (batch.GetSize() == 0 || !m_database) return true;
    const bool put = m_database->PutTipToFukuro(m_receiveDb, FUKURO_RECEIVE, batch) == 0;
    batch.RemoveAll();
    return put;
  };
  // A failure ends the registration: the stop lands what the lines before
  // stored and lists it in the receive box, or says why not; the box counts
  // what landed, and nothing that did not.
  auto sayStopped = [&](const std::string& causeCp932) {
    ShowBox(Owner(), RegisterFailureText(causeCp932, m_conv->GetReadStoredCount()).c_str(), MB_OK | MB_ICONERROR);
  };
  auto stopFailed = [&](std::string causeCp932) {
    batch.RemoveAll();
    if (m_conv->StopReadCSVLineFromBuffer(1) != 0) causeCp932 += "\n" + m_conv->GetReadFailureText();
    sayStopped(causeCp932);
  };
  const std::string boxNotWritten = Utf8ToCp932("ﾃﾞｰﾀﾍﾞｰｽへの書き込みに失敗しました。");
  int anniversaries = 0;
  std::string stopFailure;  // why a stop's close did not land (CP932)
  long lastId = 0;
  long carried = 0;  // the fraction of a percent carried to the next line
  int end = 0;
  while (end != 1) {
    long bytesUsed = 0, summaryId = 0, recordId = 0;
    unsigned short recordType = 0;
    const int code = m_conv->ReadCSVLineFromBuffer(&end, &bytesUsed, nullptr, &summaryId, &recordId, &recordType);
    if (code == kErrLocked) {
      const int answer = ShowBox(Owner(),
                                 "ﾃﾞｰﾀﾍﾞｰｽへｱｸｾｽできません。\n他のﾊﾟｿｺﾝでﾃﾞｰﾀﾍﾞｰｽが使用されている可能性があります。\n"
                                 "再度登録を行いますか？\n[いいえ]を選択した場合は受信ﾃﾞｰﾀを登録せずに破棄します。",
                                 MB_YESNO | MB_ICONEXCLAMATION);
      if (answer == IDYES) continue;
      // What the lines before stored stays, and the batch still open goes
      // into the receive box with it; a stop or a listing that does not
      // land is said with how many records stay.
      std::string cause;
      if (m_conv->StopReadCSVLineFromBuffer(0) != 0) cause = m_conv->GetReadFailureText();
      if (!putBatch()) cause += (cause.empty() ? "" : "\n") + boxNotWritten;
      if (!cause.empty()) sayStopped(cause);
      result = kErrLocked;
      break;
    }
    if (code != 0) {
      stopFailed(m_conv->GetReadFailureText());
      result = code;
      break;
    }
    if (end != 1) {
      lastId = recordId;
      if (recordType == 0x204) {
        ++anniversaries;
      } else {
        batch.Add(static_cast<int32_t>(recordId));
        // Read on past a batch that did not land, and the receive would
        // be said as whole with records missing from its box.
        if (batch.GetSize() == kBatch && !putBatch()) {
          stopFailed(boxNotWritten);
          result = kErrDatabase;
          break;
        }
      }
    }
    if (total > 0) {
      const long scaled = bytesUsed * 100 + carried;
      dialog.SetPosition(dialog.Position() + static_cast<int>(scaled / total));
      carried = scaled % total;
    }
    if (PumpOnce()) {
      CWaitCursor wait;
      batch.RemoveAll();
      if (m_conv->StopReadCSVLineFromBuffer(1) != 0) stopFailure = m_conv->GetReadFailureText();
      result = kErrCancelled;
      break;
    }
  }
  if (result == kOk && !putBatch()) {
    stopFailed(boxNotWritten);
    result = kErrDatabase;
  }
  // Counted by the reader: a kind whose writes did not land is not stored,
  // however many of its lines were read.
  const int stored = m_conv->GetReadStoredCount();
  m_conv->FreeCSVBuffer();
  m_conv->EndReadCSVLineFromBuffer();
  // What was stored before a failure stays stored: the windows are told of
  // it as of a whole receive, or an open list would not show it.
  if ((result == kOk || result == kErrCancelled || stored > 0) && m_database) {
    m_database->BeginAdviseData();
    if (anniversaries > 0) PostReceived(static_cast<WPARAM>(-1), anniversaries);
    if (stored > anniversaries) {
      if (stored == 1) {
        const int kind = WindowKindOf(lastId);
        PostReceived(static_cast<WPARAM>(kind), kind ? lastId : 0);
      } else {
        PostReceived(0, lastId);
      }
    }
  }
  dialog.EndBox();
  // What was stored before the stop stays: the user is told how much.
  if (result == kErrCancelled && !stopFailure.empty())
    ShowBox(Owner(), RegisterFailureText(stopFailure, stored).c_str(), MB_OK | MB_ICONERROR);
  else if (result == kErrCancelled && stored > 0)
    ShowBox(Owner(), RegisterStoppedText(stored).c_str(), MB_OK | MB_ICONINFORMATION);
  return result;
}
