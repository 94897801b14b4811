#include "AddressListCommandData.h"

#include "AddressListRules.h"
#include "BoardPins.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "EngineStatus.h"
#include "KitStatus.h"
#include "PIMTime.h"
#include "StepsBatch.h"
#include "StoredRemoval.h"
#include "ULDAObj.h"

#include <algorithm>

namespace {

bool IsSecret(CULDAObj& obj) {
  int secret = 0;
  return obj.GetSecret(&secret) && secret == 1;
}

}  // namespace

CAddressListCommandData::CAddressListCommandData(CULDAObj& obj, int32_t db) : m_obj(obj), m_db(db) {}

void CAddressListCommandData::Report(int message, int context, int32_t status) {
  if (m_sink) m_sink(message, context, status);
}

int32_t CAddressListCommandData::Count(int32_t folder) {
  int32_t n = 0;
  return m_obj.GetFukuroSize(m_db, folder, &n) == KIT_OK ? n : -1;
}

bool CAddressListCommandData::Duplicate(const CSelectTips& ids, CSelectTips& made, const RecordSteps& steps,
                                        int* gone) {
  made.RemoveAll();
  if (gone) *gone = 0;
  int passed = 0;
  // The copies of one command are one batch: a copy's failure throws it
  // away, and a stop too, so that the command copies all or nothing.
  CStepsBatch batch(m_obj, m_db, FUKURO_ADDRESS, steps, ids.GetSize());
  if (!batch.IsOpen()) {
    Report(761, 1916, batch.Status());
    return false;
  }
  bool ok = true;
  for (int i = 0; ok && i < ids.GetSize(); ++i) {
    ok = batch.Next(i);
    if (!ok) break;
    const uint32_t one = ids.GetAt(i);
    if (one == 0) continue;
    // The copy and its fix-up land together, or no copy is left at all.
    CFukuroScope lock(m_obj, m_db, FUKURO_ADDRESS, CFukuroScope::kLock);
    if (!lock.IsOpen()) {
      Report(761, 1916, lock.Status());
      ok = false;
      break;
    }
    int32_t copy = 0;
    int32_t status = m_obj.DupTip(m_db, FUKURO_ADDRESS, &copy, static_cast<int32_t>(one));
    // A card another program removed is passed over, and counted: nothing
    // of it was written.
    if (status == ENGERR_NOTIP) {
      ++passed;
      continue;
    }
    if (status != KIT_OK) {
      lock.Abandon();
      Report(761, 1916, status);
      ok = false;
      break;
    }
    // Every failure of a copy is said as the copy's (761), with its cause.
    status = m_obj.GetTip(m_db, FUKURO_ADDRESS, copy);
    if (status != KIT_OK) {
      lock.Abandon();
      Report(761, 1901, status);
      ok = false;
      break;
    }
    if (!m_obj.SetEntryDay(CPIMTime::GetTickCount()) || !m_obj.SetCheck(0)) {
      lock.Abandon();
      Report(761, 1902, KITERR_BADARG);
      ok = false;
      break;
    }
    status = m_obj.PutTip(m_db, FUKURO_ADDRESS, &copy);
    if (status != KIT_OK) lock.Abandon();
    if (status == KIT_OK) status = lock.Close();
    if (status != KIT_OK) {
      Report(761, 1902, status);
      ok = false;
      break;
    }
    made.Add(static_cast<uint32_t>(copy));
  }
  if (!ok) {
    batch.Abandon();
    made.RemoveAll();
    return false;
  }
  if (const int32_t closed = batch.Close(); closed != KIT_OK) {
    Report(761, 1902, closed);
    made.RemoveAll();
    return false;
  }
  if (!made.IsEmpty()) m_obj.BeginAdviseData();
  if (gone) *gone = passed;
  return true;
}

bool CAddressListCommandData::AllIds(CSelectTips& ids) {
  const int32_t status = m_obj.GetTipList(m_db, FUKURO_ADDRESS, ids);
  if (status != KIT_OK) {
    Report(785, 1905, status);
    return false;
  }
  return true;
}

bool CAddressListCommandData::SendableIds(int secretMode, CSelectTips& ids, const RecordSteps& steps) {
  CSelectTips all;
  if (const int32_t status = m_obj.GetTipList(m_db, FUKURO_ADDRESS, all); status != KIT_OK) {
    Report(785, 1914, status);
    return false;
  }
  if (secretMode != 1) {
    ids = all;
    return true;
  }
  CFukuroScope open(m_obj, m_db, FUKURO_ADDRESS);
  if (!open.IsOpen()) {
    Report(785, 1914, open.Status());
    return false;
  }
  for (int i = 0; i < all.GetSize(); ++i) {
    if (!GoOnAt(steps, i, all.GetSize())) return false;
    const uint32_t id = all.GetAt(i);
    if (const int32_t status = m_obj.GetTip(m_db, FUKURO_ADDRESS, static_cast<int32_t>(id)); status != KIT_OK) {
      Report(785, 1914, status);
      return false;
    }
    if (!IsSecret(m_obj)) ids.Add(id);
  }
  return true;
}

bool CAddressListCommandData::AnySendable(int secretMode) {
  const int32_t n = Count(FUKURO_ADDRESS);
  if (n <= 0) return false;
  if (secretMode != 1) return true;
  CFukuroScope open(m_obj, m_db, FUKURO_ADDRESS);
  if (!open.IsOpen()) return false;
  int32_t at = 0;
  if (m_obj.FukuroSeek(m_db, FUKURO_ADDRESS, 0, 0, &at) != KIT_OK) return false;
  // Stops at the first record that is not left out.
  for (;;) {
    m_obj.SetTipID(0);
    if (m_obj.ReadTip(m_db, FUKURO_ADDRESS, 1) != KIT_OK) return false;
    int32_t id = 0;
    m_obj.GetTipID(&id);
    if (id == 0) return false;
    if (!IsSecret(m_obj)) return true;
  }
}

bool CAddressListCommandData::Delete(const CSelectTips& ids, int context, const Progress& progress, int* gone) {
  if (gone) *gone = 0;
  if (ids.IsEmpty()) return true;
  // What of ids is still stored goes, in one batch.
  const CStoredRemoval removal = RemoveStoredTips(m_obj, m_db, FUKURO_ADDRESS, ids, progress);
  if (removal.status != KIT_OK) {
    Report(784, context, removal.status);
    return false;
  }
  if (gone) *gone = removal.gone;
  return true;
}

bool CAddressListCommandData::DeleteAllIds(int secretMode, CSelectTips& ids, const RecordSteps& steps) {
  ids.RemoveAll();
  // Only what this user may see: under secret mode 1 the secret records stay.
  if (secretMode == 1) return SendableIds(secretMode, ids, steps);
  if (const int32_t status = m_obj.GetTipList(m_db, FUKURO_ADDRESS, ids); status != KIT_OK) {
    Report(785, 1905, status);
    return false;
  }
  return true;
}

bool CAddressListCommandData::DeleteAll(int secretMode, const Progress& progress) {
  if (secretMode == 1) {
    CSelectTips ids;
    return DeleteAllIds(secretMode, ids) && DeleteAll(ids, progress);
  }
  // Every card, listed in the batch that removes them: what another program
  // stores or removes meanwhile is listed as it stands.
  CFukuroScope lock(m_obj, m_db, FUKURO_ADDRESS, CFukuroScope::kLock);
  int32_t status = lock.Status();
  CSelectTips ids;
  if (status == KIT_OK) status = m_obj.GetTipList(m_db, FUKURO_ADDRESS, ids);
  if (status == KIT_OK && !ids.IsEmpty()) status = m_obj.RemoveTip(m_db, FUKURO_ADDRESS, ids, progress);
  if (status != KIT_OK && lock.IsOpen()) lock.Abandon();
  if (const int32_t closed = lock.Close(); status == KIT_OK) status = closed;
  if (status != KIT_OK) {
    Report(784, 1906, status);
    return false;
  }
  return true;
}

bool CAddressListCommandData::SetChecks(const CSelectTips& ids, int value, const RecordSteps& steps,
                                        CSelectTips* gone) {
  const int readContext = value ? 1907 : 1909;
  const int writeContext = value ? 1908 : 1910;
  const auto now = CPIMTime::GetTickCount();
  bool wrote = false;
  const bool ok = RewriteUnderLock(ids, readContext, writeContext, [&](bool* write) {
    int check = 0;
    m_obj.GetCheck(&check);
    *write = (check != 0) != (value != 0);
    if (!*write) return true;
    m_obj.SetCheck(value);
    m_obj.SetCheckDate(now);
    wrote = true;
    return true;
  }, steps, 0, ids.GetSize(), gone);
  if (wrote && ok) m_obj.BeginAdviseData();
  return ok;
}

bool CAddressListCommandData::WriteCheck(int32_t id, int value) {
  CSelectTips one;
  one.Add(static_cast<uint32_t>(id));
  // A failed write is a write error, not a read error.
  const bool ok = RewriteUnderLock(one, 1914, 1915, [&](bool* write) {
    *write = true;
    m_obj.SetCheck(value);
    if (value) m_obj.SetCheckDate(CPIMTime::GetTickCount());
    return true;
  });
  if (ok) m_obj.BeginAdviseData();
  return ok;
}

bool CAddressListCommandData::ResetChecks(int secretMode, const RecordSteps& steps) {
  // The marks are read, then written: twice the records at most.
  const int64_t total = 2 * static_cast<int64_t>(std::max(0, Count(FUKURO_ADDRESS)));
  int64_t read = 0;
  CSelectTips ids;
  {
    CFukuroScope open(m_obj, m_db, FUKURO_ADDRESS);
    if (!open.IsOpen()) {
      Report(785, 1911, open.Status());
      return false;
    }
    int32_t at = 0;
    if (const int32_t status = m_obj.FukuroSeek(m_db, FUKURO_ADDRESS, 0, 0, &at); status != KIT_OK) {
      Report(785, 1912, status);
      return false;
    }
    for (;; ++read) {
      if (!GoOnAt(steps, read, total)) return false;
      m_obj.SetTipID(0);
      // A read that fails is not read again: it would fail again, box after box.
      if (const int32_t status = m_obj.ReadTip(m_db, FUKURO_ADDRESS, 1); status != KIT_OK) {
        Report(785, 1912, status);
        return false;
      }
      int32_t id = 0;
      m_obj.GetTipID(&id);
      if (id == 0) break;
      if (secretMode == 1 && IsSecret(m_obj)) continue;
      int check = 0;
      if (m_obj.GetCheck(&check) && check == 1) ids.Add(static_cast<uint32_t>(id));
    }
  }
  bool wrote = false;
  const bool ok = RewriteUnderLock(ids, 1912, 1913, [&](bool* write) {
    *write = true;
    m_obj.SetCheck(0);
    wrote = true;
    return true;
  }, steps, read, read + ids.GetSize());
  if (wrote && ok) m_obj.BeginAdviseData();
  return ok;
}

bool CAddressListCommandData::RewriteUnderLock(const CSelectTips& ids, int readContext, int writeContext,
                                               const std::function<bool(bool* write)>& change,
                                               const RecordSteps& steps, int64_t done, int64_t total,
                                               CSelectTips* gone) {
  if (gone) gone->RemoveAll();
  if (ids.IsEmpty()) return true;
  // Each record is read under the batch that writes it back: a change
  // another suite made meanwhile is read with it and kept, and none can
  // land between the read and the write.
  CFukuroScope lock(m_obj, m_db, FUKURO_ADDRESS, CFukuroScope::kLock);
  if (!lock.IsOpen()) {
    Report(785, readContext, lock.Status());
    return false;
  }
  bool ok = true;
  for (int i = 0; i < ids.GetSize(); ++i) {
    if (!GoOnAt(steps, done + i, total)) {
      // 中止: the command's marks land together or not at all.
      lock.Abandon();
      return false;
    }
    int32_t tip = static_cast<int32_t>(ids.GetAt(i));
    if (const int32_t status = m_obj.GetTip(m_db, FUKURO_ADDRESS, tip); status != KIT_OK) {
      if (status == ENGERR_NOTIP && gone) {
        gone->Add(static_cast<uint32_t>(tip));
        continue;
      }
      Report(785, readContext, status);
      ok = false;
      break;
    }
    bool write = false;
    if (!change(&write)) {
      ok = false;
      break;
    }
    if (!write) continue;
    if (const int32_t status = m_obj.PutTip(m_db, FUKURO_ADDRESS, &tip); status != KIT_OK) {
      Report(758, writeContext, status);
      ok = false;
      break;
    }
  }
  if (!ok) {
    // The command's writes land together or none does.
    lock.Abandon();
    if (gone) gone->RemoveAll();
    return false;
  }
  if (const int32_t closed = lock.Close(); closed != KIT_OK) {
    Report(758, writeContext, closed);
    if (gone) gone->RemoveAll();
    return false;
  }
  return true;
}

int CAddressListCommandData::PutOnBoard(const CSelectTips& ids, const RecordSteps& steps) {
  const CBoardPins pins = PinRecordsToBoard(m_obj, m_db, ids, steps);
  if (pins.status != KIT_OK) Report(758, 1908, pins.status);
  if (pins.pinned > 0) m_obj.BeginAdviseData();
  return pins.pinned;
}

bool CAddressListCommandData::ConvertZips(IZipLookup& lookup, const std::function<bool()>& goOn, CZipRun& run) {
  CSelectTips ids;
  if (const int32_t status = m_obj.GetTipList(m_db, FUKURO_ADDRESS, ids); status != KIT_OK) {
    Report(785, 1911, status);
    return false;
  }
  // The writes go in batches: each batch lands whole when it closes, so the
  // count grows only by what landed, and the lock is let go now and then for
  // the other windows.
  constexpr size_t kBatch = 200;
  bool wrote = false;
  bool ok = true;
  size_t next = 0;
  bool stop = false;
  while (!stop && ok && next < static_cast<size_t>(ids.GetSize())) {
    CFukuroScope lock(m_obj, m_db, FUKURO_ADDRESS, CFukuroScope::kLock);
    if (!lock.IsOpen()) {
      Report(785, 1911, lock.Status());
      ok = false;
      break;
    }
    int written = 0, records = 0;
    for (size_t n = 0; n < kBatch && next < static_cast<size_t>(ids.GetSize()); ++n, ++next) {
      if (goOn && !goOn()) {
        stop = true;
        break;
      }
      int32_t tip = static_cast<int32_t>(ids.GetAt(static_cast<int>(next)));
      if (const int32_t status = m_obj.GetTip(m_db, FUKURO_ADDRESS, tip); status != KIT_OK) {
        // Deleted meanwhile: nothing to convert.
        if (status == ENGERR_NOTIP) continue;
        Report(785, 1912, status);
        ok = false;
        break;
      }
      ++run.records;
      std::string personalAddress, personalZip, officeAddress, officeZip;
      m_obj.GetPersonalAddress(personalAddress);
      m_obj.GetPersonalZip(personalZip);
      m_obj.GetOfficeAddress(officeAddress);
      m_obj.GetOfficeZip(officeZip);
      const CAddressZipChange change =
          AddressZipChange(lookup, personalAddress, personalZip, officeAddress, officeZip);
      if (change.Count() == 0) continue;
      if (change.personal) m_obj.SetPersonalZip(change.personalZip);
      if (change.office) m_obj.SetOfficeZip(change.officeZip);
      if (m_obj.PutTip(m_db, FUKURO_ADDRESS, &tip) != KIT_OK) {
        ++run.failed;
        continue;
      }
      written += change.Count();
      ++records;
    }
    if (lock.Close() == KIT_OK) {
      run.written += written;
      wrote = wrote || records > 0;
    } else {
      // The batch did not land: none of its records was written.
      run.failed += records;
    }
  }
  if (wrote) m_obj.BeginAdviseData();
  return ok;
}
