#include "TamrelListData.h"

#include "AlarmReference.h"
#include "EngineStatus.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "PIMTime.h"
#include "StepsBatch.h"
#include "StoredTips.h"
#include "TamrelRules.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include <algorithm>
#include <vector>

namespace {

bool IsSchedule(uint16_t kind) { return kind == TIPFLAG_DAYSCHEDULE || kind == TIPFLAG_PERIODSCHEDULE; }

// A folder's ids to look up in: sorted, which a million take less room in
// than in a hash set.
std::vector<uint32_t> Sorted(const CSelectTips& ids) {
  std::vector<uint32_t> sorted(ids.begin(), ids.end());
  std::sort(sorted.begin(), sorted.end());
  return sorted;
}

// The date of an unchecked entry's check.
CPIMTime NoCheckDate() { return CPIMTime(2099, 12, 31, 0, 0, 0); }

}  // namespace

CTamrelListData::CTamrelListData(CULDAObj& obj, int32_t db) : CRecordListFolder(obj, db, FUKURO_SCHEDULE, 11000) {}

bool CTamrelListData::ReadRowsOn(CULDAObj& walker, size_t records, int filter, int secretMode, int timeMode,
                                 std::vector<CTamrelRow>& rows, int32_t* todayId, bool* atEnd) {
  *atEnd = false;
  const CPIMTime now = CPIMTime::GetTickCount();
  for (size_t n = 0; n < records; ++n) {
    int32_t id = 0;
    if (!NextRow(walker, &id, atEnd)) return false;
    if (*atEnd) return true;
    uint16_t kind = 0;
    if (!walker.GetTipFlag(&kind) || !IsSchedule(kind)) continue;
    int secret = 0;
    if (secretMode == 1 && walker.GetSecret(&secret) && secret != 0) continue;
    int check = 0;
    if (!walker.GetCheck(&check)) check = 0;
    if (!FilterTakes(filter, check)) continue;
    CPIMTime start, end;
    int startMode = 0, endMode = 0;
    walker.GetStartTime(start, &startMode);
    const bool hasEnd = walker.GetEndTime(end, &endMode);
    std::string memo;
    walker.GetListMemo(memo);
    int pending = 0;
    if (!walker.GetPending(&pending)) pending = 0;
    if (todayId && *todayId == 0 && start.GetYear() == now.GetYear() && start.GetMonth() == now.GetMonth() &&
        start.GetDay() == now.GetDay())
      *todayId = id;
    rows.push_back(CTamrelRow{id, kind, check, RowDateText(kind, start, startMode, hasEnd, end, timeMode),
                              RowMemoText(memo, pending)});
  }
  return true;
}

CRecordListFolder::ECheckWrite CTamrelListData::SetEntryCheck(int check, int32_t folder, int32_t id) {
  SetOperationBase(11100);
  int32_t status = m_obj.GetTip(m_db, folder, id);
  if (status == ENGERR_NOTIP) return ECheckWrite::kGone;
  if (status != KIT_OK) {
    Report(758, 2, status);
    return ECheckWrite::kFailed;
  }
  m_obj.SetCheck(check);
  m_obj.SetCheckDate(check == 1 ? CPIMTime::GetTickCount() : NoCheckDate());
  int alarm = 0;
  if (!m_obj.GetAlarm(&alarm)) alarm = 0;
  int32_t newId = 0;
  status = m_obj.PutTip(m_db, folder, &newId);
  if (status == KIT_OK) status = WriteAlarmReference(m_obj, m_db, id, alarm);
  if (status != KIT_OK) {
    Report(758, 3, status);
    return ECheckWrite::kFailed;
  }
  return ECheckWrite::kWritten;
}

bool CTamrelListData::CheckRows(const std::vector<std::pair<int32_t, int>>& rows, int check,
                                CSelectTips& changed, const RecordSteps& steps, CSelectTips* gone) {
  SetOperationBase(11100);
  // The record and its alarm folder entry are one mark: the caller's batch
  // (CheckRowsLocked) throws both away when either write fails.
  return CheckRowsLocked(rows, check, changed,
                         [&](int32_t id) { return SetEntryCheck(check, FUKURO_SCHEDULE, id); }, steps, gone);
}

bool CTamrelListData::DuplicateEntry(int32_t id, int32_t* newId, bool* passedOver, bool* gone) {
  *newId = 0;
  if (passedOver) *passedOver = false;
  if (gone) *gone = false;
  int32_t status = m_obj.GetTip(m_db, 0, id);
  if (status == ENGERR_NOTIP && gone) {
    *gone = true;
    return false;
  }
  if (status != KIT_OK) {
    Report(761, 2, status);
    return false;
  }
  uint16_t kind = 0;
  if (!m_obj.GetTipFlag(&kind)) {
    Report(761, 7, 0);
    return false;
  }
  const int32_t folder = kind == TIPFLAG_DAYSCHEDULE      ? FUKURO_DAYSCHEDULE
                         : kind == TIPFLAG_PERIODSCHEDULE ? FUKURO_PERIODSCHEDULE
                                                          : 0;
  if (folder == 0) {
    if (passedOver) *passedOver = true;
    return false;
  }
  int alarm = 0;
  {
    CFukuroScope lock(m_obj, m_db, folder, CFukuroScope::kLock);
    if (!lock.IsOpen()) {
      // Said as the copy's failure, with its cause (another program's
      // batch holding the database, most often), never as a failed read.
      Report(761, 0, lock.Status());
      return false;
    }
    int32_t copy = 0;
    status = m_obj.DupTip(m_db, folder, &copy, id);
    if (status != KIT_OK) {
      Report(761, 4, status);
      lock.Abandon();  // the copy made so far must not land
      return false;
    }
    status = m_obj.GetTip(m_db, folder, copy);
    if (status != KIT_OK) {
      Report(761, 2, status);
      lock.Abandon();  // the copy made so far must not land
      return false;
    }
    if (!m_obj.SetEntryDay(CPIMTime::GetTickCount())) {
      Report(761, 18, 0);
      lock.Abandon();  // the copy made so far must not land
      return false;
    }
    m_obj.SetCheck(0);
    m_obj.SetCheckDate(NoCheckDate());
    if (!m_obj.GetAlarm(&alarm)) alarm = 0;
    status = m_obj.PutTip(m_db, folder, &copy);
    // The copy's alarm folder entry lands with it or neither does.
    if (status == KIT_OK) status = WriteAlarmReference(m_obj, m_db, copy, alarm);
    if (status != KIT_OK && lock.IsOpen()) lock.Abandon();
    if (status == KIT_OK) status = lock.Close();
    if (status != KIT_OK) {
      Report(761, 3, status);
      return false;
    }
    *newId = copy;
  }
  return true;
}

bool CTamrelListData::DuplicateEntries(const CSelectTips& ids, CSelectTips& copies, const RecordSteps& steps,
                                       int* gone) {
  copies.RemoveAll();
  if (gone) *gone = 0;
  int passed = 0;
  // One batch: an entry's copy abandons it on a failure, and a stop does
  // too, so that the command copies all or nothing.
  const int count = ids.GetSize();
  CStepsBatch batch(m_obj, m_db, FUKURO_SCHEDULE, steps, count);
  if (!batch.IsOpen()) {
    Report(761, 0, batch.Status());
    return false;
  }
  for (int i = 0; i < count; ++i) {
    int32_t copy = 0;
    bool passedOver = false, wasGone = false;
    // A stop, or a failure (reported), throws the copies before it away
    // with the batch; an entry another program removed is passed over.
    const bool copied =
        batch.Next(i) && DuplicateEntry(static_cast<int32_t>(ids.GetAt(i)), &copy, &passedOver, &wasGone);
    if (wasGone) {
      ++passed;
      continue;
    }
    if (!copied && !passedOver) {
      batch.Abandon();
      copies.RemoveAll();
      return false;
    }
    if (copied) copies.Add(static_cast<uint32_t>(copy));
  }
  if (const int32_t closed = batch.Close(); closed != KIT_OK) {
    Report(761, 3, closed);
    copies.RemoveAll();
    return false;
  }
  if (gone) *gone = passed;
  return true;
}

bool CTamrelListData::DeleteEntries(const CSelectTips& ids, const Progress& progress, int* gone) {
  SetOperationBase(11200);
  if (gone) *gone = 0;
  // One batch: which entries are one-day and which period entries is read
  // in it, and both kinds are removed in it, so that the command removes
  // its entries together or none of them.
  CFukuroScope lock(m_obj, m_db, FUKURO_SCHEDULE, CFukuroScope::kLock);
  if (!lock.IsOpen()) {
    Report(784, 0, lock.Status());
    return false;
  }
  const auto fail = [&](int step, int32_t status) {
    if (lock.IsOpen()) lock.Abandon();
    Report(784, step, status);
    return false;
  };
  // Each kind has its own storage folder, whose ids tell it without
  // reading a record.
  CSelectTips dayIds, periodIds;
  for (const auto& [folder, list] : {std::pair<int32_t, CSelectTips*>{FUKURO_DAYSCHEDULE, &dayIds},
                                     std::pair<int32_t, CSelectTips*>{FUKURO_PERIODSCHEDULE, &periodIds}})
    if (const int32_t status = m_obj.GetTipList(m_db, folder, *list); status != KIT_OK) return fail(2, status);
  const std::vector<uint32_t> days = Sorted(dayIds), periods = Sorted(periodIds);
  dayIds.RemoveAll();
  periodIds.RemoveAll();
  CSelectTips day, period, others;
  for (uint32_t id : ids) {
    if (std::binary_search(days.begin(), days.end(), id))
      day.Add(id);
    else if (std::binary_search(periods.begin(), periods.end(), id))
      period.Add(id);
    else
      others.Add(id);
  }
  // Anything else still stored (a reference to another kind of record the
  // schedule folder holds) is passed over; an entry another program
  // removed is counted, and the rest goes all the same.
  int goneBefore = 0;
  if (!others.IsEmpty()) {
    CSelectTips stillStored;
    if (const int32_t status = StoredTipsOf(m_obj, m_db, others, &stillStored); status != KIT_OK)
      return fail(2, status);
    std::vector<uint32_t> distinct(others.begin(), others.end());
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    goneBefore = static_cast<int>(distinct.size()) - stillStored.GetSize();
  }
  const int64_t total = static_cast<int64_t>(day.GetSize()) + period.GetSize();
  int64_t before = 0;
  for (const auto& [folder, list] : {std::pair<int32_t, const CSelectTips*>{FUKURO_DAYSCHEDULE, &day},
                                     std::pair<int32_t, const CSelectTips*>{FUKURO_PERIODSCHEDULE, &period}}) {
    if (list->IsEmpty()) continue;
    const int32_t status = m_obj.RemoveTip(m_db, folder, *list, [&](int64_t done, int64_t) {
      if (progress) progress(before + done, total);
    });
    if (status != KIT_OK) return fail(5, status);
    before += list->GetSize();
  }
  if (const int32_t closed = lock.Close(); closed != KIT_OK) {
    Report(784, 5, closed);
    return false;
  }
  if (gone) *gone = goneBefore;
  return true;
}

bool CTamrelListData::DeleteAllEntries(CSelectTips& removed, const Progress& progress) {
  SetOperationBase(11200);
  removed.RemoveAll();
  // One batch: the entries are listed in it and all of them go in it, or
  // none does.
  CFukuroScope lock(m_obj, m_db, FUKURO_SCHEDULE, CFukuroScope::kLock);
  if (!lock.IsOpen()) {
    Report(784, 0, lock.Status());
    return false;
  }
  const auto fail = [&](int step, int32_t status) {
    if (lock.IsOpen()) lock.Abandon();
    Report(784, step, status);
    return false;
  };
  CSelectTips lists[2];
  const int32_t folders[2] = {FUKURO_DAYSCHEDULE, FUKURO_PERIODSCHEDULE};
  for (int k = 0; k < 2; ++k)
    if (const int32_t status = m_obj.GetTipList(m_db, folders[k], lists[k]); status != KIT_OK) return fail(2, status);
  const int64_t total = static_cast<int64_t>(lists[0].GetSize()) + lists[1].GetSize();
  int64_t before = 0;
  for (int k = 0; k < 2; ++k) {
    const CSelectTips& ids = lists[k];
    if (ids.IsEmpty()) continue;
    const int32_t status = m_obj.RemoveTip(m_db, folders[k], ids, [&](int64_t done, int64_t) {
      if (progress) progress(before + done, total);
    });
    if (status != KIT_OK) return fail(5, status);
    before += ids.GetSize();
  }
  if (const int32_t closed = lock.Close(); closed != KIT_OK) {
    Report(784, 5, closed);
    return false;
  }
  for (const CSelectTips& ids : lists)
    for (uint32_t id : ids) removed.Add(id);
  return true;
}

int CTamrelListData::PutOnBoard(const CSelectTips& ids, const RecordSteps& steps) {
  SetOperationBase(11300);
  return PinToBoard(ids, steps);
}

bool CTamrelListData::CollectIds(uint16_t kind, int secretMode, int message, CSelectTips& ids,
                                 const RecordSteps& steps) {
  ids.RemoveAll();
  CFukuroScope open(m_obj, m_db, FUKURO_SCHEDULE);
  if (!open.IsOpen()) {
    Report(message, 0, open.Status());
    return false;
  }
  int32_t total = 0;
  RecordCount(&total, false);
  for (int64_t read = 0;; ++read) {
    if (!GoOnAt(steps, read, total)) return false;
    const int32_t status = m_obj.ReadTip(m_db, FUKURO_SCHEDULE, 1);
    if (status != KIT_OK) {
      Report(message, 1, status);
      return false;
    }
    int32_t id = 0;
    if (!m_obj.GetTipID(&id)) {
      Report(message, 2, 0);
      return false;
    }
    if (id == 0) return true;
    uint16_t k = 0;
    if (!m_obj.GetTipFlag(&k) || !IsSchedule(k) || (kind != 0 && k != kind)) continue;
    int secret = 0;
    if (secretMode == 1 && m_obj.GetSecret(&secret) && secret != 0) continue;
    ids.Add(static_cast<uint32_t>(id));
  }
}
