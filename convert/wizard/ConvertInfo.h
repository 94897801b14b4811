#pragma once
// The two records a module fills to run the export or import wizard.
//
// A module calls WriteConvertFile on its export command and ReadConvertFile on
// its import command, bracketed by HostMethod_ChangeUIState 0 and 1 so the
// host keeps the other windows still while the modal wizard runs. Both
// return 0 whatever happened: every outcome is shown inside the wizard.
//
// The wizards take their dialogs, pictures and texts from Qt's resource
// system, which is global to the process, so there is no resource handle to
// switch to the library's own and back around the wizard as a Windows
// extension library had to.
#include <cstdint>

class CULDAObj;
class CSelectTips;
class COstra;

struct tagWRITECONVINFO {
  CULDAObj* database = nullptr;      // the caller's database object
  int32_t databaseId = 0;            // the database to export from
  CSelectTips* selection = nullptr;  // the caller's records or null; copied at once
  int callerKind = 0;                // the caller's window kind: decides the ways offered
  int scope = 0;                     // 1 = the user's selection, 2 = all of the caller's list
  int secretMode = 0;                // 1 = suite CSV exports leave secret records out
};

struct tagREADCONVINFO {
  CULDAObj* database = nullptr;  // the caller's database object
  int32_t databaseId = 0;        // the database to import into
  COstra* host = nullptr;        // opens the summary memo after a finished import
  int callerKind = 0;            // the caller's window kind: the record kind the wizard starts on (0: the first)
};
