#include "AppListStore.h"

#include "AppListCodec.h"
#include "AppNames.h"
#include "ReplaceFile.h"
#include "ShellLink.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unordered_set>

namespace {

namespace fs = std::filesystem;

enum class ReadResult { Read, Missing, Unreadable };

ReadResult ReadWhole(const std::string& path, std::string* bytes) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return ReadResult::Missing;
  std::ifstream in(path, std::ios::binary);
  if (!in) return ReadResult::Unreadable;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return in.bad() ? ReadResult::Unreadable : ReadResult::Read;
}

bool Exists(std::string_view cp932) {
  std::error_code ec;
  return !cp932.empty() && fs::exists(AppLocalPath(cp932), ec);
}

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

bool CAppListStore::Load(CAppList& list) {
  if (m_dataFolder.empty()) return false;
  list.clear();
  m_exclusions = ReadExclusions();
  std::string bytes;
  const ReadResult read = ReadWhole(FilePath("APPDATA.DAT"), &bytes);
  if (read == ReadResult::Read)
    list = DecodeAppList(bytes, [this](const std::string& path) { return ExpandShortNames(path); });
  for (CAppEntry& e : list)
    if (!Exists(e.programPath) || (!e.iconFile.empty() && !Exists(e.iconFile))) e.state = kAppMissing;
  AddScannedPrograms(list);
  // A list that is there but cannot be read would be lost for good; one
  // that reads back as it stands needs no writing.
  if (read == ReadResult::Missing || (read == ReadResult::Read && EncodeAppList(list) != bytes)) Save(list);
  return true;
}

void CAppListStore::AddScannedPrograms(CAppList& list) {
  if (!m_places) m_places = AppScanPlacesFromEnvironment();
  CAppScan scan = ScanApplicationEntries(*m_places);
  m_icons = std::move(scan.iconOf);
  std::unordered_set<std::string> known;  // file names, folded
  for (const CAppEntry& e : list) known.insert(FoldCase(FileNameOf(ExpandShortNames(e.programPath))));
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
  return m_hooks.replace(path, text);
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
