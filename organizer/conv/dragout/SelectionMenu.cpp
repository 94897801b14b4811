/*
 * Writes the selection to a temporary file, hands that file to the keeper, then opens the menu on
 * it; an empty selection or a failed write returns before the keeper holds anything.
 */
#include "SelectionMenu.h"

#include "DragTempFiles.h"
#include "WaitCursor.h"

CRecordMenuChoice ShowSelectionMenu(QWidget* owner, CULDAObj* database, int32_t databaseId, const CSelectTips& ids,
                                    int hideSecret, CDragTempFiles& keeper, const QPoint& at,
                                    const CRecordMenuCommands& commands, int target) {
  if (ids.IsEmpty()) return {};
  std::string path;
  {
    // Ends with this block, so the wait cursor is gone before the menu waits for a choice.
    CWaitCursorScope wait;
    if (const int rc = WriteRecordsToTempFile(owner, database, databaseId, ids, hideSecret, path, target); rc != 0) {
      // A menu that cannot open for a reason the user can mend says it.
      CRecordMenuChoice refused;
      refused.failure = RecordFileFailureWords(rc);
      refused.shown = !refused.failure.empty();
      return refused;
    }
    keeper.Add(path);
  }
  return ShowRecordMenu(owner, at, path, commands);
}
