#pragma once
// The records a window that is no database window view (a pane, a result
// dialog) may open, looked for first (RecordsToOpen.h): those another
// program removed are told in one box of the window's, inside its modal
// bracket, and leave it, and every other window, as after a delete made
// here; a look-up that fails otherwise is told the same way, and then none
// is kept.
#include "SelectTips.h"

#include <cstdint>

class COstra;
class CULDAObj;
class QWidget;

// Of ids in db (shown from folder, 0 for no one folder), those still stored;
// a box (message, location, the status) said in owner's name when any was
// gone or the look-up failed.
CSelectTips RecordsToOpenOrTell(COstra& ostra, QWidget* owner, CULDAObj& obj, int32_t db, int32_t folder,
                                const CSelectTips& ids, int message, int location);
