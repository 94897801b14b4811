#pragma once
// The suite's record of the work files it made (WorkFiles.h), so that what
// a killed suite or a power loss left can be told from a user's file of a
// like name: a name of the suite's pattern is no proof that the suite made
// the file, and a user's "korvrecept.part" (a download cut short) is not
// ours to remove.
//
// Format. One file per work file in the folder "work-files" of the suite's
// folder (SuiteFolder.h), named "work" + six letters or digits, mode 0600,
// three lines:
//   korvastel work file 1
//   <device> <inode> <birth seconds> <birth nanoseconds>
//   <the work file's absolute path>
// The maker holds an flock on the record from before the record says
// anything until the work file's name is gone; a record nobody holds was
// left by a maker that died (the lock went with it).
//
// A stale work file is removed only when its record is held by nobody,
// names it, and the file under that name is still the one recorded: the
// same inode born at the same moment (FileIdentity.h), a regular file of
// this user, and locked by no live writer. Anything else is left: a file a
// user put under the name (its birth differs), a name whose record was lost,
// a file system that keeps no birth times (no record is kept there). The
// record goes once it names nothing of ours any more.
//
// A record is synced when made: a power loss that keeps the work file keeps
// its record. One lost all the same leaves its work file where it is.
//
// The folder is the suite's only when the suite made it: this user's,
// exactly 0700, not a link. A folder "work-files" that is anything else (a
// user's own folder of that name, a link to one, another account's) is
// never looked into nor written: the records go to "work-files-2" (and on
// to "-9"), and the program says so (Folder). A file in the folder is a
// record only when it is this user's, 0600 and not a link; one that does
// not read as a record is removed only when it is what a maker writes, cut
// short (empty, or the start of a record); anything else stays. A record
// naming a file whose folder is gone goes.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace WorkFileRecords {

// A record held by its maker.
struct CHeld {
  int fd = -1;
  std::string path;
};

// Records the work file open at fd, named path; a record not held
// (fd -1) when none can be kept (no suite folder, no birth times).
CHeld Add(const std::string& path, int fd);
// The work file's name is gone (renamed to its place, or removed): its
// record goes, then the lock on it.
void Drop(CHeld& held);
// Removes the stale work files of folder that the records show the suite
// made and that ours accepts by name; the number removed.
int RemoveStale(const std::string& folder, const std::function<bool(std::string_view name)>& ours);
// Removes every stale work file recorded, in whatever folder (a killed
// run's, which no write in its folder came to remove), and the records of
// what is gone; the number removed. The program calls it on start.
int RemoveAllStale();

// The folder of the records (made when missing); nullopt when the suite
// has no folder, or every name is taken by a folder not the suite's.
// *refused, when given, gets the folders of the record folder's names that
// were there and passed over, as not the suite's.
std::optional<std::string> Folder(std::vector<std::string>* refused = nullptr);

}  // namespace WorkFileRecords
