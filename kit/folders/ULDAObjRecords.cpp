// The database object's folder and record operations. Every read fills the
// calling thread's current-record buffer, every write takes the record from
// it (TipFieldTable.cpp states the one-read-change-write-at-a-time rule).
#include "ULDAObj.h"

#include "BufferSeam.h"
#include "FieldAttr.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "LocalClock.h"
#include "TipFieldTable.h"

#include <new>
#include <optional>
#include <vector>

namespace {

CTipFieldTable& Buffer() { return CTipFieldTable::Current(); }

// The zero-terminated id array the engine takes; false when memory ran out.
bool ZeroTerminated(const CSelectTips& ids, std::vector<int32_t>& out) {
  try {
    out.assign(static_cast<size_t>(ids.GetSize()) + 1, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (int i = 0; i < ids.GetSize(); ++i) out[static_cast<size_t>(i)] = static_cast<int32_t>(ids.GetAt(i));
  return true;
}

// Sets a slot of the buffer found by its code; false when the record has no such slot.
bool SetSlotByCode(std::string_view code, std::string_view value) {
  const int slot = Buffer().FindSlot(code);
  return slot >= 0 && Buffer().SetSlotData(value.data(), value.size(), slot) == KIT_OK;
}

}  // namespace

int32_t CULDAObj::FukuroOpen(int32_t db, int32_t folder) {
  const int32_t status = m_ulda.FukuroOpen(db, folder);
  m_layoutFlag = m_ulda.IsSummaryLayout() ? 1 : 0;
  return status;
}

int32_t CULDAObj::FukuroLockOpen(int32_t db, int32_t folder) {
  const int32_t status = m_ulda.FukuroLockOpen(db, folder);
  m_layoutFlag = m_ulda.IsSummaryLayout() ? 1 : 0;
  return status;
}

int32_t CULDAObj::FukuroTryLockOpen(int32_t db, int32_t folder) {
  const int32_t status = m_ulda.FukuroTryLockOpen(db, folder);
  m_layoutFlag = m_ulda.IsSummaryLayout() ? 1 : 0;
  return status;
}

int32_t CULDAObj::FukuroClose(int32_t db, int32_t folder) { return m_ulda.FukuroClose(db, folder); }

int32_t CULDAObj::AbandonBatch(int32_t db) { return m_ulda.AbandonBatch(db); }

int32_t CULDAObj::FukuroSeek(int32_t db, int32_t folder, int32_t position, int origin, int32_t* result) {
  return m_ulda.FukuroSeek(db, folder, position, origin, result);
}

int32_t CULDAObj::BeginRead(int32_t db) { return m_ulda.BeginRead(db); }
int32_t CULDAObj::EndRead(int32_t db) { return m_ulda.EndRead(db); }

int32_t CULDAObj::TipSearch(int32_t db, int32_t folder, const char* filter, int mode) {
  return m_ulda.TipSearch(db, folder, filter, mode);
}

int32_t CULDAObj::TipSearchFromIndex(int32_t db, int32_t folder, const char* filter) {
  return m_ulda.TipSearchFromIndex(db, folder, filter);
}

int32_t CULDAObj::FukuroCreate(int32_t db, int32_t* newId, const std::string& name, int32_t mode) {
  return m_ulda.FukuroCreate(db, newId, name.c_str(), mode);
}

int32_t CULDAObj::FukuroDelete(int32_t db, int32_t folder) { return m_ulda.FukuroDelete(db, folder); }

int32_t CULDAObj::SetFukuroName(int32_t db, int32_t folder, const std::string& name) {
  return m_ulda.SetFukuroName(db, folder, name.c_str());
}

int32_t CULDAObj::GetFukuroName(int32_t db, int32_t folder, std::string& name) {
  name.clear();
  std::string text;
  const int32_t status = m_ulda.GetFukuroName(db, folder, text);
  if (status == KIT_OK) name = text;
  return status;
}

int32_t CULDAObj::GetFukuroSize(int32_t db, int32_t folder, int32_t* count) {
  return m_ulda.GetFukuroSize(db, folder, count);
}

int32_t CULDAObj::FukuroSort(int32_t db, int32_t folder, const SortCnd* cnd) {
  if (!cnd) return KITERR_NOSORTCND;
  return m_ulda.FukuroSort(db, folder, cnd->bytes);
}

int32_t CULDAObj::GetFukuroSortCnd(int32_t db, int32_t folder, SortCnd* cnd) {
  SortCnd block;
  const int32_t status = m_ulda.GetFukuroSortCnd(db, folder, block.bytes);
  if (status == KIT_OK && cnd) *cnd = block;
  return status;
}

int32_t CULDAObj::GetTipList(int32_t db, int32_t folder, CSelectTips& ids) {
  ids.RemoveAll();
  int32_t count = 0;
  int32_t status = m_ulda.GetTipList(db, folder, nullptr, &count);
  if (status != KIT_OK || count <= 0) return status;
  std::vector<int32_t> buffer;
  try {
    buffer.assign(static_cast<size_t>(count) + 1, 0);
  } catch (const std::bad_alloc&) {
    return KITERR_MEMORY;
  }
  status = m_ulda.GetTipList(db, folder, buffer.data(), &count);
  if (status != KIT_OK) return status;
  for (int32_t id : buffer) {
    if (id == 0) break;
    ids.Add(static_cast<uint32_t>(id));
  }
  return KIT_OK;
}

int32_t CULDAObj::ReadTip(int32_t db, int32_t folder, int step) {
  Buffer().SetTipID(0);
  int32_t id = 0;
  CSharedTip record;
  const int32_t status = m_ulda.ReadTipShared(db, folder, step, &id, &record);
  if (status != KIT_OK) return status;
  if (id == 0 && !record) return KIT_OK;
  Buffer().LoadShared(std::move(record));
  ResetRecordScratch();
  Buffer().SetTipID(id);
  BufferSeamAt(EBufferStep::kLoaded);
  return KIT_OK;
}

int32_t CULDAObj::ReadTipWithin(int32_t db, int32_t folder, int step, const CReadBudget& budget) {
  Buffer().SetTipID(0);
  int32_t id = 0;
  CSharedTip record;
  const int32_t status = m_ulda.ReadTipWithin(db, folder, step, budget, &id, &record);
  if (status != KIT_OK) return status;
  if (id == 0 && !record) return KIT_OK;
  Buffer().LoadShared(std::move(record));
  ResetRecordScratch();
  Buffer().SetTipID(id);
  BufferSeamAt(EBufferStep::kLoaded);
  return KIT_OK;
}

int32_t CULDAObj::GetTip(int32_t db, int32_t folder, int32_t id) {
  CSharedTip record;
  const int32_t status = m_ulda.GetTipShared(db, folder, id, &record);
  if (status != KIT_OK) return status;
  Buffer().LoadShared(std::move(record));
  ResetRecordScratch();
  m_layoutFlag = m_ulda.IsSummaryLayout() ? 1 : 0;
  Buffer().SetTipID(id);
  BufferSeamAt(EBufferStep::kLoaded);
  return KIT_OK;
}

int32_t CULDAObj::FindTip(int32_t db, int32_t folder, int32_t id, bool* stored) {
  *stored = false;
  CSharedTip record;
  const int32_t status = m_ulda.GetTipShared(db, folder, id, &record);
  if (status == ENGERR_NOTIP) return KIT_OK;
  *stored = status == KIT_OK;
  return status;
}

int32_t CULDAObj::FindTips(int32_t db, const CSelectTips& ids, std::vector<int32_t>* stored) {
  std::vector<int32_t> asked;
  asked.reserve(static_cast<size_t>(ids.GetSize()));
  for (const uint32_t id : ids)
    if (id != 0) asked.push_back(static_cast<int32_t>(id));  // an id 0 would name no record
  return m_ulda.FindTips(db, asked, stored);
}

int32_t CULDAObj::PutTip(int32_t db, int32_t folder, int32_t* newId) {
  return WriteBuffer(db, folder, newId, true, false);
}

int32_t CULDAObj::PutTipNoEntryDay(int32_t db, int32_t folder, int32_t* newId) {
  return WriteBuffer(db, folder, newId, false, false);
}

int32_t CULDAObj::PutNewTip(int32_t db, int32_t folder, int32_t* newId) {
  return WriteBuffer(db, folder, newId, true, true);
}

int32_t CULDAObj::PutNewTipNoEntryDay(int32_t db, int32_t folder, int32_t* newId) {
  return WriteBuffer(db, folder, newId, false, true);
}

int32_t CULDAObj::WriteBuffer(int32_t db, int32_t folder, int32_t* newId, bool setEntryDay, bool asNew) {
  BufferSeamAt(EBufferStep::kWriting);
  // A write meant to add takes no id from the buffer, whatever was read
  // into it since the caller laid the record out.
  if (asNew) Buffer().SetTipID(0);
  int32_t id = Buffer().GetTipID();
  int32_t status = KIT_OK;
  if (id != 0) {
    // The last-change check looks at the stored record inside the write's
    // own transaction (within the caller's batch when one is open), never
    // at a read scope's older snapshot nor at one taken before another
    // program's batch committed: a change made elsewhere meanwhile is
    // refused, never overwritten.
    status = m_ulda.PutTipIfUnchanged(db, folder, &id, Buffer().BuildSlotArray(),
                                      [](const TIPFIELD* const* stored) { return Buffer().IsStampUnchanged(stored); });
    if (status == ENGERR_CHANGED) status = KITERR_CHANGED;
  } else {
    if (setEntryDay) SetSlotByCode("TCDY", CLocalClock::StampNow() + '\0');
    status = m_ulda.PutTip(db, folder, &id, Buffer().BuildSlotArray());
  }
  if (newId) *newId = id;
  return status;
}

int32_t CULDAObj::RemoveTip(int32_t db, int32_t folder, const CSelectTips& ids) { return RemoveTip(db, folder, ids, {}); }

int32_t CULDAObj::RemoveTip(int32_t db, int32_t folder, const CSelectTips& ids,
                            const std::function<void(int64_t, int64_t)>& progress) {
  std::vector<int32_t> list;
  if (!ZeroTerminated(ids, list)) return KITERR_MEMORY;
  return m_ulda.RemoveTip(db, folder, list.data(), progress);
}

int32_t CULDAObj::UndoTip(int32_t db, const CSelectTips& ids) {
  std::vector<int32_t> list;
  if (!ZeroTerminated(ids, list)) return KITERR_MEMORY;
  return m_ulda.UndoTip(db, list.data());
}

int32_t CULDAObj::AdviseRemoved(int32_t db, int32_t folder, const CSelectTips& ids) {
  std::vector<int32_t> list;
  if (!ZeroTerminated(ids, list)) return KITERR_MEMORY;
  return m_ulda.AdviseRemoved(db, folder, list.data());
}

int32_t CULDAObj::PutTipToFukuro(int32_t db, int32_t folder, const CSelectTips& ids) {
  std::vector<int32_t> list;
  if (!ZeroTerminated(ids, list)) return KITERR_MEMORY;
  return m_ulda.PutTipToFukuro(db, folder, list.data());
}

int32_t CULDAObj::RemoveTipFromFukuro(int32_t db, int32_t folder, const CSelectTips& ids) {
  std::vector<int32_t> list;
  if (!ZeroTerminated(ids, list)) return KITERR_MEMORY;
  return m_ulda.RemoveTipFromFukuro(db, folder, list.data());
}

int32_t CULDAObj::EmptyFukuro(int32_t db, int32_t folder) { return m_ulda.EmptyFukuro(db, folder); }

int32_t CULDAObj::DupTip(int32_t db, int32_t folder, int32_t* newId, int32_t id) {
  return m_ulda.DupTip(db, folder, newId, id);
}

int32_t CULDAObj::CopyTip(int32_t dstDb, int32_t* newId, int32_t srcDb, int32_t id) {
  if (newId) *newId = 0;
  int32_t status = GetTip(srcDb, 0, id);
  if (status != KIT_OK) return status;
  const int32_t folder = StorageFukuroOf(Buffer().GetTipFlag());
  if (folder == 0) return KITERR_NOTCOPYABLE;
  status = GetTip(srcDb, folder, id);
  if (status != KIT_OK) return status;

  Buffer().SetTipID(0);
  SetSlotByCode("LIDS", std::string(4, '\0'));  // no links
  if (folder == FUKURO_ADDRESS) {
    for (const char* code : {"CTG1", "CTG2", "CTG3"}) SetSlotByCode(code, std::string("00", 3));
  }
  const int alon = Buffer().FindSlot("ALON");
  const bool alarmed = (folder == FUKURO_DAYSCHEDULE || folder == FUKURO_PERIODSCHEDULE) && alon >= 0 &&
                       Buffer().SlotValue(alon).substr(0, 1) == "1";

  // A refused lock-open still counts as an open the engine must see closed:
  // the scope closes it, so a refused copy leaves the database free.
  CFukuroScope storage(*this, dstDb, folder, CFukuroScope::kLock);
  if (!storage.IsOpen()) return storage.Status();
  int32_t copied = 0;
  status = CopyTipLocked(dstDb, folder, alarmed, &copied);
  const int32_t closed = storage.Close();  // where the copy commits
  if (status != KIT_OK) return status;
  if (closed != KIT_OK) return closed;
  if (newId) *newId = copied;
  Buffer().SetTipID(copied);
  return KIT_OK;
}

// Writes the copy into the lock-opened storage folder and, for an alarmed
// schedule, its reference into the alarm list. The two land together: the
// alarm list is lock-opened before the copy is written, and when the
// reference cannot be put the batch is abandoned, so that a failed copy
// leaves nothing behind for a retry to duplicate.
int32_t CULDAObj::CopyTipLocked(int32_t dstDb, int32_t folder, bool alarmed, int32_t* newId) {
  std::optional<CFukuroScope> alarms;
  if (alarmed) {
    alarms.emplace(*this, dstDb, FUKURO_ALARM, CFukuroScope::kLock);
    if (!alarms->IsOpen()) return alarms->Status();
  }
  int32_t copied = 0;
  int32_t status = PutTip(dstDb, folder, &copied);
  if (status == KIT_OK && alarmed) {
    status = PutTipToFukuro(dstDb, FUKURO_ALARM, CSelectTips{static_cast<uint32_t>(copied)});
    if (status != KIT_OK) alarms->Abandon();
  }
  if (alarms) {
    // Both have landed (or neither has) by now; a failed close is still reported.
    const int32_t closed = alarms->Close();
    if (status == KIT_OK) status = closed;
  }
  if (status == KIT_OK) *newId = copied;
  return status;
}

bool CULDAObj::SetTipID(int32_t id) {
  Buffer().SetTipID(id);
  return true;
}

bool CULDAObj::GetTipID(int32_t* id) const {
  if (id) *id = Buffer().GetTipID();
  return true;
}

bool CULDAObj::GetTipFlag(uint16_t* kind) const {
  if (kind) *kind = Buffer().GetTipFlag();
  return true;
}

bool CULDAObj::SetTipFlag(uint16_t kind) {
  const bool laidOut = Buffer().LayoutSchema(kind);
  ResetFieldScratch();
  return laidOut;
}

void CULDAObj::ResetFieldScratch() {
  m_telList.clear();
  m_faxList.clear();
  m_mailList.clear();
  m_keptText.clear();
  for (std::vector<uint8_t>& copy : m_fieldCopies) {
    copy.clear();
    copy.shrink_to_fit();
  }
}
