#pragma once
// Work files: a file the suite writes beside its final name (a file
// replaced for the user, a backup, a document copied in, a drag's file in
// the private temporary folder) and that takes that name only once it is
// whole. A writer killed or cut off by a power loss leaves its work file
// behind, and nothing else ever removes it; so every work file is locked
// (flock) by its writer from the moment it is made until its writer is
// done, and recorded in the suite's record of its work files
// (WorkFileRecords.h). The next writer in the folder removes the stale
// ones: only files the record shows the suite made, still the very files
// made, and only files no live writer holds (a lock goes with the process
// that held it). A name of the pattern alone is never enough: a user's file
// so named stays. Two suites writing the same name at once never remove
// each other's work.
//
// A work file is made and locked in two steps: between them another
// suite's removal could take it for stale. So the maker checks, once it
// holds the lock, that its name still stands for its file, and makes
// another when it does not; the remover checks the same before it unlinks.
// On a file system without flock nothing is locked and nothing is removed.
#include <functional>
#include <string>
#include <string_view>

namespace WorkFiles {

// Makes a work file from pattern (a path whose name ends in six 'X' and
// then suffixLength more characters, as mkstemps takes it), locked, mode
// 0600, and recorded; pattern gets the name made. -1 with errno when none
// can be made. Once its name is gone (given its place, or removed), the
// writer lets it go with Release.
int Make(std::string& pattern, int suffixLength);
// Drops the record of the work file open at fd (made by Make), then closes
// fd and with it the lock. Call it once the work name is gone.
void Release(int fd);

// The same as Make, unrecorded: for the record's own files.
int MakeLocked(std::string& pattern, int suffixLength);
// Whether path (not followed) is the file open at fd.
bool NameHolds(const std::string& path, int fd);
// The folder path names its file in: "." for a bare name, "/" for one of
// the root's.
std::string FolderOf(const std::string& path);

// Gives the whole work file (still open and locked) a name of its own that
// must be new: a hard link, or where the file system has none, the name
// claimed by creating it and the work file renamed over the claim. False
// with errno EEXIST when the name is taken; the work name stays either way
// (the caller removes it, then lets the descriptor go).
bool GiveNewName(const std::string& work, const std::string& name);

// Gives the work file the first of nameOf(-1), nameOf(0), nameOf(1), ...
// (tries names in all) that is not taken, as GiveNewName gives one. The
// name given; empty with errno set when none could be (EEXIST: all taken).
std::string GiveFirstFreeName(const std::string& work, int tries, const std::function<std::string(int n)>& nameOf);

// Whether name is one of a work-file pattern: prefix, six letters or
// digits (what mkstemps puts for the 'X'), suffix.
bool IsWorkFileName(std::string_view name, std::string_view prefix, std::string_view suffix);

// Removes from folder the stale work files named prefix + six letters or
// digits + suffix that the record shows the suite made; the number removed.
int RemoveStale(const std::string& folder, std::string_view prefix, std::string_view suffix);

}  // namespace WorkFiles
