#include "SuiteFolder.h"

#include "CodePage.h"
#include "Registry.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

namespace {

// A relative name is taken from the working folder of this start, and kept
// whole: written into the registry as ROOTDIR, it must name the same folder
// from wherever the suite starts next.
std::string Absolute(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (path.front() == '/') return path;
  std::error_code error;
  const std::filesystem::path whole = std::filesystem::absolute(path, error).lexically_normal();
  if (error) return {};
  std::string absolute = whole.string();
  while (absolute.size() > 1 && absolute.back() == '/') absolute.pop_back();
  return absolute;
}

// The home folder of the account the suite runs as, as the system lists it:
// never a folder any account could make first.
std::string AccountHome() {
  std::vector<char> buffer(16384);
  passwd pw{};
  passwd* user = nullptr;
  if (::getpwuid_r(::geteuid(), &pw, buffer.data(), buffer.size(), &user) != 0 || !user || !user->pw_dir ||
      user->pw_dir[0] != '/')
    return {};
  return user->pw_dir;
}

}  // namespace

std::string SuiteDataFolder() {
  if (auto root = Registry::ReadString("Software\\Velto\\KORVSTL", "ROOTDIR"); root && !root->empty())
    return RootDirPath(*root);
  if (const char* env = std::getenv("KORVASTEL_DATA_DIR"); env && *env) return Absolute(env);
  std::string base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    base = Absolute(xdg);
  } else {
    const char* home = std::getenv("HOME");
    base = home && *home ? Absolute(home) : AccountHome();
    if (base.empty()) return {};
    base += "/.local/share";
  }
  if (base.empty()) return {};
  return (base == "/" ? std::string() : base) + "/Korvastel/Korvastel";
}

bool MakeFolders(const std::string& path) {
  if (path.empty()) return false;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  const size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0 && !MakeFolders(path.substr(0, slash))) return false;
  return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}
