#pragma once
// The programs that the desktop names as openers of file types: the
// application entries (".desktop") of the XDG application folders.
//
// Folders are searched in order ($XDG_DATA_HOME/applications first, then
// each folder of $XDG_DATA_DIRS + "/applications"), subfolders included;
// an entry's id is its path below the folder with "/" written as "-", and
// an id found earlier hides every later entry of that id (a hidden entry in
// the user's folder hides the system's).
//
// An entry is taken when it is an application, not hidden and not
// NoDisplay, declares a MimeType (it opens file types), and its command
// line holds only the program and field codes: a line with fixed arguments
// ("env ...", "flatpak run ...", "sh -c ...") is passed over. The program
// is the line's first word, found on PATH when it holds no "/", and must be
// an executable regular file.
//
// Paths here are local (UTF-8).
#include <string>
#include <unordered_map>
#include <vector>

struct CAppScanPlaces {
  std::vector<std::string> folders;  // application folders, the first wins
  std::vector<std::string> path;     // PATH's folders, in order
};

// The places of this process's environment.
CAppScanPlaces AppScanPlacesFromEnvironment();

struct CAppScan {
  std::vector<std::string> programs;                    // of the entries taken, in scan order
  std::unordered_map<std::string, std::string> iconOf;  // program -> Icon of the first usable entry naming it
  // program -> the display name of the first entry taken for it, in the
  // user's language where the entry has one (Name[ja]), UTF-8
  std::unordered_map<std::string, std::string> nameOf;
};

CAppScan ScanApplicationEntries(const CAppScanPlaces& places);

// The program a command's first word names: the word itself when it holds
// a "/" (an absolute path), else the first executable of that name on path.
// Empty when that is no executable regular file.
std::string FindProgram(const std::string& word, const std::vector<std::string>& path);
bool IsExecutableFile(const std::string& path);
