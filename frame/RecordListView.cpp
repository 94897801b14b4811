#include "RecordListView.h"

#include "AdviseMessages.h"
#include "ChooseDatabase.h"
#include "CodePage.h"
#include "CommandFrame.h"
#include "DatabaseTitle.h"
#include "KitStatus.h"
#include "MsgId.h"
#include "Ostra.h"
#include "PIMDC.h"
#include "PIMListCtrl.h"
#include "ULDAObj.h"
#include "VAVARaraze.h"
#include "WaitCursor.h"
#include "WindowMessages.h"

#include <QApplication>
#include <QCursor>
#include <QPoint>

CRecordListView::CRecordListView(CCommandFrame* frame, CRecordListTraits traits)
    : QWidget(frame), m_frame(frame), m_obj(std::make_unique<CULDAObj>()), m_traits(std::move(traits)) {}

CRecordListView::~CRecordListView() = default;

bool CRecordListView::StartView(UINT hostId, int32_t notifyMask, const std::string& failureText) {
  if (!m_obj->Init(this)) {
    raise();
    VAVARaraze(nullptr).TmpErrorMessageBox(failureText);
    return false;
  }
  m_ostra = new COstra;
  if (!m_ostra->CreateForWindow(this, hostId, m_traits.windowKind, m_frame, notifyMask, &m_db)) return false;
  if (m_db == 0) m_obj->GetDefaultDBID(&m_db);
  m_secretMode = m_ostra->GetSecretMode(m_db);
  return true;
}

// ---- command states

bool CRecordListView::ListCommandState(UINT id, bool* enabled) {
  CListCommandFacts facts;
  facts.selected = m_list && m_list->HasSelection();
  facts.rows = m_list ? m_list->GetItemCount() : 0;
  facts.folderHasRecords = [this] { return FolderHasRecords(); };
  const std::optional<bool> on = ListCommandEnabled(m_traits.commands, id, facts);
  if (!on) return false;
  *enabled = *on;
  return true;
}

bool CRecordListView::FolderHasRecords(int32_t folder) {
  int32_t n = 0;
  return m_db != 0 && m_obj->GetFukuroSize(m_db, folder, &n) == KIT_OK && n > 0;
}

CSelectTips CRecordListView::SelectedIds() const {
  CSelectTips ids;
  if (m_list) m_list->GetSelectItems(&ids);
  return ids;
}

// ---- title, errors, another database

void CRecordListView::PaintTitleBar() {
  // The window manager draws the title bar itself; the library shows the
  // database's colour where it can.
  CPIMDC::DrawTitlebarDb(m_frame, *m_obj, m_db);
}

void CRecordListView::SetTitle() {
  PaintTitleBar();
  std::string name;
  if (!m_obj->GetDBName(m_db, name)) return;
  const QString title = QString::fromUtf8(m_traits.title);
  m_frame->setWindowTitle(m_traits.dashedTitle ? DatabaseWindowTitleDashed(title, FromCp932(name))
                                               : DatabaseWindowTitle(title, FromCp932(name)));
}

void CRecordListView::ShowError(int message, int location, int32_t status) {
  raise();
  if (m_ostra) {
    // The box counts as the window's: a close meanwhile waits for it.
    CModalBracket bracket(*m_ostra, this);
    VAVARaraze(this).UldaErrMsgDisp(status, message, location);
  } else {
    VAVARaraze(this).UldaErrMsgDisp(status, message, location);
  }
  setFocus();
}

int CRecordListView::WarnBox(int number, UINT type) {
  CModalBracket bracket(*m_ostra, QApplication::focusWidget());
  return VAVARaraze(this).WarnMessageBox(number, type);
}

int CRecordListView::AnswerRecordMenu(bool shown, UINT command, const std::string& failure) {
  if (!shown) return 0;
  if (command != 0) {
    OnCommand(command);
  } else if (!failure.empty()) {
    CModalBracket bracket(*m_ostra, this);
    VAVARaraze(this).TmpErrorMessageBox(failure);
  }
  return 1;
}

void CRecordListView::OpenOtherDatabase(int errorLocation) {
  int32_t answer = 0;
  const int32_t chosen = ChooseDatabase(*m_ostra, *m_obj, this, m_traits.windowKind, m_db, &answer);
  if (chosen != 0) {
    m_ostra->AskOpenListWindow(chosen, m_traits.windowKind, 0);
  } else if (answer != KIT_OK && answer != KITERR_CANCELLED) {
    ShowError(785, errorLocation, answer);
  }
}

// ---- messages

bool CRecordListView::FromOwnList(const CWinMessageEvent& m) const {
  return m_list && reinterpret_cast<QWidget*>(m.wParam()) == static_cast<QWidget*>(m_list);
}

bool CRecordListView::OnListMessage(CWinMessageEvent& m) {
  const int message = static_cast<int>(m.message());
  if (message == MsgId[41]) {
    // The list sends the check and the row, not itself.
    m.setResult(OnCheckClick(static_cast<int>(m.wParam()), static_cast<int>(m.lParam())) ? 1 : 0);
    return true;
  }
  if (message != MsgId[45] && message != MsgId[42] && message != MsgId[43] && message != MsgId[47]) return false;
  if (!FromOwnList(m)) {
    m.setResult(-1);
    return true;
  }
  if (message == MsgId[45]) {
    if (m_list->HasSelection()) OpenSelection();
    m.setResult(0);
  } else if (message == MsgId[42]) {
    DeleteSelection();
    m.setResult(0);
  } else if (message == MsgId[43]) {
    CWaitCursorScope wait;
    m.setResult(DragSelectionOut());
  } else {
    const auto* at = reinterpret_cast<const QPoint*>(m.lParam());
    m.setResult(ContextMenu(at ? *at : QCursor::pos()));
  }
  return true;
}

bool CRecordListView::event(QEvent* e) {
  if (e->type() != CWinMessageEvent::eventType()) return QWidget::event(e);
  auto* m = static_cast<CWinMessageEvent*>(e);
  const int message = static_cast<int>(m->message());
  if (message == WM_ON_ADVISEDBNAME) {
    SetTitle();
    return true;
  }
  if (message == WM_ON_ADVISEDBCOLOR) {
    PaintTitleBar();
    return true;
  }
  if (OnListMessage(*m)) return true;
  return QWidget::event(e);
}

// ---- host events

void CRecordListView::OnQueryClose() { CloseView(); }

void CRecordListView::OnSecretModeChange() {
  // Only crossing mode 1 changes which records a list may show.
  const int mode = m_ostra->GetSecretMode(m_db);
  const bool crossed = (mode == 1) != (m_secretMode == 1);
  m_secretMode = mode;
  if (crossed) ReloadShown();
}

void CRecordListView::OnUIChangeState(int32_t state) {
  if (state == 0) m_frame->setEnabled(false);
  if (state == 1) m_frame->setEnabled(true);
}

void CRecordListView::OnRefresh() { OnCommand(m_traits.refreshCommand); }
