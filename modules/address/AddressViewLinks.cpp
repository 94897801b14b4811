// The address card's links: what the card gives its link list's controller
// (its ids, how a record opens and leaves by drag), and dragging the whole
// card out.
#include "AddressView.h"

#include "AddressApp.h"
#include "AddressCardCommands.h"
#include "CommandFrame.h"
#include "KitStatus.h"
#include "LinkListControl.h"
#include "LinkedRecordOpen.h"
#include "MessageBoxFlags.h"
#include "Ostra.h"
#include "PIMDropData.h"
#include "PIMList.h"
#include "RecordDragOut.h"
#include "ULDAObj.h"
#include "WaitCursor.h"

// ---- links

void CAddressView::MakeLinkControl() {
  CLinkListOwner owner;
  owner.obj = m_obj.get();
  owner.links = &m_card.links;
  owner.limit = kCardLinkLimit;
  owner.secretMode = [this] {
    m_secretMode = m_ostra->GetSecretMode(m_db);
    return m_secretMode;
  };
  // A record that cannot be read is skipped, and the first such told.
  owner.readKind = [this](int32_t id, uint16_t* kind) { return m_data->LinkKind(id, kind); };
  owner.readFailed = [this](int32_t status) { m_data->LinkUnread(status); };
  owner.beforeOpen = [this] { m_ostra->ClearPlacement(); };
  owner.openRecords = [this](const std::vector<uint16_t>& kinds, const CSelectTips& ids) {
    OpenLinkedRecords(*m_ostra, m_obj.get(), m_db, this, kinds, ids);
  };
  owner.linksChanged = [this] {
    UpdateAdvise(false);
    SetModified();
  };
  owner.dragOut = [this](const CSelectTips& ids) { return DragLinksOut(ids); };
  owner.showBox = [this](int number) {
    m_frame->raise();
    BoxInPlace(number, MB_OK);
  };
  owner.closed = [this] { return m_closed; };
  owner.selectionChanged = [this] { m_frame->UpdateCommands(); };
  owner.deleteText = "削除\tDel";
  m_linkControl = new CLinkListControl(m_links, std::move(owner), this);
}

void CAddressView::ShowLinks() { m_linkControl->Rebuild(); }

void CAddressView::RebuildLinkList() {
  m_secretMode = m_ostra->GetSecretMode(m_db);
  m_data->RebuildLinks(m_card.links, m_secretMode, nullptr);
  ShowLinks();
  UpdateAdvise(false);
}

void CAddressView::DropLinks(CPIMDropData* data) { m_linkControl->Drop(data); }

void CAddressView::DragLinks() { m_linkControl->DragOut(); }

CDropMove CAddressView::DragLinksOut(const CSelectTips& ids) {
  CRecordDragEnd end;
  int result = 0;
  {
    CWaitCursorScope wait;
    setEnabled(false);
    result = DragLinkedRecordsOut(this, m_obj.get(), m_db, ids, m_ostra->GetSecretMode(m_db), AddressHandedOutFiles(),
                                  &end);
    setEnabled(true);
  }
  // A move takes the links out of the card (unless they went into another database).
  return result == 0 ? end.Move() : CDropMove{};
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
