/*
 * Does the memo list's database work and reports each failure to the sink with numbers that tell
 * the step. Most operations share the current-record buffer in m_obj, so a record must be read
 * into it before its fields are read or set. The row walk uses a separate walker object and can go
 * on in portions between other work. Changes to several memos run in one batch that lands whole or
 * is abandoned, and result lists are emptied when it fails. Marks, copies and pins announce
 * themselves with BeginAdviseData; the deletes leave that to the caller.
 */
#include "MemoListData.h"

#include "BoardPins.h"
#include "EngineStatus.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "MemoRules.h"
#include "PIMTime.h"
#include "StepsBatch.h"
#include "StoredRemoval.h"
#include "ULDAObj.h"

CMemoListData::CMemoListData(CULDAObj& obj, int32_t db) : m_obj(obj), m_db(db) {}

void CMemoListData::Report(int message, int context, int32_t status) {
  if (m_sink) m_sink(message, context, status);
}

// With message 0 a failure is silent, and only the -1 tells it. An empty folder answers 0, so
// callers test for less than 0.
int32_t CMemoListData::Count(int message, int context) {
  int32_t n = 0;
  const int32_t status = m_obj.GetFukuroSize(m_db, FUKURO_MEMO, &n);
  if (status != KIT_OK) {
    if (message) Report(message, context, status);
    return -1;
  }
  return n;
}

// The steps depend on each other: an earlier walk's scope is dropped before walker is initialised
// again, then the folder is opened and the position set to its start. After a failure open is
// empty, so a set open means the walk is ready for ReadRowsOn.
bool CMemoListData::BeginRowWalk(CULDAObj& walker, std::unique_ptr<CFukuroScope>& open) {
  open.reset();
  if (!walker.Init(nullptr)) {
    Report(785, 1550, KITERR_MEMORY);
    return false;
  }
  open = std::make_unique<CFukuroScope>(walker, m_db, FUKURO_MEMO);
  if (!open->IsOpen()) {
    Report(785, 1551, open->Status());
    open.reset();
    return false;
  }
  int32_t seekAt = 0;
  const int32_t status = walker.FukuroSeek(m_db, FUKURO_MEMO, 0, 0, &seekAt);
  if (status != KIT_OK) {
    Report(785, 1552, status);
    open.reset();
    return false;
  }
  return true;
}

bool CMemoListData::ReadRowsOn(CULDAObj& walker, size_t records, int filter, int secretMode,
                               std::vector<CMemoRow>& rows, bool* atEnd) {
  *atEnd = false;
  // The limit counts records read, not rows added: of 100 records with 30 filtered out, 70 rows
  // come back. A call may thus add no row and still not be at the end; only *atEnd tells that.
  for (size_t n = 0; n < records; ++n) {
    const int32_t status = walker.ReadTip(m_db, FUKURO_MEMO, 1);
    if (status != KIT_OK) {
      Report(785, 1553, status);
      return false;
    }
    int32_t id = 0;
    if (!walker.GetTipID(&id)) {
      Report(785, 1554, 0);
      return false;
    }
    // A read that succeeds but yields id 0 is the end of the folder, not a failure.
    if (id == 0) {
      *atEnd = true;
      return true;
    }
    uint16_t kind = 0;
    if (!walker.GetTipFlag(&kind) || !IsMemoKind(kind)) continue;
    int secret = 0, check = 0;
    if (!walker.GetSecret(&secret)) {
      Report(785, 1555, 0);
      return false;
    }
    if (!walker.GetCheck(&check)) {
      Report(785, 1556, 0);
      return false;
    }
    // The filter runs before the entry date and display string are fetched, so a hidden memo costs
    // neither and cannot fail on them.
    if (!MemoRowListed(filter, secretMode, kind, secret, check)) continue;
    CPIMTime entry;
    if (!walker.GetEntryDay(entry)) {
      Report(785, 1558, 0);
      return false;
    }
    std::string display;
    if (!walker.GetDisplayString(display)) {
      Report(785, 1559, 0);
      return false;
    }
    rows.push_back(CMemoRow{id, check, MemoSummary(display), MemoDateText(entry)});
  }
  return true;
}

// The single-memo form opens and closes its own scope around WriteCheckIn. The notice goes out
// after Close, also when the mark already stood and nothing was put.
int CMemoListData::WriteCheck(int32_t id, int value, bool forced) {
  CFukuroScope lock(m_obj, m_db, FUKURO_MEMO, CFukuroScope::kLock);
  if (!lock.IsOpen()) {
    Report(758, 1510, lock.Status());
    return 0;
  }
  if (WriteCheckIn(id, value, forced) == 0) return 0;
  if (const int32_t status = lock.Close(); status != KIT_OK) {
    Report(758, 1515, status);
    return 0;
  }
  m_obj.BeginAdviseData();
  return 1;
}

// A caller that passes gone gets a missing memo as 1 with *gone set; without it the same case is a
// reported failure and 0.
int CMemoListData::WriteCheckIn(int32_t id, int value, bool forced, bool* gone) {
  if (gone) *gone = false;
  int32_t status = m_obj.GetTip(m_db, FUKURO_MEMO, id);
  if (status == ENGERR_NOTIP && gone) {
    *gone = true;
    return 1;
  }
  if (status != KIT_OK) {
    Report(785, 1511, status);
    return 0;
  }
  int stored = 0;
  if (!m_obj.GetCheck(&stored)) {
    Report(785, 1512, 0);
    return 0;
  }
  // A mark that already stands is not put again, so its check date stays; forced writes it anyway.
  if (stored == value && !forced) return 1;
  if (!m_obj.SetCheck(value)) {
    Report(758, 1513, 0);
    return 0;
  }
  // The date is set only with the mark 1. Clearing the mark does not touch the date.
  if (value == 1 && !m_obj.SetCheckDate(CPIMTime::GetTickCount())) {
    Report(758, 1514, 0);
    return 0;
  }
  status = m_obj.PutTip(m_db, FUKURO_MEMO, &id);
  if (status != KIT_OK) {
    Report(758, 1515, status);
    return 0;
  }
  return 1;
}

bool CMemoListData::WriteChecks(const std::vector<int32_t>& ids, int value, CSelectTips& marked,
                                const RecordSteps& steps, CSelectTips* gone) {
  marked.RemoveAll();
  if (gone) gone->RemoveAll();
  // The memos are visited in the order InStoredOrder gives, so i counts through stored and not
  // through ids, and marked fills in that order.
  const std::vector<int32_t> stored = InStoredOrder(ids, [](int32_t id) { return id; });
  const auto count = static_cast<int64_t>(stored.size());
  CStepsBatch batch(m_obj, m_db, FUKURO_MEMO, steps, count);
  if (!batch.IsOpen()) {
    Report(758, 1510, batch.Status());
    return false;
  }
  for (int64_t i = 0; i < count; ++i) {
    // When Next says no, the marks set so far do not land, so both lists are emptied to match.
    // Nothing is reported here.
    if (!batch.Next(i)) {
      marked.RemoveAll();
      if (gone) gone->RemoveAll();
      return false;
    }
    const int32_t id = stored[static_cast<size_t>(i)];
    bool wasGone = false;
    if (WriteCheckIn(id, value, false, &wasGone) == 0) {
      // The marks of one command land together or none does.
      batch.Abandon();
      marked.RemoveAll();
      if (gone) gone->RemoveAll();
      return false;
    }
    // A memo another program removed is passed over.
    if (wasGone && gone) gone->Add(static_cast<uint32_t>(id));
    if (!wasGone) marked.Add(static_cast<uint32_t>(id));
  }
  // The marks are final only when Close succeeds; until then marked is a list of intentions and is
  // emptied on failure.
  if (const int32_t closed = batch.Close(); closed != KIT_OK) {
    Report(758, 1515, closed);
    marked.RemoveAll();
    if (gone) gone->RemoveAll();
    return false;
  }
  if (!marked.IsEmpty()) m_obj.BeginAdviseData();
  return true;
}

bool CMemoListData::Duplicate(const CSelectTips& ids, CSelectTips& made, const RecordSteps& steps, int* gone) {
  made.RemoveAll();
  if (gone) *gone = 0;
  int passed = 0;
  // The copies of one command are one batch: a failure or a stop throws
  // them all away, so that the command copies all or nothing.
  const int count = ids.GetSize();
  CStepsBatch lock(m_obj, m_db, FUKURO_MEMO, steps, count);
  if (!lock.IsOpen()) {
    Report(761, 1500, lock.Status());
    return false;
  }
  // The common way out of the loop: it drops the batch and the ids of copies that will not exist.
  // Context 0 stands for a stop and reports nothing; the other contexts name the step that failed.
  const auto fail = [&](int context, int32_t status) {
    lock.Abandon();
    made.RemoveAll();
    if (context != 0) Report(761, context, status);
    return false;
  };
  for (int i = 0; i < count; ++i) {
    if (!lock.Next(i)) return fail(0, 0);
    int32_t copy = 0;
    // With five memos of which two are gone, the loop goes on past both, and the command succeeds
    // with three copies in made and 2 in *gone.
    int32_t status = m_obj.DupTip(m_db, FUKURO_MEMO, &copy, static_cast<int32_t>(ids.GetAt(i)));
    // A memo another program removed is passed over, and counted.
    if (status == ENGERR_NOTIP) {
      ++passed;
      continue;
    }
    if (status != KIT_OK) return fail(1500, status);
    // The copy has to be read into the buffer before its entry date and check are set, since the
    // setters work on the record held there.
    status = m_obj.GetTip(m_db, FUKURO_MEMO, copy);
    if (status != KIT_OK) return fail(1501, status);
    if (!m_obj.SetEntryDay(CPIMTime::GetTickCount())) return fail(1502, 0);
    if (!m_obj.SetCheck(0)) return fail(1503, 0);
    status = m_obj.PutTip(m_db, FUKURO_MEMO, &copy);
    if (status != KIT_OK) return fail(1504, status);
    made.Add(static_cast<uint32_t>(copy));
  }
  if (const int32_t closed = lock.Close(); closed != KIT_OK) {
    made.RemoveAll();
    Report(761, 1504, closed);
    return false;
  }
  if (!made.IsEmpty()) m_obj.BeginAdviseData();
  // Written only here, so after a failure or a stop *gone is still the 0 set at the start.
  if (gone) *gone = passed;
  return true;
}

bool CMemoListData::Delete(const CSelectTips& ids, const Progress& progress, int* gone) {
  if (gone) *gone = 0;
  // What of the selection is still stored goes, in one batch.
  const CStoredRemoval removal = RemoveStoredTips(m_obj, m_db, FUKURO_MEMO, ids, progress);
  // On failure *gone keeps its 0, even if some memos were found missing.
  if (removal.status != KIT_OK) {
    Report(784, 1520, removal.status);
    return false;
  }
  if (gone) *gone = removal.gone;
  return true;
}

// An empty folder is a success with no ids. Under secret mode 1 the memos are read one by one
// through CollectIds, which reports its own failures under 785 and contexts from 1570; otherwise
// GetTipList names them all in one call.
bool CMemoListData::DeleteAllIds(int secretMode, CSelectTips& ids, const RecordSteps& steps) {
  ids.RemoveAll();
  const int32_t n = Count(784, 1530);
  if (n < 0) return false;
  if (n == 0) return true;
  if (secretMode == 1) {
    // Only what this user may see: the secret memos stay.
    return CollectIds(0, secretMode, ids, steps);
  }
  const int32_t status = m_obj.GetTipList(m_db, FUKURO_MEMO, ids);
  if (status != KIT_OK) {
    Report(784, 1531, status);
    return false;
  }
  return true;
}

bool CMemoListData::DeleteAll(const CSelectTips& ids, const Progress& progress) {
  // With no ids the answer is success, and no batch is started.
  if (ids.IsEmpty()) return true;
  // Those another program removed since they were found are gone already.
  const CStoredRemoval removal = RemoveStoredTips(m_obj, m_db, FUKURO_MEMO, ids, progress);
  if (removal.status != KIT_OK) {
    Report(784, 1532, removal.status);
    return false;
  }
  return true;
}

bool CMemoListData::DeleteAll(int secretMode, const Progress& progress) {
  if (secretMode == 1) {
    CSelectTips ids;
    // Here the ids are found first and removed in a batch of their own, so a memo stored in
    // between is not in the list and stays.
    return DeleteAllIds(secretMode, ids) && DeleteAll(ids, progress);
  }
  // Every memo, listed in the batch that removes them: what another program
  // stores or removes meanwhile is listed as it stands.
  CFukuroScope lock(m_obj, m_db, FUKURO_MEMO, CFukuroScope::kLock);
  // One status runs through all the steps, each done only while it is KIT_OK, so a failed open
  // falls through to the report.
  int32_t status = lock.Status();
  CSelectTips ids;
  if (status == KIT_OK) status = m_obj.GetTipList(m_db, FUKURO_MEMO, ids);
  if (status == KIT_OK && !ids.IsEmpty()) status = m_obj.RemoveTip(m_db, FUKURO_MEMO, ids, progress);
  if (status != KIT_OK && lock.IsOpen()) lock.Abandon();
  // Close is called on every path, but its status counts only when nothing failed earlier; the
  // first failure is the one reported.
  if (const int32_t closed = lock.Close(); status == KIT_OK) status = closed;
  if (status != KIT_OK) {
    Report(784, 1532, status);
    return false;
  }
  return true;
}

int CMemoListData::PutOnBoard(const CSelectTips& ids, const RecordSteps& steps) {
  const CBoardPins pins = PinRecordsToBoard(m_obj, m_db, ids, steps);
  if (pins.status != KIT_OK) Report(758, 1540, pins.status);
  // An empty selection sends the notice too. A failure is reported above, and the count pinned is
  // still returned.
  if (pins.pinned > 0 || ids.IsEmpty()) m_obj.BeginAdviseData();
  return pins.pinned;
}

bool CMemoListData::PrintIds(const CSelectTips& selected, bool list, CSelectTips& ids, const RecordSteps& goOn) {
  // The contexts follow the step: opening, reading and kind are 1540, 1541 and 1542 for the detail
  // print, and 1543, 1544 and 1545 for the list.
  const int base = list ? 1543 : 1540;
  CFukuroScope open(m_obj, m_db, FUKURO_MEMO);
  if (!open.IsOpen()) {
    Report(785, base, open.Status());
    return false;
  }
  const int count = selected.GetSize();
  for (int i = 0; i < count; ++i) {
    if (goOn && !goOn(i, count)) return false;
    const uint32_t id = selected[i];
    const int32_t status = m_obj.GetTip(m_db, FUKURO_MEMO, static_cast<int32_t>(id));
    if (status != KIT_OK) {
      Report(785, base + 1, status);
      return false;
    }
    uint16_t kind = 0;
    if (!m_obj.GetTipFlag(&kind)) {
      Report(785, base + 2, 0);
      return false;
    }
    // The range test relies on the memo kinds being consecutive numbers; a record of another kind
    // is passed over without an error. Ids are appended to what the caller's list already holds.
    if (kind >= kMemoText && kind <= kMemoText2) ids.Add(id);
  }
  return true;
}

bool CMemoListData::CollectIds(int which, int secretMode, CSelectTips& ids, const RecordSteps& steps) {
  // Export reports from 1580 and sending from 1570, so a failed seek is 1582 or 1572.
  const int base = which < 0 ? 1580 : 1570;
  const int32_t n = Count(785, base);
  if (n < 0) return false;
  // This walk reads through m_obj itself, so the record the buffer held before is lost; callers
  // must read theirs again.
  CFukuroScope open(m_obj, m_db, FUKURO_MEMO);
  if (!open.IsOpen()) {
    Report(785, base + 1, open.Status());
    return false;
  }
  int32_t seekAt = 0;
  int32_t status = m_obj.FukuroSeek(m_db, FUKURO_MEMO, 0, 0, &seekAt);
  if (status != KIT_OK) {
    Report(785, base + 2, status);
    return false;
  }
  for (int32_t i = 0; i < n; ++i) {
    if (!GoOnAt(steps, i, n)) return false;
    status = m_obj.ReadTip(m_db, FUKURO_MEMO, 1);
    if (status != KIT_OK) {
      // Only the export passes the status on; the sending contexts report 0.
      Report(785, base + 3, which < 0 ? status : 0);
      return false;
    }
    int32_t id = 0;
    if (!m_obj.GetTipID(&id)) {
      Report(785, base + 4, KITERR_MEMORY);
      return false;
    }
    uint16_t kind = 0;
    // A record of another kind is skipped but still uses up one of the n reads.
    if (!m_obj.GetTipFlag(&kind) || !IsMemoKind(kind)) continue;
    int secret = 0;
    if (!m_obj.GetSecret(&secret)) {
      Report(785, base + 5, 0);
      return false;
    }
    if (secretMode == 1 && secret == 1) continue;
    // Bitmaps match none of the kinds 1 to 3, so only which -1 or 0 takes them. A value above 3
    // takes nothing.
    const bool takes = which <= 0 || (which == 1 && IsTextMemoKind(kind)) ||
                       (which == 2 && kind == kMemoHandwritten) || (which == 3 && kind == kMemoInk);
    if (takes) ids.Add(static_cast<uint32_t>(id));
  }
  return true;
}
