#include "RecordsToOpen.h"

#include "EngineStatus.h"
#include "KitStatus.h"
#include "ULDAObj.h"

#include <algorithm>
#include <vector>

int32_t CRecordsToOpen::BoxStatus() const {
  if (status != KIT_OK) return status;
  return gone.IsEmpty() ? KIT_OK : ENGERR_NOTIP;
}

CRecordsToOpen FindRecordsToOpen(CULDAObj& obj, int32_t db, int32_t folder, const CSelectTips& ids) {
  CRecordsToOpen found;
  // One look-up for the whole selection: asking for each id on its own held
  // the window for seconds on a selection of a million before anything opened.
  std::vector<int32_t> stored;
  const int32_t status = obj.FindTips(db, ids, &stored);
  if (status != KIT_OK) {
    // Nothing opens after a look-up that failed, and nothing is known gone.
    found.status = status;
    return found;
  }
  for (const uint32_t id : ids) {
    if (id == 0) continue;  // no record: an id 0 would name a whole folder
    const bool isStored = std::binary_search(stored.begin(), stored.end(), static_cast<int32_t>(id));
    (isStored ? found.stored : found.gone).Add(id);
  }
  if (!found.gone.IsEmpty() && obj.AdviseRemoved(db, folder, found.gone) == KIT_OK) obj.BeginAdviseData();
  return found;
}

void AnnounceIfGone(CULDAObj& obj, int32_t db, int32_t folder, int32_t id, int32_t readStatus) {
  if (readStatus == ENGERR_NOTIP) FindRecordsToOpen(obj, db, folder, CSelectTips{static_cast<uint32_t>(id)});
}
