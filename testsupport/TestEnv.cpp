#include "TestEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <stdexcept>

namespace korvtest {
namespace {

std::string g_testDir;

class PerTestFolder : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "korvtest-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    g_testDir = tmpl;
    std::filesystem::create_directories(DataDir());
    setenv(kDataDirEnv, DataDir().c_str(), 1);
    setenv(kRegistryEnv, RegistryFile().c_str(), 1);
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    std::error_code ec;
    if (!std::getenv("KORV_KEEP_TEST_DIRS")) std::filesystem::remove_all(g_testDir, ec);
    unsetenv(kDataDirEnv);
    unsetenv(kRegistryEnv);
    g_testDir.clear();
  }
};

}  // namespace

void InstallTestEnvironment() {
  const char* tz = std::getenv("KORV_TEST_TZ");
  setenv("TZ", tz && *tz ? tz : "JST-9", 1);
  tzset();
  ::testing::UnitTest::GetInstance()->listeners().Append(new PerTestFolder);
}

const std::string& TestDir() { return g_testDir; }
std::string DataDir() { return g_testDir + "/data"; }
std::string RegistryFile() { return g_testDir + "/registry.ini"; }

}  // namespace korvtest
