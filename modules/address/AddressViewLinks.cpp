// The address card's links: showing, opening, deleting, taking drops and
// dragging them out, and dragging the whole card out.
#include "AddressView.h"

#include "AddressApp.h"
#include "AddressCardCommands.h"
#include "CommandFrame.h"
#include "DocTipTreat.h"
#include "HostIds.h"
#include "KitStatus.h"
#include "MessageBoxFlags.h"
#include "MsgId.h"
#include "Ostra.h"
#include "PIMDropCopy.h"
#include "PIMDropData.h"
#include "PIMList.h"
#include "RecordDragOut.h"
#include "ULDAObj.h"
#include "WaitCursor.h"
#include "WindowMessages.h"

#include <QMenu>

// ---- links

void CAddressView::ShowLinks() {
  m_secretMode = m_ostra->GetSecretMode(m_db);
  m_links->SetSecretMode(m_secretMode);
  m_links->SetSelectTips(&m_card.links);
}

void CAddressView::RebuildLinkList() {
  m_secretMode = m_ostra->GetSecretMode(m_db);
  m_data->RebuildLinks(m_card.links, m_secretMode, nullptr);
  ShowLinks();
  UpdateAdvise(false);
}

void CAddressView::OpenLinks() {
  CSelectTips selected;
  m_links->GetSelectItems(&selected);
  if (selected.IsEmpty()) return;
  m_ostra->ClearPlacement();
  CDocTipTreat docs(m_obj.get(), m_db, this);
  for (uint32_t one : selected) {
    const auto id = static_cast<int32_t>(one);
    uint16_t kind = 0;
    // A record that cannot be read is reported and skipped, never opened
    // with a kind left over from another record.
    if (m_data->LinkKind(id, &kind) != KIT_OK) continue;
    const int32_t windowKind = CardLinkWindowKind(kind);
    if (windowKind == 0) continue;
    if (windowKind == WindowKind_DocumentList) m_ostra->SetDocumentPath(docs.DocTipOpen(id).c_str());
    const CSelectTips ids{one};
    const int32_t answer = m_ostra->AskOpenWindow(m_db, windowKind, reinterpret_cast<intptr_t>(&ids));
    if (answer == 0 || answer == 2) break;
  }
}

void CAddressView::DeleteLinks() {
  CSelectTips selected;
  m_links->GetSelectItems(&selected);
  if (selected.IsEmpty()) return;
  CWaitCursorScope wait;
  // Straight from the list in whatever style it shows: a change of style
  // refills the list and would drop the selection before the delete.
  m_links->setUpdatesEnabled(false);
  m_links->DeleteSelectItems();
  m_links->setUpdatesEnabled(true);
  for (uint32_t id : selected) {
    for (int i = 0; i < m_card.links.GetSize(); ++i)
      if (m_card.links.GetAt(i) == id) {
        m_card.links.RemoveAt(i);
        break;
      }
  }
  UpdateAdvise(false);
  SetModified();
}

void CAddressView::DropLinks(CPIMDropData* data) {
  if (!data) return;
  const int accepted = m_links->DropDataCopy(m_card.links.GetSize(), kCardLinkLimit, m_dropCopy.get(), data);
  if (data->m_lDBID != m_db && data->m_lListOrigin == 1) data->m_lCopied = 1;
  data->m_lAccept = accepted;
  // The records are taken once the drag has returned.
  PostMessage(this, static_cast<UINT>(MsgId[5]), static_cast<WPARAM>(accepted), 0);
}

void CAddressView::AddDroppedLinks(int accepted) {
  if (m_closed) return;
  if (accepted == 0) {
    m_frame->raise();
    Box(789, MB_OK);
    return;
  }
  {
    CWaitCursorScope wait;
    CSelectTips added;
    if (m_links->PasteBordCopyTips(m_obj.get(), m_db, &added, m_dropCopy.get(), 1) == KIT_OK) {
      for (uint32_t id : added) {
        bool known = false;
        for (uint32_t l : m_card.links) known = known || l == id;
        if (!known) m_card.links.Add(id);
      }
      UpdateAdvise(false);
    }
    m_dropCopy->Clear();
  }
  ShowLinks();
  SetModified();
}

void CAddressView::LinkMenu(const QPoint& at) {
  CSelectTips selected;
  m_links->GetSelectItems(&selected);
  if (selected.IsEmpty()) return;
  QMenu menu(this);
  const std::pair<const char*, UINT> items[] = {{"開く", CardCmd_OpenLinksMenu},
                                                {"削除\tDel", CardCmd_DeleteLinksMenu},
                                                {nullptr, 0},
                                                {"サムネイル（中）", CardCmd_LinksMedium},
                                                {"サムネイル（小）", CardCmd_LinksSmall},
                                                {"一覧表示", CardCmd_LinksList}};
  for (const auto& [text, id] : items) {
    if (!text) {
      menu.addSeparator();
      continue;
    }
    QAction* a = menu.addAction(QString::fromUtf8(text));
    a->setData(static_cast<uint>(id));
    bool enabled = true, checked = false;
    CommandState(id, &enabled, &checked);
    a->setEnabled(enabled);
    a->setCheckable(checked);
    a->setChecked(checked);
  }
  const QAction* chosen = menu.exec(at);
  if (chosen) OnCommand(chosen->data().toUInt());
}

void CAddressView::DragLinks() {
  CSelectTips selected;
  m_links->GetSelectItems(&selected);
  if (selected.IsEmpty()) return;
  CRecordDragEnd end;
  int result = 0;
  {
    CWaitCursorScope wait;
    setEnabled(false);
    result = DragLinkedRecordsOut(this, m_obj.get(), m_db, selected, m_ostra->GetSecretMode(m_db),
                                  AddressHandedOutFiles(), &end);
    setEnabled(true);
  }
  if (result != 0 || m_closed) return;
  // A move takes the links out of the card (unless they went into another database).
  if (end.effect == DROPEFFECT_MOVE && end.copied != 1) DeleteLinks();
}

void CAddressView::DragCard() {
  // Only a stored, unchanged card leaves the window.
  if (!m_state.unchangedStored || m_card.id == 0) return;
  const CSelectTips one{static_cast<uint32_t>(m_card.id)};
  CWaitCursorScope wait;
  setEnabled(false);
  DragRecordsOut(this, m_obj.get(), m_db, one, m_ostra->GetSecretMode(m_db), AddressHandedOutFiles());
  setEnabled(true);
}
