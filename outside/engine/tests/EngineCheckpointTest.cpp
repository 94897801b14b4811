// A large batch's log goes back into the database file on the
// checkpointer's thread, after the commit has answered: the committing
// thread copies nothing, and every committed write is there for a fresh
// process throughout, before the copy, while it is held and after it.
#include "ChildProcess.h"
#include "EngineSeams.h"
#include "EngineStatus.h"
#include "EngineTestRecord.h"
#include "Gate.h"
#include "ULDAEngine.h"
#include "WalCheckpointer.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

namespace {

// Some 5 MB of log: past the thousand pages at which SQLite copies a log
// back at the commit itself.
constexpr int kRecords = 2500;

// Holds the checkpointer's thread where it is about to copy, until go;
// ended tells when a copy is over. It lives as long as the process: the
// checkpointer's thread may still be inside a gate's Open when the test's
// wait on it returns.
class CCheckpointHold {
 public:
  CCheckpointHold() {
    Current() = this;
    EngineSeams::SetHook(&AtPoint);
  }
  // The checkpointer goes on unheld from now.
  void Release() {
    go.Open();
    EngineSeams::SetHook(nullptr);
    Current() = nullptr;
  }
  CCheckpointHold(const CCheckpointHold&) = delete;
  CCheckpointHold& operator=(const CCheckpointHold&) = delete;

  korvtest::CGate reached, go, ended;
  std::atomic<bool> onTestThread{false};

 private:
  static CCheckpointHold*& Current() {
    static CCheckpointHold* current = nullptr;
    return current;
  }
  static void AtPoint(EngineSeams::CPoint point) {
    CCheckpointHold* hold = Current();
    if (!hold) return;
    if (point == EngineSeams::CPoint::kCheckpointStarts) {
      if (std::this_thread::get_id() == hold->m_test) hold->onTestThread = true;
      hold->reached.Open();
      hold->go.Wait();
    } else if (point == EngineSeams::CPoint::kCheckpointEnds) {
      hold->ended.Open();
    }
  }
  const std::thread::id m_test = std::this_thread::get_id();
};

// The records a fresh process counts in the file (-1 when it cannot).
int CountedByAFreshProcess(const std::string& file) {
  korvtest::CChildProcess child([&](korvtest::CChildProcess& self) {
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
    // The count, a byte at a time: hundreds.
    self.Tell(static_cast<char>(n / 100));
    self.Tell(static_cast<char>(n % 100));
    return n >= 0;
  });
  const int hundreds = child.Heard();
  const int rest = child.Heard();
  return child.Wait() == 0 ? hundreds * 100 + rest : -1;
}

TEST(EngineCheckpoint, ALargeBatchIsCopiedIntoTheFileOffTheCommittingThreadAndStaysVisible) {
  // A thousand pages are "large" here; the suite's threshold is some 16 MB.
  walcheckpoint::SetHandOffFrames(walcheckpoint::kCheckpointFrames);
  CULDAEngine engine;
  int32_t db = 0;
  ASSERT_EQ(engine.Create("ckpt", &db), ENG_OK);
  std::string file;
  ASSERT_TRUE(engine.GetDBLocation(db, 1, file));
  const auto fileSizeBefore = std::filesystem::file_size(file);
  {
    static CCheckpointHold hold;
    struct CRelease {
      ~CRelease() { hold.Release(); }
    } release;
    ASSERT_EQ(engine.FukuroLockOpen(db, 0x300B), ENG_OK);
    const std::string text(2000, 'm');
    for (int i = 0; i < kRecords; ++i) Store(engine, db, 0x300B, CTestRecord().Kind(0x501).Text("MEMO", text).Stamp());
    ASSERT_EQ(engine.FukuroClose(db, 0x300B), ENG_OK);  // the commit has answered
    // Nothing is copied yet (the checkpointer is held before its copy): the
    // file is as it was, the log holds the batch.
    ASSERT_EQ(std::filesystem::file_size(file), fileSizeBefore) << "the commit copied its log into the file itself";
    ASSERT_TRUE(hold.reached.Wait());
    EXPECT_FALSE(hold.onTestThread) << "the committing thread copied the log itself";
    EXPECT_EQ(CountedByAFreshProcess(file), kRecords);
    EXPECT_TRUE(walcheckpoint::Busy(file));
    hold.go.Open();
    ASSERT_TRUE(hold.ended.Wait());
  }
  // Copied: the file holds the batch, and still every record is read.
  EXPECT_GT(std::filesystem::file_size(file), fileSizeBefore);
  EXPECT_EQ(CountedByAFreshProcess(file), kRecords);
  walcheckpoint::SetHandOffFrames(0);
}

}  // namespace
