/*
 * Takes an exclusive flock within a bounded wait. The constructor tries once, then polls until it
 * holds the lock, finds that locking fails outright, or runs out of time, and the flags record
 * which.
 */
#include "AppListLock.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace {

std::function<void(EAppSaveStep)>& Seam() {
  static std::function<void(EAppSaveStep)> hook;
  return hook;
}

std::atomic<long long> g_waitMs{kAppListLockWait.count()};

bool TryLock(int fd, bool* unsupported) {
  int rc;
  while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (rc == 0) return true;
  *unsupported = errno != EWOULDBLOCK;
  return false;
}

}  // namespace

void SetAppSaveSeam(std::function<void(EAppSaveStep)> hook) { Seam() = std::move(hook); }

void AppSaveSeamAt(EAppSaveStep step) {
  if (Seam()) Seam()(step);
}

void SetAppListLockWait(std::chrono::milliseconds bound) { g_waitMs = bound.count(); }

CAppListLock::CAppListLock(const std::string& lockPath) {
  m_fd = OpenOwnLockFile(lockPath, &m_why);
  if (m_fd < 0) return;
  bool unsupported = false;
  if (TryLock(m_fd, &unsupported)) {
    m_held = true;
    return;
  }
  if (unsupported) {
    m_why = EOwnCheck::kUnreadable;
    return;
  }
  // Runs before the deadline is set, so time spent in the hook does not shorten the wait.
  AppSaveSeamAt(EAppSaveStep::kLockBusy);
  // flock has no time-out of its own: the turn is asked for again at
  // growing intervals until the bound.
  using Clock = std::chrono::steady_clock;
  const Clock::time_point until = Clock::now() + std::chrono::milliseconds(g_waitMs.load());
  std::chrono::milliseconds pause(1);
  for (;;) {
    if (TryLock(m_fd, &unsupported)) {
      m_held = true;
      return;
    }
    if (unsupported) {
      m_why = EOwnCheck::kUnreadable;
      return;
    }
    const Clock::time_point now = Clock::now();
    if (now >= until) break;
    // Pauses grow 1, 2, 4 up to 50 ms, and the last is cut to end at the bound, after which one
    // more try is made.
    std::this_thread::sleep_for(std::min<Clock::duration>(pause, until - now));
    pause = std::min(pause * 2, std::chrono::milliseconds(50));
  }
  m_busy = true;
}

CAppListLock::~CAppListLock() {
  // Closing the last descriptor of the open file releases its flock, so no explicit unlock is
  // needed.
  if (m_fd >= 0) ::close(m_fd);
}
