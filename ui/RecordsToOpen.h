#pragma once
// The records a window is about to be opened on, looked for first.
//
// Two programs may share one data folder, and a record the other one
// removed reaches no notice here (notices go between the windows of one
// program): a list, the board or a link list of this program may still
// show it. A record window opened on it would read nothing and start as a
// new record, and its 登録 would store one in place of the record the
// person asked for. So a record is looked for before its window is asked
// for: one that is gone is not opened, and its removal is announced (the
// kit's AdviseRemoved) as a delete made in this program announces it, so
// that the window it was opened from, and every other that shows it, takes
// it out the way it does for such a delete. The notices are posted: they
// reach the windows after the caller's own steps.
#include "SelectTips.h"

#include <cstdint>

class CULDAObj;

struct CRecordsToOpen {
  CSelectTips stored;  // still stored, in the order asked
  CSelectTips gone;    // removed meanwhile, their removal announced
  int32_t status = 0;  // 0, or the look-up that failed otherwise (then none is stored)

  // What the caller's box tells: the failed look-up's status, 5003 (no such
  // record) when records were gone, 0 when nothing is to be told.
  int32_t BoxStatus() const;
};

// Looks for ids in db, wherever they are stored; folder is where the caller
// shows them (0 for none in particular), which hears of their removal too.
CRecordsToOpen FindRecordsToOpen(CULDAObj& obj, int32_t db, int32_t folder, const CSelectTips& ids);

// For a window that reads a record itself before it asks for the record's
// window, and has told the failure already: when the read answered that
// the record is not there (readStatus 5003), its removal is announced as
// FindRecordsToOpen announces it.
void AnnounceIfGone(CULDAObj& obj, int32_t db, int32_t folder, int32_t id, int32_t readStatus);
