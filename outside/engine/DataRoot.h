#pragma once
// Where the engine keeps its files: the subfolder "ulda" of the suite's
// folder. The suite's folder is the registry's ROOTDIR of
// Software\Velto\KORVSTL when set (a Windows-style path; its trailing
// separator is dropped), else KORVASTEL_DATA_DIR, else the user's data folder
// (~/.local/share/Korvastel/Korvastel). Paths are in the file system's
// encoding (UTF-8); the registry's text is Shift-JIS and converted here.
#include "EngineExport.h"

#include <string>

// The suite's folder and the engine's are part of the engine's interface:
// the host and the UI library name the same folders.
ULDAENGINE_EXPORT std::string SuiteDataFolder();
ULDAENGINE_EXPORT std::string EngineFolder();  // SuiteDataFolder() + "/ulda"
// Creates a folder and its parents with mode 0700 where new; true when it exists.
bool MakeFolders(const std::string& path);
