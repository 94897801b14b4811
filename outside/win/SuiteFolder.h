#pragma once
// The suite's folder: the registry's ROOTDIR of Software\Velto\KORVSTL when
// set (a Windows-style path; its trailing separator is dropped), else
// KORVASTEL_DATA_DIR, else the user's data folder
// ($XDG_DATA_HOME/Korvastel/Korvastel, or ~/.local/share/Korvastel/Korvastel;
// without HOME the home the system lists for the account). A relative name
// in the environment is taken from the working folder, made absolute: the
// folder must be the same one from wherever the suite starts next. Empty
// when the account has no home: there is no shared folder to fall back on,
// since any account could make that one first. Paths are in the file
// system's encoding (UTF-8); the registry's text is Shift-JIS and converted
// here.
// Kept this low so that the platform layer can keep records of its own
// there (WorkFiles.h) as the engine keeps its databases.
#include <string>

std::string SuiteDataFolder();
// The one place where a ROOTDIR value becomes a path: the registry keeps it
// in Windows form (CP932, backslash separators, a trailing one), a reader
// opens files under the local path (UTF-8, '/', no trailing separator)
// that this answers. A value already in local form passes unchanged.
std::string RootDirPath(const std::string& cp932);
// Creates a folder and its parents with mode 0700 where new; true when it
// exists. Whose it is, is OwnFiles.h's to say.
bool MakeFolders(const std::string& path);
