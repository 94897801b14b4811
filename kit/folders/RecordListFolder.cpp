/*
 * Reads a list's folder row by row and writes check marks or board pins for its records.
 * BeginRowWalk opens the folder on a separate walker object, and NextRow then steps that walker
 * until the id comes back 0. CheckRowsLocked keeps its writes in one lock-open batch, so its
 * result lists hold ids only when it answers true.
 */
#include "RecordListFolder.h"

#include "BoardPins.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "StepsBatch.h"
#include "ULDAObj.h"

CRecordListFolder::CRecordListFolder(CULDAObj& obj, int32_t db, int32_t folder, int operationBase)
    : m_obj(obj), m_db(db), m_folder(folder), m_base(operationBase) {}

void CRecordListFolder::Report(int message, int step, int32_t status) {
  if (m_sink) m_sink(message, step + m_base, status);
}

bool CRecordListFolder::RecordCount(int32_t folder, int32_t* count, bool report) {
  *count = 0;
  const int32_t status = m_obj.GetFukuroSize(m_db, folder, count);
  if (status != KIT_OK) {
    if (report) Report(785, 22, status);
    return false;
  }
  return true;
}

bool CRecordListFolder::BeginRowWalk(CULDAObj& walker, std::unique_ptr<CFukuroScope>& open) {
  // An earlier reading's scope may still have the folder open on this same walker, so it closes
  // before Init runs.
  open.reset();
  if (!walker.Init(nullptr)) {
    Report(785, 0, KITERR_MEMORY);
    return false;
  }
  open = std::make_unique<CFukuroScope>(walker, m_db, m_folder);
  if (!open->IsOpen()) {
    Report(785, 0, open->Status());
    // Dropped so that open is non-null only after a true return.
    open.reset();
    return false;
  }
  return true;
}

int CRecordListFolder::PinToBoard(const CSelectTips& ids, const RecordSteps& steps) {
  const CBoardPins pins = PinRecordsToBoard(m_obj, m_db, ids, steps);
  if (pins.status != KIT_OK) Report(761, 8, pins.status);
  return pins.pinned;
}

bool CRecordListFolder::NextRow(CULDAObj& walker, int32_t* id, bool* atEnd) {
  *id = 0;
  *atEnd = false;
  const int32_t status = walker.ReadTip(m_db, m_folder, 1);
  if (status != KIT_OK) {
    Report(785, 1, status);
    return false;
  }
  if (!walker.GetTipID(id)) {
    // GetTipID answers only true or false here, so there is no status to hand on and 0 is
    // reported.
    Report(785, 2, 0);
    return false;
  }
  *atEnd = *id == 0;
  // The folder's end also answers true, so a caller tests *atEnd before it uses *id.
  return true;
}

bool CRecordListFolder::CheckRowsLocked(const std::vector<std::pair<int32_t, int>>& rows, int value,
                                        CSelectTips& changed, const std::function<ECheckWrite(int32_t id)>& write,
                                        const RecordSteps& steps, CSelectTips* gone) {
  changed.RemoveAll();
  if (gone) gone->RemoveAll();
  const auto count = static_cast<int64_t>(rows.size());
  CStepsBatch lock(m_obj, m_db, m_folder, steps, count);
  if (!lock.IsOpen()) {
    Report(758, 0, lock.Status());
    return false;
  }
  for (int64_t i = 0; i < count; ++i) {
    // 中止: the marks of this command land together or not at all.
    if (!lock.Next(i)) {
      // Next has already thrown the batch away; only the result lists are left to clear.
      changed.RemoveAll();
      if (gone) gone->RemoveAll();
      return false;
    }
    const auto& [id, shown] = rows[static_cast<size_t>(i)];
    // With value 1, rows (5, 1) and (9, 0) lead to write(9) alone, and changed becomes {9} if that
    // answers kWritten.
    if (shown == value) continue;
    const ECheckWrite wrote = write(id);
    if (wrote == ECheckWrite::kFailed) {
      // A mark said as failed is none that landed: the ones before it go too.
      lock.Abandon();
      changed.RemoveAll();
      if (gone) gone->RemoveAll();
      return false;
    }
    // A kUnchanged row goes into neither list.
    if (wrote == ECheckWrite::kWritten) changed.Add(static_cast<uint32_t>(id));
    if (wrote == ECheckWrite::kGone && gone) gone->Add(static_cast<uint32_t>(id));
  }
  const int32_t closed = lock.Close();
  if (closed != KIT_OK) {
    // The batch did not land: nothing changed after all.
    Report(758, 3, closed);
    changed.RemoveAll();
    if (gone) gone->RemoveAll();
    return false;
  }
  return true;
}
