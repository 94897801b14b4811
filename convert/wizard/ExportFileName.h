#pragma once
// The target-name rules of the export file page, the file-dialog filters of
// both wizards, and the engine filter strings with which the file page finds
// the records of a period or a unit.
#include <string>

// True when text holds none of the characters no file name of the suite's
// may hold:  \ / : * ? " < > |  (an empty text passes). A dot or a
// semicolon is allowed: the suite writes names such as "report.v2.kcf".
bool HasNoForbiddenChars(const std::string& text);

enum EExportNameCheck {
  kExportNameUsable = 1,     // the name can be written (fullPath filled)
  kExportNameUnusable = 2,   // empty, no file-name part, or cannot be created
  kExportNameForbidden = 3,  // its file-name part holds a forbidden character
};

// Checks a typed target name (a path of this system, its bytes as the file
// system takes them). The file-name part must hold no forbidden character,
// whether a file of that name exists or not; the name is taken as it
// stands (no wildcard is expanded: "rep[1].kcf" names that file). A name
// of no existing file is tried by creating it (and removing it again); a
// name that is a folder cannot be written. fullPath, when given, receives
// the absolute path on success; why, when given, the reason a name cannot
// be written, in words for the file page (CP932; empty when it can).
int CheckExportFileName(const std::string& name, std::string* fullPath = nullptr, std::string* why = nullptr);

// Why a typed name of a file to read (the import's) cannot be read, in
// words for the file page (CP932): no name, no such file or folder, a
// folder; empty when a file is there (whether it can be read is told when
// the page is left).
std::string ImportFileNameProblem(const std::string& name);

// Qt file-dialog filter and default extension for a way: plain CSV for odd
// ways (1, 3), suite CSV for even ones (2, 4). UTF-8, for the dialog.
std::string GetConvertFileFilter(int way);
std::string GetConvertDefaultExtension(int way);

// The extension rule on Next: "" when the extension is acceptable for the way
// (appending the way's extension when there is none), else the message key.
enum EExtensionCheck { kExtensionOk = 0, kExtensionKcfRefused = 1, kExtensionCsvRefused = 2 };
int ApplyExportExtension(int way, std::string& path);

// Engine filter strings (dates as year, month, day).
std::string BuildPeriodBeginFilter(int year, int month, int day);  // start on or after the day
std::string BuildActionStartFilter(int year, int month, int day);  // display start on or after
// Period schedules touching a day: begun by its end, ended after yesterday's end.
std::string BuildDayTouchFilter(int year, int month, int day, int yYear, int yMonth, int yDay);
