// Calls from worker threads: instances on different threads share a
// database safely; their writes are serialised and none is lost.
#include "EngineStatus.h"
#include "EngineTestRecord.h"
#include "ULDAEngine.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(EngineThreads, WorkersWritingAndReadingOneDatabaseLoseNothing) {
  CULDAEngine main;
  int32_t db = 0;
  ASSERT_EQ(main.Create("db", &db), ENG_OK);
  constexpr int kPerWorker = 40;
  auto worker = [db](int32_t folder, bool batch, int* failures) {
    CULDAEngine engine;  // an import worker has a database object of its own
    if (batch && engine.FukuroLockOpen(db, folder) != ENG_OK) ++*failures;
    for (int i = 0; i < kPerWorker; ++i) {
      if (!Store(engine, db, folder,
                 Schedule(std::to_string(i), "20260101", "20260101", folder == 0x3004 ? 0x202 : 0x201)))
        ++*failures;
      int32_t n = 0;
      if (engine.GetFukuroSize(db, 0x3003, &n) != ENG_OK) ++*failures;
    }
    if (batch && engine.FukuroClose(db, folder) != ENG_OK) ++*failures;
  };
  int failA = 0, failB = 0;
  std::thread a(worker, 0x3005, true, &failA);
  std::thread b(worker, 0x3004, false, &failB);
  a.join();
  b.join();
  EXPECT_EQ(failA + failB, 0);
  int32_t n = 0;
  ASSERT_EQ(main.GetFukuroSize(db, 0x3003, &n), ENG_OK);
  EXPECT_EQ(n, 2 * kPerWorker);
  EXPECT_EQ(main.DBCheck(db), ENG_OK);
}

}  // namespace
