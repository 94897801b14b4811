#pragma once
// The context menu of a window's selected records, as the record lists
// show it: the records are written to a temporary suite CSV file (under the
// wait cursor), which the module's keeper holds until the module goes, as
// whatever the menu hands it to may still read it; then the menu of that
// file is shown (RecordMenu.h). The window runs the command chosen and
// shows a failure's words.
#include "RecordDragOut.h"
#include "RecordMenu.h"

class QPoint;

// Not shown (shown false, nothing kept) when ids is empty or the file could
// not be written; when that was for a cause the user must hear of
// (RecordFileFailureWords), shown true with its words as the failure, for
// the window to say. target is the output form as in WriteRecordsToTempFile.
CRecordMenuChoice ShowSelectionMenu(QWidget* owner, CULDAObj* database, int32_t databaseId, const CSelectTips& ids,
                                    int hideSecret, CDragTempFiles& keeper, const QPoint& at,
                                    const CRecordMenuCommands& commands, int target = kStoredCommTarget);
