#pragma once
// The turn of one launcher's save of the list, among every launcher of
// every suite on the data folder: an exclusive flock on "APPDATA.DAT.lock"
// beside the list (made 0600 by the first save, and left there: another
// suite may be opening it), held from the save's reading of the list as
// the file holds it to the replacing of the file. The kernel lets go of
// it when the process ends, however it ends.
//
// A save takes milliseconds, so a turn held far longer belongs to a suite
// that stopped in the middle of one (Ctrl+Z, a debugger): the wait, on the
// window's thread, has a bound of half a second (kAppListLockWait), past
// which the save fails and says so rather than freeze the window.
//
// A lock file that cannot give a turn gives none: a link, a folder, another
// account's file, the user's read-only file, one that cannot be made, a file
// system without flock. A save that went on without its turn could lose
// another suite's entries, so it is refused and said (Unusable).
#include "OwnFiles.h"

#include <chrono>
#include <functional>
#include <string>

inline constexpr std::chrono::milliseconds kAppListLockWait{500};

// Test seam: the points of a save where another suite's save meets it.
enum class EAppSaveStep {
  kLockBusy,  // another save holds the turn: this one is about to wait for it
  kListRead,  // this save holds the turn and has read the list; it writes next
};
// An empty hook disarms the seam; set while no save runs.
void SetAppSaveSeam(std::function<void(EAppSaveStep)> hook);
void AppSaveSeamAt(EAppSaveStep step);
// For tests: the bound of the wait (kAppListLockWait when not set).
void SetAppListLockWait(std::chrono::milliseconds bound);

class CAppListLock {
 public:
  // Waits for the turn on lockPath (a local path).
  explicit CAppListLock(const std::string& lockPath);
  ~CAppListLock();
  CAppListLock(const CAppListLock&) = delete;
  CAppListLock& operator=(const CAppListLock&) = delete;

  // False when there is no turn: nothing may be written.
  bool Held() const { return m_held; }
  // Another save held the turn past the bound.
  bool Busy() const { return m_busy; }
  // The lock file gives no turn at all; Why says what it is instead
  // (kUnreadable: it cannot be made, or its file system has no locks).
  bool Unusable() const { return !m_held && !m_busy; }
  EOwnCheck Why() const { return m_why; }

 private:
  int m_fd = -1;
  bool m_held = false;
  bool m_busy = false;
  EOwnCheck m_why = EOwnCheck::kOwn;
};
