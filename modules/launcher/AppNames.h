#pragma once
// The small rules on names and paths that the launcher's lists share.
//
// Names and paths are CP932 bytes. Comparing "without case" folds the
// letters A-Z of single-byte characters only (the second byte of a
// two-byte character is never folded); the order is that of the folded
// bytes, read unsigned.
#include "AppEntry.h"

#include <string>
#include <string_view>

// <0, 0, >0 as a is before, the same as, or after b, without case.
int CompareNoCase(std::string_view a, std::string_view b);
bool EqualNoCase(std::string_view a, std::string_view b);
// The text with A-Z folded to a-z (two-byte characters kept).
std::string FoldCase(std::string_view text);

// The part of a path after its last separator ('\' or '/'), or the whole path.
std::string FileNameOf(std::string_view path);
// A program's display name: its file name less a final ".exe" or ".lnk" (any case).
std::string ProgramNameOf(std::string_view fileName);

// Where an entry named name goes in list: before the first entry whose name
// sorts after it (without case), else at the end.
size_t NamePosition(const CAppList& list, std::string_view name);
// Inserts entry at its name position; answers that position.
size_t InsertAtNamePosition(CAppList& list, CAppEntry entry);
// Inserts each of added in turn at its name position, as InsertAtNamePosition
// one by one would, in O((n + m) log n).
void InsertAllAtNamePositions(CAppList& list, CAppList added);
// Sorts by name without case, keeping the order of equal names.
void SortByName(CAppList& list, bool ascending = true);
// The entries as APPDATA.DAT keeps them: the registered, then the excluded,
// then the missing ones, each sorted by name; dropped entries left out.
CAppList InFileOrder(const CAppList& entries);

// The local (UTF-8) form of a CP932 path, for looking at or starting it.
std::string AppLocalPath(std::string_view cp932);
// The local form of the data folder ("ROOTDIR", CP932): the registry keeps
// it in Windows form, so its backslash separators become '/'; it ends in '/'.
std::string AppLocalFolder(std::string_view cp932);
// The CP932 form of a local text; false when CP932 cannot hold it.
bool AppCp932Of(std::string_view utf8, std::string* cp932);
