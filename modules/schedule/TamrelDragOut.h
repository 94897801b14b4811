#pragma once
// Dragging schedule entries out of the list: the entries go into a new
// temporary file of the suite CSV form, and the drag offers that file
// beside a drop record of the entries' ids (records of one database). A
// cancelled drag removes the file; a taken one leaves it to the target.
// The entries themselves are never changed, not even by a move.
#include "SelectTips.h"

#include <cstdint>

class CULDAObj;
class QWidget;

// 0 when nothing was selected or the drag ran (whatever its end), -1 when
// the file could not be written (then no drag starts). hideSecret is the
// view's secret mode, passed on to the CSV writing.
int DragTamrelEntriesOut(QWidget* owner, CULDAObj* database, int32_t databaseId, const CSelectTips& ids,
                         int hideSecret);
