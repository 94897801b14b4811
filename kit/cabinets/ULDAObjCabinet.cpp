// The database object's cabinet lists: loading and writing the cabinet list
// and a cabinet's file-box list through the cabinet buffer (CabinetData.h),
// and the position tables this object keeps of them. The operations that
// create, move and remove entries are in ULDAObjCabinetEdit.cpp.
//
// A list goes back whole, so it goes back only from a read that no other
// suite's write can have overtaken. A batch (a lock-open, FukuroScope.h) is
// a write transaction on the whole database: what is read under it is what
// is stored, and every other writer waits until it closes. So the buffer
// notes the batch its list was read under, and the write of a list in place
// (WriteListRecord, where every such write passes) is refused with
// KITERR_UNHELDREAD, nothing written, unless this object's batch is open and
// is the one the list was read under. A caller that changes a list takes the
// batch first, then reads, changes and writes inside it.
#include "ULDAObj.h"

#include "BufferSeam.h"
#include "CabinetData.h"
#include "CabinetDataTables.h"
#include "Fukuro.h"
#include "FukuroScope.h"

#include <algorithm>

namespace {

int ModeOf(int32_t folder) { return folder == FUKURO_CABINETLIST ? 1 : 2; }

// The buffer's display position moved into its list: pos, at most count-1, at least 0.
void ClampDspPos(int pos) {
  const int32_t count = Cab().GetCount();
  Cab().SetDspPos(std::max(0, pos < count ? pos : count - 1));
}

}  // namespace

// Reads the first record of folder into the buffer (mode: 1 the cabinet
// list, 2 a cabinet); the folder is closed again whatever happens.
int32_t CULDAObj::LoadListRecord(int32_t db, int32_t folder, int mode) {
  Cab().SetTipID(0);
  Cab().SetReadBatch(0);
  CFukuroScope open(*this, db, folder);
  if (!open.IsOpen()) return open.Status();
  // From the first record: an operation that holds the folder open around
  // this load keeps the read position of an earlier one.
  int32_t reached = 0;
  int32_t status = m_ulda.FukuroSeek(db, folder, 0, 0, &reached);
  int32_t id = 0;
  TIPRECORD record = nullptr;
  if (status == KIT_OK) status = m_ulda.ReadTip(db, folder, 1, &id, &record);
  if (status == KIT_OK && id == 0) status = KITERR_NORECORD;
  if (status == KIT_OK) {
    Cab().LoadFromEngine(record, mode);
    status = m_ulda.ReleaseTip(db, record);
  }
  if (status != KIT_OK) return status;
  Cab().SetDBID(db);
  Cab().SetFukuroID(folder);
  Cab().SetTipID(id);
  Cab().SetReadBatch(BatchSerial(db));
  status = open.Close();
  BufferSeamAt(EBufferStep::kListLoaded);
  return status;
}

// Writes the buffer in place over the list record it holds, inside the
// batch it was read under.
int32_t CULDAObj::WriteListRecord(int32_t db, int32_t folder, int mode) {
  const uint64_t open = BatchSerial(db);
  if (open == 0 || Cab().GetReadBatch() != open) return KITERR_UNHELDREAD;
  CFukuroScope batch(*this, db, folder, CFukuroScope::kLock);
  if (!batch.IsOpen()) return batch.Status();
  const int32_t status = m_ulda.ModifyTip(db, folder, Cab().GetTipID(), Cab().BuildSlotArray(mode));
  const int32_t closed = batch.Close();
  return status != KIT_OK ? status : closed;
}

// Writes the buffer as a new record of folder and notes where it went.
int32_t CULDAObj::WriteNewListRecord(int32_t db, int32_t folder, int mode) {
  CFukuroScope batch(*this, db, folder, CFukuroScope::kLock);
  if (!batch.IsOpen()) return batch.Status();
  int32_t id = 0;
  const int32_t status = m_ulda.PutTip(db, folder, &id, Cab().BuildSlotArray(mode));
  if (status != KIT_OK) return status;
  Cab().SetDBID(db);
  Cab().SetFukuroID(folder);
  Cab().SetTipID(id);
  // The buffer now holds what this batch stored: as good as read in it.
  Cab().SetReadBatch(BatchSerial(db));
  return batch.Close();
}

int32_t CULDAObj::CabinetFolder(int cab, int32_t* folder) const {
  if (m_cabIds.empty() || m_cabOrder.empty()) return KITERR_NOCABLIST;
  const int index = CabinetTables::IndexAt(m_cabIds, m_cabOrder, cab);
  if (index < 0 || m_cabIds[static_cast<size_t>(index)] == 0) return KITERR_BADARG;
  *folder = m_cabIds[static_cast<size_t>(index)];
  return KIT_OK;
}

int32_t CULDAObj::LoadCabCData(int32_t db) {
  const int32_t status = LoadListRecord(db, FUKURO_CABINETLIST, 1);
  if (status != KIT_OK) return status;
  // A record without its tables leaves this object without cabinet tables.
  if (!Cab().GetIDTable(m_cabIds) || !Cab().GetOrderTable(m_cabOrder)) m_cabIds.clear(), m_cabOrder.clear();
  return KIT_OK;
}

int32_t CULDAObj::LoadKFlCData(int32_t db, int cab) {
  int32_t folder = 0;
  int32_t status = CabinetFolder(cab, &folder);
  if (status != KIT_OK) return status;
  status = LoadListRecord(db, folder, 2);
  if (status != KIT_OK) return status;
  if (!Cab().GetIDTable(m_kflIds) || !Cab().GetOrderTable(m_kflOrder)) m_kflIds.clear(), m_kflOrder.clear();
  return KIT_OK;
}

// The buffer must hold the list being written: writing one list's count
// over another list's record would corrupt it, so a buffer that holds
// something else is refused (KITERR_BADARG) before anything is written.
int32_t CULDAObj::ModifyCabCData(int32_t db) {
  if (Cab().GetDBID() != db) return KITERR_OTHERDB;
  if (Cab().GetFukuroID() != FUKURO_CABINETLIST || m_cabIds.empty()) return KITERR_BADARG;
  Cab().SetIDTable(m_cabIds);
  Cab().SetOrderTable(m_cabOrder);
  return WriteListRecord(db, FUKURO_CABINETLIST, 1);
}

int32_t CULDAObj::ModifyKFlCData(int32_t db, int cab) {
  int32_t folder = 0;
  const int32_t status = CabinetFolder(cab, &folder);
  if (status != KIT_OK) return status;
  if (Cab().GetFukuroID() != folder || m_kflIds.empty()) return KITERR_BADARG;
  Cab().SetIDTable(m_kflIds);
  Cab().SetOrderTable(m_kflOrder);
  return WriteListRecord(db, folder, 2);
}

int32_t CULDAObj::CreateData(int32_t db, int32_t folder) {
  const int mode = ModeOf(folder);
  Cab().Init(mode);
  return WriteNewListRecord(db, folder, mode);
}

int32_t CULDAObj::CreateKFlCData(int32_t db, int32_t folder) {
  const int32_t status = CreateData(db, folder);
  if (status != KIT_OK) return status;
  Cab().GetIDTable(m_kflIds);
  Cab().GetOrderTable(m_kflOrder);
  return KIT_OK;
}

// The count and the position belong to whichever list the buffer holds.
int CULDAObj::GetCabCount() const { return Cab().GetCount(); }
int CULDAObj::GetKFlCount() const { return Cab().GetCount(); }
int CULDAObj::GetCabDspP() const { return Cab().GetDspPos(); }
int CULDAObj::GetKFlDspP() const { return Cab().GetDspPos(); }

bool CULDAObj::SetCabDspP(int pos) {
  ClampDspPos(pos);
  return true;
}

bool CULDAObj::SetKFlDspP(int pos) {
  ClampDspPos(pos);
  return true;
}

int32_t CULDAObj::GetCabFID(int pos) const {
  const int index = CabinetTables::IndexAt(m_cabIds, m_cabOrder, pos);
  return index < 0 ? KITERR_BADARG : m_cabIds[static_cast<size_t>(index)];
}

int32_t CULDAObj::GetKFIFID(int pos) const {
  const int index = CabinetTables::IndexAt(m_kflIds, m_kflOrder, pos);
  return index < 0 ? KITERR_BADARG : m_kflIds[static_cast<size_t>(index)];
}

void CULDAObj::CabMove_Lst(int from) { CabinetTables::MoveLast(m_cabOrder, Cab().GetCount(), from); }
void CULDAObj::CabMove_Back(int from, int to) { CabinetTables::MoveBack(m_cabOrder, from, to); }
void CULDAObj::CabMove_Front(int from, int to) { CabinetTables::MoveFront(m_cabOrder, from, to); }
void CULDAObj::Move_Lst(int from) { CabinetTables::MoveLast(m_kflOrder, Cab().GetCount(), from); }
void CULDAObj::Move_Back(int from, int to) { CabinetTables::MoveBack(m_kflOrder, from, to); }
void CULDAObj::Move_Front(int from, int to) { CabinetTables::MoveFront(m_kflOrder, from, to); }
