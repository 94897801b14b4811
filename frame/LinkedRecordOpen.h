#pragma once
// Opening a record of a link list in the window of its kind, through the
// host control. A link opens by its kind's group: every plan record in the
// plan window, a file in the document list (told which file).
#include <cstdint>
#include <vector>

class COstra;
class CSelectTips;
class CULDAObj;
class QWidget;

// Asks the host to open record id (kind flag kind) of db; the host's answer
// (0 refused, 2 the window could not be made), or -1 when no window shows
// the kind. parent carries the document's boxes.
int32_t OpenLinkedRecord(COstra& ostra, CULDAObj* obj, int32_t db, QWidget* parent, int32_t id, uint16_t kind);

// Opens the records ids of db, kinds[i] the kind flag of the i-th (0: a
// record that could not be read, passed over), as a list window opens its
// selection (WindowsInTurn.h): more windows than a screen holds are asked
// about first, naming how many, and open one a turn behind the wait box
// whose 中止 stops them. A window the host refuses or cannot make ends the
// opening, told once in the host's box.
void OpenLinkedRecords(COstra& ostra, CULDAObj* obj, int32_t db, QWidget* parent, const std::vector<uint16_t>& kinds,
                       const CSelectTips& ids);
