/*
 * Registers five window messages while globals are initialised. Windows gives equal strings the
 * same number, so sender and receiver must spell a name alike.
 */
#include "AdviseMessages.h"

#include "WindowMessages.h"

int WM_ON_ADVISEDATA = static_cast<int>(RegisterWindowMessage("ULDA_ON_ADVISE_DATA"));
int WM_ON_ADVISEDBNAME = static_cast<int>(RegisterWindowMessage("ULDA_ON_ADVISE_DBNAME"));
int WM_ON_ADVISEDBCOLOR = static_cast<int>(RegisterWindowMessage("ULDA_ON_ADVISE_DBCOLOR"));
int WM_ON_ADVISECATEGORY = static_cast<int>(RegisterWindowMessage("ULDA_ON_ADVISE_CATEGORY"));
int WM_ON_ADVISEFREE = static_cast<int>(RegisterWindowMessage("ULDA_ON_ADVISE_FREE"));
