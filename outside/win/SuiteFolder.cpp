#include "SuiteFolder.h"

#include "CodePage.h"
#include "Registry.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

// Backslashes that are separators (not second bytes of two-byte
// characters) become '/', a trailing separator goes.
std::string RootDirPath(const std::string& cp932) {
  std::string path;
  for (size_t i = 0; i < cp932.size();) {
    const size_t n = Cp932CharLength(cp932, i);
    if (n == 1 && cp932[i] == '\\')
      path.push_back('/');
    else
      path.append(cp932, i, n);
    i += n;
  }
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return Cp932ToUtf8(path);
}

std::string SuiteDataFolder() {
  if (auto root = Registry::ReadString("Software\\Velto\\KORVSTL", "ROOTDIR"); root && !root->empty())
    return RootDirPath(*root);
  if (const char* env = std::getenv("KORVASTEL_DATA_DIR"); env && *env) {
    std::string path = env;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
  }
  std::string base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    base = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home)
    base = std::string(home) + "/.local/share";
  else
    base = "/tmp";
  return base + "/Korvastel/Korvastel";
}

bool MakeFolders(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  const size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0 && !MakeFolders(path.substr(0, slash))) return false;
  return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}
