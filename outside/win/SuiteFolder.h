#pragma once
// The suite's folder: the registry's ROOTDIR of Software\Velto\KORVSTL when
// set (a Windows-style path; its trailing separator is dropped), else
// KORVASTEL_DATA_DIR, else the user's data folder
// (~/.local/share/Korvastel/Korvastel). Paths are in the file system's
// encoding (UTF-8); the registry's text is Shift-JIS and converted here.
// Kept this low so that the platform layer can keep records of its own
// there (WorkFiles.h) as the engine keeps its databases.
#include <string>

std::string SuiteDataFolder();
// The one place where a ROOTDIR value becomes a path: the registry keeps it
// in Windows form (CP932, backslash separators, a trailing one), a reader
// opens files under the local path (UTF-8, '/', no trailing separator)
// that this answers. A value already in local form passes unchanged.
std::string RootDirPath(const std::string& cp932);
// Creates a folder and its parents with mode 0700 where new; true when it exists.
bool MakeFolders(const std::string& path);
