#pragma once
// Starting an entry's program: by its path, with its arguments text split
// into words as a command line is (blanks outside double quotes, backslash
// escapes inside them, no field codes), in the user's home folder. No shell
// ever reads the words, so nothing in a list file chooses what runs.
#include "AppEntry.h"

#include <functional>
#include <string>
#include <vector>

// The program (local path) and its argument list; false when the arguments
// cannot be split (an open quote) or a NUL byte hides in them or the path.
bool AppCommandOf(const CAppEntry& entry, std::string* program, std::vector<std::string>* arguments);

// Starts a program detached with its argument list; false when it did not start.
using AppStarter = std::function<bool(const std::string& program, const std::vector<std::string>& arguments)>;

// The starter in use (QProcess::startDetached in the home folder unless a
// test put in another); SetAppStarter answers the one it replaces (an empty
// one puts the real one back).
AppStarter SetAppStarter(AppStarter starter);
// Starts entry's program through the starter; false when it cannot be started.
bool StartAppEntry(const CAppEntry& entry);
