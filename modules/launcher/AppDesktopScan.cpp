/*
 * Collects the programs that application entries name, with their icons and display names.
 * AppScanPlacesFromEnvironment gives the folders in order of precedence, and
 * ScanApplicationEntries walks them in that order, so the first file of an id and the first icon
 * or name of a program win. Command words are resolved through CPathIndex, which reads PATH's
 * folders once per scan, while FindProgram resolves a single word without an index.
 */
#include "AppDesktopScan.h"

#include "DesktopEntry.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <unordered_set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::vector<std::string> SplitList(const char* value, const char* fallback) {
  // An unset or empty value gives the fallback, but one of colons alone gives an empty list. Empty
  // parts are dropped: "/a::/b:" yields "/a" and "/b".
  const std::string text = value && *value ? value : fallback;
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(':', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

}  // namespace

CAppScanPlaces AppScanPlacesFromEnvironment() {
  CAppScanPlaces places;
  std::string home = Env("XDG_DATA_HOME");
  if (home.empty() && !Env("HOME").empty()) home = Env("HOME") + "/.local/share";
  if (!home.empty()) places.folders.push_back(home + "/applications");
  for (const std::string& dir : SplitList(std::getenv("XDG_DATA_DIRS"), "/usr/local/share:/usr/share"))
    places.folders.push_back(dir + "/applications");
  places.path = SplitList(std::getenv("PATH"), "/usr/local/bin:/usr/bin:/bin");
  return places;
}

bool IsExecutableFile(const std::string& path) {
  struct stat st {};
  // stat follows links, so a link to a program counts; S_ISREG keeps out folders, which usually
  // carry execute permission too.
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string FindProgram(const std::string& word, const std::vector<std::string>& path) {
  // A relative path such as "bin/tool" gives an empty result; only an absolute one is tested.
  if (word.find('/') != std::string::npos) return word.front() == '/' && IsExecutableFile(word) ? word : std::string();
  for (const std::string& dir : path) {
    const std::string candidate = dir + "/" + word;
    if (IsExecutableFile(candidate)) return candidate;
  }
  return {};
}

namespace {

// PATH's folders listed once, so that a name is looked at only in the
// folder that holds it: a regular file needs only its permission checked.
class CPathIndex {
 public:
  explicit CPathIndex(const std::vector<std::string>& path) : m_path(path) {
    namespace fs = std::filesystem;
    m_names.resize(path.size());
    for (size_t i = 0; i < path.size(); ++i) {
      std::error_code ec;
      for (fs::directory_iterator it(path[i], ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeEc;
        // False for a link or when the type cannot be read, which makes Find do the full check.
        const bool plain = it->is_regular_file(typeEc) && !it->is_symlink(typeEc);
        m_names[i].emplace(it->path().filename().string(), plain);
      }
    }
  }
  std::string Find(const std::string& word) const {
    if (word.find('/') != std::string::npos) return FindProgram(word, {});
    for (size_t i = 0; i < m_path.size(); ++i) {
      const auto it = m_names[i].find(word);
      if (it == m_names[i].end()) continue;
      const std::string candidate = m_path[i] + "/" + word;
      // A name that is not executable here does not end the search: later folders are still tried.
      if (it->second ? ::access(candidate.c_str(), X_OK) == 0 : IsExecutableFile(candidate)) return candidate;
    }
    return {};
  }

 private:
  // Only a reference, so the vector given to the constructor must outlive the index.
  const std::vector<std::string>& m_path;
  std::vector<std::unordered_map<std::string, bool>> m_names;  // name -> a plain regular file
};

}  // namespace

CAppScan ScanApplicationEntries(const CAppScanPlaces& places) {
  namespace fs = std::filesystem;
  const CPathIndex path(places.path);
  CAppScan scan;
  std::unordered_set<std::string> seenIds;
  std::unordered_map<std::string, std::string> found;  // first word -> program
  for (const std::string& folder : places.folders) {
    std::vector<std::pair<std::string, fs::path>> files;  // id, file
    std::string prefix = folder;  // the entries' paths begin with it
    while (prefix.size() > 1 && prefix.back() == '/') prefix.pop_back();
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
      // An error left in ec by the type check does not end the walk, since increment sets ec
      // afresh before the loop tests it.
      if (it->path().extension() != ".desktop" || !it->is_regular_file(ec)) continue;
      const std::string& file = it->path().native();
      // Below "/usr/share/applications", "kde/foo.desktop" becomes the id "kde-foo.desktop".
      std::string id = file.substr(std::min(file.size(), prefix.size() + 1));  // below the folder
      std::replace(id.begin(), id.end(), '/', '-');
      files.emplace_back(std::move(id), it->path());
    }
    // Directory order is unspecified; sorting by id makes the first-wins choices below repeatable.
    std::sort(files.begin(), files.end());
    for (const auto& [id, file] : files) {
      // The id is claimed before the file is read, so an entry passed over below still hides later
      // ones.
      if (!seenIds.insert(id).second) continue;
      CDesktopEntry entry;
      std::vector<std::string> words;
      if (!ReadDesktopEntryFile(file.string(), &entry) || !DesktopExecProgram(entry.exec, &words)) continue;
      auto known = found.find(words[0]);
      // An empty result is kept too, so a missing program is searched for only once.
      if (known == found.end()) known = found.emplace(words[0], path.Find(words[0])).first;
      const std::string& program = known->second;
      if (program.empty()) continue;
      // Taken before the test below, so an entry that is not listed can still supply its program's
      // icon.
      if (!entry.icon.empty()) scan.iconOf.emplace(program, entry.icon);
      if (!entry.noDisplay && !entry.mimeType.empty() && words.size() == 1) {
        scan.programs.push_back(program);
        scan.nameOf.emplace(program, entry.name);
      }
    }
  }
  return scan;
}
