#include "KitDatabases.h"

#include "TestEnv.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

TEST(KitDatabases, FirstStartMakesTheDefaultDatabaseOnceAndKeepsIt) {
  int32_t db = 0;
  {
    CKitDatabases dbs;
    ASSERT_TRUE(dbs.Ready());
    ASSERT_TRUE(dbs.AllIds().empty());
    std::string error;
    db = dbs.EnsureDefault(&error);
    EXPECT_TRUE(error.empty()) << error;
    ASSERT_NE(db, 0);
    EXPECT_EQ(dbs.AllIds(), std::vector<int32_t>{db});
    EXPECT_EQ(dbs.Name(db), CKitDatabases::DefaultName());
  }
  // The next start in the same data folder finds it and makes no other.
  CKitDatabases again;
  std::string error;
  EXPECT_EQ(again.EnsureDefault(&error), db);
  EXPECT_TRUE(error.empty()) << error;
  EXPECT_EQ(again.AllIds().size(), 1u);
}

// Two suites started together on an empty data folder: exactly one of them
// makes the first database, and both start on it.
TEST(KitDatabases, SuitesStartingTogetherMakeOneDatabase) {
  for (int round = 0; round < 6; ++round) {
    const std::string folder = korvtest::TestDir() + "/round" + std::to_string(round);
    ::setenv(korvtest::kDataDirEnv, (folder + "/data").c_str(), 1);
    ::setenv(korvtest::kRegistryEnv, (folder + "/registry.ini").c_str(), 1);
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    std::fflush(nullptr);
    pid_t children[2];
    for (pid_t& child : children) {
      child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        ::close(go[1]);
        char c = 0;
        if (::read(go[0], &c, 1) != 0) _exit(5);  // released together when the pipe closes
        CKitDatabases dbs;
        std::string error;
        _exit(dbs.Ready() && dbs.EnsureDefault(&error) != 0 && error.empty() ? 0 : 3);
      }
    }
    ::close(go[0]);
    ::close(go[1]);
    for (pid_t child : children) {
      int wstatus = 0;
      ASSERT_EQ(::waitpid(child, &wstatus, 0), child);
      ASSERT_TRUE(WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 0) << "round " << round;
    }
    CKitDatabases dbs;
    EXPECT_EQ(dbs.AllIds().size(), 1u) << "round " << round;
  }
}
