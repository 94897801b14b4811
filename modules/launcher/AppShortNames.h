#pragma once
// Short (8.3) path names, expanded to long ones.
//
// Only a path in Windows form (a drive letter, or a backslash anywhere), as
// lists brought over from Windows hold, is expanded: in a Linux path a "~1"
// is a real name and the path is returned as it is. Expanding walks the
// path keeping a result and a search pattern: an ordinary character goes
// to both; at a "~" the result is cut back to its last backslash, the
// pattern (the characters before the tilde) gets a "*", and the long name
// of the first file the lister finds for it is appended to the result; the
// pattern becomes the result and the digit after the tilde is skipped.
// When nothing matches a pattern, the path is returned unchanged.
//
// The work is bounded, as a list file may hold anything: a path longer
// than a Windows path can be (kLongestShortNamePath) is returned as it is,
// and a load lists its folders through a CBudgetedDirLister, which lists
// each pattern once and at most a fixed number of folders in all.
//
// Paths are CP932 bytes; the scan steps over two-byte characters.
#include <cstddef>
#include <map>
#include <optional>
#include <string>

// Finds files by a pattern whose last part ends in "*" (a Windows-form
// path, CP932): the long name of the first match, or nothing.
class IAppDirLister {
 public:
  virtual ~IAppDirLister() = default;
  virtual std::optional<std::string> FirstMatch(const std::string& pattern) = 0;
};

// Lists the local folder that a pattern names (backslashes read as slashes).
class CLocalDirLister : public IAppDirLister {
 public:
  std::optional<std::string> FirstMatch(const std::string& pattern) override;
};

// Lists through another lister, each pattern once, and no more than
// budget folders in all; past that it finds nothing.
class CBudgetedDirLister : public IAppDirLister {
 public:
  CBudgetedDirLister(IAppDirLister& lister, size_t budget) : m_lister(lister), m_left(budget) {}
  std::optional<std::string> FirstMatch(const std::string& pattern) override;

 private:
  IAppDirLister& m_lister;
  size_t m_left;
  std::map<std::string, std::optional<std::string>> m_found;
};

// Windows paths of the lists held at most 260 bytes.
inline constexpr size_t kLongestShortNamePath = 260;

bool IsWindowsFormPath(const std::string& path);
std::string ExpandShortNames(const std::string& path, IAppDirLister& lister);
