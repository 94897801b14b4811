#pragma once
// Which change notices concern a window on a folder.
//
// A record lives in more than one folder: in the folder it is stored in,
// in the derived box that holds every record of its storage folder
// (0x3003 holds those of 0x3004 and 0x3005, 0x3009 those of 0x300A), and in
// the file boxes that refer to it. A writer's notice names each of those
// folders (the engine gives one item per folder that holds the record), and
// a window hears only the folders it registered: a window registered on
// 0x3003 that shows the one-day schedules of 0x3005 gets the items of
// 0x3003, however the records were written or deleted.
//
// A notice too large to list record by record names a folder as a whole
// (record id 0). For a window on folder `shown`, such an item of folder X
// may have changed its rows when X is `shown`, or X holds every record of
// `shown` (its derived box), or `shown` holds every record of X. A window
// compares against this rule, never against one folder id of its own.
#include <cstdint>

class CTipIDList;

// The derived box that holds every record stored in folder; 0 for none.
int32_t DerivedFukuroOf(int32_t folder);

// Whether a change of folder `changed` as a whole may change what a window
// on folder `shown` holds (the rule above).
bool FukuroSharesRecords(int32_t changed, int32_t shown);

// Whether list names, for database db, a folder as a whole that shares
// records with `shown`.
bool NamesWholeFukuro(const CTipIDList* list, int32_t db, int32_t shown);
