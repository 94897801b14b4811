#pragma once
// The import and export wizards as a module window runs them: on the
// window's database object, inside the window's modal bracket (the host's
// windows wait, and a close that comes meanwhile waits for the wizard).
#include "SelectTips.h"

#include <cstdint>

class COstra;
class CULDAObj;
class QWidget;

// The import wizard into databaseId; callerKind, the window's kind, picks
// the record kind the wizard starts on (the first for a window of no one
// kind). The host opens the summary memo after a finished import.
void ImportFromWindow(COstra& host, CULDAObj& database, int32_t databaseId, QWidget* owner, int callerKind);

// The export wizard on ids (null: none; empty: no wizard at all) for a
// window of callerKind; scope 1
// is the user's selection, 2 all of the window's list. The host's secret
// mode of the database decides whether suite CSV exports leave secret
// records out.
void ExportFromWindow(COstra& host, CULDAObj& database, int32_t databaseId, QWidget* owner, const CSelectTips* ids,
                      int callerKind, int scope);
// A record window's export of its one record; nothing for a record not
// stored yet (id 0).
void ExportRecordFromWindow(COstra& host, CULDAObj& database, int32_t databaseId, QWidget* owner, int32_t recordId,
                            int callerKind);
