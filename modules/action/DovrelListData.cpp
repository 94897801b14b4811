/*
 * Does the action list's database work: it reads and stores the filter and sort order, turns
 * records into display rows, and marks, duplicates, deletes and collects records. Single records
 * are changed through the current-record buffer of m_obj: GetTip or ReadTip fills it, the getters
 * and setters work on it, and PutTip stores it. Changes to several records run as one batch, and
 * the ids or counts handed back let the window update its rows. Public operations mostly set an
 * operation code first, which becomes part of the location in error reports.
 */
#include "DovrelListData.h"

#include "DovrelRules.h"
#include "EngineStatus.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "PIMTime.h"
#include "SortCnd.h"
#include "StepsBatch.h"
#include "StoredRemoval.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include <algorithm>

namespace {
// The filter and sort words are both kept under this section; under another name the stored filter
// would no longer be found and ReadFilter would fall back to 2.
constexpr const char* kSection = "ActionList";
}  // namespace

CDovrelListData::CDovrelListData(CULDAObj& obj, int32_t db) : CRecordListFolder(obj, db, FUKURO_ACTION, 1900) {}

int CDovrelListData::ReadFilter() {
  SetOperationBase(1940);
  std::string word;
  // A failed read is treated like an empty word, so both go through the same test for an unknown
  // filter below.
  if (!m_obj.EstFileReadStr(m_db, kSection, "DispStatus", "", word)) word.clear();
  const int filter = FilterFromWord(word);
  if (filter >= 0) return filter;
  m_obj.EstFileWriteStr(m_db, kSection, "DispStatus", FilterWord(2));
  return 2;
}

int CDovrelListData::ReadSortMode(bool* unordered) {
  SetOperationBase(1940);
  // Cleared before anything can fail: a caller that gets -1 for a failed read must not take the
  // folder for one without an order and store a new order over it.
  if (unordered) *unordered = false;
  SortCnd cnd;
  int32_t status = KIT_OK;
  {
    CFukuroScope open(m_obj, m_db, FUKURO_ACTION);
    if (!open.IsOpen()) {
      Report(785, 0, open.Status());
      return -1;
    }
    status = m_obj.GetFukuroSortCnd(m_db, FUKURO_ACTION, &cnd);
  }
  if (status != KIT_OK) {
    Report(785, 9, status);
    return -1;
  }
  if (unordered) *unordered = NamesNoOrder(cnd);
  return SortModeOf(cnd);
}

// The sort word written here does not order the folder. ReadSortMode takes the mode from the
// folder's own condition, so ChangeSort has to succeed first.
void CDovrelListData::WriteSettings(int filter, int sortMode) {
  SetOperationBase(1940);
  m_obj.EstFileWriteStr(m_db, kSection, "DispStatus", FilterWord(filter));
  m_obj.EstFileWriteStr(m_db, kSection, "SortStatus", SortWord(sortMode));
}

bool CDovrelListData::ChangeSort(int mode) {
  SetOperationBase(1945);
  const SortCnd cnd = SortCndOfMode(mode);
  const int32_t status = m_obj.FukuroSort(m_db, FUKURO_ACTION, &cnd);
  if (status != KIT_OK) {
    Report(785, 9, status);
    return false;
  }
  return true;
}

bool CDovrelListData::ReadRowsOn(CULDAObj& walker, size_t records, int filter, int secretMode,
                                 std::vector<CDovrelRow>& rows, bool* atEnd) {
  *atEnd = false;
  // The limit counts records read, not rows appended. Fifty records that are all filtered out add
  // no row and leave *atEnd false, so the caller must go by *atEnd to know whether to read on.
  for (size_t n = 0; n < records; ++n) {
    int32_t id = 0;
    if (!NextRow(walker, &id, atEnd)) return false;
    if (*atEnd) return true;
    uint16_t kind = 0;
    if (!walker.GetTipFlag(&kind) || kind != TIPFLAG_ACTION) continue;
    int secret = 0;
    if (!walker.GetSecret(&secret)) secret = 0;  // a record without the flag is not secret
    if (secretMode == 1 && secret != 0) continue;
    int done = 0;
    if (!walker.GetCheck(&done)) done = 0;
    // Any nonzero flag becomes 1, so the filter test and the row see just 0 or 1.
    done = done != 0 ? 1 : 0;
    if (FilterLeavesOut(filter, done)) continue;
    int priority = 0;
    if (!walker.GetPriority(&priority)) priority = 0;
    std::string memo;
    walker.GetListMemo(memo);
    CPIMTime due;
    const bool hasDue = walker.GetLimitDay(due);
    rows.push_back(CDovrelRow{id, done, PriorityText(priority), DueText(hasDue, due), memo});
  }
  return true;
}

// Loads the record into the current-record buffer, changes flag and date there, and stores both
// with one PutTip. A failure before that call leaves the stored record as it was. The value must
// be 0 or 1, since it is compared with the flag reduced to those two.
CRecordListFolder::ECheckWrite CDovrelListData::SetRecordCheck(int value, int32_t id) {
  int32_t status = m_obj.GetTip(m_db, FUKURO_ACTION, id);
  if (status == ENGERR_NOTIP) return ECheckWrite::kGone;
  if (status != KIT_OK) {
    Report(758, 2, status);
    return ECheckWrite::kFailed;
  }
  int done = 0;
  if (!m_obj.GetCheck(&done)) {
    Report(758, 16, 0);
    return ECheckWrite::kFailed;
  }
  // Leaving here keeps the check date of an item already done; going on would replace it with the
  // present time.
  if ((done != 0 ? 1 : 0) == value) return ECheckWrite::kUnchanged;
  if (!m_obj.SetCheck(value)) {
    Report(758, 16, KITERR_BADARG);
    return ECheckWrite::kFailed;
  }
  // The date follows the flag: a done item gets the time of marking, an undone one the not-done
  // date.
  if (!m_obj.SetCheckDate(value == 1 ? CPIMTime::GetTickCount() : NotDoneDate())) {
    Report(758, 17, KITERR_BADARG);
    return ECheckWrite::kFailed;
  }
  int32_t same = id;
  status = m_obj.PutTip(m_db, FUKURO_ACTION, &same);
  if (status != KIT_OK) {
    Report(758, 3, status);
    return ECheckWrite::kFailed;
  }
  return ECheckWrite::kWritten;
}

bool CDovrelListData::CheckRows(const std::vector<std::pair<int32_t, int>>& rows, int value,
                                CSelectTips& changed, const RecordSteps& steps, CSelectTips* gone) {
  SetOperationBase(1910);
  return CheckRowsLocked(rows, value, changed, [&](int32_t id) { return SetRecordCheck(value, id); }, steps, gone);
}

CSelectTips CDovrelListData::Duplicate(const CSelectTips& ids, const RecordSteps& steps, int* gone) {
  SetOperationBase(1915);
  if (gone) *gone = 0;
  CSelectTips copies;
  // One batch: a failure throws the copies before it away, as a stop does,
  // so that the command copies all or nothing. An item another program
  // removed is passed over and counted.
  CStepsBatch lock(m_obj, m_db, FUKURO_ACTION, steps, ids.GetSize());
  if (!lock.IsOpen()) {
    Report(761, 0, lock.Status());
    return copies;
  }
  // Every failure inside the loop leaves through here. The count goes back to 0 and the ids
  // collected so far are dropped, because the copies they name are thrown away with the batch.
  const auto fail = [&](int step, int32_t status) {
    lock.Abandon();
    Report(761, step, status);
    if (gone) *gone = 0;
    return CSelectTips{};
  };
  int passed = 0;
  for (int i = 0; i < ids.GetSize(); ++i) {
    // 中止: none is copied.
    if (!lock.Next(i)) return {};
    int32_t copy = 0;
    int32_t status = m_obj.DupTip(m_db, FUKURO_ACTION, &copy, static_cast<int32_t>(ids.GetAt(i)));
    if (status == ENGERR_NOTIP) {
      ++passed;
      continue;
    }
    if (status != KIT_OK) return fail(4, status);
    // The new copy is loaded into the buffer, so that the setters below change the copy and not
    // the item it came from.
    status = m_obj.GetTip(m_db, FUKURO_ACTION, copy);
    if (status != KIT_OK) return fail(2, status);
    // All three setters run before the first result is tested; the number beside each is the step
    // reported if it fails.
    const std::pair<bool, int> writes[] = {{m_obj.SetEntryDay(CPIMTime::GetTickCount()), 18},
                                           {m_obj.SetCheck(0), 16},
                                           {m_obj.SetCheckDate(NotDoneDate()), 17}};
    for (const auto& [done, step] : writes)
      if (!done) return fail(step, KITERR_BADARG);
    status = m_obj.PutTip(m_db, FUKURO_ACTION, &copy);
    if (status != KIT_OK) return fail(3, status);
    copies.Add(static_cast<uint32_t>(copy));
  }
  // The copies count as made only once the batch has closed well. With three ids of which the
  // second is gone, two copies are returned and *gone becomes 1.
  const int32_t closed = lock.Close();
  if (closed != KIT_OK) {
    Report(761, 3, closed);
    return {};
  }
  if (gone) *gone = passed;
  return copies;
}

bool CDovrelListData::Delete(const CSelectTips& ids, const Progress& progress, int* gone) {
  SetOperationBase(1920);
  if (gone) *gone = 0;
  // What of the selection is still stored goes, in one batch.
  const CStoredRemoval removal = RemoveStoredTips(m_obj, m_db, FUKURO_ACTION, ids, progress);
  if (removal.status != KIT_OK) {
    Report(784, 5, removal.status);
    return false;
  }
  if (gone) *gone = removal.gone;
  return true;
}

// removed is filled only after the deletion has succeeded, so on failure it stays empty. A folder
// with nothing to delete is a success, also with removed empty.
bool CDovrelListData::DeleteAll(int secretMode, CSelectTips& removed) {
  removed.RemoveAll();
  SetOperationBase(1920);
  CSelectTips ids;
  // Items the host's secret mode hides from this user are not theirs to
  // delete: they go only when the mode shows them.
  if (!CollectAllIds(true, secretMode, ids)) return false;
  SetOperationBase(1920);
  if (ids.IsEmpty()) return true;
  if (!Delete(ids)) return false;
  removed = ids;
  return true;
}

int CDovrelListData::PutOnBoard(const CSelectTips& ids, const RecordSteps& steps) {
  SetOperationBase(1930);
  return PinToBoard(ids, steps);
}

// On false, ids may already hold part of the folder, so the caller must not use it then.
bool CDovrelListData::CollectAllIds(bool secretTest, int secretMode, CSelectTips& ids, const RecordSteps& steps) {
  ids.RemoveAll();
  // The count is for the steps' bar alone: a count that cannot be taken is
  // a failure, never an empty folder, and the walk goes to the folder's end
  // as it stands now, however many records another program removed or
  // added since.
  int32_t n = 0;
  if (const int32_t status = m_obj.GetFukuroSize(m_db, FUKURO_ACTION, &n); status != KIT_OK) {
    Report(784, 22, status);
    return false;
  }
  CFukuroScope open(m_obj, m_db, FUKURO_ACTION);
  if (!open.IsOpen()) {
    Report(784, 0, open.Status());
    return false;
  }
  for (int64_t i = 0;; ++i) {
    // The total never falls below the step: with a count of 10 and the walk at step 12, the steps
    // are told 12.
    if (!GoOnAt(steps, i, std::max<int64_t>(n, i))) return false;
    const int32_t status = m_obj.ReadTip(m_db, FUKURO_ACTION, 1);
    if (status != KIT_OK) {
      Report(784, 1, status);
      return false;
    }
    int32_t id = 0;
    if (!m_obj.GetTipID(&id)) {
      Report(784, 2, 0);
      return false;
    }
    // Id 0 marks the end of the folder and is the one way out with success.
    if (id == 0) return true;
    uint16_t kind = 0;
    if (!m_obj.GetTipFlag(&kind) || kind != TIPFLAG_ACTION) continue;
    if (secretTest && secretMode == 1) {
      int secret = 0;
      if (!m_obj.GetSecret(&secret)) secret = 0;
      if (secret == 1) continue;
    }
    ids.Add(static_cast<uint32_t>(id));
  }
}
