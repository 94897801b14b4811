/*
 * Narrows a selection to the records still stored, removes those under one lock-open and works out
 * how many had gone. The counts are filled in only after the close succeeds, so a failure leaves
 * both at 0.
 */
#include "StoredRemoval.h"

#include "FukuroScope.h"
#include "KitStatus.h"
#include "StoredTips.h"
#include "ULDAObj.h"

#include <algorithm>
#include <vector>

namespace {

// How many different records ids names (0 names none).
int DistinctRecords(const CSelectTips& ids) {
  std::vector<uint32_t> sorted(ids.begin(), ids.end());
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  // For {7, 0, 9, 7} the sorted, unique list is {0, 7, 9}; the leading 0 is taken off, which gives
  // 2.
  return static_cast<int>(sorted.size()) - (!sorted.empty() && sorted.front() == 0 ? 1 : 0);
}

}  // namespace

CStoredRemoval RemoveStoredTips(CULDAObj& obj, int32_t db, int32_t folder, const CSelectTips& ids,
                                const std::function<void(int64_t done, int64_t total)>& progress) {
  CStoredRemoval result;
  if (ids.IsEmpty()) return result;
  CFukuroScope lock(obj, db, folder, CFukuroScope::kLock);
  if (!lock.IsOpen()) {
    result.status = lock.Status();
    return result;
  }
  // Read inside the batch that removes: what it finds stays so until the close.
  CSelectTips stored;
  int32_t status = StoredTipsOf(obj, db, ids, &stored);
  // When nothing is stored any more the removal is skipped, and the call still succeeds with
  // removed at 0.
  if (status == KIT_OK && !stored.IsEmpty())
    status = progress ? obj.RemoveTip(db, folder, stored, progress) : obj.RemoveTip(db, folder, stored);
  if (status != KIT_OK) {
    lock.Abandon();
    result.status = status;
    return result;
  }
  if (const int32_t closed = lock.Close(); closed != KIT_OK) {
    result.status = closed;
    return result;
  }
  result.removed = stored.GetSize();
  result.gone = DistinctRecords(ids) - stored.GetSize();
  return result;
}
