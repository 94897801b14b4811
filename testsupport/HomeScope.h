#pragma once
// A home folder of the test's own while the scope lives: HOME and
// XDG_CONFIG_HOME point into the test's folder (which has a "Documents"
// folder and no user-dirs file), so what a window finds in the user's home
// or documents folder belongs to the test. Both come back as they were.
#include "TestEnv.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace korvtest {

class CHomeScope {
 public:
  CHomeScope() : m_home(Saved("HOME")), m_config(Saved("XDG_CONFIG_HOME")) {
    const std::string home = TestDir() + "/home";
    std::filesystem::create_directories(home + "/Documents");
    std::filesystem::create_directories(home + "/.config");
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
  }
  ~CHomeScope() {
    Restore("HOME", m_home);
    Restore("XDG_CONFIG_HOME", m_config);
  }
  CHomeScope(const CHomeScope&) = delete;
  CHomeScope& operator=(const CHomeScope&) = delete;

  // The documents folder of this home.
  static std::string Documents() { return TestDir() + "/home/Documents"; }

 private:
  static std::optional<std::string> Saved(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  }
  static void Restore(const char* name, const std::optional<std::string>& value) {
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
  }

  std::optional<std::string> m_home;
  std::optional<std::string> m_config;
};

}  // namespace korvtest
