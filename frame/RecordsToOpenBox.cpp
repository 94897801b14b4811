/*
 * Looks the ids up, shows a box when the status is not KIT_OK, and returns the records found
 * either way.
 */
#include "RecordsToOpenBox.h"

#include "KitStatus.h"
#include "Ostra.h"
#include "RecordsToOpen.h"
#include "VAVARaraze.h"

CSelectTips RecordsToOpenOrTell(COstra& ostra, QWidget* owner, CULDAObj& obj, int32_t db, int32_t folder,
                                const CSelectTips& ids, int message, int location) {
  const CRecordsToOpen found = FindRecordsToOpen(obj, db, folder, ids);
  if (found.BoxStatus() != KIT_OK) {
    // The bracket ends with this block, before the caller gets the list.
    CModalBracket bracket(ostra, owner);
    VAVARaraze(owner).UldaErrMsgDisp(found.BoxStatus(), message, location);
  }
  return found.stored;
}
