#include "StoredTips.h"

#include "KitStatus.h"
#include "ULDAObj.h"

namespace {

bool IsGone(CULDAObj& obj, int32_t db, uint32_t id) {
  bool stored = true;
  return obj.FindTip(db, 0, static_cast<int32_t>(id), &stored) == KIT_OK && !stored;
}

}  // namespace

CSelectTips GoneTips(CULDAObj& obj, int32_t db, const CSelectTips& ids) {
  CSelectTips gone;
  for (uint32_t id : ids)
    if (id != 0 && IsGone(obj, db, id)) gone.Add(id);
  return gone;
}

int DropGoneTips(CULDAObj& obj, int32_t db, CSelectTips& ids, int enough) {
  CSelectTips kept;
  int i = 0;
  for (; i < ids.GetSize() && kept.GetSize() < enough; ++i) {
    const uint32_t id = ids.GetAt(i);
    if (id != 0 && !IsGone(obj, db, id)) kept.Add(id);
  }
  const int dropped = i - kept.GetSize();
  if (dropped == 0) return 0;
  for (; i < ids.GetSize(); ++i) kept.Add(ids.GetAt(i));
  ids = kept;
  return dropped;
}
