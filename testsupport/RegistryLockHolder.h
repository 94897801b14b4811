#pragma once
// A program stopped in the middle of a settings write (a terminal's Ctrl+Z,
// a debugger): another process takes the registry's write lock and holds
// it until the test lets it go.
#include "ChildProcess.h"
#include "Registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace korvtest {

// The body of a CChildProcess: tells 'l' with the lock held, then holds it
// until Go.
inline bool HoldRegistryWriteLock(CChildProcess& self) {
  const int fd = open(Registry::WriteLockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0 || flock(fd, LOCK_EX) != 0) return false;
  self.Tell('l');
  self.AwaitGo();
  close(fd);
  return true;
}

}  // namespace korvtest
