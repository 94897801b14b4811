// The database object's cabinet and file-box operations: create, move and
// remove entries of the cabinet list and of a cabinet's file-box list. Each
// call takes its batch, loads the list under it, changes it and writes it
// through, and only then lets the batch go (RunInBatch): another suite's
// change lands before the read or after the write, never between them
// (ULDAObjCabinet.cpp has the rule its writes are held to).
//
// All or nothing. Adding a cabinet (a folder, the cabinet list, the new
// cabinet's own list), adding a box (a folder and the cabinet's list) and
// moving a box between cabinets (two lists) write more than one thing. Such
// an operation first lock-opens every folder it writes: the engine then
// keeps its writes in one batch that commits when the last of those opens
// closes, and a folder held by another writer stops the operation before
// anything is written. A write that fails inside it abandons the batch
// (FukuroScope.h), folders made on the way included, and puts this object's
// tables and the cabinet buffer back as they were read (the journal).
#include "ULDAObj.h"

#include "CabinetData.h"
#include "CabinetDataTables.h"
#include "Fukuro.h"
#include "FukuroScope.h"

#include <algorithm>
#include <initializer_list>
#include <memory>

namespace {

// The buffer's count when it fits the list's tables, else -1: a list whose
// count does not fit is refused rather than indexed past its tables.
int UsableCount(int entries) {
  const int32_t count = Cab().GetCount();
  return count >= 0 && count <= entries ? count : -1;
}

bool Inside(int pos, int count) { return pos >= 0 && pos < count; }

// The folders an operation writes, lock-opened in order and closed in the
// reverse order. The first refused open stops there: what was opened before
// it is closed again at once, and Status() answers the refusal.
class CHeldFolders {
 public:
  CHeldFolders(CULDAObj& obj, int32_t db, std::initializer_list<int32_t> folders) {
    for (int32_t folder : folders) {
      m_scopes.push_back(std::make_unique<CFukuroScope>(obj, db, folder, CFukuroScope::kLock));
      if (!m_scopes.back()->IsOpen()) {
        m_status = m_scopes.back()->Status();
        Close();
        break;
      }
    }
  }
  ~CHeldFolders() { Close(); }
  CHeldFolders(const CHeldFolders&) = delete;
  CHeldFolders& operator=(const CHeldFolders&) = delete;

  int32_t Status() const { return m_status; }
  // Throws the batch of the held folders away and closes them.
  void Abandon() {
    if (!m_scopes.empty()) m_scopes.back()->Abandon();
    Close();
  }
  // Closes every folder, last opened first; the first close that failed.
  int32_t Close() {
    int32_t first = KIT_OK;
    for (auto it = m_scopes.rbegin(); it != m_scopes.rend(); ++it) {
      const int32_t status = (*it)->Close();
      if (first == KIT_OK) first = status;
    }
    return first;
  }

 private:
  std::vector<std::unique_ptr<CFukuroScope>> m_scopes;
  int32_t m_status = KIT_OK;
};

}  // namespace

struct CULDAObj::CCabinetJournal {
  struct CSaved {
    int32_t folder, tip, count, dsp;
    std::vector<int32_t> ids, order;
  };
  std::vector<CSaved> lists;  // as read before the operation's writes
};

void CULDAObj::Remember(CCabinetJournal& journal) const {
  CCabinetJournal::CSaved saved{Cab().GetFukuroID(), Cab().GetTipID(), Cab().GetCount(), Cab().GetDspPos(), {}, {}};
  Cab().GetIDTable(saved.ids);
  Cab().GetOrderTable(saved.order);
  journal.lists.push_back(std::move(saved));
}

// The database is back as it was (the batch is abandoned); what this object
// and the buffer hold of it is put back here.
void CULDAObj::RollBack(int32_t db, CCabinetJournal& journal) {
  for (auto it = journal.lists.rbegin(); it != journal.lists.rend(); ++it) {
    Cab().SetDBID(db);
    Cab().SetFukuroID(it->folder);
    Cab().SetTipID(it->tip);
    Cab().SetCount(it->count);
    Cab().SetDspPos(it->dsp);
    Cab().SetIDTable(it->ids);
    Cab().SetOrderTable(it->order);
    const bool cabinets = it->folder == FUKURO_CABINETLIST;
    (cabinets ? m_cabIds : m_kflIds) = it->ids;
    (cabinets ? m_cabOrder : m_kflOrder) = it->order;
  }
  // Read under the batch thrown away: read again before it goes back.
  Cab().SetReadBatch(0);
}

int32_t CULDAObj::RunInBatch(int32_t db, std::initializer_list<int32_t> folders,
                             const std::function<int32_t(CCabinetJournal&)>& op) {
  CHeldFolders held(*this, db, folders);
  int32_t status = held.Status();
  if (status != KIT_OK) return status;
  CCabinetJournal journal;
  status = op(journal);
  if (status == KIT_OK) return held.Close();
  // Refused before its first write (nothing remembered): nothing of it to
  // throw away, and an enclosing caller's batch goes on as it was.
  if (journal.lists.empty()) return status;
  held.Abandon();
  RollBack(db, journal);
  return status;
}

// ---- the cabinet list

int32_t CULDAObj::PutCab(int32_t db, const std::string& name, int32_t* id) {
  return RunInBatch(db, {FUKURO_CABINETLIST},
                    [&](CCabinetJournal& journal) { return PutCabLocked(db, name, id, journal); });
}

int32_t CULDAObj::PutCabLocked(int32_t db, const std::string& name, int32_t* id, CCabinetJournal& journal) {
  int32_t status = LoadCabCData(db);
  if (status != KIT_OK) return status;
  int32_t count = UsableCount(CCabinetData::kCabinetEntries);
  if (count < 0 || m_cabIds.empty()) return KITERR_BADARG;
  if (count >= CCabinetData::kCabinetEntries || CabinetTables::FirstFree(m_cabIds) < 0) return KITERR_FULL;
  Remember(journal);
  int32_t folder = 0;
  status = m_ulda.FukuroCreate(db, &folder, name.c_str(), 0);
  if (status != KIT_OK) return status;
  CabinetTables::Append(m_cabIds, m_cabOrder, &count, folder);
  Cab().SetCount(count);
  status = ModifyCabCData(db);
  if (status != KIT_OK) return status;
  status = CreateKFlCData(db, folder);
  if (status != KIT_OK) return status;
  if (id) *id = folder;
  return KIT_OK;
}

int32_t CULDAObj::MoveCab(int32_t db, int from, int to) {
  if (from == to || from == to - 1) return KIT_OK;
  return RunInBatch(db, {FUKURO_CABINETLIST}, [&](CCabinetJournal& journal) {
    const int32_t status = LoadCabCData(db);
    if (status != KIT_OK) return status;
    const int count = UsableCount(CCabinetData::kCabinetEntries);
    if (!Inside(from, count) || to >= count || m_cabOrder.empty()) return KITERR_BADARG;
    Remember(journal);
    if (to < 0)
      CabMove_Lst(from);
    else if (from > to)
      CabMove_Front(from, to);
    else
      CabMove_Back(from, to);
    return ModifyCabCData(db);
  });
}

int32_t CULDAObj::DelCab(int32_t db, int pos) {
  return RunInBatch(db, {FUKURO_CABINETLIST}, [&](CCabinetJournal& journal) {
    const int32_t status = LoadCabCData(db);
    if (status != KIT_OK) return status;
    int32_t count = UsableCount(CCabinetData::kCabinetEntries);
    if (!Inside(pos, count) || m_cabIds.empty()) return KITERR_BADARG;
    Remember(journal);
    CabinetTables::Remove(m_cabIds, m_cabOrder, &count, pos);
    Cab().SetCount(count);
    // An emptied cabinet list shows no cabinet (-1).
    if (Cab().GetDspPos() >= count) Cab().SetDspPos(count - 1);
    return ModifyCabCData(db);
  });
}

// ---- the file boxes of a cabinet

int32_t CULDAObj::PutKFl(int32_t db, int cab, const std::string& name, int32_t* id) {
  int32_t folder = 0;
  int32_t status = CabinetFolder(cab, &folder);
  if (status != KIT_OK) return status;
  return RunInBatch(db, {folder},
                    [&](CCabinetJournal& journal) { return PutKFlLocked(db, cab, folder, name, id, journal); });
}

int32_t CULDAObj::PutKFlLocked(int32_t db, int cab, int32_t /*folder*/, const std::string& name, int32_t* id,
                               CCabinetJournal& journal) {
  int32_t status = LoadKFlCData(db, cab);
  if (status != KIT_OK) return status;
  int32_t count = UsableCount(CCabinetData::kBoxEntries);
  if (count < 0 || m_kflIds.empty()) return KITERR_BADARG;
  if (count >= CCabinetData::kBoxEntries || CabinetTables::FirstFree(m_kflIds) < 0) return KITERR_FULL;
  Remember(journal);
  int32_t box = 0;
  status = m_ulda.PutKFl(db, &box, name.c_str());
  if (status != KIT_OK) return status;
  CabinetTables::Append(m_kflIds, m_kflOrder, &count, box);
  Cab().SetCount(count);
  status = ModifyKFlCData(db, cab);
  if (status != KIT_OK) return status;
  if (id) *id = box;
  return KIT_OK;
}

int32_t CULDAObj::SCMoveKFl(int32_t db, int cab, int from, int to) {
  if (from == to || from == to - 1) return KIT_OK;
  return RunInBatch(db, {FUKURO_CABINETLIST}, [&](CCabinetJournal& journal) {
    int32_t status = LoadCabCData(db);
    if (status != KIT_OK) return status;
    if (!Inside(cab, UsableCount(CCabinetData::kCabinetEntries))) return KITERR_BADARG;
    status = LoadKFlCData(db, cab);
    if (status != KIT_OK) return status;
    const int count = UsableCount(CCabinetData::kBoxEntries);
    if (!Inside(from, count) || to >= count || m_kflOrder.empty()) return KITERR_BADARG;
    Remember(journal);
    if (to < 0)
      Move_Lst(from);
    else if (from > to)
      Move_Front(from, to);
    else
      Move_Back(from, to);
    return ModifyKFlCData(db, cab);
  });
}

// Inside the caller's batch: the list is read and written back in it.
int32_t CULDAObj::TDelKFI(int32_t db, int cab, int pos, int32_t* id) {
  const int32_t status = LoadKFlCData(db, cab);
  if (status != KIT_OK) return status;
  int32_t count = UsableCount(CCabinetData::kBoxEntries);
  if (!Inside(pos, count) || m_kflIds.empty()) return KITERR_BADARG;
  const int32_t removed = CabinetTables::Remove(m_kflIds, m_kflOrder, &count, pos);
  if (id) *id = removed;
  Cab().SetCount(count);
  // An emptied cabinet still shows position 0.
  if (Cab().GetDspPos() >= count) Cab().SetDspPos(std::max(0, count - 1));
  return ModifyKFlCData(db, cab);
}

int32_t CULDAObj::DelKFl(int32_t db, int cab, int pos) {
  return RunInBatch(db, {FUKURO_CABINETLIST}, [&](CCabinetJournal& journal) {
    int32_t status = LoadCabCData(db);
    if (status != KIT_OK) return status;
    if (!Inside(cab, UsableCount(CCabinetData::kCabinetEntries))) return KITERR_BADARG;
    if ((status = LoadKFlCData(db, cab)) != KIT_OK) return status;
    Remember(journal);
    int32_t id = 0;
    return TDelKFI(db, cab, pos, &id);
  });
}

// The cabinet list is read under the batch too, so that the two cabinets
// are the ones listed at cab1 and cab2 when the boxes move; their folders
// are held as well, so that a writer of this program that holds one stops
// the move before anything is written.
int32_t CULDAObj::MoveKFl(int32_t db, int cab1, int pos1, int cab2, int pos2, int32_t* id) {
  if (cab1 == cab2) return SCMoveKFl(db, cab1, pos1, pos2);
  return RunInBatch(db, {FUKURO_CABINETLIST}, [&](CCabinetJournal& journal) {
    int32_t status = LoadCabCData(db);
    if (status != KIT_OK) return status;
    const int cabinets = UsableCount(CCabinetData::kCabinetEntries);
    if (!Inside(cab1, cabinets) || !Inside(cab2, cabinets)) return KITERR_BADARG;
    int32_t folder1 = 0, folder2 = 0;
    if ((status = CabinetFolder(cab1, &folder1)) != KIT_OK || (status = CabinetFolder(cab2, &folder2)) != KIT_OK)
      return status;
    CHeldFolders held(*this, db, {folder1, folder2});
    if ((status = held.Status()) != KIT_OK) return status;
    return MoveKFlLocked(db, cab1, pos1, cab2, pos2, id, journal);
  });
}

// Every check comes before the first write, so that a refused move (a full
// target, a position past either list) changes nothing; the journal covers
// the writes themselves.
int32_t CULDAObj::MoveKFlLocked(int32_t db, int cab1, int pos1, int cab2, int pos2, int32_t* id,
                                CCabinetJournal& journal) {
  int32_t status = LoadKFlCData(db, cab2);
  if (status != KIT_OK) return status;
  int32_t count2 = UsableCount(CCabinetData::kBoxEntries);
  if (count2 < 0 || m_kflIds.empty()) return KITERR_BADARG;
  if (count2 >= CCabinetData::kBoxEntries || CabinetTables::FirstFree(m_kflIds) < 0) return KITERR_FULL;
  // The box lands last (at count2) and then moves before pos2: pos2 may name
  // any gap up to the one after the new last box.
  if (pos2 > count2 + 1) return KITERR_BADARG;
  status = LoadKFlCData(db, cab1);
  if (status != KIT_OK) return status;
  if (!Inside(pos1, UsableCount(CCabinetData::kBoxEntries))) return KITERR_BADARG;
  Remember(journal);

  int32_t box = 0;
  status = TDelKFI(db, cab1, pos1, &box);
  if (status != KIT_OK) return status;
  if (id) *id = box;
  status = LoadKFlCData(db, cab2);
  if (status != KIT_OK) return status;
  Remember(journal);
  count2 = Cab().GetCount();
  if (!CabinetTables::Append(m_kflIds, m_kflOrder, &count2, box)) return KITERR_FULL;
  Cab().SetCount(count2);
  status = ModifyKFlCData(db, cab2);
  if (status != KIT_OK) return status;
  return SCMoveKFl(db, cab2, count2 - 1, pos2);
}
