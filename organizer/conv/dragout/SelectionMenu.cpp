#include "SelectionMenu.h"

#include "DragTempFiles.h"
#include "WaitCursor.h"

CRecordMenuChoice ShowSelectionMenu(QWidget* owner, CULDAObj* database, int32_t databaseId, const CSelectTips& ids,
                                    int hideSecret, CDragTempFiles& keeper, const QPoint& at,
                                    const CRecordMenuCommands& commands, int target) {
  if (ids.IsEmpty()) return {};
  std::string path;
  {
    CWaitCursorScope wait;
    if (WriteRecordsToTempFile(owner, database, databaseId, ids, hideSecret, path, target) != 0) return {};
    keeper.Add(path);
  }
  return ShowRecordMenu(owner, at, path, commands);
}
