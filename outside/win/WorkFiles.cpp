#include "WorkFiles.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace WorkFiles {
namespace {

// A maker that loses its file to a removal this many times in a row is
// met by something other than stale work files.
constexpr int kMakeTries = 100;

// Whether path (not followed) is the file open at fd.
bool NameHolds(const std::string& path, int fd) {
  struct stat byName {}, byFile {};
  return ::lstat(path.c_str(), &byName) == 0 && ::fstat(fd, &byFile) == 0 && byName.st_dev == byFile.st_dev &&
         byName.st_ino == byFile.st_ino;
}

}  // namespace

int Make(std::string& pattern, int suffixLength) {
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
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return 0;
  int removed = 0;
  while (const dirent* entry = ::readdir(dir)) {
    if (!IsWorkFileName(entry->d_name, prefix, suffix)) continue;
    const std::string path = (folder == "/" ? std::string() : folder) + "/" + entry->d_name;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    // Held by no live writer (the lock is granted), and still the file of
    // this name once it is: only then is it a writer's remains.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && NameHolds(path, fd) && ::unlink(path.c_str()) == 0)
      ++removed;
    ::close(fd);
  }
  ::closedir(dir);
  return removed;
}

}  // namespace WorkFiles
