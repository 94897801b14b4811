#pragma once
// CReplacingFile: a file written for the user piece by piece, as its writer
// makes the bytes, without ever leaving half of it (WriteFileReplacing
// writes bytes already in memory through it). The bytes go to a new work file
// beside the target ("korvXXXXXX.part" in the target's folder: any name the
// folder takes for the target can be written), every write is checked, and
// Commit syncs the work file and renames it over the target, then syncs the
// folder. Until then, and for good when anything failed or the writing was
// given up (the object goes without a Commit), the old file stays as it was
// and the work file is removed. The first failure keeps its cause (an
// errno), for the words that tell the user why.
//
// A target that is a symbolic link is not replaced by a plain file: the
// file written is the one the link names (through every link, a relative
// one read from its link's folder), replaced beside itself, and the link
// stays as it was. A link to no file yet makes that file.
//
// A work file is locked by its writer while it lives and recorded in the
// suite's folder (WorkFiles.h): one that a killed writer or a power loss
// left is removed by the next Open in its folder, and a live writer's
// (another suite writing the same name) never is, nor a user's file that
// only looks like one.
//
// A folder where no new file can be made (its permissions or attributes
// refuse new names) can still hold a target the user may write: that file
// is then written in place. The new bytes gather first in a private
// temporary file, so that a failed write or a writing given up leaves the
// old file as it was; Commit reserves the room for the new bytes in the
// target, then writes them over the old ones, cuts the file to their length
// and syncs it. What this risks, and the replacing beside it does not: a
// crash, a power loss or a failing disk during that last copy leaves the
// target part new and part old, and a copy that fails there (an I/O error)
// has overwritten some of the old bytes already. A target the user may not
// write either is refused with the folder's error.
//
// The new file takes the old file's mode; for a new name, the mode the
// writer asks for, or by default the mode a file the user makes gets (0666
// less the process's umask).
#include <cstddef>
#include <cstdint>
#include <string>

class CReplacingFile {
 public:
  // newFileMode: the mode of a file new under its name (-1: the user's
  // default).
  explicit CReplacingFile(std::string target, int newFileMode = -1);
  ~CReplacingFile();
  CReplacingFile(const CReplacingFile&) = delete;
  CReplacingFile& operator=(const CReplacingFile&) = delete;

  // Makes the work file; false when it cannot be made (Error tells why).
  bool Open();
  // Appends length bytes; false once any write failed (nothing more is
  // written then).
  bool Write(const void* data, size_t length);
  // Syncs and closes the work file and renames it over the target; false
  // (the old file kept, the work file removed) when that or any write before
  // it failed.
  bool Commit();
  // Gives the writing up: the work file goes, the old file stays; the
  // failure that led here, if any, is kept.
  void Abandon() { Discard(); }
  // The first failure's errno, 0 while none.
  int Error() const { return m_error; }
  // The name as given.
  const std::string& Target() const { return m_target; }
  // Whether Open found no room for a work file beside the target and writes
  // it in place.
  bool InPlace() const { return m_inPlace >= 0; }

 private:
  void Fail(int error);
  void Discard();
  // Opens the target for writing in place, and the private file the bytes
  // gather in; false (nothing opened) when either cannot be.
  bool OpenInPlace(const std::string& file);
  bool CommitInPlace();

  std::string m_target;
  std::string m_file;  // what is written: the target, or the file its links name
  std::string m_work;
  int m_newFileMode;
  int m_fd = -1;
  int m_inPlace = -1;  // the target, open for writing in place
  int m_error = 0;
  uint64_t m_written = 0;
  bool m_committed = false;
};

// For tests: the room the file system has for work files, in bytes; a write
// past it fails as one on a full disk does (ENOSPC). Negative: no bound.
void SetReplacingFileRoom(int64_t bytes);
