#pragma once
// CReplacingFile: a file written for the user piece by piece, as its writer
// makes the bytes, without ever leaving half of it (WriteFileReplacing
// writes bytes already in memory through it). The bytes go to a new work file
// beside the target ("korvXXXXXX.part" in the target's folder: any name the
// folder takes for the target can be written), every write is checked, and
// Commit syncs and closes the work file and renames it over the target,
// then syncs the folder. Until then, and for good when anything failed or
// the writing was given up (the object goes without a Commit), the old file
// stays as it was and the work file is removed. The first failure keeps its
// cause (an errno), for the words that tell the user why.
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
  const std::string& Target() const { return m_target; }

 private:
  void Fail(int error);
  void Discard();

  std::string m_target;
  std::string m_work;
  int m_newFileMode;
  int m_fd = -1;
  int m_error = 0;
  uint64_t m_written = 0;
  bool m_committed = false;
};

// For tests: the room the file system has for work files, in bytes; a write
// past it fails as one on a full disk does (ENOSPC). Negative: no bound.
void SetReplacingFileRoom(int64_t bytes);
