// Transactions and crashes: a lock-open batch lands whole when its outermost
// lock-open closes, a write outside one at once, and a process killed at any
// moment leaves a sound database with whole batches only.
#include "EngineStatus.h"
#include "EngineTestRecord.h"
#include "ULDAEngine.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <random>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Records as another process sees them: committed ones only.
int CommittedRecords(const std::string& file) {
  sqlite3* db = nullptr;
  int n = -1;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM records", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      n = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return n;
}

TEST(EngineDurability, BatchCommitsWhenTheOutermostLockOpenCloses) {
  CULDAEngine engine;
  int32_t db = 0;
  ASSERT_EQ(engine.Create("db", &db), ENG_OK);
  std::string file;
  ASSERT_TRUE(engine.GetDBLocation(db, 1, file));

  Store(engine, db, 0x300B, CTestRecord().Kind(0x501).Stamp());  // no lock-open: at once
  EXPECT_EQ(CommittedRecords(file), 1);

  ASSERT_EQ(engine.FukuroLockOpen(db, 0x3005), ENG_OK);
  ASSERT_EQ(engine.FukuroLockOpen(db, 0x3004), ENG_OK);
  Store(engine, db, 0x3005, Schedule("a", "20260101", "20260101"));
  Store(engine, db, 0x3004, Schedule("b", "20260101", "20260102", 0x202));
  ASSERT_EQ(engine.FukuroClose(db, 0x3004), ENG_OK);
  EXPECT_EQ(CommittedRecords(file), 1);
  ASSERT_EQ(engine.FukuroClose(db, 0x3005), ENG_OK);
  EXPECT_EQ(CommittedRecords(file), 3);
}

constexpr int kBatch = 5;

// The child: batches of kBatch records, each batch one lock-open; reports a
// batch number through the pipe once its close (the commit) returned.
[[noreturn]] void WriteBatches(int32_t db, int firstBatch, int reportFd) {
  CULDAEngine engine;
  for (int batch = firstBatch;; ++batch) {
    if (engine.FukuroLockOpen(db, 0x3005) != ENG_OK) _exit(2);
    for (int i = 0; i < kBatch; ++i) {
      int32_t id = 0;
      CTestRecord r = Schedule(std::to_string(batch), "20260101", "20260101");
      if (engine.PutTip(db, 0x3005, &id, r.Fields()) != ENG_OK) _exit(3);
    }
    if (engine.FukuroClose(db, 0x3005) != ENG_OK) _exit(4);
    if (::write(reportFd, &batch, sizeof batch) != sizeof batch) _exit(5);
  }
}

TEST(EngineDurability, KilledWriterLeavesWholeBatchesOnly) {
  int32_t db = 0;
  {
    CULDAEngine engine;  // made, then let go, so that no connection crosses the fork
    ASSERT_EQ(engine.Create("crash", &db), ENG_OK);
  }
  std::mt19937 random(20261214);
  std::set<int> reported;
  for (int round = 0; round < 8; ++round) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      WriteBatches(db, round * 100000, fds[1]);
    }
    ::close(fds[1]);
    // The kill comes once a batch has committed (the pipe says so, however
    // slow the machine), at a random moment of the batches after it.
    int first = 0;
    ASSERT_EQ(::read(fds[0], &first, sizeof first), static_cast<ssize_t>(sizeof first));
    reported.insert(first);
    ::usleep(std::uniform_int_distribution<int>(0, 20000)(random));
    ::kill(child, SIGKILL);
    int wstatus = 0;
    ::waitpid(child, &wstatus, 0);
    ASSERT_TRUE(WIFSIGNALED(wstatus)) << "the writer stopped by itself: " << WEXITSTATUS(wstatus);
    int batch = 0;
    while (::read(fds[0], &batch, sizeof batch) == sizeof batch) reported.insert(batch);
    ::close(fds[0]);

    CULDAEngine engine;
    ASSERT_EQ(engine.DBCheck(db), ENG_OK);
    int32_t count = 0;
    ASSERT_EQ(engine.GetTipList(db, 0x3005, nullptr, &count), ENG_OK);
    std::vector<int32_t> ids(count + 1);
    ASSERT_EQ(engine.GetTipList(db, 0x3005, ids.data(), &count), ENG_OK);
    std::map<int, int> perBatch;
    for (int i = 0; i < count; ++i) {
      const auto record = ReadById(engine, db, ids[i]);
      ASSERT_TRUE(record);
      ++perBatch[std::stoi(ValueOf(*record, "MEMO"))];
    }
    for (const auto& [b, n] : perBatch) EXPECT_EQ(n, kBatch) << "batch " << b << " is partly there";
    for (int b : reported) EXPECT_EQ(perBatch.count(b), 1u) << "committed batch " << b << " is lost";
    int32_t inBox = 0;
    ASSERT_EQ(engine.GetFukuroSize(db, 0x3003, &inBox), ENG_OK);
    EXPECT_EQ(inBox, count);  // the derived box moved with every batch
  }
  EXPECT_GE(reported.size(), 8u);
}

}  // namespace
