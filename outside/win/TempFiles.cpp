// Temporary files in a private per-user folder.
//
// The folder $TMPDIR/korvastel-<uid> (or /tmp/...) is made 0700 and checked
// through a descriptor opened without following links, so that a folder or a
// link planted there by another user is refused rather than used. Files are
// made by mkstemps, which picks the name and creates the file (0600) in one
// step.
#include "TempFiles.h"

#include "FileIdentity.h"
#include "OwnFiles.h"
#include "WholeWrite.h"
#include "WorkFiles.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace TempFiles {
namespace {

std::string BaseFolder() {
  const char* env = std::getenv("TMPDIR");
  std::string base = env && *env ? env : "/tmp";
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return base;
}

// A name part may not lead out of the folder nor end the name early.
bool IsPlainNamePart(const std::string& part) {
  return part.find('/') == std::string::npos && part.find('\0') == std::string::npos;
}

std::string Suffix(const std::string& extension) {
  if (extension.empty()) return {};
  return extension.front() == '.' ? extension : "." + extension;
}

// The descriptors that hold this process's held files (their locks), by path.
std::mutex& HeldMutex() {
  static std::mutex mutex;
  return mutex;
}
std::unordered_map<std::string, int>& Held() {
  static std::unordered_map<std::string, int> held;
  return held;
}

}  // namespace

EOwnCheck FolderCheck(std::string* folder) {
  const std::string path = BaseFolder() + "/korvastel-" + std::to_string(getuid());
  if (folder) *folder = path;
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return EOwnCheck::kUnreadable;
  const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    const EOwnCheck check = CheckOwnPath(path, EOwnKind::kFolder);
    return check == EOwnCheck::kOwn ? EOwnCheck::kUnreadable : check;
  }
  struct stat st {};
  EOwnCheck check = EOwnCheck::kUnreadable;
  if (fstat(fd, &st) == 0) {
    check = S_ISDIR(st.st_mode) && st.st_uid != geteuid() ? EOwnCheck::kOtherAccount
                                                            : S_ISDIR(st.st_mode) ? EOwnCheck::kOwn : EOwnCheck::kWrongKind;
    // The user's own folder is made private again: only the user's files go there.
    if (check == EOwnCheck::kOwn && (st.st_mode & 07777) != 0700 && fchmod(fd, 0700) != 0)
      check = EOwnCheck::kOpenToOthers;
  }
  close(fd);
  return check;
}

std::optional<std::string> Folder() {
  std::string path;
  if (FolderCheck(&path) != EOwnCheck::kOwn) return std::nullopt;
  return path;
}

std::optional<std::string> Create(const std::string& prefix, const std::string& extension) {
  if (!IsPlainNamePart(prefix) || !IsPlainNamePart(extension)) return std::nullopt;
  const std::optional<std::string> folder = Folder();
  if (!folder) return std::nullopt;
  const std::string suffix = Suffix(extension);
  std::string path = *folder + "/" + prefix + "XXXXXX" + suffix;
  const int fd = mkostemps(path.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  close(fd);
  return path;
}

std::optional<std::string> CreateHeld(const std::string& prefix, const std::string& extension,
                                      std::string_view bytes) {
  if (!IsPlainNamePart(prefix) || !IsPlainNamePart(extension)) return std::nullopt;
  const std::optional<std::string> folder = Folder();
  if (!folder) return std::nullopt;
  const std::string suffix = Suffix(extension);
  std::string path = *folder + "/" + prefix + "XXXXXX" + suffix;
  // Made locked: no sweep can take it for a leftover from here on.
  const int fd = WorkFiles::Make(path, static_cast<int>(suffix.size()));
  if (fd < 0) return std::nullopt;
  if (!WriteWhole(fd, bytes)) {
    unlink(path.c_str());
    WorkFiles::Release(fd);
    return std::nullopt;
  }
  std::lock_guard lock(HeldMutex());
  Held()[path] = fd;
  return path;
}

bool Remove(const std::string& path, const CFileIdentity* made) {
  if (path.empty()) {
    errno = ENOENT;
    return false;
  }
  std::lock_guard lock(HeldMutex());
  const auto it = Held().find(path);
  // Only while the name still stands for the file made: a drop target may
  // have moved it away, and the name may hold another's file since.
  bool ours = true;
  if (it != Held().end()) {
    ours = WorkFiles::NameHolds(path, it->second);
  } else if (made) {
    const std::optional<CFileIdentity> now = FileIdentityAt(path);
    ours = now && IsUnchanged(*made, *now);
  }
  const bool removed = ours && unlink(path.c_str()) == 0;
  const int why = ours ? errno : ENOENT;
  // Let go only once the name is gone: a sweep never meets it unheld.
  if (it != Held().end()) {
    WorkFiles::Release(it->second);
    Held().erase(it);
  }
  errno = why;
  return removed;
}

int RemoveLeftovers(const std::string& prefix, const std::string& extension) {
  if (!IsPlainNamePart(prefix) || !IsPlainNamePart(extension)) return 0;
  const std::optional<std::string> folder = Folder();
  if (!folder) return 0;
  return WorkFiles::RemoveStale(*folder, prefix, Suffix(extension));
}

}  // namespace TempFiles
