#include "OwnFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string_view>
#include <vector>

namespace {

// The user's private group: the primary group of the account, listing no
// other member.
bool IsPrivateGroup(gid_t group) {
  std::vector<char> buffer(16384);
  passwd pw{};
  passwd* user = nullptr;
  if (::getpwuid_r(::geteuid(), &pw, buffer.data(), buffer.size(), &user) != 0 || !user || user->pw_gid != group)
    return false;
  const std::string name = user->pw_name ? user->pw_name : "";
  std::vector<char> groupBuffer(65536);
  struct group gr {};
  struct group* found = nullptr;
  if (::getgrgid_r(group, &gr, groupBuffer.data(), groupBuffer.size(), &found) != 0 || !found) return false;
  for (char** member = found->gr_mem; member && *member; ++member)
    if (std::string_view(*member) != name) return false;
  return true;
}

}  // namespace

EOwnCheck CheckOwnState(const struct stat& st, EOwnKind kind) {
  if (S_ISLNK(st.st_mode)) return EOwnCheck::kLink;
  if (kind == EOwnKind::kFolder ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode)) return EOwnCheck::kWrongKind;
  if (st.st_uid != ::geteuid()) return EOwnCheck::kOtherAccount;
  if ((st.st_mode & S_IWOTH) || ((st.st_mode & S_IWGRP) && !IsPrivateGroup(st.st_gid)))
    return EOwnCheck::kOpenToOthers;
  return EOwnCheck::kOwn;
}

EOwnCheck CheckOwnPath(const std::string& path, EOwnKind kind, bool followLinks) {
  struct stat st {};
  if ((followLinks ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st)) != 0)
    return errno == ENOENT || errno == ENOTDIR ? EOwnCheck::kMissing : EOwnCheck::kUnreadable;
  return CheckOwnState(st, kind);
}

EOwnCheck CheckKeptFolder(const std::string& folder, std::string* at) {
  if (folder.empty() || folder.front() != '/') {
    if (at) *at = folder;
    return EOwnCheck::kUnreadable;
  }
  std::error_code error;
  // The folder as the system finds it (links resolved), from the first
  // part of it that is there.
  std::filesystem::path path = std::filesystem::weakly_canonical(folder, error);
  if (error) path = std::filesystem::path(folder).lexically_normal();
  bool first = true;
  for (std::filesystem::path step = path;; step = step.parent_path()) {
    struct stat st {};
    const std::string name = step.string();
    if (::stat(name.c_str(), &st) != 0) {
      if (errno != ENOENT) {
        if (at) *at = name;
        return EOwnCheck::kUnreadable;
      }
      first = false;  // what is above a missing folder is a folder above
    } else {
      EOwnCheck check = EOwnCheck::kOwn;
      if (first) {
        check = CheckOwnState(st, EOwnKind::kFolder);
        first = false;
      } else if (!S_ISDIR(st.st_mode)) {
        check = EOwnCheck::kWrongKind;
      } else if (st.st_uid != ::geteuid() && st.st_uid != 0) {
        check = EOwnCheck::kOtherAccount;
      } else if (!(st.st_mode & S_ISVTX) &&
                 ((st.st_mode & S_IWOTH) || ((st.st_mode & S_IWGRP) && !IsPrivateGroup(st.st_gid)))) {
        check = EOwnCheck::kOpenToOthers;
      }
      if (check != EOwnCheck::kOwn) {
        if (at) *at = name;
        return check;
      }
    }
    if (!step.has_relative_path()) break;  // the root itself
  }
  return EOwnCheck::kOwn;
}

bool IsTrustedFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_uid == ::geteuid() || st.st_uid == 0) &&
         !(st.st_mode & S_IWOTH) && !((st.st_mode & S_IWGRP) && !IsPrivateGroup(st.st_gid));
}

int OpenOwnLockFile(const std::string& path, EOwnCheck* why) {
  // Without following a link, and without waiting on a FIFO put there.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) {
    const int error = errno;
    EOwnCheck named = CheckOwnPath(path, EOwnKind::kFile);
    // A file the user may not open for writing: read-only, or another's.
    if (named == EOwnCheck::kOwn && (error == EACCES || error == EPERM)) named = EOwnCheck::kReadOnly;
    *why = named == EOwnCheck::kOwn || named == EOwnCheck::kMissing ? EOwnCheck::kUnreadable : named;
    errno = error;
    return -1;
  }
  struct stat st {};
  EOwnCheck check = ::fstat(fd, &st) == 0 ? CheckOwnState(st, EOwnKind::kFile) : EOwnCheck::kUnreadable;
  // Root opens a read-only file all the same: the mode still says the user
  // keeps it from being written, so it is no file of the suite's turns.
  if (check == EOwnCheck::kOwn && !(st.st_mode & S_IWUSR)) check = EOwnCheck::kReadOnly;
  if (check != EOwnCheck::kOwn) {
    ::close(fd);
    *why = check;
    return -1;
  }
  *why = EOwnCheck::kOwn;
  return fd;
}
