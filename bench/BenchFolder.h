#pragma once
// A benchmark's own data folder: a private folder (under KORV_BENCH_DIR,
// by default /tmp) that the suite's data folder and registry point into, so
// a run never touches a user's files; the folder goes when the object does.
//
// Make it before anything starts an engine: the engine reads the data
// folder once.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

class CBenchFolder {
 public:
  // name: the folder's prefix, korv-<name>-XXXXXX.
  explicit CBenchFolder(const std::string& name) {
    const char* base = std::getenv("KORV_BENCH_DIR");
    std::string pattern = std::string(base ? base : "/tmp") + "/korv-" + name + "-XXXXXX";
    if (char* made = mkdtemp(pattern.data())) m_path = made;
    setenv("KORVASTEL_DATA_DIR", (m_path + "/data").c_str(), 1);
    setenv("KORVASTEL_REGISTRY", (m_path + "/registry.ini").c_str(), 1);
    std::filesystem::create_directories(m_path + "/data");
  }
  ~CBenchFolder() {
    std::error_code ignored;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
  }
  CBenchFolder(const CBenchFolder&) = delete;
  CBenchFolder& operator=(const CBenchFolder&) = delete;
  const std::string& Path() const { return m_path; }

 private:
  std::string m_path;
};
