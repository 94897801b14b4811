#include "Ostra.h"

#include "CodePage.h"
#include "HostControlFactory.h"
#include "HostEventSink.h"
#include "HostIds.h"
#include "MessageTable.h"
#include "NestedLoopScope.h"
#include "NumberedBox.h"
#include "VAVARaraze.h"
#include "SelectTips.h"
#include "WindowKind.h"
#include "WindowPlacement.h"
#include "WindowsInTurn.h"

#include <QApplication>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <algorithm>
#include <optional>

namespace {

// The window whose request for another window is running: the new window
// is made inside that request and placed beside it.
QPointer<QWidget> s_opener;

template <class Call>
int32_t AskAsOpener(QWidget* opener, Call call) {
  const QPointer<QWidget> before = s_opener;
  s_opener = opener;
  const int32_t result = call();
  s_opener = before;
  return result;
}

// A shown window whose corner frame would cover exactly; null when none.
QWidget* CoveredWindow(const QWidget* frame) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != frame && w->isVisible() && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog) &&
        w->frameGeometry().topLeft() == frame->pos())
      return w;
  return nullptr;
}

}  // namespace

COstra::COstra() = default;

COstra::~COstra() {
  CWindowCloseGate::Detach(m_gateView, &m_closeGate);
  CWindowCloseGate::Detach(m_gateFrame, &m_closeGate);
}

BOOL COstra::Create(const char* windowName, DWORD /*style*/, const QRect& rect, QWidget* parent,
                    UINT id) {
  if (!parent) return FALSE;
  setParent(parent);
  setObjectName(QString::fromLatin1(windowName ? windowName : ""));
  setGeometry(rect);
  hide();
  m_id = id;
  CWindowCloseGate::Detach(m_gateView, &m_closeGate);
  m_gateView = parent;
  CWindowCloseGate::Attach(parent, &m_closeGate);
  m_control = CreateHostControl(this);
  if (!m_control) return FALSE;
  if (!m_sink) m_sink = dynamic_cast<CHostEventSink*>(parent);
  return TRUE;
}

BOOL COstra::CreateForWindow(QWidget* view, UINT id, int32_t windowKind, QWidget* frame,
                             int32_t mask, int32_t* databaseId) {
  if (!Create("", 0, QRect(), view, id)) return FALSE;
  // The frame's own widgets (its tool bar, its menu button) and the boxes
  // it owns reach the gate there; a frame that holds another gate keeps it.
  if (frame && frame != view && CWindowCloseGate::HolderOf(frame) != frame) {
    m_gateFrame = frame;
    CWindowCloseGate::Attach(frame, &m_closeGate);
  }
  SetWindowKind(windowKind);
  SetOwnerWindow(frame);
  const int32_t db = GetDatabaseId();
  if (databaseId) *databaseId = db;
  return SetNotifyMask(mask) == TRUE ? TRUE : FALSE;
}

int32_t COstra::Get(int32_t dispid) { return m_control ? m_control->GetProperty(dispid) : 0; }
void COstra::Set(int32_t dispid, int32_t value) {
  if (m_control) m_control->SetProperty(dispid, value);
}

void COstra::SetWindowKind(int32_t kind) { Set(HostProp_WindowKind, kind); }
void COstra::SetParentRecord(int32_t recordId) { Set(HostProp_ParentRecord, recordId); }
void COstra::SetCreateFlag(int16_t flag) { Set(HostProp_CreateFlag, flag); }
int32_t COstra::GetStartDate() { return Get(HostProp_StartDate); }
void COstra::SetStartDate(int32_t v) { Set(HostProp_StartDate, v); }
int32_t COstra::GetEndDate() { return Get(HostProp_EndDate); }
void COstra::SetEndDate(int32_t v) { Set(HostProp_EndDate, v); }
int32_t COstra::GetStartTime() { return Get(HostProp_StartTime); }
void COstra::SetStartTime(int32_t v) { Set(HostProp_StartTime, v); }
int32_t COstra::GetEndTime() { return Get(HostProp_EndTime); }
void COstra::SetEndTime(int32_t v) { Set(HostProp_EndTime, v); }
void COstra::SetSearchKinds(int32_t v) { Set(HostProp_SearchKinds, v); }
void COstra::SetDocumentPath(const char* path) {
  if (m_control) m_control->SetDocumentPath(path ? path : "");
}
int32_t COstra::GetRecordId() { return Get(HostProp_RecordId); }
void COstra::SetRecordId(int32_t v) { Set(HostProp_RecordId, v); }
int32_t COstra::GetDatabaseId() { return Get(HostProp_DatabaseId); }
void COstra::SetDatabaseId(int32_t v) { Set(HostProp_DatabaseId, v); }
void COstra::SetOwnerWindow(QWidget* frame) {
  if (m_control) m_control->SetOwnerWindow(frame);
}
int32_t COstra::GetWindowLeft() { return Get(HostProp_WindowLeft); }
void COstra::SetWindowLeft(int32_t v) { Set(HostProp_WindowLeft, v); }
int32_t COstra::GetWindowTop() { return Get(HostProp_WindowTop); }
void COstra::SetWindowTop(int32_t v) { Set(HostProp_WindowTop, v); }
int32_t COstra::GetWindowWidth() { return Get(HostProp_WindowWidth); }
void COstra::SetWindowWidth(int32_t v) { Set(HostProp_WindowWidth, v); }
int32_t COstra::GetWindowHeight() { return Get(HostProp_WindowHeight); }
void COstra::SetWindowHeight(int32_t v) { Set(HostProp_WindowHeight, v); }

int32_t COstra::NewRecordWindow(int32_t db, int32_t kind) {
  return m_control ? m_control->NewRecordWindow(db, kind) : 0;
}
int32_t COstra::OpenWindow(int32_t db, int32_t kind, intptr_t parameter) {
  if (!m_control) return 0;
  const auto* ids = IsOneRecordWindowKind(kind) && parameter != 0 ? reinterpret_cast<const CSelectTips*>(parameter)
                                                                   : nullptr;
  if (!ids || ids->GetSize() <= kWindowsWithoutAsking) return m_control->OpenWindow(db, kind, parameter);
  // More windows than a screen holds: asked about, then opened one a turn
  // (WindowsInTurn.h), each its own request of the host, which answers for
  // the opening as for one list: done when any opened.
  bool opened = false;
  const EWindowsOpened outcome = OpenWindowsInTurn(*this, window(), ids->GetSize(), [&](int i) {
    const CSelectTips one{ids->GetAt(i)};
    const int32_t answer = m_control->OpenWindow(db, kind, reinterpret_cast<intptr_t>(&one));
    opened = opened || answer == kHostOpenDone;
    return answer != kHostOpenStop;
  });
  if (opened) return kHostOpenDone;
  return outcome == EWindowsOpened::Done ? kHostOpenNotOpened : kHostOpenStop;
}
int32_t COstra::OpenListWindow(int32_t db, int32_t kind, int32_t folderId) {
  return m_control ? m_control->OpenListWindow(db, kind, folderId) : 0;
}
int32_t COstra::SendToOrganizer(int32_t db, intptr_t selectTips) {
  // The host and the organizer link send for this window with boxes, a
  // progress dialog and waits for the engine: loops of this window, so a
  // close meanwhile waits until the send has returned.
  const CNestedLoopScope held(this);
  return m_control ? m_control->SendToOrganizer(db, selectTips) : 0;
}
BOOL COstra::WindowClosed(int32_t reserved) {
  return m_control ? m_control->WindowClosed(reserved) : FALSE;
}
BOOL COstra::SetNotifyMask(int32_t mask) {
  return m_control ? m_control->SetNotifyMask(mask) : FALSE;
}
BOOL COstra::SelectDate(int32_t y, int32_t m, int32_t d) {
  return m_control ? m_control->SelectDate(y, m, d) : FALSE;
}
BOOL COstra::SelectDateRange() { return m_control ? m_control->SelectDateRange() : FALSE; }
BOOL COstra::Notify(int32_t code) { return m_control ? m_control->Notify(code) : FALSE; }
int32_t COstra::GetDatabaseList(int32_t kind, intptr_t idArray) {
  return m_control ? m_control->GetDatabaseList(kind, idArray) : 0;
}
int32_t COstra::NotifyBox(int32_t code, int32_t boxId) {
  return m_control ? m_control->NotifyBox(code, boxId) : 0;
}
int32_t COstra::ActivateSubDialog(int32_t kind, int32_t dialogType) {
  return m_control ? m_control->ActivateSubDialog(kind, dialogType) : 0;
}
int32_t COstra::Activated() { return m_control ? m_control->Activated() : 0; }
int32_t COstra::GetSecretMode(int32_t db) { return m_control ? m_control->GetSecretMode(db) : 0; }
int32_t COstra::ShowCalendarSettings(int32_t which) {
  // The host's settings dialog runs for this window, as a dialog of its own.
  const CNestedLoopScope held(this);
  return m_control ? m_control->ShowCalendarSettings(which) : 0;
}
int32_t COstra::ChangeUIState(int32_t state) {
  return m_control ? m_control->ChangeUIState(state) : 0;
}

void COstra::ClearPlacement() {
  SetWindowLeft(0);
  SetWindowTop(0);
  SetWindowWidth(0);
  SetWindowHeight(0);
}

void COstra::ReportNotOpened() {
  CModalBracket bracket(*this, window());
  // One box: the host's reason, when it gives one, stands under the box's own words.
  const std::string reason = m_control ? m_control->NotOpenedReason() : std::string();
  if (reason.empty())
    ShowNumberedBox(window(), kBoxWindowNotOpened);
  else
    VAVARaraze(window()).WarnMessageBox(kBoxWindowNotOpened, MB_OK, Utf8ToCp932(reason).c_str());
}

std::string COstra::NotOpenedLine() {
  const std::string reason = m_control ? m_control->NotOpenedReason() : std::string();
  const std::optional<std::string> text = CMessageTable::Instance().Text(kBoxWindowNotOpened);
  const std::string words = text ? Cp932ToUtf8(*text) : std::string();
  return reason.empty() ? words : words + "（" + reason + "）";
}

int32_t COstra::ReportIfNotOpened(int32_t result) {
  if (result == kHostOpenNotOpened) ReportNotOpened();
  return result;
}

int32_t COstra::AskNewRecordWindow(int32_t db, int32_t kind) {
  ClearPlacement();
  return ReportIfNotOpened(AskAsOpener(window(), [&] { return NewRecordWindow(db, kind); }));
}
int32_t COstra::AskOpenWindow(int32_t db, int32_t kind, intptr_t parameter) {
  ClearPlacement();
  return ReportIfNotOpened(AskAsOpener(window(), [&] { return OpenWindow(db, kind, parameter); }));
}
int32_t COstra::AskOpenListWindow(int32_t db, int32_t kind, int32_t folderId) {
  ClearPlacement();
  return ReportIfNotOpened(AskAsOpener(window(), [&] { return OpenListWindow(db, kind, folderId); }));
}

void COstra::PlaceFrame(QWidget* frame, const QSize& defaultSize, const QSize& minimumSize) {
  if (!frame) return;
  const int32_t left = GetWindowLeft(), top = GetWindowTop();
  int32_t width = GetWindowWidth(), height = GetWindowHeight();
  const bool placed = left != 0 || top != 0 || width != 0 || height != 0;
  if (width <= 0) width = defaultSize.width();
  if (height <= 0) height = defaultSize.height();
  width = std::max(width, minimumSize.width());
  height = std::max(height, minimumSize.height());
  frame->move(left, top);
  frame->resize(width, height);
  // A window must not open hiding the one the user was working in: without
  // a placement of its own it goes beside the window that asked for it, and
  // a placement that would cover another window exactly gives way too.
  QWidget* opener = s_opener && s_opener->window() != frame ? s_opener->window() : nullptr;
  if (!placed && opener)
    MoveBesideOpener(frame, opener);
  else if (QWidget* covered = CoveredWindow(frame))
    MoveBesideOpener(frame, covered);
}

void COstra::CloseWindow(QWidget* frame, bool withSize) {
  if (frame) {
    const QRect r = frame->frameGeometry();
    SetWindowLeft(r.left());
    SetWindowTop(r.top());
    if (withSize) {
      SetWindowWidth(frame->width());
      SetWindowHeight(frame->height());
    }
  }
  WindowClosed(0);
}

void COstra::FireHostEvent(const CHostEvent& event) {
  if (m_sink) m_sink->DispatchHostEvent(event);
}

bool COstra::CloseWaiting() const { return m_closeGate.CloseWaiting(); }

CModalBracket::CModalBracket(COstra& ostra, QWidget* focusBack)
    : m_ostra(ostra), m_focusBack(focusBack) {
  m_ostra.CloseGate().LoopEntered();
  m_ostra.ChangeUIState(0);
}

CModalBracket::~CModalBracket() {
  m_ostra.ChangeUIState(1);
  if (m_focusBack) m_focusBack->activateWindow();
  m_ostra.CloseGate().LoopReturned();  // last: a close that waited may run now
}
