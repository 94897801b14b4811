#pragma once
// The kit's registered window messages, registered when the kit is loaded
// (before any database object exists) and exported as ints so that receivers
// can route them from the start.
//
// ULDA_ON_ADVISE_DATA: wParam the kind of change (AdviseKind: 1 changed,
// 2 added, 3 removed), lParam a CTipIDList* of {database, folder, record}
// items that stays the engine's. The receiver reads it and, on every path,
// calls FreeAdviseData(wParam) on its database object before returning.
// The other four carry nothing a receiver reads: it re-reads what it shows.

#include "ChangeList.h"

extern int WM_ON_ADVISEDATA;      // "ULDA_ON_ADVISE_DATA"
extern int WM_ON_ADVISEDBNAME;    // "ULDA_ON_ADVISE_DBNAME"
extern int WM_ON_ADVISEDBCOLOR;   // "ULDA_ON_ADVISE_DBCOLOR"
extern int WM_ON_ADVISECATEGORY;  // "ULDA_ON_ADVISE_CATEGORY"
extern int WM_ON_ADVISEFREE;      // "ULDA_ON_ADVISE_FREE"
