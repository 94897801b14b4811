// Failure paths: every write call, failed at each of its statements in turn
// and at its commit (the SQL layer's fault seam), answers an error and
// leaves the database as it was, byte for byte as another connection reads
// it. A call that succeeded although its armed statement was reached would
// have swallowed a failure: that fails the test too.
#include "EngineStatus.h"
#include "EngineTestRecord.h"
#include "Sql.h"
#include "ULDAEngine.h"
#include "WindowMessages.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QLoggingCategory>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sys/stat.h>

namespace {

// Every table of the database file, row by row, read through a connection
// of the test's own.
std::string Dump(const std::string& file) {
  sqlite3* db = nullptr;
  std::string out;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return "cannot open";
  for (const char* table : {"folders", "records", "members", "trash", "settings", "meta", "orders", "entries", "tallies"}) {
    out += std::string("[") + table + "]\n";
    sqlite3_stmt* st = nullptr;
    const std::string sql = std::string("SELECT * FROM ") + table + " ORDER BY 1, 2";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return "cannot read " + sql;
    while (sqlite3_step(st) == SQLITE_ROW) {
      for (int c = 0; c < sqlite3_column_count(st); ++c) {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(st, c));
        out.append(p ? p : "<null>", p ? static_cast<size_t>(sqlite3_column_bytes(st, c)) : 6);
        out += '|';
      }
      out += '\n';
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return out;
}

class EngineFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    // The failures the test provokes are logged, as real ones would be.
    QLoggingCategory::setFilterRules("korvastel.engine.warning=true");
    ASSERT_EQ(engine.Create("faults", &db), ENG_OK);
    ASSERT_TRUE(engine.GetDBLocation(db, 1, file));
    r1 = Store(engine, db, 0x3005, Schedule("one", "20260101", "20260101"));
    r2 = Store(engine, db, 0x300B, CTestRecord().Kind(0x501).Text("MEMO", "two").Stamp());
    r3 = Store(engine, db, 0x3005, Schedule("three", "20260102", "20260102"));
    gone = Store(engine, db, 0x300B, CTestRecord().Kind(0x501).Text("MEMO", "gone").Stamp());
    ASSERT_EQ(engine.FukuroCreate(db, &box, "box", 0), ENG_OK);
    const int32_t ref[] = {r1, 0};
    ASSERT_EQ(engine.PutTipToFukuro(db, box, ref), ENG_OK);
    const int32_t removed[] = {gone, 0};
    ASSERT_EQ(engine.RemoveTip(db, 0x300B, removed), ENG_OK);
    ASSERT_TRUE(r1 && r2 && r3 && gone);
  }
  void TearDown() override {
    SqlFaults::Clear();
    QLoggingCategory::setFilterRules("");
  }

  // Runs call with its nth statement failing, for n = 1, 2, ... until the
  // call runs without reaching the armed statement; then with its commits
  // failing. Every failure must leave the dump as it was.
  void CheckFailurePoints(const char* name, const std::function<int32_t()>& call) {
    SCOPED_TRACE(name);
    for (int64_t n = 1;; ++n) {
      ASSERT_LT(n, 200) << "no end to the statements";
      const std::string before = Dump(file);
      SqlFaults::Clear();
      SqlFaults::FailStatement(n);
      const int32_t status = call();
      const int64_t ran = SqlFaults::Statements();
      SqlFaults::Clear();
      if (status == ENG_OK) {
        ASSERT_LT(ran, n) << "statement " << n << " failed but the call answered done";
        EXPECT_NE(Dump(file), before) << "the call wrote nothing";
        break;
      }
      EXPECT_EQ(Dump(file), before) << "statement " << n << " failed, status " << status << ": the call left a trace";
      if (::testing::Test::HasFailure()) return;
    }
  }

  // The call's commit fails (calls that commit through one statement have
  // none: their statement is their commit, failed above).
  void CheckFailedCommit(const char* name, const std::function<int32_t()>& call) {
    SCOPED_TRACE(name);
    const std::string before = Dump(file);
    SqlFaults::Clear();
    SqlFaults::FailCommit(1);
    const int32_t status = call();
    const int64_t commits = SqlFaults::Commits();
    SqlFaults::Clear();
    if (commits == 0) return;
    EXPECT_NE(status, ENG_OK);
    EXPECT_EQ(Dump(file), before);
  }

  static int32_t Ok(bool answer) { return answer ? ENG_OK : ENGERR_IO; }

  CULDAEngine engine;
  int32_t db = 0, r1 = 0, r2 = 0, r3 = 0, gone = 0, box = 0;
  std::string file;
};

TEST_F(EngineFaults, EveryWriteCallFailsWholeAtEveryStatementAndAtItsCommit) {
  CTestRecord fresh = Schedule("new", "20260103", "20260103");
  CTestRecord changed = Schedule("changed", "20260104", "20260104");
  std::string cnd(29, '\0');
  cnd[0] = '1';
  cnd.replace(1, 4, "TCDY");
  cnd[6] = '7';
  cnd[7] = 'D';
  const std::string password(96, 'p');
  // Each call leaves what the next one needs.
  const std::vector<std::pair<const char*, std::function<int32_t()>>> calls = {
      {"PutTip new", [&] { int32_t id = 0; return engine.PutTip(db, 0x3005, &id, fresh.Fields()); }},
      {"ModifyTip", [&] { return engine.ModifyTip(db, 0x3005, r1, changed.Fields()); }},
      {"DupTip", [&] { int32_t id = 0; return engine.DupTip(db, box, &id, r1); }},
      {"PutTipToFukuro", [&] { const int32_t ids[] = {r2, r3, 0}; return engine.PutTipToFukuro(db, box, ids); }},
      {"RemoveTipFromFukuro", [&] { const int32_t ids[] = {r3, 0}; return engine.RemoveTipFromFukuro(db, box, ids); }},
      {"EmptyFukuro", [&] { return engine.EmptyFukuro(db, box); }},
      {"RemoveTip", [&] { const int32_t ids[] = {r3, 0}; return engine.RemoveTip(db, 0x3005, ids); }},
      {"UndoTip", [&] { const int32_t ids[] = {gone, 0}; return engine.UndoTip(db, ids); }},
      {"FukuroCreate", [&] { int32_t f = 0; return engine.FukuroCreate(db, &f, "made", 0); }},
      {"SetFukuroName", [&] { return engine.SetFukuroName(db, box, "renamed"); }},
      {"FukuroSort", [&] { return engine.FukuroSort(db, 0x3005, reinterpret_cast<const uint8_t*>(cnd.data())); }},
      {"SetPasswd", [&] { return engine.SetPasswd(db, password); }},
      {"EstFileWriteStr", [&] { return Ok(engine.EstFileWriteStr(db, "Section", "Key", "value")); }},
      {"Set1DayView", [&] { return Ok(engine.Set1DayView(db, 3)); }},
      {"FukuroDelete", [&] { return engine.FukuroDelete(db, box); }},
      {"batch of three", [&] {
         int32_t status = engine.FukuroLockOpen(db, 0x300B);
         if (status != ENG_OK) {
           engine.FukuroClose(db, 0x300B);
           return status;
         }
         for (int i = 0; i < 3 && status == ENG_OK; ++i) {
           CTestRecord r = CTestRecord().Kind(0x501).Text("MEMO", "batch").Stamp();
           int32_t id = 0;
           status = engine.PutTip(db, 0x300B, &id, r.Fields());
         }
         // A write failing inside the batch undoes itself only (the test
         // below); here the batch's own commit fails, and all of it goes.
         const int32_t closed = engine.FukuroClose(db, 0x300B);
         return status != ENG_OK ? status : closed;
       }},
  };
  for (const auto& [name, call] : calls) {
    CheckFailedCommit(name, call);
    if (std::string(name) != "batch of three") CheckFailurePoints(name, call);
    if (HasFailure()) return;
  }
  EXPECT_EQ(engine.DBCheck(db), ENG_OK);
}

// A write inside an open batch fails alone: the batch goes on, and what the
// caller wrote before it commits with the close.
TEST_F(EngineFaults, FailedWriteInsideABatchUndoesItselfOnly) {
  ASSERT_EQ(engine.FukuroLockOpen(db, 0x300B), ENG_OK);
  CTestRecord first = CTestRecord().Kind(0x501).Text("MEMO", "kept").Stamp();
  int32_t kept = 0;
  ASSERT_EQ(engine.PutTip(db, 0x300B, &kept, first.Fields()), ENG_OK);
  SqlFaults::Clear();
  SqlFaults::FailCommit(1);  // the release of the call's savepoint
  const int32_t ids[] = {r2, kept, 0};
  EXPECT_NE(engine.RemoveTip(db, 0x300B, ids), ENG_OK);
  SqlFaults::Clear();
  ASSERT_EQ(engine.FukuroClose(db, 0x300B), ENG_OK);
  EXPECT_TRUE(ReadById(engine, db, kept));
  EXPECT_TRUE(ReadById(engine, db, r2));
}

// A read that fails is a failure: never the end of the folder, never the
// next record in place of the one that could not be read, never "no such
// record". Each read call, with each of its statements failing in turn,
// either answers what it answers unfailed (having run fewer statements than
// the armed one) or answers the storage's failure.
TEST_F(EngineFaults, FailedReadsAnswerTheFailure) {
  // A sort condition of the folder's own (by start time, ascending).
  uint8_t kTimeOrder[29] = {};
  std::memcpy(kTimeOrder + 1, "TIME", 4);
  kTimeOrder[6] = '7';
  kTimeOrder[7] = 'A';
  const char* upcoming = "((TIME ACSPeriodBegin ((>= \"20260102\"))))";
  struct CRead {
    const char* name;
    std::function<void()> before;  // unarmed: opens, seeks, filters
    std::function<int32_t(int32_t*)> call;
    std::function<void()> after;
  };
  auto open = [&](int32_t folder) { return [this, folder] { ASSERT_EQ(engine.FukuroOpen(db, folder), ENG_OK); }; };
  auto close = [&](int32_t folder) { return [this, folder] { engine.FukuroClose(db, folder); }; };
  auto read = [&](int32_t folder, int32_t step) {
    return [this, folder, step](int32_t* id) {
      TIPRECORD r = nullptr;
      const int32_t status = engine.ReadTip(db, folder, step, id, &r);
      if (r) engine.ReleaseTip(db, r);
      return status;
    };
  };
  auto byId = [&](int32_t folder, int32_t rec) {
    return [this, folder, rec](int32_t* id) {
      TIPRECORD r = nullptr;
      const int32_t status = engine.GetTip(db, folder, rec, &r);
      *id = r ? rec : 0;
      if (r) engine.ReleaseTip(db, r);
      return status;
    };
  };
  const std::vector<CRead> reads = {
      {"ReadTip first", open(0x3005), read(0x3005, 1), close(0x3005)},
      {"ReadTip after a read",
       [&] {
         open(0x3005)();
         int32_t id = 0;
         ASSERT_EQ(read(0x3005, 1)(&id), ENG_OK);
       },
       read(0x3005, 1), close(0x3005)},
      {"ReadTip backwards from the end",
       [&] {
         open(0x3005)();
         ASSERT_EQ(engine.FukuroSeek(db, 0x3005, 0, 2, nullptr), ENG_OK);
       },
       read(0x3005, -1), close(0x3005)},
      {"ReadTip filtered",
       [&] {
         open(0x3003)();
         ASSERT_EQ(engine.TipSearch(db, 0x3003, upcoming, 1), ENG_OK);
       },
       read(0x3003, 1), close(0x3003)},
      {"ReadTip of a box", open(box), read(box, 1), close(box)},
      {"GetTip in its folder", [] {}, byId(0x3005, r3), [] {}},
      {"GetTip through a box that refers to it", [] {}, byId(box, r1), [] {}},
      {"GetFukuroSize", [] {}, [&](int32_t* n) { return engine.GetFukuroSize(db, 0x3003, n); }, [] {}},
      // A folder's name or sort condition that cannot be read is neither "no such folder" nor an empty one (a
      // window showed a box without its name; a read put an empty condition back over the folder's own).
      {"GetFukuroName", [] {},
       [&](int32_t* n) {
         std::string name;
         const int32_t status = engine.GetFukuroName(db, box, name);
         *n = name == "box" ? 1 : 0;
         return status;
       },
       [] {}},
      {"GetFukuroSortCnd", [&] { ASSERT_EQ(engine.FukuroSort(db, 0x3005, kTimeOrder), ENG_OK); },
       [&](int32_t* n) {
         uint8_t cnd[29] = {};
         const int32_t status = engine.GetFukuroSortCnd(db, 0x3005, cnd);
         *n = std::equal(cnd, cnd + 29, kTimeOrder) ? 1 : 0;
         return status;
       },
       [] {}},

      // A database list that cannot be read is no empty list.
      {"GetAllDBID", [] {}, [&](int32_t* n) { return engine.GetAllDBID(nullptr, n) ? ENG_OK : ENGERR_IO; }, [] {}},
      {"GetAllDBID with its status", [] {},
       [&](int32_t* n) {
         std::vector<int32_t> ids{-1};
         const int32_t status = engine.GetAllDBID(&ids);
         *n = status == ENG_OK && ids == std::vector<int32_t>{db} ? 1 : 0;
         return status;
       },
       [] {}},
  };
  for (const CRead& r : reads) {
    SCOPED_TRACE(r.name);
    r.before();
    int32_t expected = -1;
    ASSERT_EQ(r.call(&expected), ENG_OK);
    r.after();
    for (int64_t n = 1;; ++n) {
      ASSERT_LT(n, 200) << "no end to the statements";
      r.before();
      SqlFaults::Clear();
      SqlFaults::FailStatement(n);
      int32_t got = -1;
      const int32_t status = r.call(&got);
      const int64_t ran = SqlFaults::Statements();
      SqlFaults::Clear();
      r.after();
      if (status == ENG_OK) {
        EXPECT_LT(ran, n) << "statement " << n << " failed but the read answered done";
        EXPECT_EQ(got, expected);
        break;
      }
      EXPECT_EQ(status, ENGERR_IO) << "statement " << n;
      if (HasFailure()) return;
    }
  }
}

// A look that fails says nothing of what it looked for: an instance new to
// a database, whose opening of the file and look for a box fail in turn,
// never answers that the box does not exist (a window would take it for
// deleted) nor that the file is damaged (the user would be sent to a
// backup).
TEST_F(EngineFaults, AFailedLookIsNeitherAMissingFolderNorADamagedFile) {
  for (int64_t n = 1;; ++n) {
    ASSERT_LT(n, 200) << "no end to the statements";
    SCOPED_TRACE("statement " + std::to_string(n));
    CULDAEngine fresh;
    SqlFaults::Clear();
    SqlFaults::FailStatement(n);
    int32_t count = -1;
    const int32_t status = fresh.GetFukuroSize(db, box, &count);
    const int64_t ran = SqlFaults::Statements();
    SqlFaults::Clear();
    EXPECT_NE(status, ENGERR_NOFOLDER);
    EXPECT_NE(status, ENGERR_CORRUPT);
    if (status == ENG_OK) {
      EXPECT_EQ(count, 1);
    }
    if (ran < n) break;
  }
}

// A window that counts the change notices reaching it.
class CNoticeCounter : public QObject {
 public:
  explicit CNoticeCounter(CULDAEngine& engine) : m_engine(engine) {}
  bool event(QEvent* e) override {
    if (e->type() != CWinMessageEvent::eventType()) return QObject::event(e);
    auto* m = static_cast<CWinMessageEvent*>(e);
    if (m->message() != RegisterWindowMessage("ULDA_ON_ADVISE_DATA")) return true;
    items += reinterpret_cast<const CTipIDList*>(m->lParam())->GetSize();
    m_engine.FreeAdviseData(static_cast<int32_t>(m->wParam()));
    return true;
  }
  int items = 0;

 private:
  CULDAEngine& m_engine;
};

// A change of three records (one new, one changed, one removed) in a batch
// of two nested lock-opens, failed at each of its statements in turn and
// then abandoned, as a caller does when a step fails: nothing of it stays,
// as another connection reads the file, nothing can be written until the
// outermost close, which answers that the batch was abandoned, and no change
// notice goes out, not even of the steps that had succeeded.
TEST_F(EngineFaults, AbandonedBatchLeavesNothingAtEveryFailurePoint) {
  static int argc = 1;
  static char name[] = "uldaengine_tests";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  ASSERT_EQ(engine.BeginAdviseData(), ENG_OK);  // the set-up's writes go out first, to nobody
  CULDAEngine watcher;
  CNoticeCounter notices(watcher);
  ASSERT_EQ(watcher.Init(&notices), ENG_OK);
  CTipIDList watched;
  CChkItem memos(db, 0x300B, 0), schedules(db, 0x3005, 0), references(db, box, 0);
  for (CChkItem* item : {&memos, &schedules, &references}) watched.Add(item);
  ASSERT_EQ(watcher.SetAdviseData(&watched), ENG_OK);

  CTestRecord fresh = CTestRecord().Kind(0x501).Text("MEMO", "new").Stamp();
  CTestRecord changed = Schedule("changed", "20260104", "20260104");
  auto change = [&] {
    int32_t id = 0;
    int32_t status = engine.PutTip(db, 0x300B, &id, fresh.Fields());
    if (status == ENG_OK) status = engine.ModifyTip(db, 0x3005, r1, changed.Fields());
    const int32_t removed[] = {r3, 0};
    if (status == ENG_OK) status = engine.RemoveTip(db, 0x3005, removed);
    return status;
  };
  for (int64_t n = 1;; ++n) {
    SCOPED_TRACE(n);
    ASSERT_LT(n, 200) << "no end to the statements";
    const std::string before = Dump(file);
    ASSERT_EQ(engine.FukuroLockOpen(db, 0x300B), ENG_OK);
    ASSERT_EQ(engine.FukuroLockOpen(db, 0x3005), ENG_OK);
    SqlFaults::Clear();
    SqlFaults::FailStatement(n);
    const int32_t status = change();
    const bool reached = SqlFaults::Statements() >= n;
    SqlFaults::Clear();
    EXPECT_EQ(status == ENG_OK, !reached);
    // Abandoned from the inner open; past the last statement the change ran
    // whole, and the caller throws it away all the same.
    EXPECT_EQ(engine.AbandonBatch(db), ENG_OK);
    EXPECT_EQ(change(), ENGERR_ABANDONED);
    EXPECT_EQ(engine.FukuroClose(db, 0x3005), ENG_OK);
    EXPECT_EQ(Dump(file), before);
    EXPECT_EQ(engine.FukuroClose(db, 0x300B), ENGERR_ABANDONED);
    EXPECT_EQ(engine.BeginAdviseData(), ENG_OK);
    QCoreApplication::processEvents();
    EXPECT_EQ(Dump(file), before);
    EXPECT_EQ(notices.items, 0);
    if (HasFailure() || !reached) break;
  }
  EXPECT_EQ(engine.AbandonBatch(db), ENGERR_BADARG);  // no batch open
  // The next batch is a batch like any other: it lands, and is announced.
  const std::string before = Dump(file);
  ASSERT_EQ(engine.FukuroLockOpen(db, 0x300B), ENG_OK);
  ASSERT_EQ(engine.FukuroLockOpen(db, 0x3005), ENG_OK);
  EXPECT_EQ(change(), ENG_OK);
  EXPECT_EQ(engine.FukuroClose(db, 0x3005), ENG_OK);
  EXPECT_EQ(engine.FukuroClose(db, 0x300B), ENG_OK);
  EXPECT_EQ(engine.BeginAdviseData(), ENG_OK);
  QCoreApplication::processEvents();
  EXPECT_NE(Dump(file), before);
  EXPECT_GT(notices.items, 0);
  watcher.DelAdviseData(&watched);
}

// An engine whose folder cannot be made says so at Init, and every call
// answers a status instead of working on nothing.
TEST(EngineInit, FailsWhenTheFolderCannotBeMade) {
  const char* data = std::getenv("KORVASTEL_DATA_DIR");
  ASSERT_TRUE(data);
  const std::string blocker = std::string(data) + "/file";
  FILE* f = std::fopen(blocker.c_str(), "w");
  ASSERT_TRUE(f);
  std::fclose(f);
  const std::string saved = data;
  ::setenv("KORVASTEL_DATA_DIR", (blocker + "/data").c_str(), 1);
  {
    CULDAEngine engine;
    EXPECT_EQ(engine.Init(nullptr), ENGERR_IO);
    int32_t db = 0;
    EXPECT_EQ(engine.Create("x", &db), ENGERR_IO);
    int32_t count = 0;
    EXPECT_FALSE(engine.GetAllDBID(nullptr, &count));
  }
  ::setenv("KORVASTEL_DATA_DIR", saved.c_str(), 1);
  CULDAEngine engine;
  EXPECT_EQ(engine.Init(nullptr), ENG_OK);
}

}  // namespace
