#pragma once
// The suite's record of the work files it made (WorkFiles.h), so that what
// a killed suite or a power loss left can be told from a user's file of a
// like name: a name of the suite's pattern is no proof that the suite made
// the file, and a user's "korvrecept.part" (a download cut short) is not
// ours to remove.
//
// Format. One file per work file in the folder "work-files" of the suite's
// folder (SuiteFolder.h; 0700), named "work" + six letters or digits, mode
// 0600, three lines:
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
#include <functional>
#include <string>
#include <string_view>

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

}  // namespace WorkFileRecords
