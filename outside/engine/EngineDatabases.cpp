// Databases and their administration: open, create, delete, check, backup
// and restore, locks, passwords, versions (methods 1-25, 53).
#include "EngineImpl.h"

#include "DatabaseUpgrade.h"
#include "EngineLog.h"
#include "EngineSeams.h"
#include "LocalClock.h"

#include <sqlite3.h>

#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int32_t kEngineMajor = 1;
constexpr int32_t kEngineMinor = 0;
constexpr int32_t kDatabaseMajor = 1;  // the schema of DatabaseFile.cpp
constexpr int32_t kDatabaseMinor = 0;
constexpr size_t kPasswordBlock = 96;
constexpr size_t kAccountBlock = 32;

// The block is 148 bytes, zeroed first: major goes to bytes 4 to 7 and minor to bytes 8 to 11,
// both in the machine's byte order. The caller must provide the full 148 bytes.
void PutVersion(uint8_t* block148, int32_t major, int32_t minor) {
  std::memset(block148, 0, 148);
  std::memcpy(block148 + 4, &major, 4);
  std::memcpy(block148 + 8, &minor, 4);
}

// Copies one database into another through SQLite's backup API: ENG_OK,
// ENGERR_BUSY when another connection keeps a lock past the busy time-out,
// ENGERR_CORRUPT when the file copied is damaged, ENGERR_IO otherwise.
int32_t CopyPages(sqlite3* from, sqlite3* to) {
  // SQLite takes the destination first, and keeps an error of this call in the destination's
  // connection; that is why the messages below ask "to" and not "from".
  sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
  if (!backup) {
    qCWarning(lcEngine) << "copying a database cannot start:" << sqlite3_errmsg(to);
    // The low byte is the primary result code, so extended forms of SQLITE_BUSY are recognised as
    // well.
    return (sqlite3_errcode(to) & 0xFF) == SQLITE_BUSY ? ENGERR_BUSY : ENGERR_IO;
  }
  int rc;
  int waited = 0;
  do {
    // With -1 one step copies all remaining pages, so a further round normally follows a lock and
    // not a partial copy.
    rc = sqlite3_backup_step(backup, -1);
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
      // Only the sleeps are counted, not the time spent inside a step. With a limit of 50 there
      // are five sleeps of 10, and the sixth refusal leaves the loop with rc still busy, which
      // becomes ENGERR_BUSY below.
      if (waited >= CSqlConnection::BusyTimeout()) break;
      sqlite3_sleep(10);
      waited += 10;
    }
  } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
  // This must run however the loop ended: it frees the backup object and rolls back an unfinished
  // write to the destination. It can also report an error after SQLITE_DONE, so both results are
  // checked.
  const int finished = sqlite3_backup_finish(backup);
  if (rc == SQLITE_DONE && finished == SQLITE_OK) return ENG_OK;
  qCWarning(lcEngine) << "copying a database failed:" << sqlite3_errstr(rc == SQLITE_DONE ? finished : rc);
  if (rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB) return ENGERR_CORRUPT;
  return rc == SQLITE_BUSY || rc == SQLITE_LOCKED ? ENGERR_BUSY : ENGERR_IO;
}

bool SyncFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

// Writes the backup beside its final name and renames it over the old one.
int32_t WriteBackup(sqlite3* live, const std::string& path) {
  // The temporary file lies in the same folder, so the rename stays within one file system and
  // replaces the old backup in one step. Until then a failure leaves the old backup in place.
  const std::string temp = path + ".new";
  ::unlink(temp.c_str());
  if (!EnsurePrivateFile(temp)) return ENGERR_IO;
  sqlite3* out = nullptr;
  // Opened without SQLITE_OPEN_CREATE, so the file has to exist already when this line is reached.
  int32_t status = sqlite3_open_v2(temp.c_str(), &out, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
                       ? CopyPages(live, out)
                       : ENGERR_IO;
  // SQLite usually hands back a connection even when opening fails, so the close depends on out
  // and not on status. A failed close turns a success into ENGERR_IO but does not hide an earlier
  // error.
  if (out && sqlite3_close(out) != SQLITE_OK && status == ENG_OK) status = ENGERR_IO;
  // The contents are flushed before the rename; otherwise a crash could leave the final name on a
  // file whose pages never reached the disk.
  if (status == ENG_OK && !(SyncFile(temp) && ::rename(temp.c_str(), path.c_str()) == 0)) status = ENGERR_IO;
  if (status != ENG_OK) ::unlink(temp.c_str());
  return status;
}
}  // namespace

int32_t CULDAEngine::Open(int32_t db, int16_t* scratch) {
  if (scratch) *scratch = 0;
  int32_t status = ENG_OK;
  // The returned call is dropped at once; what counts here is the status it sets.
  d->Db(db, &status);
  return status;
}

int32_t CULDAEngine::LockOpen(int32_t db, int16_t* scratch) {
  const int32_t status = Open(db, scratch);
  if (status != ENG_OK) return status;
  // Whatever makes DBLock answer false is reported as ENGERR_BUSY.
  return DBLock(db) ? ENG_OK : ENGERR_BUSY;
}

int32_t CULDAEngine::Close(int32_t db) {
  if (const int32_t s = d->StoreStatus(); s != ENG_OK) return s;
  std::lock_guard lock(d->store->Mutex());
  CCatalogue& catalogue = d->store->Catalogue();
  if (!catalogue.Entry(db)) return catalogue.Failed() ? catalogue.FailureStatus() : ENGERR_NODB;
  // Gives back one lock of this instance and ignores whether there was one. The entry in d->files
  // stays, so the file itself is not closed here.
  d->store->UnlockDatabase(db, d.get());
  return ENG_OK;
}

int32_t CULDAEngine::Create(const char* name, int32_t* newDb) {
  const int32_t status = CreatePending(name, newDb);
  if (status != ENG_OK) return status;
  // Reading *newDb needs no check here: CreatePending has already refused a null pointer with
  // ENGERR_BADARG.
  const int32_t listed = FinishCreate(*newDb);
  if (listed != ENG_OK) *newDb = 0;
  return listed;
}

int32_t CULDAEngine::CreatePending(const char* name, int32_t* newDb) {
  if (!name || !newDb) return ENGERR_BADARG;
  *newDb = 0;
  if (!*name) return ENGERR_NAME;
  if (const int32_t s = d->StoreStatus(); s != ENG_OK) return s;
  std::lock_guard lock(d->store->Mutex());
  CCatalogue& catalogue = d->store->Catalogue();
  int32_t id = 0;
  int lockFd = -1;
  if (const int32_t added = catalogue.AddPending(name, &id, &lockFd); added != ENG_OK) return added;
  const int32_t status = d->store->CreateDatabase(id, name);
  // Undoes the steps taken so far: the files go, then the pending entry, and last the lock
  // descriptor that marked the entry as held.
  if (status != ENG_OK) {
    d->store->RemoveFiles(id);
    catalogue.Remove(id);
    ::close(lockFd);
    return status;
  }
  // The descriptor stays open in this map while the database is pending. FinishCreate passes it on
  // to the catalogue, and Delete closes it.
  d->creating[id] = lockFd;
  *newDb = id;
  EngineSeams::Reach(EngineSeams::CPoint::kPendingMade);
  return ENG_OK;
}

int32_t CULDAEngine::FinishCreate(int32_t db) {
  const auto it = d->creating.find(db);
  if (it == d->creating.end()) return ENGERR_NODB;  // not one this instance is creating
  const int lockFd = it->second;
  // Taken out of the map before listing, so a second call for the same id answers ENGERR_NODB,
  // even after a failed first one.
  d->creating.erase(it);
  std::lock_guard lock(d->store->Mutex());
  // On failure the entry stays pending with nobody holding it: the next
  // start removes it.
  return d->store->Catalogue().List(db, lockFd) ? ENG_OK : d->store->Catalogue().FailureStatus();
}

int32_t CULDAEngine::Delete(int32_t db) {
  if (const int32_t s = d->StoreStatus(); s != ENG_OK) return s;
  {
    std::lock_guard lock(d->store->Mutex());
    CCatalogue& catalogue = d->store->Catalogue();
    if (!catalogue.Entry(db)) return catalogue.Failed() ? catalogue.FailureStatus() : ENGERR_NODB;
    // Checked under the same hold of the store's mutex as the removal of the entry below.
    if (d->store->OpenCount(db) > 0 || d->store->DatabaseLockedByOther(db, d.get())) return ENGERR_BUSY;
    if (!catalogue.Remove(db)) return catalogue.FailureStatus();
    d->store->Forget(db);
    // One call may not be enough, so unlocking repeats until the store answers that this instance
    // has no lock left.
    while (d->store->UnlockDatabase(db, d.get())) {
    }
  }
  if (auto it = d->files.find(db); it != d->files.end()) {
    {
      // The guard's scope ends before the erase below, which may destroy the file object together
      // with the mutex being held.
      std::lock_guard dbLock(it->second->Mutex());
      it->second->Close();
    }
    d->files.erase(it);
  }
  d->store->RemoveFiles(db);
  // A database deleted while still pending also gives up its descriptor; a later FinishCreate then
  // finds nothing and answers ENGERR_NODB.
  if (auto it = d->creating.find(db); it != d->creating.end()) {
    ::close(it->second);
    d->creating.erase(it);
  }
  d->folderIdArrays.erase(db);
  return ENG_OK;
}

int32_t CULDAEngine::DBCheck(int32_t db) {
  int32_t status = ENG_OK;
  auto call = d->Db(db, &status);
  if (!call) return status;
  return call->IntegrityOk() ? ENG_OK : ENGERR_CORRUPT;
}

int32_t CULDAEngine::DBBackup(int32_t db) {
  int32_t status = ENG_OK;
  auto call = d->Db(db, &status);
  if (!call) return status;
  if (call->InBatch()) return ENGERR_BUSY;  // a batch has not committed yet
  if (const int32_t written = WriteBackup(call->Sql().Handle(), d->store->BackupPath(db)); written != ENG_OK)
    return written;
  // The date is recorded after the new backup has taken its final name, so a failed copy leaves
  // the old date. If recording fails, the error is returned although the backup itself is in
  // place.
  std::lock_guard lock(d->store->Mutex());
  return d->store->Catalogue().SetBackup(db, CLocalClock::StampNow()) ? ENG_OK : d->store->Catalogue().FailureStatus();
}

int32_t CULDAEngine::DBRestore(int32_t db) {
  int32_t status = ENG_OK;
  auto call = d->Db(db, &status);
  if (!call) return status;
  std::string backupPath;
  {
    // The store's mutex is held for these checks and the path, and released before the long copy
    // starts.
    std::lock_guard lock(d->store->Mutex());
    if (d->store->OpenCount(db) > 0 || d->store->DatabaseLockedByOther(db, d.get())) return ENGERR_BUSY;
    backupPath = d->store->BackupPath(db);
  }
  if (call->InBatch()) return ENGERR_BUSY;
  call->LeaveSnapshot();  // the copy writes the whole file
  sqlite3* backup = nullptr;
  if (sqlite3_open_v2(backupPath.c_str(), &backup, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // A failed open can still leave a connection to free, and closing a null one does nothing. Any
    // failure to open is answered with ENGERR_NOBACKUP.
    sqlite3_close(backup);
    return ENGERR_NOBACKUP;
  }
  const int32_t copied = CopyPages(backup, call->Sql().Handle());
  sqlite3_close(backup);
  // Done before the copy's result is looked at, so what was remembered about the folders is
  // dropped after a failed copy too.
  call->ForgetFolders();
  call->Touch();
  if (copied != ENG_OK) return copied;
  // The backup may come from before orders were kept in the file.
  if (!call->ReadVersion()) return ENGERR_CORRUPT;
  // Returns ENG_OK at once when the restored file needs no upgrade. Otherwise the status is the
  // upgrade's, so an error here can follow a copy that succeeded.
  return CDatabaseUpgrade::Run(*call.db, CUpgradeProgress());
}

int32_t CULDAEngine::NeedsUpgrade(int32_t db, bool* needed) {
  if (!needed) return ENGERR_BADARG;
  *needed = false;
  int32_t status = ENG_OK;
  auto call = d->Db(db, &status, false);
  if (!call) return status;
  *needed = CDatabaseUpgrade::Needed(*call.db);
  return ENG_OK;
}

int32_t CULDAEngine::UpgradeDatabase(int32_t db, const std::function<void(int64_t, int64_t)>& progress) {
  int32_t status = ENG_OK;
  auto call = d->Db(db, &status, false);
  if (!call) return status;
  return CDatabaseUpgrade::Run(*call.db, progress);
}

// Mode 1 of the delete, application ids, backup flags and restore checks mean
// nothing to this engine: for a known database they answer "nothing to do".
int32_t CULDAEngine::DeleteMode1(int32_t db) { return Open(db, nullptr); }
int32_t CULDAEngine::CheckAPID(int32_t db) { return Open(db, nullptr); }
int32_t CULDAEngine::DeleteAPID(int32_t db, bool) { return Open(db, nullptr); }
int32_t CULDAEngine::CreateAPID(int32_t db) { return Open(db, nullptr); }
int32_t CULDAEngine::GarbageAPID(int32_t db) { return Open(db, nullptr); }
int32_t CULDAEngine::CheckBKFlg(int32_t db) { return Open(db, nullptr); }
int32_t CULDAEngine::CheckRestore(int32_t db) { return Open(db, nullptr); }

bool CULDAEngine::GetBackupDate(int32_t db, std::string& out) {
  out.clear();
  if (d->StoreStatus() != ENG_OK) return false;
  std::lock_guard lock(d->store->Mutex());
  const auto entry = d->store->Catalogue().Entry(db);
  // An entry without a backup stamp answers false, just as an unknown database does.
  if (!entry || entry->backup.empty()) return false;
  out = entry->backup;
  return true;
}

bool CULDAEngine::DBLock(int32_t db) {
  if (d->StoreStatus() != ENG_OK) return false;
  std::lock_guard lock(d->store->Mutex());
  // The entry is checked first, so no lock is taken for an id the catalogue does not know.
  return d->store->Catalogue().Entry(db) && d->store->LockDatabase(db, d.get());
}

bool CULDAEngine::DBUnLock(int32_t db) {
  if (d->StoreStatus() != ENG_OK) return false;
  std::lock_guard lock(d->store->Mutex());
  return d->store->UnlockDatabase(db, d.get());
}

int32_t CULDAEngine::Impl::SetMeta(int32_t db, const char* key, std::string_view value) {
  int32_t status = ENG_OK;
  auto call = Db(db, &status);
  if (!call) return status;
  // The single value is written through WriteAtomically, and a failure is reported with the status
  // of the file's connection.
  if (!call->WriteAtomically([&] { return call->SetMeta(key, std::string(value)); }))
    return call->Sql().FailureStatus();
  return ENG_OK;
}

int32_t CULDAEngine::SetPasswd(int32_t db, std::string_view block) {
  // A longer block is refused rather than cut. A shorter one is stored at its own length: 10 bytes
  // come back from GetPasswd as those 10 followed by 86 zeros.
  if (block.size() > kPasswordBlock) return ENGERR_TOOLONG;
  return d->SetMeta(db, "passwd", block);
}

int32_t CULDAEngine::GetPasswd(int32_t db, uint8_t* block96) {
  if (!block96) return ENGERR_BADARG;
  int32_t status = ENG_OK;
  auto call = d->Db(db, &status);
  if (!call) return status;
  const std::string stored = call->Meta("passwd").value_or("");
  std::memset(block96, 0, kPasswordBlock);
  // The copy is bounded by the caller's 96 bytes, whatever length is stored. With nothing stored
  // the block is all zeros and the status still ENG_OK.
  std::memcpy(block96, stored.data(), std::min(stored.size(), kPasswordBlock));
  return ENG_OK;
}

int32_t CULDAEngine::SetAccount(int32_t db, std::string_view block) {
  if (block.size() > kAccountBlock) return ENGERR_TOOLONG;
  return d->SetMeta(db, "account", block);
}

int32_t CULDAEngine::SetSecretPasswd(int32_t db, std::string_view secret) {
  if (secret.size() > kMaxValueLength) return ENGERR_TOOLONG;
  return d->SetMeta(db, "secret", secret);
}

int32_t CULDAEngine::GetSecretPasswd(int32_t db, std::string& out) {
  out.clear();
  int32_t status = ENG_OK;
  auto call = d->Db(db, &status);
  if (!call) return status;
  // A secret that was never set reads as empty text with ENG_OK, so the caller cannot tell it from
  // an empty one.
  out = call->Meta("secret").value_or("");
  return ENG_OK;
}

int32_t CULDAEngine::GetDllVersionInfo(uint8_t* block148) {
  if (!block148) return ENGERR_BADARG;
  PutVersion(block148, kEngineMajor, kEngineMinor);
  return ENG_OK;
}

int32_t CULDAEngine::GetDBVersionInfo(int32_t db, uint8_t* block148) {
  if (!block148) return ENGERR_BADARG;
  int32_t status = ENG_OK;
  // The database is opened just to learn whether it can be; the numbers written below are
  // constants of this engine.
  if (!d->Db(db, &status)) return status;
  PutVersion(block148, kDatabaseMajor, kDatabaseMinor);
  return ENG_OK;
}

bool CULDAEngine::IsSummaryLayout() { return false; }  // records always come in their own layout
