#include "TestEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <stdexcept>

namespace korvtest {
namespace {

std::string g_testDir;
std::string g_testTmpDir;
// The TMPDIR the test program was started with: per-test folders are made
// under it, and it is put back after each test.
std::optional<std::string> g_startTmpDir;

std::filesystem::path StartTempDirectory() {
  if (g_startTmpDir && !g_startTmpDir->empty()) return *g_startTmpDir;
  return "/tmp";
}

class PerTestFolder : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    std::string tmpl = (StartTempDirectory() / "korvtest-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    g_testDir = tmpl;
    std::filesystem::create_directories(DataDir());
    setenv(kDataDirEnv, DataDir().c_str(), 1);
    setenv(kRegistryEnv, RegistryFile().c_str(), 1);
    // Temporary files (and the private folder that start-up sweeps) belong
    // to this test alone: test programs run side by side under ctest -j.
    std::string tmp = (StartTempDirectory() / "korvtmp-XXXXXX").string();
    if (!mkdtemp(tmp.data())) throw std::runtime_error("mkdtemp failed");
    g_testTmpDir = tmp;
    setenv("TMPDIR", g_testTmpDir.c_str(), 1);
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    std::error_code ec;
    if (!std::getenv("KORV_KEEP_TEST_DIRS")) {
      std::filesystem::remove_all(g_testDir, ec);
      std::filesystem::remove_all(g_testTmpDir, ec);
    }
    unsetenv(kDataDirEnv);
    unsetenv(kRegistryEnv);
    if (g_startTmpDir) setenv("TMPDIR", g_startTmpDir->c_str(), 1);
    else unsetenv("TMPDIR");
    g_testDir.clear();
    g_testTmpDir.clear();
  }
};

}  // namespace

void InstallTestEnvironment() {
  const char* tz = std::getenv("KORV_TEST_TZ");
  setenv("TZ", tz && *tz ? tz : "JST-9", 1);
  tzset();
  if (const char* tmp = std::getenv("TMPDIR")) g_startTmpDir = tmp;
  ::testing::UnitTest::GetInstance()->listeners().Append(new PerTestFolder);
}

const std::string& TestDir() { return g_testDir; }
std::string DataDir() { return g_testDir + "/data"; }
std::string RegistryFile() { return g_testDir + "/registry.ini"; }

}  // namespace korvtest
