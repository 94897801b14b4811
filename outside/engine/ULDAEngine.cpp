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
// catalogue, one connection per database, the folder locks and the notice
// board. An instance itself is used by one thread at a time; calls of
// different instances (an import worker beside the windows) are serialised
// per database by the database's mutex and per store by the store's mutex
// (a leaf: never held while waiting for a database's mutex).
//
// Opens and locks. Opens are per (instance, database, folder) and nest; the
// read position (FolderCursor.h) lives from the outermost open to its close
// and survives the nested ones. The full order of a folder is kept per
// instance and database across opens until the database's next write, so
// that opening and seeking cost a binary search; applying the sort condition
// a folder already has writes nothing. A lock-open takes the folder's write lock
// (another instance gets ENGERR_BUSY, also for its writes to that folder)
// and joins the instance's batch on the database: the first lock-open of the
// instance begins a transaction, the close of its last lock-open commits it.
// Writes outside a batch commit at once; every call that writes is one
// statement (atomic by itself), or one transaction, or one savepoint inside
// the batch, so a failing call leaves nothing behind. Because the connection is shared, another instance's
// write made while a batch is open lands in that batch's transaction.
//
// Change notices. Every successful write gathers (kind, database, folder,
// record) items in the instance: one per folder that holds the record
// (removals are taken before the delete), up to 256 per folder until handed
// on, past which the folder's items become one whole-folder item (record 0).
// BeginAdviseData hands them to the notice board (Notices.h), which posts
// them to every matching registration.
//
// Time stamps. LMTM (and a database's backup time) is the wall-clock time of
// the user's zone from the suite's one clock (outside/win/LocalClock.h), the
// same clock the kit stamps TCDY with.
//
// Who calls what. Only the database kit's engine wrapper calls these
// methods; nothing here calls back into the kit. Statuses: EngineStatus.h.
#include "EngineImpl.h"

#include "DataRoot.h"

CULDAEngine::CULDAEngine() : d(std::make_unique<Impl>()) {
  d->store = CEngineStore::Acquire();
  if (d->store) d->store->Notices().AddInstance(d.get());
}

CULDAEngine::~CULDAEngine() {
  if (!d->store) return;
  // Close what this instance left open; an unfinished batch commits, as its
  // close would have done.
  while (!d->openFolders.empty()) {
    const auto key = d->openFolders.begin()->first;
    if (d->CloseFolder(key.first, key.second) != ENG_OK) d->openFolders.erase(key);
  }
  {
    std::lock_guard lock(d->store->Mutex());
    for (int32_t db : d->store->Catalogue().Ids())
      while (d->store->UnlockDatabase(db, d.get())) {
      }
  }
  d->store->Notices().RemoveInstance(d.get());
}

CULDAEngine::Impl::CDbCall CULDAEngine::Impl::Db(int32_t db, int32_t* status) {
  CDbCall call;
  if (!store) {
    *status = ENGERR_IO;
    return call;
  }
  std::shared_ptr<CDatabaseFile> file;
  {
    std::lock_guard lock(store->Mutex());
    *status = store->Database(db, &file);
  }
  if (*status != ENG_OK) return call;
  call.lock = std::unique_lock(file->Mutex());
  call.db = std::move(file);
  return call;
}

CULDAEngine::Impl::CDbCall CULDAEngine::Impl::Call(int32_t db, int32_t folder, unsigned checks,
                                                  int32_t* status) {
  CDbCall call = Db(db, status);
  if (!call) return call;
  const bool noFolder = folder == 0 && (checks & kZeroFolderPasses);
  if ((checks & kFolderExists) && !noFolder && !call->FolderExists(folder))
    *status = ENGERR_NOFOLDER;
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

int32_t CULDAEngine::Impl::OpenFolderFor(int32_t db, int32_t folder, bool lock) {
  int32_t status = ENG_OK;
  auto call = Db(db, &status);
  if (!call) return ENGERR_NOTOPENED;
  if (!call->FolderExists(folder)) return ENGERR_NOTOPENED;
  int32_t result = ENG_OK;
  if (lock) {
    std::unique_lock storeLock(store->Mutex());
    if (store->DatabaseLockedByOther(db, this) || !store->LockFolder(db, folder, this)) {
      result = ENGERR_BUSY;
    } else {
      storeLock.unlock();
      if (batchDepth[db] == 0 && !call->BeginBatch()) {
        storeLock.lock();
        store->UnlockFolder(db, folder, this);
        result = ENGERR_BUSY;
      } else {
        ++batchDepth[db];
      }
    }
  }
  // A busy open still counts as an open: the caller closes it (only after
  // 701 does it not), and that close must not end an enclosing open.
  COpenFolder& open = openFolders[{db, folder}];
  if (!open.cursor) {
    auto& cache = orderCaches[db];
    if (!cache) cache = std::make_shared<CFolderCursor::COrderCache>();
    open.cursor = std::make_unique<CFolderCursor>(folder, cache);
  }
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
    auto call = Db(db, &status);
    if (!call) return status;
    if (!call->EndBatch()) status = ENGERR_IO;
  }
  return status;
}
