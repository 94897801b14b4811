#pragma once
// A record window's import and export commands: the import wizard into the
// window's database, and the export wizard over the window's one record.
// Each runs as one of the window's modal boxes: the host keeps its other
// windows still while the wizard is up, a close that arrives meanwhile
// waits for it, and the focus goes back to owner afterwards.
#include <cstdint>

class COstra;
class CULDAObj;
class QWidget;

// callerKind: the window's kind, the record kind the wizard starts on (0:
// the first).
void ImportIntoDatabase(COstra& host, QWidget* owner, CULDAObj& database, int32_t databaseId, int callerKind);
// Nothing for a record not stored yet (id 0). A suite CSV leaves the record
// out when it is secret and the host hides secrets.
void ExportOneRecord(COstra& host, QWidget* owner, CULDAObj& database, int32_t databaseId, int callerKind,
                     int32_t recordId);
