/*
 * Takes an exclusive flock on a file in the engine's folder, waiting up to a set bound, so that
 * processes pass through one at a time. The constructor does all the work and leaves its result in
 * the members: locked, busy after the bound, or a reason in m_why. The lock lasts as long as the
 * object.
 */
#include "EngineFolderLock.h"

#include "DataRoot.h"
#include "EngineLog.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace {

std::atomic<long long> g_waitMs{kFirstStartWait.count()};

// 0 taken, 1 held by another, -1 no locks here.
int TryLock(int fd) {
  int rc;
  while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (rc == 0) return 0;
  return errno == EWOULDBLOCK ? 1 : -1;
}

}  // namespace

void CEngineFolderLock::SetWaitForTests(std::chrono::milliseconds bound) { g_waitMs = bound.count(); }

CEngineFolderLock::CEngineFolderLock() {
  const std::string folder = EngineFolder();
  m_path = folder + "/first-start.lock";
  if (folder.empty() || !MakeFolders(folder)) {
    m_why = EOwnCheck::kUnreadable;
    return;
  }
  m_fd = OpenOwnLockFile(m_path, &m_why);
  if (m_fd < 0) {
    qCWarning(lcEngine) << "no turn through" << m_path.c_str();
    return;
  }
  // flock has no time-out of its own: the lock is asked for again at
  // growing intervals until the bound.
  using Clock = std::chrono::steady_clock;
  const Clock::time_point until = Clock::now() + std::chrono::milliseconds(g_waitMs.load());
  std::chrono::milliseconds pause(1);
  for (;;) {
    const int tried = TryLock(m_fd);
    if (tried == 0) {
      m_locked = true;
      return;
    }
    if (tried < 0) {
      m_why = EOwnCheck::kUnreadable;
      break;
    }
    const Clock::time_point now = Clock::now();
    // Tested after a try, so even a bound of 0 asks for the lock once.
    if (now >= until) {
      m_busy = true;
      break;
    }
    // Pauses run 1, 2, 4, 8, 16, 32 and then 50 ms, each cut to the time left.
    std::this_thread::sleep_for(std::min<Clock::duration>(pause, until - now));
    pause = std::min(pause * 2, std::chrono::milliseconds(50));
  }
  ::close(m_fd);
  m_fd = -1;
}

CEngineFolderLock::~CEngineFolderLock() {
  // Closing the descriptor also releases the flock.
  if (m_fd >= 0) ::close(m_fd);
}
