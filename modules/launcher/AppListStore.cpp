#include "AppListStore.h"

#include "AppListCodec.h"
#include "AppListLock.h"
#include "AppListMerge.h"
#include "AppNames.h"
#include "InputFile.h"
#include "ReplaceFile.h"
#include "ShellLink.h"

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>

namespace {

namespace fs = std::filesystem;

// A list of ten thousand programs takes about two megabytes.
constexpr size_t kLargestListFile = 16u << 20;
// Folders one load may list to expand short names (each pattern once).
constexpr size_t kListingsPerLoad = 256;

enum class ReadResult { Read, Missing, Unreadable };

ReadResult ReadWhole(const std::string& path, std::string* bytes) {
  switch (ReadInputFile(path, kLargestListFile, bytes)) {
    case InputFileStatus::Read: return ReadResult::Read;
    case InputFileStatus::Missing: return ReadResult::Missing;
    default: return ReadResult::Unreadable;  // a folder, a FIFO, a giant: kept as it is
  }
}

bool Exists(std::string_view cp932) {
  // The file system sees a path only up to a NUL: "/bin/true\0/evil"
  // would pass for /bin/true.
  if (cp932.empty() || cp932.find('\0') != std::string_view::npos) return false;
  std::error_code ec;
  return fs::exists(AppLocalPath(cp932), ec);
}

// Keeps the file at path beside it as path + ".bak", replacing an older one:
// a second name for the same file, made under a temporary name and renamed,
// so the old list is never half there. True when it is kept (or is gone).
bool KeepBeside(const std::string& path) {
  const std::string bak = path + ".bak";
  const std::string temp = bak + ".new";
  ::unlink(temp.c_str());
  if (::link(path.c_str(), temp.c_str()) != 0) {
    if (errno == ENOENT) return true;  // nothing left to keep
    // A file system without hard links: a copy, when the list can be read.
    std::string bytes;
    return ReadInputFile(path, kLargestListFile, &bytes) == InputFileStatus::Read && WriteFileReplacing(bak, bytes);
  }
  if (::rename(temp.c_str(), bak.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

// Old-form paths with their short names expanded, each once, by a
// bounded number of folder listings a reading.
class CShortNames {
 public:
  explicit CShortNames(IAppDirLister& lister) : m_lister(lister, kListingsPerLoad) {}
  const std::string& Expanded(const std::string& path) {
    auto it = m_expanded.find(path);
    if (it == m_expanded.end()) it = m_expanded.emplace(path, ::ExpandShortNames(path, m_lister)).first;
    return it->second;
  }

 private:
  CBudgetedDirLister m_lister;
  std::unordered_map<std::string, std::string> m_expanded;
};

uint64_t FreeBytesOf(const std::string& folder) {
  std::error_code ec;
  const fs::space_info info = fs::space(folder, ec);
  return ec ? 0 : info.available;
}

}  // namespace

CAppListStore::CAppListStore(std::string dataFolder)
    : m_dataFolder(std::move(dataFolder)), m_lister(std::make_unique<CLocalDirLister>()) {
  m_hooks.freeBytes = FreeBytesOf;
  m_hooks.replace = WriteFileReplacing;
}

CAppListStore::~CAppListStore() = default;

void CAppListStore::SetDirLister(std::unique_ptr<IAppDirLister> lister) {
  if (lister) m_lister = std::move(lister);
}

void CAppListStore::SetFileHooks(CFileHooks hooks) {
  if (hooks.freeBytes) m_hooks.freeBytes = std::move(hooks.freeBytes);
  if (hooks.replace) m_hooks.replace = std::move(hooks.replace);
}

std::string CAppListStore::FilePath(const char* name) const { return AppLocalFolder(m_dataFolder) + name; }

std::vector<std::string> CAppListStore::ReadExclusions() const {
  std::string bytes;
  if (ReadWhole(FilePath("DELDATA.DAT"), &bytes) != ReadResult::Read) return {};
  return DecodeExclusions(bytes);
}

void CAppListStore::ReadStored(CAppList& list,
                               const std::function<const std::string&(const std::string&)>& expand) {
  list.clear();
  std::string bytes;
  const ReadResult read = ReadWhole(FilePath("APPDATA.DAT"), &bytes);
  // What the file held that was not read is kept beside it by the next save.
  size_t unread = 0;
  if (read == ReadResult::Read) list = DecodeAppList(bytes, expand, nullptr, &unread);
  m_keepOldList = read == ReadResult::Unreadable || unread > 0;
  for (CAppEntry& e : list)
    if (!Exists(e.programPath) || (!e.iconFile.empty() && !Exists(e.iconFile))) e.state = kAppMissing;
}

bool CAppListStore::Load(CAppList& list) {
  if (m_dataFolder.empty()) return false;
  m_exclusions = ReadExclusions();
  // A load never writes: the file stays as the user left it until the list
  // is changed.
  CShortNames names(*m_lister);
  const auto expand = [&names](const std::string& path) -> const std::string& { return names.Expanded(path); };
  ReadStored(list, expand);
  if (!m_places) m_places = AppScanPlacesFromEnvironment();
  m_scan = ScanApplicationEntries(*m_places);
  AddScannedPrograms(list, expand);
  // The window starts from the list as shown, the desktop's programs
  // included: a change it makes to one the file does not hold yet is a
  // change, not an addition that another suite's save would hide.
  m_stored = list;
  return true;
}

CAppListStore::SaveResult CAppListStore::SaveChanges(const CAppList& mine, CAppList* now, CAppList* refused) {
  if (m_dataFolder.empty()) return SaveResult::kFailed;
  const CAppListLock turn(LockFilePath());
  if (turn.Unusable()) {
    m_turnRefusal = turn.Why();
    return SaveResult::kNoTurn;
  }
  if (!turn.Held()) return SaveResult::kBusy;
  CShortNames names(*m_lister);
  const auto expand = [&names](const std::string& path) -> const std::string& { return names.Expanded(path); };
  CAppList stored;
  ReadStored(stored, expand);
  // Completed as a load completes it (the same scan), so that the list the
  // changes go onto is the one this window started from, read afresh.
  AddScannedPrograms(stored, expand);
  AppSaveSeamAt(EAppSaveStep::kListRead);
  CAppList notWritten;
  CAppList merged = InFileOrder(MergeAppListChanges(m_stored, mine, stored, &notWritten));
  if (!Save(merged)) return SaveResult::kFailed;
  if (now) *now = std::move(merged);
  if (refused) *refused = std::move(notWritten);
  return SaveResult::kSaved;
}

void CAppListStore::AddScannedPrograms(CAppList& list,
                                       const std::function<const std::string&(const std::string&)>& expand) {
  const CAppScan& scan = m_scan;
  std::unordered_set<std::string> known;  // file names, folded
  for (const CAppEntry& e : list) known.insert(FoldCase(FileNameOf(expand(e.programPath))));
  CAppList added;
  for (const std::string& program : scan.programs) {
    std::string path;
    if (!AppCp932Of(program, &path)) continue;  // APPDATA.DAT could not hold it
    const std::string file = FileNameOf(path);
    if (!IsNotExcluded(file) || !known.insert(FoldCase(file)).second) continue;
    CAppEntry e;
    // The entry's own name, as the desktop's menus show it; the program's
    // file name when the list file could not hold it.
    const auto named = scan.nameOf.find(program);
    if (named == scan.nameOf.end() || named->second.empty() || !AppCp932Of(named->second, &e.name))
      e.name = ProgramNameOf(file);
    e.programPath = std::move(path);  // the scan found it an executable file: not missing
    added.push_back(std::move(e));
  }
  InsertAllAtNamePositions(list, std::move(added));
}

bool CAppListStore::Save(const CAppList& list) {
  if (m_dataFolder.empty()) return false;
  const std::string path = FilePath("APPDATA.DAT");
  const std::string text = EncodeAppList(list);
  // A read-only list file is made writable, as the list is the launcher's.
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && !(st.st_mode & S_IWUSR)) ::chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR);
  if (text.size() >= m_hooks.freeBytes(AppLocalFolder(m_dataFolder))) return false;
  if (m_keepOldList && !KeepBeside(path)) return false;
  if (!m_hooks.replace(path, text)) return false;
  m_keepOldList = false;  // the file is now the list as written
  m_stored = list;
  return true;
}

std::string CAppListStore::ExpandShortNames(const std::string& path) {
  return ::ExpandShortNames(path, *m_lister);
}

bool CAppListStore::ResolveShortcut(const std::string& shortcut, std::string* target, std::string* arguments,
                                    std::string* iconFile, int* iconIndex) {
  CShellLinkInfo info;
  std::string resolved;
  if (!ReadShellLinkFile(shortcut, &info) || !ResolveShellLink(shortcut, &resolved)) return false;
  if (target) *target = resolved;
  if (arguments) *arguments = info.arguments;
  if (iconFile) {
    // An icon that names no file here would mark a working program missing.
    iconFile->clear();
    const std::string local = ShellLinkLocalPath(info.iconLocation);
    std::error_code ec;
    if (!info.iconLocation.empty() && fs::is_regular_file(local, ec)) AppCp932Of(local, iconFile);
  }
  if (iconIndex) *iconIndex = info.iconIndex;
  return true;
}

bool CAppListStore::IsNotExcluded(std::string_view fileName) const {
  for (const std::string& name : m_exclusions)
    if (EqualNoCase(name, fileName)) return false;
  return true;
}

int CAppListStore::Classify(const CAppList& registered, const CAppList& excluded, const CAppList& missing,
                            std::string_view programPath, std::string_view arguments, int* index) const {
  const CAppList* lists[] = {&registered, &excluded, &missing};
  const int answers[] = {kAppClassRegistered, kAppClassExcluded, kAppClassMissing};
  for (int k = 0; k < 3; ++k) {
    const CAppList& list = *lists[k];
    for (size_t i = 0; i < list.size(); ++i) {
      if (EqualNoCase(list[i].programPath, programPath) && EqualNoCase(list[i].arguments, arguments)) {
        if (index) *index = static_cast<int>(i);
        return answers[k];
      }
    }
  }
  const std::string file = FileNameOf(programPath);
  for (const std::string& name : ReadExclusions())
    if (EqualNoCase(name, file)) return kAppClassForbidden;
  return kAppClassNew;
}
