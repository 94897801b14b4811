#pragma once
// Test environment shared by every test executable.
//
// Each test runs with its own empty folder; the suite's data folder and its
// registry file point into it through the environment, so no test ever sees
// a user's files or another test's leftovers. The time zone is pinned to
// JST-9 unless KORV_TEST_TZ names another (the UTC re-runs).
#include <string>

namespace korvtest {

// Environment variables read by the suite itself.
inline constexpr const char* kRegistryEnv = "KORVASTEL_REGISTRY";
inline constexpr const char* kDataDirEnv = "KORVASTEL_DATA_DIR";

// Pins TZ and registers the per-test folder listener. Called by the mains.
void InstallTestEnvironment();

// The current test's private folder (exists for the test's duration).
const std::string& TestDir();
// The data folder inside it (created), as KORVASTEL_DATA_DIR says.
std::string DataDir();
// The registry file inside it (not created), as KORVASTEL_REGISTRY says.
std::string RegistryFile();

}  // namespace korvtest
