#pragma once
// A lock on the engine's folder for a step that must not run twice at once,
// in this process or another: the suite's first start, which looks whether
// any database exists and creates the first one when none does. Two suites
// started together on an empty data folder would otherwise both find none
// and both create one.
//
// An flock on "first-start.lock" in the engine folder (made 0600 when
// missing), held from the constructor to the destructor; the kernel lets go
// of it when the process ends, however it ends. The first start takes
// moments, so the constructor waits for another holder at most a few
// seconds (kFirstStartWait): a program that holds it longer (a suite stopped
// in its start, another program) is said rather than waited for without
// end before any window shows.
//
// A lock file that cannot give a turn (a link, a folder, another account's
// or a read-only file, one that cannot be made, a file system without
// locks: OwnFiles.h) gives none: the caller makes no database, and says why,
// rather than make one beside another suite's.
#include "EngineExport.h"
#include "OwnFiles.h"

#include <chrono>
#include <string>

inline constexpr std::chrono::milliseconds kFirstStartWait{5000};

class ULDAENGINE_EXPORT CEngineFolderLock {
 public:
  CEngineFolderLock();
  ~CEngineFolderLock();
  CEngineFolderLock(const CEngineFolderLock&) = delete;
  CEngineFolderLock& operator=(const CEngineFolderLock&) = delete;

  bool Locked() const { return m_locked; }
  // Another program held the lock for the whole wait.
  bool Busy() const { return m_busy; }
  // Not Locked and not Busy: what the lock file is instead of one
  // (kUnreadable: the folder or the file cannot be made, or no locks).
  EOwnCheck Why() const { return m_why; }
  // The lock file (a local path).
  const std::string& Path() const { return m_path; }

  // For tests: the bound of the wait (kFirstStartWait when not set).
  static void SetWaitForTests(std::chrono::milliseconds bound);

 private:
  std::string m_path;
  int m_fd = -1;
  bool m_locked = false;
  bool m_busy = false;
  EOwnCheck m_why = EOwnCheck::kOwn;
};
