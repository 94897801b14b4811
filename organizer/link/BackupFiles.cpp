/*
 * Reads the backup folder afresh at each call and keeps no state between calls. The folder found
 * from ROOTDIR goes into the listing, and a name picked there goes into the path lookup, which
 * tests the file again because it may have changed since. Failure comes back as an empty string,
 * an empty list or false.
 */
#include "BackupFiles.h"

#include "DataRoot.h"
#include "LocalClock.h"
#include "Registry.h"

#include <algorithm>
#include <cctype>
#include <dirent.h>
#include <sys/stat.h>

namespace {

constexpr const char* kSuffix = ".buf";
constexpr size_t kSuffixLength = 4;
constexpr size_t kLargestRootDir = 1024;

bool HasSuffix(const std::string& name) {
  // Strictly longer, so that a bare ".buf" does not count.
  return name.size() > kSuffixLength && name.compare(name.size() - kSuffixLength, kSuffixLength, kSuffix) == 0;
}

// A plain file: lstat, so that a link is not followed out of the folder.
bool IsPlainFile(const std::string& path, struct stat* st) {
  return lstat(path.c_str(), st) == 0 && S_ISREG(st->st_mode);
}

// folder must not be empty, as back() needs a character; both callers return early on that.
std::string InFolder(const std::string& folder, const std::string& name) {
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The letters a name begins with: the family's prefix in a backup's name.
std::string LeadingLetters(const std::string& name) {
  size_t at = 0;
  while (at < name.size() && std::isalpha(static_cast<unsigned char>(name[at]))) ++at;
  return name.substr(0, at);
}

// The caller has checked that s[at, at + n) exists and holds digits only.
int Digits(const std::string& s, size_t at, size_t n) {
  int value = 0;
  for (size_t i = at; i < at + n; ++i) value = value * 10 + (s[i] - '0');
  return value;
}

}  // namespace

std::string BackupFolder() {
  const auto root = Registry::ReadString("Software\\Velto\\KORVSTL", "ROOTDIR");
  if (!root || root->empty() || root->size() > kLargestRootDir) return {};
  return RootDirPath(*root) + "/Backup/";
}

bool BackupTimeOfName(const std::string& name, std::time_t* when) {
  if (!HasSuffix(name)) return false;
  const std::string stem = name.substr(0, name.size() - kSuffixLength);
  const size_t at = LeadingLetters(stem).size();
  // Fourteen digits are the moment, and what follows is the added number: "OX202403051407093.buf"
  // gives 5 March 2024, 14:07:09, and its last 3 is only checked to be a digit.
  if (at == 0 || stem.size() < at + 14) return false;
  for (size_t i = at; i < stem.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(stem[i]))) return false;
  std::tm t{};
  t.tm_year = Digits(stem, at, 4) - 1900;
  t.tm_mon = Digits(stem, at + 4, 2) - 1;
  t.tm_mday = Digits(stem, at + 6, 2);
  t.tm_hour = Digits(stem, at + 8, 2);
  t.tm_min = Digits(stem, at + 10, 2);
  t.tm_sec = Digits(stem, at + 12, 2);
  if (t.tm_mon < 0 || t.tm_mon > 11 || t.tm_mday < 1 || t.tm_mday > 31 || t.tm_hour > 23 || t.tm_min > 59 ||
      t.tm_sec > 60)
    return false;
  // The name holds the wall clock of the suite's zone: counted as if it were
  // UTC, then moved by the zone's offset at that moment.
  const int64_t asUtc = timegm(&t);
  // The offset depends on the moment being sought, so the standard offset first gives one near
  // enough to look it up.
  const int64_t guess = asUtc + CLocalClock::StandardOffset();
  *when = static_cast<std::time_t>(asUtc + CLocalClock::OffsetAt(guess));
  return true;
}

std::vector<CBackupFile> ListBackupFiles(const std::string& folder, const std::string& prefix) {
  std::vector<CBackupFile> files;
  if (folder.empty() || prefix.empty()) return files;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return files;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    struct stat st {};
    // lstat comes last, so it runs only for fitting names, and its st supplies the time below.
    if (!HasSuffix(name) || LeadingLetters(name) != prefix || !IsPlainFile(InFolder(folder, name), &st)) continue;
    CBackupFile file{name, st.st_mtime};
    // On false the time is left untouched, so the file's last change stands.
    BackupTimeOfName(name, &file.when);
    files.push_back(std::move(file));
  }
  closedir(dir);
  std::sort(files.begin(), files.end(), [](const CBackupFile& a, const CBackupFile& b) {
    // Within one second a numbered name comes before the bare one, since '.' sorts below the
    // digits.
    return a.when != b.when ? a.when > b.when : a.name > b.name;
  });
  return files;
}

std::string BackupFilePath(const std::string& folder, const std::string& name) {
  // lstat spares only the last part of a path from being followed, so a separator must be refused
  // here.
  if (folder.empty() || name.find('/') != std::string::npos || !HasSuffix(name)) return {};
  const std::string path = InFolder(folder, name);
  struct stat st {};
  return IsPlainFile(path, &st) ? path : std::string();
}
