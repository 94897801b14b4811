#pragma once
// Opening a record of a link list in the window of its kind, through the
// host control. A link opens by its kind's group: every plan record in the
// plan window, a file in the document list (told which file).
#include <cstdint>

class COstra;
class CULDAObj;
class QWidget;

// Asks the host to open record id (kind flag kind) of db; the host's answer
// (0 refused, 2 the window could not be made), or -1 when no window shows
// the kind. parent carries the document's boxes.
int32_t OpenLinkedRecord(COstra& ostra, CULDAObj* obj, int32_t db, QWidget* parent, int32_t id, uint16_t kind);
