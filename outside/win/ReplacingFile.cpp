#include "ReplacingFile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace {

std::atomic<int64_t> g_room{-1};

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The mode a new file of the user gets. The umask is read from the
// process's status, not by setting it: setting it, even for a moment, would
// touch the files other threads make meanwhile.
mode_t NewFileMode() {
  mode_t mask = 022;
  if (FILE* status = std::fopen("/proc/self/status", "re")) {
    char line[128];
    while (std::fgets(line, sizeof line, status)) {
      unsigned value = 0;
      if (std::sscanf(line, "Umask: %o", &value) == 1) {
        mask = static_cast<mode_t>(value);
        break;
      }
    }
    std::fclose(status);
  }
  return 0666 & ~mask;
}

}  // namespace

void SetReplacingFileRoom(int64_t bytes) { g_room = bytes; }

CReplacingFile::CReplacingFile(std::string target, int newFileMode)
    : m_target(std::move(target)), m_newFileMode(newFileMode) {}

CReplacingFile::~CReplacingFile() { Discard(); }

void CReplacingFile::Fail(int error) {
  if (m_error == 0) m_error = error ? error : EIO;
}

void CReplacingFile::Discard() {
  if (m_fd >= 0) {
    ::close(m_fd);
    m_fd = -1;
  }
  if (!m_committed && !m_work.empty()) ::unlink(m_work.c_str());
  m_work.clear();
}

bool CReplacingFile::Open() {
  Discard();
  m_error = 0;
  m_written = 0;
  m_committed = false;
  if (m_target.empty()) {
    Fail(ENOENT);
    return false;
  }
  struct stat old {};
  const bool replaces = ::stat(m_target.c_str(), &old) == 0;
  if (replaces && S_ISDIR(old.st_mode)) {
    Fail(EISDIR);
    return false;
  }
  const std::string folder = FolderOf(m_target);
  std::string work = (folder == "/" ? std::string() : folder) + "/korvXXXXXX.part";
  const int fd = ::mkostemps(work.data(), 5, O_CLOEXEC);
  if (fd < 0) {
    Fail(errno);
    return false;
  }
  m_fd = fd;
  m_work = std::move(work);
  const mode_t fresh = m_newFileMode >= 0 ? static_cast<mode_t>(m_newFileMode) : NewFileMode();
  ::fchmod(m_fd, replaces && S_ISREG(old.st_mode) ? (old.st_mode & 0777) : fresh);
  return true;
}

bool CReplacingFile::Write(const void* data, size_t length) {
  if (m_fd < 0 || m_error != 0) {
    Fail(EBADF);
    return false;
  }
  const char* p = static_cast<const char*>(data);
  while (length > 0) {
    size_t part = length;
    const int64_t room = g_room.load();
    if (room >= 0) {
      const uint64_t left = m_written >= static_cast<uint64_t>(room) ? 0 : static_cast<uint64_t>(room) - m_written;
      if (left == 0) {
        Fail(ENOSPC);
        return false;
      }
      part = static_cast<size_t>(std::min<uint64_t>(part, left));
    }
    const ssize_t n = ::write(m_fd, p, part);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(errno);
      return false;
    }
    if (n == 0) {
      Fail(ENOSPC);
      return false;
    }
    p += n;
    length -= static_cast<size_t>(n);
    m_written += static_cast<uint64_t>(n);
  }
  return true;
}

bool CReplacingFile::Commit() {
  if (m_fd < 0 && m_error == 0) Fail(EBADF);
  if (m_error == 0 && ::fsync(m_fd) != 0) Fail(errno);
  if (m_fd >= 0) {
    if (::close(m_fd) != 0) Fail(errno);
    m_fd = -1;
  }
  if (m_error == 0 && ::rename(m_work.c_str(), m_target.c_str()) != 0) Fail(errno);
  if (m_error != 0) {
    Discard();
    return false;
  }
  m_committed = true;
  m_work.clear();
  // The new name itself survives a power loss once the folder is synced.
  const int folder = ::open(FolderOf(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return true;
}
