/*
 * Walks one plan folder and hands on the records that match both the kind and the plan.
 */
#include "PlanFolderRead.h"

#include "FolderRead.h"
#include "KitStatus.h"
#include "ULDAObj.h"

int32_t ReadPlanFolder(CULDAObj& obj, int32_t db, int32_t planFolder, uint16_t kind,
                       const std::function<bool(int32_t id)>& take, size_t* read) {
  if (read) *read = 0;
  if (planFolder == 0) return KITERR_BADARG;
  CFolderRead walk(obj, db, planFolder);
  if (!walk.IsOpen()) return walk.OpenStatus() != KIT_OK ? walk.OpenStatus() : KITERR_NOTOPENED;
  while (const int32_t id = walk.Next(1)) {
    if (read) ++*read;
    int32_t own = 0;
    // Records passed over here are already counted in *read.
    if (!IsRecordKind(obj, kind) || !obj.GetParentPlanFukuro(&own) || own != planFolder) continue;
    if (!take(id)) return KIT_OK;
  }
  // Next gives 0 at the end and on failure alike; the status tells them apart.
  return walk.ReadStatus();
}
