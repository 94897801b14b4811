// The record engine over SQLite.
//
// Design
// ------
// Storage. The engine folder (DataRoot.h) holds the catalogue
// ("catalogue.db": database ids, names, colours, default, backup times) and
// one SQLite file per database ("KRVnnnnnnnnnn.udb") with its document folder
// ("KRVnnnnnnnnnn.doc") and its backup (".bak"). A database file holds the
// folders, the records (kept verbatim, RecordCodec.h) and the memberships
// (DatabaseFile.h). Every file is 0600, in WAL mode with synchronous=FULL.
//
// Ids. Database ids come from the catalogue's AUTOINCREMENT; a record id is
// one past the highest id in the records and the trash, where every removed
// record leaves its id: nonzero, never reused. The system
// folders 0x3000-0x3018 exist from creation; other folders count up from
// 0x00100000.
//
// Records and folders. A record row carries its storage folder (its home)
// and its TIME start and end as 14 digits, indexed per home folder, so that a
// date-range read is an index range inside the folder. A folder holds the
// records stored in it, those stored in the folders it is the derived box of
// (0x3003 for 0x3004/0x3005, 0x3009 for 0x300A: implicit, so they cannot
// drift apart; 41 cannot take them out) and its references (40/41, a row
// each). Removed records go to a trash table (UndoTip), which keeps their
// ids taken.
//
// Instances. CULDAEngine is one instance per database object. Instances on
// the same engine folder share a CEngineStore (EngineStore.h): the
// catalogue, the folder and database locks, the notice board, and what
// their connections to each database share. Each instance opens a SQLite
// connection of its own to each database it uses (with a small page cache,
// raised during a batch), so that SQLite's write lock stands between
// instances as between processes: a write of one instance is never part of
// another's batch, is committed when the call answers, and no other
// instance's rollback can take it back. An instance itself is used by one
// thread at a time; the store's mutex is a leaf (never held while waiting for
// a connection's mutex or for SQLite's write lock).
//
// Opens and locks. Opens are per (instance, database, folder) and nest; the
// read position (FolderCursor.h) lives from the outermost open to its close
// and survives the nested ones. Each folder's order is kept in the file,
// its members' keys indexed and counted (FolderKeys.h), by every write that
// changes a membership or a key and by every new sort condition; so opening
// a folder, seeking in it and counting it read a few index pages, whatever
// its size, and nothing builds a folder's whole order in memory. Applying
// the sort condition a folder already has writes nothing; one it had lately
// is kept too, and applying it again writes the condition only. A seek
// remembers the places it found until the next write, and steps from the
// nearest one known (FolderKeys.h).
//
// Other programs' commits. What a connection keeps from its reads (the
// orders and sort conditions read, the tallies' sums, the places found, a
// cursor's view and filtered candidates) is kept under the generation,
// which this process's writes move; another program's commit moves it for
// a connection when the connection asks SQLite's data version, in the read
// transaction its call's reads then use (DatabaseFile.h, NoteOthers). Every
// call that uses what was kept asks first (Db); the calls that keep nothing
// (an open, a close, a read by id: FreshDb) do not, and a walk asks when
// its rows read ahead no longer stand (FolderCursor.h), so that a list read
// record after record costs no more than before. A read scope asks as its
// snapshot begins.
//
// Read scopes (BeginRead/EndRead, DatabaseFile.h): reads that belong
// together run in one read transaction of the instance's connection, which
// any write ends first. A walk reads the records of its kept order ahead,
// several in one statement, in a scope or not (FolderCursor.h says for how
// long they stand), and hands out none twice. Records handed out to keep
// (ReadTipShared/GetTipShared) are shared read-only blocks; the instance
// lays out the next record into one no caller holds any more.
//
// A lock-open takes the folder's write lock
// (another instance of the process gets ENGERR_BUSY, also for its writes to
// that folder: these locks are the process's, between its instances) and
// joins the instance's batch on the database: the first lock-open of the
// instance begins a transaction (BEGIN IMMEDIATE: SQLite's write lock, so
// that another instance's lock-open on any folder of that database waits),
// the close of its last lock-open commits it. Writes outside a batch commit
// at once; every call that writes is one statement (atomic by itself), or
// one transaction, or one savepoint inside the batch, so a failing call
// leaves nothing behind. A write of another instance while a batch is open
// waits for SQLite's write lock up to the busy time-out and then answers
// ENGERR_BUSY; on the batch holder's own thread it answers ENGERR_BUSY at
// once (waiting there could never end).
//
// Abandoning a batch. A multi-record change that fails half-way throws its
// batch away with AbandonBatch. The rule, for nested lock-opens too: a batch
// is the instance's writes to one database from its outermost lock-open to
// the close of that open, and it is abandoned whole, whichever nested open
// the abandon comes from: its transaction is rolled back at once (SQLite's
// write lock let go), and the notices its writes gathered are dropped. The
// lock-opens stay open, holding their folders, until their closes, which
// the caller makes as before; until the outermost close every write of the
// instance to that database answers ENGERR_ABANDONED (nothing may land
// outside the batch its callers believe open), and the outermost close
// commits nothing and answers ENGERR_ABANDONED, so that an enclosing caller
// never takes the discarded writes for written. The next lock-open after it
// begins a new batch.
//
// Databases are created whole or not at all: the catalogue lists one only
// once its file is made, and (for the kit's creation, CreatePending and
// FinishCreate) seeded; Catalogue.h has the states.
//
// Change notices. Every successful write gathers (kind, database, folder,
// record) items in the instance: one per folder that holds the record
// (removals are taken before the delete), up to 256 per folder until handed
// on, past which the folder's items become one whole-folder item (record 0).
// BeginAdviseData hands them to the notice board (Notices.h), which posts
// them to every matching registration. Items gathered by a database's open
// batch are kept apart and held back until the batch commits (the receivers
// read through connections of their own, which see the writes only then),
// under the same bound per folder, and dropped if the commit fails or the
// batch is abandoned; items of writes committed before the batch began are
// not. A write of a preference table ("Category", "Free") asks for its own
// message instead of an item; it is kept with the items, held back and
// dropped with them alike.
//
// Time stamps. LMTM (and a database's backup time) is the wall-clock time of
// the user's zone from the suite's one clock (outside/win/LocalClock.h), the
// same clock the kit stamps TCDY with.
//
// Failures are logged with SQLite's words to "korvastel.engine"
// (EngineLog.h); Sql.h has the fault-injection seam the tests use.
//
// Who calls what. Only the database kit's engine wrapper calls these
// methods; nothing here calls back into the kit. Statuses: EngineStatus.h.
#include "EngineImpl.h"
#include "Sql.h"

#include "DataRoot.h"
#include "DatabaseUpgrade.h"

#include <atomic>

#include <unistd.h>

namespace {

// Batch serials count up across every instance of the process, so that two
// batches (of one instance or of two) never share one.
uint64_t NextBatchSerial() {
  static std::atomic<uint64_t> last{0};
  return ++last;
}

}  // namespace

void CULDAEngine::SetWindowThread() { CSqlConnection::SetWindowThread(); }

CULDAEngine::CULDAEngine() : d(std::make_unique<Impl>()) {
  int32_t status = ENG_OK;
  d->Store(&status);
}

CULDAEngine::~CULDAEngine() {
  if (!d->store) return;
  // Close what this instance left open; an unfinished batch commits (an
  // abandoned one does not), as its close would have done. Every close takes
  // one open away, whatever it answers.
  while (!d->openFolders.empty()) {
    const auto key = d->openFolders.begin()->first;
    d->CloseFolder(key.first, key.second);
  }
  // A creation never finished is undone: whole or nothing.
  while (!d->creating.empty()) {
    const int32_t db = d->creating.begin()->first;
    if (Delete(db) != ENG_OK) {
      ::close(d->creating.begin()->second);  // the next start removes it
      d->creating.erase(d->creating.begin());
    }
  }
  d->files.clear();
  {
    // Every lock it holds, whatever the catalogue says (or cannot say) now.
    std::lock_guard lock(d->store->Mutex());
    d->store->UnlockDatabases(d.get());
  }
  d->store->Notices().RemoveInstance(d.get());
}

CEngineStore* CULDAEngine::Impl::Store(int32_t* status) {
  if (!store) {
    store = CEngineStore::Acquire(&storeStatus);
    if (store) store->Notices().AddInstance(this);
  }
  *status = store ? ENG_OK : storeStatus;
  return store.get();
}

CULDAEngine::Impl::CDbCall CULDAEngine::Impl::Db(int32_t db, int32_t* status, bool upgrade) {
  CDbCall call = FreshDb(db, status, upgrade);
  // Outside a transaction (a read scope's was begun by FreshDb and asked
  // then), the call's reads are one read transaction that asks first.
  if (call) call.group.emplace(*call.db);
  return call;
}

CULDAEngine::Impl::CDbCall CULDAEngine::Impl::FreshDb(int32_t db, int32_t* status, bool upgrade) {
  CDbCall call;
  if (!Store(status)) return call;
  auto it = files.find(db);
  if (it != files.end() && it->second->Shared().gone) {  // deleted by another instance
    files.erase(it);
    it = files.end();
  }
  if (it == files.end()) {
    std::shared_ptr<CDatabaseShared> shared;
    std::string path;
    {
      std::lock_guard lock(store->Mutex());
      *status = store->Database(db, &shared);
      path = store->DatabasePath(db);
    }
    if (*status != ENG_OK) return call;
    auto file = std::make_shared<CDatabaseFile>(std::move(shared));
    {
      std::lock_guard lock(file->Mutex());
      *status = file->Open(path, false);
      // A file from before orders were kept (or before the schedule box
      // kept its start order) is upgraded at its first use; when that cannot
      // be done now it is read as it is (FolderView.h).
      if (*status == ENG_OK && upgrade && CDatabaseUpgrade::Needed(*file))
        CDatabaseUpgrade::Run(*file, CUpgradeProgress());
    }
    if (*status != ENG_OK) return call;
    it = files.emplace(db, std::move(file)).first;
  }
  call.lock = std::unique_lock(it->second->Mutex());
  call.db = it->second;
  call.db->StartRead();
  return call;
}

CULDAEngine::Impl::CDbCall CULDAEngine::Impl::Call(int32_t db, int32_t folder, unsigned checks,
                                                  int32_t* status) {
  CDbCall call = (checks & kFresh) ? FreshDb(db, status) : Db(db, status);
  if (!call) return call;
  if (checks & (kWrites | kFolderUnlocked)) call->LeaveSnapshot();
  const bool noFolder = folder == 0 && (checks & kZeroFolderPasses);
  bool read = true;
  if ((checks & kFolderExists) && !noFolder && !call->FolderExists(folder, &read))
    *status = read ? ENGERR_NOFOLDER : call->Sql().FailureStatus();
  else if ((checks & kFolderUnlocked) && LockedByOther(db, folder))
    *status = ENGERR_BUSY;
  else
    return call;
  return {};
}

bool CULDAEngine::Impl::LockedByOther(int32_t db, int32_t folder) {
  std::lock_guard lock(store->Mutex());
  return store->FolderLockedByOther(db, folder, this);
}

CULDAEngine::Impl::COpenFolder* CULDAEngine::Impl::OpenFolder(int32_t db, int32_t folder) {
  auto it = openFolders.find({db, folder});
  return it == openFolders.end() ? nullptr : &it->second;
}

int32_t CULDAEngine::Impl::OpenFolderFor(int32_t db, int32_t folder, bool lock, bool wait) {
  int32_t status = ENG_OK;
  // An open keeps nothing of the folder yet: its first read asks.
  auto call = FreshDb(db, &status);
  if (!call) return ENGERR_NOTOPENED;
  if (!call->FolderExists(folder)) return ENGERR_NOTOPENED;
  int32_t result = ENG_OK;
  if (lock) {
    std::unique_lock storeLock(store->Mutex());
    if (store->DatabaseLockedByOther(db, this) || !store->LockFolder(db, folder, this)) {
      result = ENGERR_BUSY;
    } else {
      storeLock.unlock();
      const bool begins = batchDepth[db] == 0;
      if (begins && !wait) call->Sql().LimitBusyWait(0);
      const bool begun = !begins || call->BeginBatch();
      if (begins && !wait) call->Sql().LimitBusyWait(std::nullopt);
      if (!begun) {
        storeLock.lock();
        store->UnlockFolder(db, folder, this);
        result = call->Sql().FailureStatus();
      } else {
        if (begins) batchSerial[db] = NextBatchSerial();
        ++batchDepth[db];
      }
    }
  }
  // A busy open still counts as an open: the caller closes it (only after
  // 701 does it not), and that close must not end an enclosing open.
  COpenFolder& open = openFolders[{db, folder}];
  if (!open.cursor) open.cursor = std::make_unique<CFolderCursor>(folder);
  open.opens.push_back(lock && result == ENG_OK);
  std::lock_guard storeLock(store->Mutex());
  store->CountOpen(db, 1);
  return result;
}

int32_t CULDAEngine::Impl::CloseFolder(int32_t db, int32_t folder) {
  auto it = openFolders.find({db, folder});
  if (it == openFolders.end()) return ENG_OK;  // closing what is not open is harmless
  const bool wasLock = it->second.opens.back();
  it->second.opens.pop_back();
  if (it->second.opens.empty()) openFolders.erase(it);
  int32_t status = ENG_OK;
  {
    std::lock_guard storeLock(store->Mutex());
    store->CountOpen(db, -1);
    if (wasLock) store->UnlockFolder(db, folder, this);
  }
  if (wasLock && --batchDepth[db] == 0) {
    batchSerial.erase(db);
    status = EndBatch(db);
  }
  return status;
}

int32_t CULDAEngine::Impl::EndBatch(int32_t db) {
  std::vector<CNoticeItem> notices = held[db].Take();
  const CPreferenceNotes heldPreferences = held[db].TakePreferences();
  held.erase(db);
  const std::vector<CNoticeItem> gathered = batchNotices[db].Take();
  const CPreferenceNotes gatheredPreferences = batchNotices[db].TakePreferences();
  batchNotices.erase(db);
  int32_t status = ENG_OK;
  auto call = FreshDb(db, &status);
  if (!call) return status;
  if (!call->EndBatch()) {
    // Rolled back (or abandoned before): nothing of the batch happened, so
    // nothing is announced.
    return call->Sql().FailureStatus();
  }
  for (const CNoticeItem& n : gathered) pending.Add(n.kind, n.item);
  pending.NotePreferences(gatheredPreferences);
  // Let go of the database before the notices go out.
  call.group.reset();
  call.lock.unlock();
  call.db.reset();
  if (!notices.empty() || heldPreferences.category || heldPreferences.free)
    store->Notices().Deliver(notices, heldPreferences.category, heldPreferences.free);
  return ENG_OK;
}
