// Creating a database is whole or nothing, even when the process dies on the
// way: a child creating one is killed at each of its statements in turn
// (the engine's fault seam) and at random moments; after every kill the
// next start lists only databases that are complete, and the files of the
// half-made one are gone.
#include "KitTestDb.h"

#include "Sql.h"
#include "TestEnv.h"

#include <algorithm>
#include <chrono>
#include <dirent.h>
#include <random>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace kittest;

// What the next start sees: every listed database complete, no file of any
// other database left. Runs with no engine alive in this process, so that
// the engine starts afresh (and finishes what the killed child left).
void ExpectOnlyWholeDatabases(size_t* listed) {
  CULDAObj obj;
  ASSERT_TRUE(obj.Init(nullptr));
  CDWordArray ids;
  ASSERT_TRUE(obj.GetAllDBID(ids));
  std::set<std::string> expected;
  for (int i = 0; i < ids.GetSize(); ++i) {
    const auto db = static_cast<int32_t>(ids.GetAt(i));
    for (auto [folder, count] : {std::pair{FUKURO_ANNIVERSARY, 14 + 152 + 151}, {FUKURO_CABINETLIST, 1}, {FUKURO_PREFERENCE, 2},
                                 {FUKURO_BOARD, 1}}) {
      int32_t n = -1;
      ASSERT_EQ(obj.GetFukuroSize(db, folder, &n), KIT_OK) << db;
      EXPECT_EQ(n, count) << "database " << db << " folder " << std::hex << folder;
    }
    char stem[32];
    std::snprintf(stem, sizeof stem, "KRV%010d", db);
    expected.insert(stem);
  }
  *listed = static_cast<size_t>(ids.GetSize());
  obj.End();
  DIR* dir = ::opendir((korvtest::DataDir() + "/ulda").c_str());
  ASSERT_TRUE(dir);
  while (dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name.rfind("KRV", 0) != 0) continue;
    EXPECT_EQ(expected.count(name.substr(0, 13)), 1u) << "left behind: " << name;
  }
  ::closedir(dir);
}

// Forks a child that creates a database (crashing at statement crashAt when
// nonzero); answers whether it ran to its end.
bool CreateInChild(int64_t crashAt, int killAfterUs = 0) {
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    CULDAObj obj;
    if (!obj.Init(nullptr)) _exit(2);
    SqlFaults::Clear();
    if (crashAt > 0) SqlFaults::CrashStatement(crashAt);
    std::string name = "made";
    int32_t db = 0;
    _exit(obj.Create(name, &db) == KIT_OK ? 0 : 3);
  }
  if (killAfterUs > 0) {
    ::usleep(static_cast<useconds_t>(killAfterUs));
    ::kill(child, SIGKILL);
  }
  int wstatus = 0;
  ::waitpid(child, &wstatus, 0);
  if (WIFEXITED(wstatus)) {
    EXPECT_EQ(WEXITSTATUS(wstatus), 0);
    return true;
  }
  return false;
}

TEST(CreateCrash, KilledAtEveryStatementLeavesNothingHalfMade) {
  EnsureApplication();
  size_t listed = 0;
  int64_t point = 1;
  for (; point < 2000; ++point) {
    const bool finished = CreateInChild(point);
    ASSERT_NO_FATAL_FAILURE(ExpectOnlyWholeDatabases(&listed));
    if (HasFailure()) break;
    if (finished) break;  // past its last statement: created whole
    EXPECT_EQ(listed, 0u) << "killed at statement " << point;
  }
  EXPECT_GT(point, 20) << "the creation ran fewer statements than seeding needs";
  EXPECT_EQ(listed, 1u);
}

TEST(CreateCrash, KilledAtRandomMomentsLeavesWholeDatabasesOnly) {
  EnsureApplication();
  // Kills spread over one and a half times what a whole creation took once
  // here. How far a child gets before its kill depends on the machine's
  // load, so the spread follows what the rounds show: it widens after a
  // round killed before its end and narrows after one that finished, until
  // the rounds have shown both. Only the whole-or-nothing check judges.
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(CreateInChild(0));
  const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  int spread = static_cast<int>(whole.count() * 3 / 2) + 1000;
  std::mt19937 random(20261214);
  size_t listed = 0;
  int finished = 0, killed = 0;
  for (int round = 0; round < 25 || finished == 0 || killed == 0; ++round) {
    ASSERT_LT(round, 2000) << "no spread of kills gave both a finished and a killed creation";
    if (CreateInChild(0, std::uniform_int_distribution<int>(0, spread)(random))) {
      ++finished;
      spread = std::max(1000, spread * 3 / 4);
    } else {
      ++killed;
      spread += spread / 4;
    }
    ASSERT_NO_FATAL_FAILURE(ExpectOnlyWholeDatabases(&listed));
    if (HasFailure()) break;
  }
}

}  // namespace
