/*
 * Reads a folder's records through the object's single record buffer, in the stored order or a
 * temporary one. CFolderRead sorts under a locked batch when the wanted order differs, and End
 * restores the stored condition before closing. FindFirstPosition runs a binary search over such a
 * read. WalkSlice and ReadNextAsking go forward in budgeted reads instead, where ENG_NOTYET means
 * that the budget ran out and the walk goes on.
 */
#include "FolderRead.h"

#include "EngineStatus.h"
#include "ReadBudget.h"
#include "ULDAObj.h"

#include <algorithm>

namespace {
// Records one budgeted read looks at, at most, without finding one its
// filter takes.
constexpr int32_t kWalkReadRecords = 512;
}  // namespace

// A null own, or one equal to the stored condition, needs no batch. m_ready is set only when each
// step needed has succeeded.
CFolderRead::CFolderRead(CULDAObj& obj, int32_t db, int32_t folder, const SortCnd* own)
    : m_obj(obj), m_db(db), m_folder(folder), m_read(obj, db), m_scope(obj, db, folder) {
  if (!m_scope.IsOpen()) return;
  if (own) {
    SortCnd stored;
    bool sorts = m_obj.GetFukuroSortCnd(db, folder, &stored) == KIT_OK;
    if (sorts && !(stored == *own)) {
      // The stored condition is read again under the batch: it is the one to put back.
      m_batch.emplace(obj, db, folder, CFukuroScope::kLock);
      sorts = m_batch->IsOpen() && m_obj.GetFukuroSortCnd(db, folder, &m_saved) == KIT_OK &&
              m_obj.FukuroSort(db, folder, own) == KIT_OK;
      // Tells End that m_saved is valid and has to be put back.
      m_sorted = sorts;
    }
    if (!sorts) {
      m_batch.reset();
      m_scope.Close();
      return;
    }
  }
  m_ready = true;
}

CFolderRead::~CFolderRead() { End(); }

int32_t CFolderRead::Seek(int32_t position, int origin, int32_t* reached) {
  return m_obj.FukuroSeek(m_db, m_folder, position, origin, reached);
}

int32_t CFolderRead::Next(int step) {
  // Clears the id left by the previous record before reading the next.
  m_obj.SetTipID(0);
  m_readStatus = m_obj.ReadTip(m_db, m_folder, step);
  if (m_readStatus != KIT_OK) return 0;
  int32_t id = 0;
  if (!m_obj.GetTipID(&id)) return 0;
  return id;
}

int32_t CFolderRead::NextAsking(const std::function<bool()>& goOn) {
  return ReadNextAsking(m_obj, m_db, m_folder, goOn, &m_readStatus, &m_stopped);
}

void CFolderRead::End() {
  // A condition that cannot be put back must not be committed as the
  // folder's: the batch is thrown away instead (FukuroScope.h).
  if (m_sorted) {
    // Cleared first, so that the destructor after an explicit End does not sort again.
    m_sorted = false;
    if (m_obj.FukuroSort(m_db, m_folder, &m_saved) != KIT_OK) m_batch->Abandon();
  }
  m_ready = false;
  m_batch.reset();  // closed before the open it nests in
  m_scope.Close();
  m_read.End();
}

// The records left of the key must all come before the others. With n = 4 and two records left of
// it, mid is 1 (lo becomes 1), then 2 (hi becomes 2), and 2 is returned. An n of 0 gives 0.
int32_t FindFirstPosition(CFolderRead& read, int32_t n, const std::function<bool()>& leftOfKey) {
  int32_t lo = -1;  // known left of the key (or before the first record)
  int32_t hi = n;   // known not left of it (or the end)
  while (hi > lo + 1) {
    const int32_t mid = lo + (hi - lo) / 2;
    // A position that cannot be read counts as not left of the key, so the range still shrinks.
    if (read.Seek(mid) != KIT_OK || read.Next(1) == 0 || !leftOfKey()) {
      hi = mid;
    } else {
      lo = mid;
    }
  }
  return hi;
}

int32_t FindFirstPosition(CULDAObj& obj, int32_t db, int32_t folder, const SortCnd* own,
                          const std::function<bool()>& leftOfKey) {
  CReadScope scope(obj, db);  // the size and the search from one snapshot
  int32_t n = 0;
  if (obj.GetFukuroSize(db, folder, &n) != KIT_OK) return 0;
  CFolderRead read(obj, db, folder, own);
  if (!read.IsOpen()) return 0;
  return FindFirstPosition(read, n, leftOfKey);
}

EWalkStep WalkStepBefore(CULDAObj& obj, int32_t db, int32_t folder, std::chrono::steady_clock::time_point until,
                         int32_t* id, int32_t* status) {
  *id = 0;
  for (bool first = true;; first = false) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    // The first round reads even when the time is already up, so each call makes some progress.
    if (left.count() <= 0 && !first) return EWalkStep::SliceOver;
    obj.SetTipID(0);
    const int32_t read = obj.ReadTipWithin(
        db, folder, 1, CReadBudget{kWalkReadRecords, std::max(static_cast<int32_t>(left.count()), int32_t{1})});
    if (read == ENG_NOTYET) continue;
    if (status) *status = read;
    // A failed read ends the walk as well; status tells it from the folder's real end.
    if (read != KIT_OK || !obj.GetTipID(id) || *id == 0) {
      *id = 0;
      return EWalkStep::End;
    }
    return EWalkStep::Found;
  }
}

EWalkStep WalkSlice(CULDAObj& obj, int32_t db, int32_t folder, int budgetMs, const std::function<bool(int32_t id)>& take,
                    int32_t* status) {
  *status = KIT_OK;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(budgetMs);
  for (bool first = true;; first = false) {
    if (!first && std::chrono::steady_clock::now() >= until) return EWalkStep::SliceOver;
    int32_t id = 0;
    const EWalkStep step = WalkStepBefore(obj, db, folder, until, &id, status);
    if (step != EWalkStep::Found) return step;
    // A refusal by take also answers End, with status still KIT_OK from the read.
    if (!take(id)) return EWalkStep::End;
  }
}

// goOn is asked before each budgeted read, so also while the filter passes over records. status
// and stopped must not be null.
int32_t ReadNextAsking(CULDAObj& obj, int32_t db, int32_t folder, const std::function<bool()>& goOn, int32_t* status,
                       bool* stopped) {
  *stopped = false;
  for (;;) {
    if (goOn && !goOn()) {
      *stopped = true;
      *status = KIT_OK;  // stopped, not failed
      return 0;
    }
    obj.SetTipID(0);
    *status = obj.ReadTipWithin(db, folder, 1, CReadBudget{kWalkReadRecords, 0});
    if (*status == ENG_NOTYET) continue;
    if (*status != KIT_OK) return 0;
    int32_t id = 0;
    if (!obj.GetTipID(&id)) {
      *status = ENGERR_IO;
      return 0;
    }
    return id;
  }
}

bool IsRecordKind(CULDAObj& obj, uint16_t kind) {
  uint16_t flag = 0;
  // The whole flag is compared, not single bits; an unreadable flag matches no kind.
  return obj.GetTipFlag(&flag) && flag == kind;
}
