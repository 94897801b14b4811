#pragma once
// A program stopped in the middle of a settings write (a terminal's Ctrl+Z,
// a debugger): another process takes the registry's write lock, stops
// itself as Ctrl+Z stops it, and holds the lock until the test lets it go.
#include "ChildProcess.h"
#include "Registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace korvtest {

// The body of a CChildProcess: tells 'l' with the lock held and stops;
// once continued, holds the lock, running, until Go.
inline bool HoldRegistryWriteLock(CChildProcess& self) {
  const int fd = open(Registry::WriteLockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0 || flock(fd, LOCK_EX) != 0) return false;
  self.Tell('l');
  self.StopHere();
  self.AwaitGo();
  close(fd);
  return true;
}

// In the test: true once the holder has the lock and is stopped.
inline bool StoppedWithTheLock(CChildProcess& holder) { return holder.Heard() == 'l' && holder.AwaitStopped(); }

}  // namespace korvtest
