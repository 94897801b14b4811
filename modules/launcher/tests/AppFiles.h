#pragma once
// Small files for the launcher's tests: programs (executable scripts),
// application entries and plain files under the test's own folder.
#include "TestEnv.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace morvittest {

inline std::string Under(const std::string& relative) { return korvtest::TestDir() + "/" + relative; }

inline std::string WriteFile(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  return path;
}

// An executable script; by default it does nothing.
inline std::string MakeProgram(const std::string& path, const std::string& body = "exit 0\n") {
  WriteFile(path, "#!/bin/sh\n" + body);
  ::chmod(path.c_str(), 0755);
  return path;
}

inline std::string DesktopText(const std::string& exec, const std::string& more = "MimeType=text/plain;\n") {
  return "[Desktop Entry]\nType=Application\nName=Entry\nExec=" + exec + "\n" + more;
}

// Sets an environment variable for the scope's length.
class CEnvScope {
 public:
  CEnvScope(const char* name, const std::string& value) : m_name(name) {
    if (const char* old = std::getenv(name)) m_old = old;
    setenv(name, value.c_str(), 1);
  }
  ~CEnvScope() {
    if (m_old) setenv(m_name, m_old->c_str(), 1);
    else unsetenv(m_name);
  }
  CEnvScope(const CEnvScope&) = delete;
  CEnvScope& operator=(const CEnvScope&) = delete;

 private:
  const char* m_name;
  std::optional<std::string> m_old;
};

}  // namespace morvittest
