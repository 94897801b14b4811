#include "WorkFileRecords.h"

#include "FileIdentity.h"
#include "OwnFiles.h"
#include "SuiteFolder.h"
#include "WholeWrite.h"
#include "WorkFiles.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <optional>

namespace WorkFileRecords {
namespace {

constexpr char kFirstLine[] = "korvastel work file 1";
constexpr char kRecordPrefix[] = "work";
// Far more than a record with the longest path holds.
constexpr size_t kLargestRecord = 2 * PATH_MAX;

// The names the record folder may have, in the order they are tried.
constexpr int kFolderNames = 9;

std::string FolderName(const std::string& base, int n) {
  return base + (n == 1 ? "/work-files" : "/work-files-" + std::to_string(n));
}

// The suite's own record folder: this user's, exactly 0700, not a link.
bool IsRecordFolder(const std::string& folder) {
  struct stat st {};
  return CheckOwnPath(folder, EOwnKind::kFolder) == EOwnCheck::kOwn && ::lstat(folder.c_str(), &st) == 0 &&
         (st.st_mode & 07777) == 0700;
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Join(const std::string& folder, const std::string& name) {
  return (folder == "/" ? std::string() : folder) + "/" + name;
}

// The folder as the file system names it (links and dots resolved), so that
// a record made through one spelling of a folder is found through another.
std::optional<std::string> RealFolder(const std::string& folder) {
  char* real = ::realpath(folder.c_str(), nullptr);
  if (!real) return std::nullopt;
  std::string path = real;
  std::free(real);
  return path;
}

struct CRecord {
  CFileIdentity made;
  std::string path;
};

template <typename T>
bool NumberAt(std::string_view& line, T* value) {
  while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), *value);
  if (error != std::errc() || end == line.data()) return false;
  line.remove_prefix(static_cast<size_t>(end - line.data()));
  return true;
}

std::optional<CRecord> Parse(std::string_view text) {
  const size_t first = text.find('\n');
  if (first == std::string_view::npos || text.substr(0, first) != kFirstLine) return std::nullopt;
  text.remove_prefix(first + 1);
  const size_t second = text.find('\n');
  if (second == std::string_view::npos) return std::nullopt;
  std::string_view numbers = text.substr(0, second);
  CRecord record;
  record.made.born = true;
  if (!NumberAt(numbers, &record.made.device) || !NumberAt(numbers, &record.made.inode) ||
      !NumberAt(numbers, &record.made.bornSeconds) || !NumberAt(numbers, &record.made.bornNanoseconds) ||
      !numbers.empty())
    return std::nullopt;
  text.remove_prefix(second + 1);
  // The path is the rest but its last line break: a folder's name may hold one.
  if (text.size() < 2 || text.front() != '/' || text.back() != '\n') return std::nullopt;
  record.path = std::string(text.substr(0, text.size() - 1));
  return record;
}

std::optional<std::string> ReadSmall(int fd) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) return text;
    text.append(buffer, static_cast<size_t>(n));
    if (text.size() > kLargestRecord) return std::nullopt;
  }
}

enum class Fate { Removed, Gone, NotOurs, Left };

// What becomes of the recorded work file (its record is held by the sweep).
Fate RemoveRecorded(const CRecord& record) {
  const int fd = ::open(record.path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return Fate::Gone;
    // A link now (ELOOP) is no file of ours; anything else may pass.
    return errno == ELOOP ? Fate::NotOurs : Fate::Left;
  }
  Fate fate = Fate::Left;
  const std::optional<CFileIdentity> now = FileIdentityOf(fd);
  if (now && (!now->regular || now->owner != ::geteuid() || !IsSameBorn(record.made, *now))) {
    fate = Fate::NotOurs;
  } else if (now && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && WorkFiles::NameHolds(record.path, fd) &&
             ::unlink(record.path.c_str()) == 0) {
    // Held by no live writer, and still the file of this name once it is.
    fate = Fate::Removed;
  }
  ::close(fd);
  return fate;
}

// Whether text is what a maker writes, cut short: the record of a maker
// that died while it wrote it.
bool IsStartOfRecord(std::string_view text) {
  const std::string_view first = kFirstLine;
  if (text.size() <= first.size()) return first.substr(0, text.size()) == text;
  if (text.substr(0, first.size()) != first || text[first.size()] != '\n') return false;
  text.remove_prefix(first.size() + 1);
  const size_t numbersEnd = text.find('\n');
  for (const char c : text.substr(0, numbersEnd))
    if (c != ' ' && (c < '0' || c > '9')) return false;
  if (numbersEnd == std::string_view::npos) return true;
  text.remove_prefix(numbersEnd + 1);
  // The path, up to its last line break.
  return text.empty() || (text.front() == '/' && text.find('\n') == std::string_view::npos);
}

// Whether the folder a record names its file in is gone.
bool FolderGone(const std::string& path) {
  struct stat st {};
  return ::stat(WorkFiles::FolderOf(path).c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

// A record of the suite's: this user's regular file, 0600, not a link.
bool IsOwnRecord(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && CheckOwnState(st, EOwnKind::kFile) == EOwnCheck::kOwn &&
         (st.st_mode & 07777) == 0600;
}

// Sweeps the records of one record folder: with folder (a real name), the
// stale work files there that ours accepts by name; without, every stale
// work file recorded, wherever it is (the record is the proof: the very
// file made, by its inode and birth). A record naming a file whose folder is
// gone goes too.
int SweepFolder(const std::string& records, const std::string* folder,
                const std::function<bool(std::string_view name)>& ours) {
  DIR* dir = ::opendir(records.c_str());
  if (!dir) return 0;
  int removed = 0;
  while (const dirent* entry = ::readdir(dir)) {
    if (!WorkFiles::IsWorkFileName(entry->d_name, kRecordPrefix, "")) continue;
    const std::string path = records + "/" + entry->d_name;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    // Held: its maker lives. Won: the record is this sweep's until closed.
    // A file the suite would not have made (another's, another mode) is
    // no record, whatever it says.
    if (!IsOwnRecord(fd) || ::flock(fd, LOCK_EX | LOCK_NB) != 0 || !WorkFiles::NameHolds(path, fd)) {
      ::close(fd);
      continue;
    }
    const std::optional<std::string> text = ReadSmall(fd);
    const std::optional<CRecord> record = text ? Parse(*text) : std::nullopt;
    bool dropRecord = false;
    if (!record) {
      // A maker died before its record said everything: it names nothing.
      // Anything else stays as it is.
      dropRecord = text && IsStartOfRecord(*text);
    } else if (!folder || (WorkFiles::FolderOf(record->path) == *folder && ours(NameOf(record->path)))) {
      const Fate fate = RemoveRecorded(*record);
      if (fate == Fate::Removed) ++removed;
      // The record goes once it names nothing of ours any more.
      dropRecord = fate != Fate::Left;
    } else {
      dropRecord = FolderGone(record->path);
    }
    if (dropRecord) ::unlink(path.c_str());
    ::close(fd);
  }
  ::closedir(dir);
  return removed;
}

int Sweep(const std::string* folder, const std::function<bool(std::string_view name)>& ours) {
  const std::string base = SuiteDataFolder();
  if (base.empty()) return 0;
  int removed = 0;
  // Every record folder of the suite's: records made while an earlier one
  // was refused stay found.
  for (int n = 1; n <= kFolderNames; ++n)
    if (const std::string records = FolderName(base, n); IsRecordFolder(records))
      removed += SweepFolder(records, folder, ours);
  return removed;
}

}  // namespace

CHeld Add(const std::string& path, int fd) {
  CHeld held;
  const std::optional<CFileIdentity> made = FileIdentityOf(fd);
  if (!made || !made->born) return held;
  // Under the folder's real name: the sweep finds it by that.
  const std::optional<std::string> workFolder = RealFolder(WorkFiles::FolderOf(path));
  if (!workFolder) return held;
  const std::string absolute = Join(*workFolder, NameOf(path));
  const std::optional<std::string> folder = Folder();
  if (!folder) return held;
  std::string record = *folder + "/" + kRecordPrefix + "XXXXXX";
  const int recordFd = WorkFiles::MakeLocked(record, 0);
  if (recordFd < 0) return held;
  const std::string text = std::string(kFirstLine) + "\n" + std::to_string(made->device) + " " +
                           std::to_string(made->inode) + " " + std::to_string(made->bornSeconds) + " " +
                           std::to_string(made->bornNanoseconds) + "\n" + absolute + "\n";
  if (!WriteWhole(recordFd, text) || ::fsync(recordFd) != 0) {
    ::unlink(record.c_str());
    ::close(recordFd);
    return held;
  }
  held.fd = recordFd;
  held.path = std::move(record);
  return held;
}

void Drop(CHeld& held) {
  if (held.fd < 0) return;
  // The record goes before its lock: no sweep meets it unheld meanwhile.
  ::unlink(held.path.c_str());
  ::close(held.fd);
  held = CHeld();
}

std::optional<std::string> Folder(std::vector<std::string>* refused) {
  const std::string base = SuiteDataFolder();
  if (base.empty()) return std::nullopt;
  for (int n = 1; n <= kFolderNames; ++n) {
    const std::string folder = FolderName(base, n);
    // Made now when missing, as only the suite makes it (0700).
    if (CheckOwnPath(folder, EOwnKind::kFolder) == EOwnCheck::kMissing) MakeFolders(folder);
    if (IsRecordFolder(folder)) return folder;
    if (refused && CheckOwnPath(folder, EOwnKind::kFolder) != EOwnCheck::kMissing) refused->push_back(folder);
  }
  return std::nullopt;
}

int RemoveStale(const std::string& folder, const std::function<bool(std::string_view name)>& ours) {
  const std::optional<std::string> real = RealFolder(folder);
  if (!real) return 0;
  return Sweep(&*real, ours);
}

int RemoveAllStale() { return Sweep(nullptr, {}); }

}  // namespace WorkFileRecords
