#pragma once
// A window's import and export commands: the import wizard into the
// window's database, and the export wizard over the record window's one
// record, or over all the window may offer.
// Each runs inside the window's modal bracket, so the host keeps its other
// windows still while the wizard is up, a close that arrives meanwhile waits
// for it, and the focus goes back to focusBack afterwards.
#include <cstdint>

class COstra;
class CULDAObj;
class QWidget;

// callerKind: the window's kind, the record kind the wizard starts on (0:
// the first).
void ImportIntoDatabase(CULDAObj* database, int32_t databaseId, COstra& host, int callerKind, QWidget* focusBack);
// Nothing for a record not stored yet (id 0). A suite CSV leaves the record
// out when it is secret and the host hides secrets.
void ExportOneRecord(CULDAObj* database, int32_t databaseId, COstra& host, int callerKind, int32_t recordId,
                     QWidget* focusBack);
// No selection handed over: the wizard offers everything the window may
// export (the calendar's and the one-day window's command).
void ExportWithoutSelection(CULDAObj* database, int32_t databaseId, COstra& host, int callerKind,
                            QWidget* focusBack);
