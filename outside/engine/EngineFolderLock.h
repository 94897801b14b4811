#pragma once
// A lock on the engine's folder for a step that must not run twice at once,
// in this process or another: the suite's first start, which looks whether
// any database exists and creates the first one when none does. Two suites
// started together on an empty data folder would otherwise both find none
// and both create one.
//
// An flock on "first-start.lock" in the engine folder (made 0600 when
// missing), held from the constructor (which waits for another holder) to
// the destructor; the kernel lets go of it when the process ends, however it
// ends. Locked() is false when the folder or the file cannot be made: the
// caller goes on unlocked (as before), since refusing to start helps nobody.
#include "EngineExport.h"

class ULDAENGINE_EXPORT CEngineFolderLock {
 public:
  CEngineFolderLock();
  ~CEngineFolderLock();
  CEngineFolderLock(const CEngineFolderLock&) = delete;
  CEngineFolderLock& operator=(const CEngineFolderLock&) = delete;
  bool Locked() const { return m_fd >= 0; }

 private:
  int m_fd = -1;
};
