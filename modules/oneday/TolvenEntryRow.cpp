/*
 * Holds what the two kinds of entry row share: the record shown, its readable links, and the
 * taking of drops. A drop runs in two halves: OnDropOperation copies the dragged data into the
 * host's buffer and answers the drag, then a zero timer calls Paste, which stores the records and
 * links them. Between the two, the buffer and m_take must stay as they were left, while the row
 * itself may be emptied or destroyed.
 */
#include "TolvenEntryRow.h"

#include "KitStatus.h"
#include "Ostra.h"
#include "PIMDropCopy.h"
#include "PIMDropTarget.h"
#include "PIMList.h"
#include "SelectTips.h"
#include "StoredTips.h"
#include "TolvenEntryLinks.h"
#include "RecordsToOpen.h"
#include "TolvenPaneBox.h"
#include "ULDAObj.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

CTolvenEntryRow::CTolvenEntryRow(ITolvenRowHost* host, int32_t folder, QWidget* parent)
    : QWidget(parent), m_host(host), m_folder(folder) {
  hide();
  m_dropTarget = std::make_unique<CPIMDropTarget>(this);
  m_dropTarget->SetDropFormat(PIMDROP_TIPS);
  m_dropTarget->Register(this);
}

CTolvenEntryRow::~CTolvenEntryRow() {
  // Revoked while the widget still exists, since the target was registered on it.
  if (m_dropTarget) m_dropTarget->Revoke();
}

void CTolvenEntryRow::Clear() {
  m_entryIndex = -1;
  m_recordId = 0;
  m_linkIds.clear();
  m_slots.clear();
}

void CTolvenEntryRow::SetLinks(const CDWordArray& links) {
  COstra* ostra = m_host->RowOstra();
  // RowOstra may give null; secret links are then shown.
  const bool hideSecret = ostra && ostra->GetSecretMode(m_host->RowDb()) == 1;
  const tolven::CKeptLinks kept = tolven::ReadKeptLinks(*m_host->RowObj(), m_host->RowDb(), links, hideSecret);
  m_linkIds = kept.ids;
  // All readable ids are kept although at most three icons and the mark are made from them, so
  // m_linkIds can be longer than m_slots.
  m_slots = tolven::IconSlots(kept.icons);
}

void CTolvenEntryRow::OpenRecord(int32_t id) {
  CULDAObj* obj = m_host->RowObj();
  if (const int32_t s = obj->GetTip(m_host->RowDb(), 0, id); s != KIT_OK) {
    tolven::PaneStatusBox(m_host->RowOstra(), this, s, 785);
    // One another program removed leaves the day as on a delete made here.
    AnnounceIfGone(*obj, m_host->RowDb(), 0, id, s);
    return;
  }
  uint16_t kind = 0;
  // A record whose kind cannot be read is still passed to the host, with kind 0.
  if (!obj->GetTipFlag(&kind)) kind = 0;
  m_host->RowOpen(kind, id);
}

int32_t CTolvenEntryRow::OnDropOperation(CPIMDropData& data) {
  // An empty row refuses the drop, and no paste is queued.
  if (m_recordId == 0) return 0;
  CULDAObj* obj = m_host->RowObj();
  const int32_t db = m_host->RowDb();
  if (const int32_t s = obj->GetTip(db, m_folder, m_recordId); s != KIT_OK) {
    data.m_lAccept = 0;
    tolven::PaneStatusBox(m_host->RowOstra(), this, s, 785);
    return 0;
  }
  CSelectTips stored;
  obj->GetLinkData(stored);
  // Links to records deleted since count for nothing (StoredTips.h).
  DropGoneTips(*obj, db, stored);
  const int count = stored.GetSize();
  CPIMList& list = m_host->RowDropList();
  list.SetDBID(db);
  const int result = list.DropDataCopy(count, 100, &m_host->RowDropCopy(), &data);
  if (result != 0 && data.m_lDBID != db && data.m_lListOrigin == 1) data.m_lCopied = 1;
  data.m_lAccept = result;
  // The records are stored once the drag has returned; a move's source lets
  // them go once they are.
  if (result != 0) m_take = PromiseTake(data);
  // The row can be deleted before the timer fires; the guarded pointer is then null and nothing is
  // pasted.
  QPointer<CTolvenEntryRow> self(this);
  QTimer::singleShot(0, this, [self, result] {
    if (self) self->Paste(result);
  });
  return result;
}

void CTolvenEntryRow::Paste(int result) {
  // The promised take ends here, whatever becomes of it.
  CDropTakePromise promise = std::move(m_take);
  if (result == 0) {
    raise();
    activateWindow();
    tolven::PaneWarnBox(m_host->RowOstra(), this, 720);
    return;
  }
  if (m_recordId == 0) return;  // the row went while the drag ended
  // Kept in a local so that RowLinked names the record that was linked, even if the row has
  // changed by then.
  const int32_t id = m_recordId;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const tolven::CLinkDropResult r = tolven::LinkDroppedRecords(*m_host->RowObj(), m_host->RowDb(), m_folder, id,
                                                               m_host->RowDropList(), m_host->RowDropCopy());
  QApplication::restoreOverrideCursor();
  // Settled with written rather than with the box, because links can be stored even when part of
  // the paste failed; the box is then shown and RowLinked still follows.
  promise.Settle(r.written);
  if (r.box == 789)
    tolven::PaneErrorBox(m_host->RowOstra(), this, 789);
  else if (r.box != 0)
    tolven::PaneStatusBox(m_host->RowOstra(), this, r.status, r.box);
  if (r.written) m_host->RowLinked(id);
  update();
}
