// Engine instances of one process: one instance's write is never part of
// another's batch. Every count here is taken through a connection of the
// test's own, which sees committed rows only.
#include "EngineSeams.h"
#include "EngineStatus.h"
#include "EngineTestRecord.h"
#include "Gate.h"
#include "Sql.h"
#include "ThreadsJoined.h"
#include "ULDAEngine.h"
#include "WindowMessages.h"

#include <QCoreApplication>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Committed records stored in a folder, as another program sees them.
int CommittedIn(const std::string& file, int32_t folder) {
  sqlite3* db = nullptr;
  int n = -1;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM records WHERE home=?1", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_bind_int(st, 1, folder) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      n = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return n;
}

int32_t PutTip(CULDAEngine& engine, int32_t db, int32_t folder, const std::string& memo) {
  CTestRecord r = CTestRecord().Kind(0x501).Text("MEMO", memo);
  int32_t id = 0;
  return engine.PutTip(db, folder, &id, r.Fields());
}

// Holds the first thread other than the test's that begins to wait for
// another connection's lock (the engine's seam) right there: the test hears
// that it waits (reached) and lets it go on (go), so that what it does
// meanwhile happens while the other thread surely waits. Made after the
// fork in a child.
class CLockWaitHold {
 public:
  CLockWaitHold() {
    Current() = this;
    EngineSeams::SetHook(&AtPoint);
  }
  ~CLockWaitHold() {
    EngineSeams::SetHook(nullptr);
    go.Open();
    Current() = nullptr;
  }
  CLockWaitHold(const CLockWaitHold&) = delete;
  CLockWaitHold& operator=(const CLockWaitHold&) = delete;

  korvtest::CGate reached, go;

 private:
  static CLockWaitHold*& Current() {
    static CLockWaitHold* current = nullptr;
    return current;
  }
  static void AtPoint(EngineSeams::CPoint point) {
    CLockWaitHold* hold = Current();
    if (point != EngineSeams::CPoint::kLockWait || !hold || std::this_thread::get_id() == hold->m_test) return;
    if (hold->m_held.exchange(true)) return;
    hold->reached.Open();
    hold->go.Wait();
  }

  const std::thread::id m_test = std::this_thread::get_id();
  std::atomic<bool> m_held{false};
};

class EngineInstances : public ::testing::Test {
 protected:
  void SetUp() override {
    CULDAEngine maker;  // let go again, so that no connection crosses a fork
    ASSERT_EQ(maker.Create("db", &m_db), ENG_OK);
    ASSERT_TRUE(maker.GetDBLocation(m_db, 1, m_file));
  }
  void TearDown() override {
    SqlFaults::Clear();
    CSqlConnection::SetBusyTimeout(5000);
  }

  int32_t m_db = 0;
  std::string m_file;
};

// B writes on another thread while A's batch is open: B's call waits for the
// batch and answers once its own write is committed, whatever A does after.
TEST_F(EngineInstances, WriteBesideAnOpenBatchIsCommittedWhenItAnswers) {
  CULDAEngine a;
  ASSERT_EQ(a.FukuroLockOpen(m_db, 0x3005), ENG_OK);
  ASSERT_EQ(PutTip(a, m_db, 0x3005, "a"), ENG_OK);
  std::atomic<int> status{-1}, seen{-1};
  CLockWaitHold hold;
  korvtest::CJoinedThread writer(
      [&] {
        CULDAEngine b;
        status = PutTip(b, m_db, 0x300B, "b");
        seen = CommittedIn(m_file, 0x300B);  // at once, before anything else happens
        hold.reached.Open();                 // a write that never waited: the test sees it answered
      },
      [&] { hold.go.Open(); });
  ASSERT_TRUE(hold.reached.Wait());
  EXPECT_EQ(status.load(), -1) << "B's write did not wait for A's batch";
  EXPECT_EQ(CommittedIn(m_file, 0x3005), 0);  // A's batch is not committed yet
  // B, held in its wait all through A's close, is let go (the join's
  // release) once A's batch has ended.
  ASSERT_EQ(a.FukuroClose(m_db, 0x3005), ENG_OK);
  writer.Join();
  EXPECT_EQ(status.load(), ENG_OK);
  EXPECT_EQ(seen.load(), 1);
  EXPECT_EQ(CommittedIn(m_file, 0x3005), 1);
}

// On the batch's own thread a second instance cannot wait for the batch: its
// write answers busy at once and loses nothing; once the batch is closed the
// same write goes through.
TEST_F(EngineInstances, WriteOnTheBatchThreadIsBusyAtOnce) {
  CULDAEngine a, b;
  ASSERT_EQ(a.FukuroLockOpen(m_db, 0x3005), ENG_OK);
  SqlFaults::Clear();
  EXPECT_EQ(PutTip(b, m_db, 0x300B, "b"), ENGERR_BUSY);
  EXPECT_EQ(b.FukuroLockOpen(m_db, 0x300B), ENGERR_BUSY);
  EXPECT_EQ(b.FukuroClose(m_db, 0x300B), ENG_OK);
  // Gave up when it met the lock, allowing itself no wait at all.
  EXPECT_EQ(SqlFaults::LongestWaitAllowed(), 0) << "waited for a batch of its own thread";
  ASSERT_EQ(PutTip(a, m_db, 0x3005, "a"), ENG_OK);
  ASSERT_EQ(a.FukuroClose(m_db, 0x3005), ENG_OK);
  EXPECT_EQ(PutTip(b, m_db, 0x300B, "b"), ENG_OK);
  EXPECT_EQ(CommittedIn(m_file, 0x300B), 1);
  EXPECT_EQ(CommittedIn(m_file, 0x3005), 1);
}

// Another process's batch: the write waits up to the busy time-out, then
// answers busy (and writes nothing).
TEST_F(EngineInstances, WriteAnswersBusyWhenAnotherProcessKeepsItsBatch) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  std::fflush(nullptr);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    CULDAEngine holder;
    if (holder.FukuroLockOpen(m_db, 0x3005) != ENG_OK) _exit(2);
    const char go = 1;
    if (::write(ready[1], &go, 1) != 1) _exit(3);
    ::pause();  // until killed
    _exit(0);
  }
  char go = 0;
  ASSERT_EQ(::read(ready[0], &go, 1), 1);
  CSqlConnection::SetBusyTimeout(300);
  CULDAEngine b;
  EXPECT_EQ(PutTip(b, m_db, 0x300B, "b"), ENGERR_BUSY);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  EXPECT_EQ(CommittedIn(m_file, 0x300B), 0);
  EXPECT_EQ(PutTip(b, m_db, 0x300B, "b"), ENG_OK);  // the killed holder left nothing locked
  EXPECT_EQ(CommittedIn(m_file, 0x300B), 1);
}

// A child process writes through B while A's batch is open and ends at once
// when B's call answers: B's record is there afterwards.
TEST_F(EngineInstances, WriteReportedDoneSurvivesAnExitRightAfterIt) {
  std::fflush(nullptr);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    CULDAEngine a;
    if (a.FukuroLockOpen(m_db, 0x3005) != ENG_OK || PutTip(a, m_db, 0x3005, "a") != ENG_OK) _exit(2);
    CLockWaitHold hold;
    std::thread writer([&] {
      CULDAEngine b;
      const bool written = PutTip(b, m_db, 0x300B, "b") == ENG_OK;
      // No close, no destructor, no commit of A's; 5: it never waited for A's batch.
      _exit(!written ? 3 : hold.reached.IsOpen() ? 0 : 5);
    });
    if (hold.reached.Wait()) {
      a.FukuroClose(m_db, 0x3005);
      hold.go.Open();
    }
    writer.join();  // never returns: the writer ends the process
    _exit(4);
  }
  int wstatus = 0;
  ASSERT_EQ(::waitpid(child, &wstatus, 0), child);
  ASSERT_TRUE(WIFEXITED(wstatus));
  ASSERT_EQ(WEXITSTATUS(wstatus), 0);
  EXPECT_EQ(CommittedIn(m_file, 0x300B), 1);
}

// A's batch fails at its commit (injected): A's writes are gone, B's write,
// made while A's batch was open, stays.
TEST_F(EngineInstances, FailingBatchCommitTakesNoOtherWriteWithIt) {
  CULDAEngine a;
  ASSERT_EQ(a.FukuroLockOpen(m_db, 0x3005), ENG_OK);
  ASSERT_EQ(PutTip(a, m_db, 0x3005, "a"), ENG_OK);
  std::atomic<int> status{-1};
  CLockWaitHold hold;
  korvtest::CJoinedThread writer(
      [&] {
        CULDAEngine b;
        status = PutTip(b, m_db, 0x300B, "b");
        hold.reached.Open();  // a write that never waited: the test sees it answered
      },
      [&] { hold.go.Open(); });
  ASSERT_TRUE(hold.reached.Wait());
  EXPECT_EQ(status.load(), -1) << "B's write did not wait for A's batch";
  SqlFaults::Clear();
  SqlFaults::FailCommit(1);
  EXPECT_NE(a.FukuroClose(m_db, 0x3005), ENG_OK);
  SqlFaults::Clear();
  writer.Join();
  EXPECT_EQ(status.load(), ENG_OK);
  EXPECT_EQ(CommittedIn(m_file, 0x3005), 0);
  EXPECT_EQ(CommittedIn(m_file, 0x300B), 1);
  EXPECT_EQ(a.DBCheck(m_db), ENG_OK);
}

// A database deleted through one instance is gone for the others too, at
// their next call, though they had it open.
TEST_F(EngineInstances, DeleteReachesOtherInstancesConnections) {
  CULDAEngine a, b;
  ASSERT_EQ(PutTip(b, m_db, 0x300B, "b"), ENG_OK);
  ASSERT_EQ(a.Delete(m_db), ENG_OK);
  EXPECT_EQ(PutTip(b, m_db, 0x300B, "again"), ENGERR_NODB);
  EXPECT_NE(::access(m_file.c_str(), F_OK), 0);
}

// A window that reads each record it is told of through its own instance,
// at the moment the notice arrives.
class CReadingReceiver : public QObject {
 public:
  CReadingReceiver(CULDAEngine& engine, int32_t db) : m_engine(engine), m_db(db) {}
  bool event(QEvent* e) override {
    if (e->type() != CWinMessageEvent::eventType()) return QObject::event(e);
    auto* m = static_cast<CWinMessageEvent*>(e);
    if (m->message() != RegisterWindowMessage("ULDA_ON_ADVISE_DATA")) return true;
    for (const CChkItem* item : *reinterpret_cast<const CTipIDList*>(m->lParam())) {
      ++told;
      if (ReadById(m_engine, m_db, item->m_tipId)) ++found;
    }
    m_engine.FreeAdviseData(static_cast<int32_t>(m->wParam()));
    return true;
  }
  int told = 0, found = 0;

 private:
  CULDAEngine& m_engine;
  int32_t m_db;
};

// Notices handed on while the batch is open wait for its commit (until then
// no other instance could read what they name), and go with a failed one.
TEST_F(EngineInstances, NoticesOfABatchGoOutWhenItCommits) {
  static int argc = 1;
  static char name[] = "uldaengine_tests";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  CULDAEngine reader, writer;
  CReadingReceiver window(reader, m_db);
  ASSERT_EQ(reader.Init(&window), ENG_OK);
  CTipIDList registration;
  CChkItem folder(m_db, 0x300B, 0);
  registration.Add(&folder);
  ASSERT_EQ(reader.SetAdviseData(&registration), ENG_OK);

  for (const bool fail : {false, true}) {
    SCOPED_TRACE(fail ? "failed commit" : "commit");
    window.told = window.found = 0;
    ASSERT_EQ(writer.FukuroLockOpen(m_db, 0x300B), ENG_OK);
    ASSERT_EQ(PutTip(writer, m_db, 0x300B, "noticed"), ENG_OK);
    ASSERT_EQ(writer.BeginAdviseData(), ENG_OK);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.told, 0) << "told of a write nobody can read yet";
    SqlFaults::Clear();
    if (fail) SqlFaults::FailCommit(1);
    EXPECT_EQ(writer.FukuroClose(m_db, 0x300B) == ENG_OK, !fail);
    SqlFaults::Clear();
    ASSERT_EQ(writer.BeginAdviseData(), ENG_OK);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.told, fail ? 0 : 1);
    EXPECT_EQ(window.found, window.told);
  }
  reader.DelAdviseData(&registration);
}

// A folder's hold for a run: one holder at a time, whether the other is an
// instance of this process or another process; the holder's release, its
// end or its process's end (however it ends) lets the next one in. Other
// folders and other databases are held apart.
TEST_F(EngineInstances, AFolderHoldHasOneHolderAmongInstancesAndProcesses) {
  CULDAEngine a, b;
  ASSERT_EQ(a.HoldFolder(m_db, 0x3010), ENG_OK);
  EXPECT_EQ(b.HoldFolder(m_db, 0x3010), ENGERR_BUSY);
  EXPECT_EQ(a.HoldFolder(m_db, 0x3010), ENGERR_BUSY) << "one holder held it twice";
  EXPECT_EQ(b.HoldFolder(m_db, 0x300F), ENG_OK) << "another folder of the database was held too";
  EXPECT_EQ(b.HoldFolder(m_db + 1000, 0x3010), ENGERR_NODB);
  EXPECT_EQ(b.ReleaseFolder(m_db, 0x3010), ENGERR_BADARG) << "a hold let go by one that does not hold it";
  ASSERT_EQ(a.ReleaseFolder(m_db, 0x3010), ENG_OK);
  ASSERT_EQ(b.HoldFolder(m_db, 0x3010), ENG_OK);
  ASSERT_EQ(b.ReleaseFolder(m_db, 0x3010), ENG_OK);
  {
    CULDAEngine ended;
    ASSERT_EQ(ended.HoldFolder(m_db, 0x3010), ENG_OK);
  }
  ASSERT_EQ(b.HoldFolder(m_db, 0x3010), ENG_OK) << "an instance's end left its hold behind";
  ASSERT_EQ(b.ReleaseFolder(m_db, 0x3010), ENG_OK);

  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  std::fflush(nullptr);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    CULDAEngine holder;
    const char held = holder.HoldFolder(m_db, 0x3010) == ENG_OK ? 'h' : 'f';
    if (::write(ready[1], &held, 1) != 1) _exit(3);
    ::pause();  // until killed
    _exit(0);
  }
  char held = 0;
  ASSERT_EQ(::read(ready[0], &held, 1), 1);
  EXPECT_EQ(held, 'h');
  EXPECT_EQ(b.HoldFolder(m_db, 0x3010), ENGERR_BUSY) << "another process's hold was not seen";
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  EXPECT_EQ(b.HoldFolder(m_db, 0x3010), ENG_OK) << "a killed holder left its hold behind";
}

}  // namespace
