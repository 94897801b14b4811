#include "ReplacingFile.h"

#include "TempFiles.h"
#include "WorkFiles.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

std::atomic<int64_t> g_room{-1};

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

// The work files' name: short and fixed in form, so that any name the
// folder takes for the target can be written beside it.
constexpr char kWorkPrefix[] = "korv";
constexpr char kWorkSuffix[] = ".part";
// As many links as the system follows in one path.
constexpr int kMostLinks = 40;

// The file name stands for: through every symbolic link of its last part,
// a relative link read from its link's folder. False with *error set when a
// link cannot be read or the links go on past kMostLinks.
bool FollowLinks(const std::string& name, std::string* file, int* error) {
  std::string path = name;
  for (int links = 0;; ++links) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      *file = path;
      return true;
    }
    if (links == kMostLinks) {
      *error = ELOOP;
      return false;
    }
    std::vector<char> target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n < 0 || static_cast<size_t>(n) >= target.size()) {
      *error = n < 0 ? errno : ENAMETOOLONG;
      return false;
    }
    const std::string to(target.data(), static_cast<size_t>(n));
    if (to.empty()) {
      *error = ENOENT;
      return false;
    }
    if (to[0] == '/') {
      path = to;
    } else {
      const std::string folder = WorkFiles::FolderOf(path);
      path = (folder == "/" ? std::string() : folder) + "/" + to;
    }
  }
}

// A file of the private temporary folder that nobody else can open and
// that goes with its descriptor: -1 with errno when none can be made.
int OpenPrivateScratch() {
  const std::optional<std::string> folder = TempFiles::Folder();
  if (!folder) {
    errno = EACCES;
    return -1;
  }
  int fd = ::open(folder->c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  // A file system without unnamed files: a named one, unlinked at once.
  const std::optional<std::string> path = TempFiles::Create("korv-inplace", "");
  if (!path) return -1;
  fd = ::open(path->c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  const int openError = errno;
  TempFiles::Remove(*path);
  errno = openError;
  return fd;
}

// Writes all of n bytes at offset; false with errno set.
bool WriteAllAt(int fd, const char* p, size_t n, off_t offset) {
  while (n > 0) {
    const ssize_t w = ::pwrite(fd, p, n, offset);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      if (w == 0) errno = ENOSPC;
      return false;
    }
    p += w;
    n -= static_cast<size_t>(w);
    offset += w;
  }
  return true;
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
  // The work file goes before its descriptor (and with it the lock): no
  // other writer's removal takes it meanwhile.
  if (!m_committed && !m_work.empty()) ::unlink(m_work.c_str());
  m_work.clear();
  if (m_fd >= 0) {
    WorkFiles::Release(m_fd);
    m_fd = -1;
  }
  if (m_inPlace >= 0) {
    ::close(m_inPlace);
    m_inPlace = -1;
  }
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
  int error = 0;
  if (!FollowLinks(m_target, &m_file, &error)) {
    Fail(error);
    return false;
  }
  struct stat old {};
  const bool replaces = ::stat(m_file.c_str(), &old) == 0;
  if (replaces && S_ISDIR(old.st_mode)) {
    Fail(EISDIR);
    return false;
  }
  const std::string folder = WorkFiles::FolderOf(m_file);
  WorkFiles::RemoveStale(folder, kWorkPrefix, kWorkSuffix);
  std::string work = (folder == "/" ? std::string() : folder) + "/" + kWorkPrefix + "XXXXXX" + kWorkSuffix;
  const int fd = WorkFiles::Make(work, static_cast<int>(sizeof kWorkSuffix - 1));
  if (fd < 0) {
    const int noWorkFile = errno;
    // No new name in the folder: a file already there may still be written.
    if ((noWorkFile == EACCES || noWorkFile == EPERM) && replaces && S_ISREG(old.st_mode) && OpenInPlace(m_file))
      return true;
    Fail(noWorkFile);
    return false;
  }
  m_fd = fd;
  m_work = std::move(work);
  const mode_t fresh = m_newFileMode >= 0 ? static_cast<mode_t>(m_newFileMode) : NewFileMode();
  ::fchmod(m_fd, replaces && S_ISREG(old.st_mode) ? (old.st_mode & 0777) : fresh);
  return true;
}

bool CReplacingFile::OpenInPlace(const std::string& file) {
  const int target = ::open(file.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (target < 0) return false;
  struct stat st {};
  if (::fstat(target, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(target);
    return false;
  }
  const int scratch = OpenPrivateScratch();
  if (scratch < 0) {
    ::close(target);
    return false;
  }
  m_inPlace = target;
  m_fd = scratch;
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

bool CReplacingFile::CommitInPlace() {
  const off_t size = static_cast<off_t>(m_written);
  // The room first, while the old bytes are still whole: a disk without it
  // refuses here. A file system that cannot reserve goes on without.
  if (size > 0 && ::fallocate(m_inPlace, FALLOC_FL_KEEP_SIZE, 0, size) != 0 && errno != EOPNOTSUPP &&
      errno != ENOSYS) {
    Fail(errno);
    return false;
  }
  std::vector<char> buffer(1 << 16);
  for (off_t at = 0; at < size;) {
    const ssize_t got = ::pread(m_fd, buffer.data(), static_cast<size_t>(std::min<off_t>(size - at, 1 << 16)), at);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      Fail(got < 0 ? errno : EIO);
      return false;
    }
    if (!WriteAllAt(m_inPlace, buffer.data(), static_cast<size_t>(got), at)) {
      Fail(errno);
      return false;
    }
    at += got;
  }
  if (::ftruncate(m_inPlace, size) != 0 || ::fsync(m_inPlace) != 0) {
    Fail(errno);
    return false;
  }
  return true;
}

bool CReplacingFile::Commit() {
  if (m_fd < 0 && m_error == 0) Fail(EBADF);
  if (m_inPlace >= 0) {
    const bool written = m_error == 0 && CommitInPlace();
    if (::close(m_inPlace) != 0 && written) Fail(errno);
    m_inPlace = -1;
    Discard();
    m_committed = m_error == 0;
    return m_committed;
  }
  if (m_error == 0 && ::fsync(m_fd) != 0) Fail(errno);
  // Renamed while its descriptor (and so its lock) is still held: no other
  // writer's removal of stale work files takes it first.
  if (m_error == 0 && ::rename(m_work.c_str(), m_file.c_str()) != 0) Fail(errno);
  if (m_error != 0) {
    Discard();
    return false;
  }
  m_committed = true;
  m_work.clear();
  // Synced already: what a close could still report has been reported.
  WorkFiles::Release(m_fd);
  m_fd = -1;
  // The new name itself survives a power loss once the folder is synced.
  const int folder = ::open(WorkFiles::FolderOf(m_file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return true;
}
