#include "WorkFiles.h"

#include "WorkFileRecords.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <unordered_map>

namespace WorkFiles {
namespace {

// A maker that loses its file to a removal this many times in a row is
// met by something other than stale work files.
constexpr int kMakeTries = 100;

// The records this process holds, by the descriptor of their work file.
std::mutex& RecordsMutex() {
  static std::mutex mutex;
  return mutex;
}
std::unordered_map<int, WorkFileRecords::CHeld>& Records() {
  static std::unordered_map<int, WorkFileRecords::CHeld> records;
  return records;
}

}  // namespace

bool NameHolds(const std::string& path, int fd) {
  struct stat byName {}, byFile {};
  return ::lstat(path.c_str(), &byName) == 0 && ::fstat(fd, &byFile) == 0 && byName.st_dev == byFile.st_dev &&
         byName.st_ino == byFile.st_ino;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

int Make(std::string& pattern, int suffixLength) {
  const int fd = MakeLocked(pattern, suffixLength);
  if (fd < 0) return -1;
  WorkFileRecords::CHeld record = WorkFileRecords::Add(pattern, fd);
  std::lock_guard lock(RecordsMutex());
  // A descriptor closed without Release left its record here: that work
  // file's name went with it (or it stays unrecorded, as after a crash).
  if (const auto it = Records().find(fd); it != Records().end()) WorkFileRecords::Drop(it->second);
  Records()[fd] = std::move(record);
  return fd;
}

void Release(int fd) {
  if (fd < 0) return;
  {
    std::lock_guard lock(RecordsMutex());
    if (const auto it = Records().find(fd); it != Records().end()) {
      WorkFileRecords::Drop(it->second);
      Records().erase(it);
    }
  }
  ::close(fd);
}

int MakeLocked(std::string& pattern, int suffixLength) {
  const std::string form = pattern;
  for (int tries = 0; tries < kMakeTries; ++tries) {
    pattern = form;
    const int fd = ::mkostemps(pattern.data(), suffixLength, O_CLOEXEC);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      // No locks here: nobody can tell this file stale either.
      if (errno != EWOULDBLOCK) return fd;
      // A removal holds it and is about to unlink it.
      ::close(fd);
      continue;
    }
    if (NameHolds(pattern, fd)) return fd;
    ::close(fd);  // removed before the lock was taken
  }
  errno = EAGAIN;
  return -1;
}

bool GiveNewName(const std::string& work, const std::string& name) {
  if (::link(work.c_str(), name.c_str()) == 0) return true;
  if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) return false;
  const int claim = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (claim < 0) return false;
  ::close(claim);
  if (::rename(work.c_str(), name.c_str()) == 0) return true;
  const int renameErrno = errno;
  ::unlink(name.c_str());
  errno = renameErrno == EEXIST ? EIO : renameErrno;
  return false;
}

std::string GiveFirstFreeName(const std::string& work, int tries, const std::function<std::string(int n)>& nameOf) {
  errno = EEXIST;
  for (int n = -1; n < tries - 1; ++n) {
    std::string name = nameOf(n);
    if (GiveNewName(work, name)) return name;
    if (errno != EEXIST) return {};
  }
  return {};
}

bool IsWorkFileName(std::string_view name, std::string_view prefix, std::string_view suffix) {
  if (name.size() != prefix.size() + 6 + suffix.size() || name.substr(0, prefix.size()) != prefix ||
      name.substr(prefix.size() + 6) != suffix)
    return false;
  for (const char c : name.substr(prefix.size(), 6))
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

int RemoveStale(const std::string& folder, std::string_view prefix, std::string_view suffix) {
  return WorkFileRecords::RemoveStale(
      folder, [&](std::string_view name) { return IsWorkFileName(name, prefix, suffix); });
}

}  // namespace WorkFiles
