/*
 * Starts a view in order: database object, host control, then the database id.
 */
#include "ViewStart.h"

#include "Ostra.h"
#include "ULDAObj.h"
#include "VAVARaraze.h"

bool StartView(QWidget* view, QWidget* frame, const CViewStart& start, CULDAObj& database, COstra** ostra,
               int32_t* databaseId) {
  if (!database.Init(view)) {
    if (!start.failText.empty()) VAVARaraze(nullptr).TmpErrorMessageBox(start.failText);
    return false;
  }
  *ostra = new COstra;
  if (!(*ostra)->CreateForWindow(view, start.controlId, start.windowKind, frame, start.notifyMask, databaseId))
    return false;
  if (*databaseId == 0) database.GetDefaultDBID(databaseId);
  return true;
}
