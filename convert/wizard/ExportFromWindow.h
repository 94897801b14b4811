#pragma once
// A window's export command: the export wizard over records the window
// chose, run as one of the window's modal boxes (the host holds its other
// windows meanwhile, and a close that comes waits for the wizard).
#include <cstdint>

class COstra;
class CSelectTips;
class CULDAObj;
class QWidget;

// ids: the user's selection, or (all) every record the window lists; none
// opens nothing. Suite CSV exports leave out what the database's secret
// mode hides.
void ExportWindowRecords(COstra& host, QWidget* owner, CULDAObj& database, int32_t databaseId,
                         const CSelectTips& ids, int callerKind, bool all);
