#pragma once
// One program of the launcher's list, and the three lists a window keeps.
//
// Texts are CP932 bytes, as APPDATA.DAT holds them; a path becomes a local
// (UTF-8) path only where a file is looked at or started (AppLocalPath).
#include <cstdint>
#include <string>
#include <vector>

// What becomes of an entry.
enum AppState : int {
  kAppRegistered = 0,  // shown in the launcher
  kAppExcluded = 1,    // kept, shown only in the settings' exclusion list
  kAppMissing = 2,     // the program (or a named icon file) is gone
  kAppDropped = 3,     // read from the file but not kept
};

struct CAppEntry {
  int state = kAppRegistered;
  int iconIndex = 0;
  std::string name;         // display name
  std::string iconFile;     // empty: the program's own icon
  std::string programPath;  // full path of the program
  std::string arguments;    // command-line arguments; usually empty

  bool operator==(const CAppEntry&) const = default;
};

using CAppList = std::vector<CAppEntry>;

// A window's entries split by state: registered (0), excluded (1), missing (2).
struct CAppLists {
  CAppList registered;
  CAppList excluded;
  CAppList missing;
};
