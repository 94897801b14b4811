#pragma once
// Lists of record ids kept inside records (a record's links, the
// information board's references) outlive the records they name: deleting
// a record leaves its id standing in every list that holds it, and nothing
// indexes those lists, so a delete cannot find them at a cost a user would
// accept (a delete of one record would read every record that has links).
// A list is therefore taken at its live ids wherever it is shown, counted
// against its limit or written back: the ids whose records are gone are
// left out, and the shorter list is what gets stored. Record ids are never
// reused, so an id once gone stays gone.
//
// The ids are asked of the engine together, by the existence read
// (FindTips), which reads no record and leaves the current-record buffer
// alone: a caller may hold a record it is about to write. A read that fails
// tells nothing, and the ids it asked about stay. One indexed look-up per
// id of the list, whatever the database's size, a statement for many.
#include "SelectTips.h"

#include <climits>
#include <cstdint>

class CULDAObj;

// The ids of ids whose records are no longer stored, in their order (0,
// which names no record, is not asked and not given).
CSelectTips GoneTips(CULDAObj& obj, int32_t db, const CSelectTips& ids);

// Takes out of ids those whose records are no longer stored, and any 0,
// keeping the order of the rest; how many went. Once `enough` stored ids
// are found the rest of the list stays as it is, unasked: a list that counts
// against a limit needs no more than its limit's worth to know it is full,
// so a list far longer than its limit costs no more than the limit.
int DropGoneTips(CULDAObj& obj, int32_t db, CSelectTips& ids, int enough = INT_MAX);

// The ids of ids whose records are stored, into *stored: 0, or the read's
// failure (never taken for "none stored"; *stored is then empty).
int32_t StoredTipsOf(CULDAObj& obj, int32_t db, const CSelectTips& ids, CSelectTips* stored);
