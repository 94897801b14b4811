// Calls that write many records inside a batch (a folder lock-open) cost in
// proportion to those records: twice the records, about twice the work.
//
// What grew faster than that hid inside SQLite. A call inside a batch writes
// inside a savepoint of its own, and every page it changes is copied once
// into the savepoint's journal, which the engine keeps in memory. A
// statement SQLite gives a statement journal of its own (one that may
// change several rows and stop half-way: a RETURNING clause is such a one)
// cuts that journal back to where the statement began when it ends, and
// SQLite's memory journal finds that place by walking from its start: every
// such statement walks over everything the call changed before it, and a
// call of a million references walked for half an hour.
//
// The walk leaves no count anywhere, so these tests make it visible: a
// watching file layer keeps SQLite's temporary files in files it watches
// (it leaves the engine's "temp_store=MEMORY" unsaid on its connections),
// where the same cut shows as the journal written again from that place.
// The work counted is the bytes the journal took plus, for every such
// return, the bytes from the journal's start to it: the walk the memory
// journal makes.
#include "EngineStatus.h"
#include "EngineTestRecord.h"
#include "Sql.h"
#include "ULDAEngine.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The counts of the watching layer (one at a time: it is registered as the
// process's default while a test runs).
struct CJournalWork {
  int64_t written = 0;     // bytes written to the journal
  int64_t walked = 0;      // bytes from the journal's start to each place it was written again from
  int64_t statements = 0;  // statements the engine ran (Sql.h)
  int64_t Journal() const { return written + walked; }
};

CJournalWork g_work;
sqlite3_vfs* g_real = nullptr;

struct CWatchedFile {
  sqlite3_file base;
  sqlite3_file* real;
  bool journal;
  int64_t end;  // how far the journal has been written
};

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<CWatchedFile*>(f)->real; }

int Close(sqlite3_file* f) {
  sqlite3_file* real = Real(f);
  return real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
}
int Read(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
  return Real(f)->pMethods->xRead(Real(f), out, amount, offset);
}
int Write(sqlite3_file* f, const void* in, int amount, sqlite3_int64 offset) {
  auto* w = reinterpret_cast<CWatchedFile*>(f);
  if (w->journal) {
    g_work.written += amount;
    if (offset < w->end) g_work.walked += offset;
    w->end = std::max<int64_t>(w->end, offset + amount);
  }
  return w->real->pMethods->xWrite(w->real, in, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); }
int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) {
  if (op == SQLITE_FCNTL_PRAGMA) {
    // Answered here, the pragma leaves the temporary files where this
    // layer sees them.
    char** words = static_cast<char**>(arg);
    if (words[1] && sqlite3_stricmp(words[1], "temp_store") == 0 && words[2]) return SQLITE_OK;
  }
  return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
  return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
  return Real(f)->pMethods->xUnfetch(Real(f), offset, page);
}

const sqlite3_io_methods kWatchedMethods = {3,           Close,       Read,       Write,  Truncate, Sync,
                                             FileSize,    Lock,        Unlock,     CheckReservedLock,
                                             FileControl, SectorSize,  DeviceCharacteristics,
                                             ShmMap,      ShmLock,     ShmBarrier, ShmUnmap, Fetch, Unfetch};

constexpr size_t kRealAt = (sizeof(CWatchedFile) + 15) & ~size_t{15};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  auto* w = reinterpret_cast<CWatchedFile*>(f);
  w->base.pMethods = nullptr;
  w->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + kRealAt);
  w->journal = (flags & SQLITE_OPEN_SUBJOURNAL) != 0;
  w->end = 0;
  const int rc = g_real->xOpen(g_real, name, w->real, flags, outFlags);
  if (w->real->pMethods) w->base.pMethods = &kWatchedMethods;
  return rc;
}
int Delete(sqlite3_vfs*, const char* name, int sync) { return g_real->xDelete(g_real, name, sync); }
int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return g_real->xAccess(g_real, name, flags, out); }
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
  return g_real->xFullPathname(g_real, name, n, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) { return g_real->xDlOpen(g_real, name); }
void DlError(sqlite3_vfs*, int n, char* out) { g_real->xDlError(g_real, n, out); }
void (*DlSym(sqlite3_vfs*, void* handle, const char* name))(void) { return g_real->xDlSym(g_real, handle, name); }
void DlClose(sqlite3_vfs*, void* handle) { g_real->xDlClose(g_real, handle); }
int Randomness(sqlite3_vfs*, int n, char* out) { return g_real->xRandomness(g_real, n, out); }
int Sleep(sqlite3_vfs*, int micro) { return g_real->xSleep(g_real, micro); }
int CurrentTime(sqlite3_vfs*, double* out) { return g_real->xCurrentTime(g_real, out); }
int GetLastError(sqlite3_vfs*, int n, char* out) { return g_real->xGetLastError(g_real, n, out); }
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return g_real->xCurrentTimeInt64(g_real, out); }

// Registered as the default for the connections a test's engine opens.
class CJournalWatch {
 public:
  CJournalWatch() {
    g_real = sqlite3_vfs_find(nullptr);
    m_vfs.iVersion = 2;
    m_vfs.szOsFile = static_cast<int>(kRealAt) + g_real->szOsFile;
    m_vfs.mxPathname = g_real->mxPathname;
    m_vfs.zName = "journalwatch";
    m_vfs.xOpen = Open;
    m_vfs.xDelete = Delete;
    m_vfs.xAccess = Access;
    m_vfs.xFullPathname = FullPathname;
    m_vfs.xDlOpen = DlOpen;
    m_vfs.xDlError = DlError;
    m_vfs.xDlSym = DlSym;
    m_vfs.xDlClose = DlClose;
    m_vfs.xRandomness = Randomness;
    m_vfs.xSleep = Sleep;
    m_vfs.xCurrentTime = CurrentTime;
    m_vfs.xGetLastError = GetLastError;
    m_vfs.xCurrentTimeInt64 = CurrentTimeInt64;
    sqlite3_vfs_register(&m_vfs, 1);
  }
  ~CJournalWatch() {
    sqlite3_vfs_unregister(&m_vfs);
    sqlite3_vfs_register(g_real, 1);
  }
  CJournalWatch(const CJournalWatch&) = delete;
  CJournalWatch& operator=(const CJournalWatch&) = delete;

 private:
  sqlite3_vfs m_vfs{};
};

std::vector<int32_t> Terminated(std::vector<int32_t> ids) {
  ids.push_back(0);
  return ids;
}

constexpr int32_t kMemos = 0x300B;

class EngineBatchWorkTest : public ::testing::Test {
 protected:
  void TearDown() override { engine.reset(); }

  // n memos written in a batch of their own.
  std::vector<int32_t> Memos(int32_t db, int n, int32_t folder = kMemos) {
    std::vector<int32_t> ids;
    EXPECT_EQ(engine->FukuroLockOpen(db, folder), ENG_OK);
    for (int i = 0; i < n; ++i)
      ids.push_back(Store(*engine, db, folder, CTestRecord().Kind(0x501).Text("MEMO", "memo " + std::to_string(i))));
    EXPECT_EQ(engine->FukuroClose(db, folder), ENG_OK);
    return ids;
  }
  int32_t Box(int32_t db) {
    int32_t box = 0;
    EXPECT_EQ(engine->PutKFl(db, &box, "box"), ENG_OK);
    return box;
  }
  int32_t Put(int32_t db, int32_t box, const std::vector<int32_t>& ids) {
    return engine->PutTipToFukuro(db, box, Terminated(ids).data());
  }
  // The work of the call a case makes for n records, inside a lock-open
  // of the memo folder, on a database of its own.
  using Setup = std::function<std::function<int32_t()>(int32_t db, int n)>;
  CJournalWork Counted(const Setup& setup, int n) {
    int32_t db = 0;
    EXPECT_EQ(engine->Create(("db" + std::to_string(n)).c_str(), &db), ENG_OK);
    const std::function<int32_t()> call = setup(db, n);
    EXPECT_EQ(engine->FukuroLockOpen(db, kMemos), ENG_OK);
    g_work = {};
    SqlFaults::Clear();
    EXPECT_EQ(call(), ENG_OK);
    CJournalWork work = g_work;
    work.statements = SqlFaults::Statements();
    EXPECT_EQ(engine->FukuroClose(db, kMemos), ENG_OK);
    return work;
  }

  CJournalWatch watch;  // before the engine: its connections open through it
  std::unique_ptr<CULDAEngine> engine = std::make_unique<CULDAEngine>();
};

TEST_F(EngineBatchWorkTest, ManyRecordsInOneBatchCostInProportion) {
  const struct {
    const char* name;
    Setup setup;
  } cases[] = {
      {"a box's references filed into a box that holds as many (a cabinet's merge)",
       [this](int32_t db, int n) {
         const int32_t box = Box(db), merged = Box(db);
         const std::vector<int32_t> added = Memos(db, n);
         EXPECT_EQ(Put(db, box, Memos(db, n)), ENG_OK);
         EXPECT_EQ(Put(db, merged, added), ENG_OK);
         return [this, db, box, added] { return Put(db, box, added); };
       }},
      {"references taken out of a box",
       [this](int32_t db, int n) {
         const int32_t box = Box(db);
         std::vector<int32_t> refs = Memos(db, 2 * n);
         EXPECT_EQ(Put(db, box, refs), ENG_OK);
         refs.resize(static_cast<size_t>(n));
         return [this, db, box, refs] { return engine->RemoveTipFromFukuro(db, box, Terminated(refs).data()); };
       }},
      {"records, some filed in a box, removed as an import is taken back",
       [this](int32_t db, int n) {
         std::vector<int32_t> ids = Memos(db, 2 * n);
         EXPECT_EQ(Put(db, Box(db), std::vector<int32_t>(ids.begin() + n / 2, ids.end())), ENG_OK);
         ids.resize(static_cast<size_t>(n));
         return [this, db, ids] { return engine->RemoveTip(db, kMemos, Terminated(ids).data()); };
       }},
      {"removed records with references put back",
       [this](int32_t db, int n) {
         const int32_t box = Box(db);
         const std::vector<int32_t> ids = Memos(db, n);
         EXPECT_EQ(Put(db, box, Memos(db, n)), ENG_OK);
         EXPECT_EQ(Put(db, box, ids), ENG_OK);
         EXPECT_EQ(engine->RemoveTip(db, kMemos, Terminated(ids).data()), ENG_OK);
         return [this, db, ids] { return engine->UndoTip(db, Terminated(ids).data()); };
       }},
      {"a box deleted with the records stored in it",
       [this](int32_t db, int n) {
         const int32_t box = Box(db);
         Memos(db, n, box);
         Memos(db, n);
         return [this, db, box] { return engine->FukuroDelete(db, box); };
       }},
  };
  // Large enough that the journal outgrows what SQLite keeps in memory
  // before it reaches a file.
  constexpr int kRecords = 4000;
  for (const auto& c : cases) {
    const CJournalWork once = Counted(c.setup, kRecords), twice = Counted(c.setup, 2 * kRecords);
    EXPECT_GT(once.written, 0) << c.name;
    EXPECT_LT(twice.Journal(), once.Journal() * 5 / 2) << c.name;
    EXPECT_GE(twice.statements, once.statements * 3 / 2) << c.name;
    EXPECT_LT(twice.statements, once.statements * 5 / 2) << c.name;
  }
}

}  // namespace
