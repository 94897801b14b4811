#include "RecordListView.h"

#include "KitStatus.h"
#include "MsgId.h"
#include "Ostra.h"
#include "PIMListCtrl.h"
#include "ULDAObj.h"
#include "VAVARaraze.h"
#include "WaitCursor.h"
#include "WindowMessages.h"

#include <QCursor>
#include <QPoint>

CRecordListView::CRecordListView(CCommandFrame* frame, CRecordListTraits traits)
    : CDatabaseWindowView(frame, traits), m_traits(std::move(traits)) {}

CRecordListView::~CRecordListView() = default;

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

// ---- the record menu, another database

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
  const int32_t chosen = ChooseOtherDatabase(errorLocation);
  if (chosen != 0) m_ostra->AskOpenListWindow(chosen, m_traits.windowKind, 0);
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
  if (e->type() == CWinMessageEvent::eventType() && OnListMessage(*static_cast<CWinMessageEvent*>(e))) return true;
  return CDatabaseWindowView::event(e);
}

// ---- host events

void CRecordListView::OnSecretModeChange() {
  // Only crossing mode 1 changes which records a list may show.
  const int mode = m_ostra->GetSecretMode(m_db);
  const bool crossed = (mode == 1) != (m_secretMode == 1);
  m_secretMode = mode;
  if (crossed) ReloadShown();
}

void CRecordListView::OnRefresh() { OnCommand(m_traits.refreshCommand); }
