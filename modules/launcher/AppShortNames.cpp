/*
 * Replaces short names in Windows-form paths with the long names found in local folders.
 * ExpandShortNames asks a lister at each tilde. The budgeted lister answers from memory or passes
 * the pattern to the lister behind it, while the local one reads the folder.
 */
#include "AppShortNames.h"

#include "AppNames.h"
#include "CodePage.h"

#include <algorithm>
#include <filesystem>

namespace {

// The position just after the last backslash of text (0 when none).
size_t AfterLastBackslash(const std::string& text) {
  size_t after = 0;
  for (size_t i = 0; i < text.size();) {
    const size_t n = Cp932CharLength(text, i);
    // The second byte of a two-byte character can be 0x5C as well, as in ソ (0x83 0x5C), so only
    // one-byte characters count.
    if (n == 1 && text[i] == '\\') after = i + 1;
    i += n;
  }
  return after;
}

}  // namespace

bool IsWindowsFormPath(const std::string& path) {
  const bool drive = path.size() >= 2 && path[1] == ':' &&
                     ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
  if (drive) return true;
  for (size_t i = 0; i < path.size();) {
    const size_t n = Cp932CharLength(path, i);
    if (n == 1 && path[i] == '\\') return true;
    i += n;
  }
  return false;
}

std::string ExpandShortNames(const std::string& path, IAppDirLister& lister) {
  if (path.size() > kLongestShortNamePath || !IsWindowsFormPath(path) || path.find('~') == std::string::npos)
    return path;
  std::string result, pattern;
  for (size_t i = 0; i < path.size();) {
    const size_t n = Cp932CharLength(path, i);
    if (n != 1 || path[i] != '~') {
      result.append(path, i, n);
      pattern.append(path, i, n);
      i += n;
      continue;
    }
    result.resize(AfterLastBackslash(result));
    pattern += '*';
    const std::optional<std::string> found = lister.FirstMatch(pattern);
    if (!found) return path;
    result += *found;
    pattern = result;
    i += 2;  // the tilde and its digit
  }
  return result;
}

std::optional<std::string> CBudgetedDirLister::FirstMatch(const std::string& pattern) {
  // A remembered answer, nothing included, costs no budget and is still given when the budget is
  // used up.
  if (const auto known = m_found.find(pattern); known != m_found.end()) return known->second;
  if (m_left == 0) return std::nullopt;
  --m_left;
  return m_found.emplace(pattern, m_lister.FirstMatch(pattern)).first->second;
}

std::optional<std::string> CLocalDirLister::FirstMatch(const std::string& pattern) {
  namespace fs = std::filesystem;
  const size_t cut = AfterLastBackslash(pattern);
  std::string folder = pattern.substr(0, cut), prefix = pattern.substr(cut);
  if (prefix.empty() || prefix.back() != '*') return std::nullopt;
  prefix.pop_back();
  for (size_t i = 0; i < folder.size();) {
    const size_t n = Cp932CharLength(folder, i);
    if (n == 1 && folder[i] == '\\') folder[i] = '/';
    i += n;
  }
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(Cp932ToUtf8(folder.empty() ? "." : folder), ec), end; !ec && it != end;
       it.increment(ec)) {
    bool ok = false;
    const std::string name = Utf8ToCp932(it->path().filename().string(), &ok);
    // Windows matches names without case.
    if (ok && name.size() >= prefix.size() && EqualNoCase(std::string_view(name).substr(0, prefix.size()), prefix))
      names.push_back(name);
  }
  if (names.empty()) return std::nullopt;
  // A folder is read in no fixed order, so the smallest name is taken to get the same answer each
  // time.
  return *std::min_element(names.begin(), names.end());
}
