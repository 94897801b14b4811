#include "StoredTips.h"

#include "KitStatus.h"
#include "ULDAObj.h"

#include <algorithm>
#include <vector>

namespace {

// Ids are asked this many at a time: a list that counts against a limit stops asking soon after it is full.
constexpr int kAskedAtOnce = 64;

// Which of ids[from, to) are gone, asked together; a read that fails tells nothing, so none of them is.
std::vector<bool> GoneOf(CULDAObj& obj, int32_t db, const CSelectTips& ids, int from, int to) {
  CSelectTips asked;
  for (int i = from; i < to; ++i) asked.Add(ids.GetAt(i));
  std::vector<int32_t> stored;
  std::vector<bool> gone(static_cast<size_t>(to - from), false);
  if (obj.FindTips(db, asked, &stored) != KIT_OK) return gone;
  for (int i = from; i < to; ++i) {
    const uint32_t id = ids.GetAt(i);
    gone[static_cast<size_t>(i - from)] =
        id != 0 && !std::binary_search(stored.begin(), stored.end(), static_cast<int32_t>(id));
  }
  return gone;
}

}  // namespace

CSelectTips GoneTips(CULDAObj& obj, int32_t db, const CSelectTips& ids) {
  CSelectTips gone;
  const std::vector<bool> isGone = GoneOf(obj, db, ids, 0, ids.GetSize());
  for (int i = 0; i < ids.GetSize(); ++i)
    if (isGone[static_cast<size_t>(i)]) gone.Add(ids.GetAt(i));
  return gone;
}

int DropGoneTips(CULDAObj& obj, int32_t db, CSelectTips& ids, int enough) {
  CSelectTips kept;
  int i = 0;
  while (i < ids.GetSize() && kept.GetSize() < enough) {
    const int from = i, to = std::min(ids.GetSize(), i + kAskedAtOnce);
    const std::vector<bool> gone = GoneOf(obj, db, ids, from, to);
    for (; i < to && kept.GetSize() < enough; ++i) {
      const uint32_t id = ids.GetAt(i);
      if (id != 0 && !gone[static_cast<size_t>(i - from)]) kept.Add(id);
    }
  }
  const int dropped = i - kept.GetSize();
  if (dropped == 0) return 0;
  for (; i < ids.GetSize(); ++i) kept.Add(ids.GetAt(i));
  ids = kept;
  return dropped;
}

int32_t StoredTipsOf(CULDAObj& obj, int32_t db, const CSelectTips& ids, CSelectTips* stored) {
  stored->RemoveAll();
  std::vector<int32_t> found;
  if (const int32_t rc = obj.FindTips(db, ids, &found); rc != 0) return rc;
  for (int32_t id : found) stored->Add(static_cast<uint32_t>(id));
  return 0;
}
