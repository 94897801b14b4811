#include "ChooseDatabase.h"

#include "DWordArray.h"
#include "KitStatus.h"
#include "Ostra.h"
#include "ULDAObj.h"

int32_t ChooseDatabase(COstra& ostra, CULDAObj& database, QWidget* owner, int32_t windowKind, int32_t currentDb,
                       int32_t* status) {
  CDWordArray ids;
  ostra.GetDatabaseList(windowKind, &ids);
  if (ids.IsEmpty()) ids.Add(static_cast<uint32_t>(currentDb));
  int32_t answer = KITERR_CANCELLED;
  {
    CModalBracket bracket(ostra, owner);
    answer = database.DBSelect(ids, 0, 0);
  }
  if (status) *status = answer;
  // The choice comes back as the list's one entry.
  if (answer != KIT_OK || ids.IsEmpty()) return 0;
  return static_cast<int32_t>(ids.GetAt(0));
}
