#pragma once
// What an installer leaves in the registry before the suite first starts:
// the suite's folder as ROOTDIR of Software\Velto\KORVSTL, in the Windows
// form the suite's callers expect (CP932, backslashes, a trailing
// backslash). The host writes it on start when it is missing, naming the
// folder the engine uses without it (KORVASTEL_DATA_DIR, else the user's
// data folder); from then on the registry names the suite's folder. A
// ROOTDIR already there is never changed.
#include <string>

enum class RootDirSetup {
  Present,         // ROOTDIR was there
  Written,         // written now
  NotExpressible,  // the folder's name has no CP932 form, or holds a backslash
  NotWritable,     // the registry file cannot be written
};

RootDirSetup WriteRootDirIfMissing();

// The folder as ROOTDIR holds it: CP932, '/' turned into '\', a trailing '\'.
// Empty when it has no such form.
std::string RootDirValue(const std::string& utf8Folder);

// Removes the suite CSV files that drags of an earlier run left in the
// private temporary folder (a run that ended before its drags did). Called
// once on start; the number of files removed.
int SweepLeftoverTempFiles();

// Removes the work files that earlier or killed runs left wherever they
// wrote (an export's, a backup's), as the record of work files shows the
// suite made them and they are still the very files made, and the records
// of files that are gone (WorkFileRecords.h). Called once on start; the
// number of files removed.
int SweepLeftoverWorkFiles();
