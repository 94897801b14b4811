/*
 * Gives the instances of a process one shared store per engine folder, and keeps there the state
 * they must agree on. Locks are counted per owner: each successful lock needs its own unlock,
 * except that UnlockDatabases drops an owner's database locks at once. When a database goes,
 * Forget marks its shared state before RemoveFiles unlinks the files.
 */
#include "EngineStore.h"

#include "DataRoot.h"
#include "EngineAssert.h"
#include "EngineStatus.h"
#include "OwnFiles.h"
#include "WalCheckpointer.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

std::mutex g_storesMutex;
// Weak pointers keep no store alive. The map itself is never deleted, so it stays usable while
// other statics are destroyed at exit.
std::map<std::string, std::weak_ptr<CEngineStore>>& Stores() {
  static auto* stores = new std::map<std::string, std::weak_ptr<CEngineStore>>();
  return *stores;
}

}  // namespace

std::shared_ptr<CEngineStore> CEngineStore::Acquire(int32_t* status) {
  *status = ENG_OK;
  const std::string folder = EngineFolder();
  // Held until the store is registered, so two threads asking for one folder cannot both build it.
  std::lock_guard lock(g_storesMutex);
  // A failed attempt leaves an empty entry here, which the next call treats like an expired one
  // and tries again.
  if (auto existing = Stores()[folder].lock()) return existing;
  // A folder another account could put another in place of is none of
  // the suite's to keep databases in.
  if (CheckKeptFolder(folder) != EOwnCheck::kOwn || !MakeFolders(folder) ||
      CheckKeptFolder(folder) != EOwnCheck::kOwn) {
    *status = ENGERR_IO;
    return nullptr;
  }
  std::shared_ptr<CEngineStore> store(new CEngineStore(folder));
  *status = store->m_catalogue.Open(folder);
  if (*status != ENG_OK) return nullptr;
  store->m_catalogue.RemoveAbandoned();
  Stores()[folder] = store;
  return store;
}

std::string CEngineStore::DatabasePath(int32_t db) const { return m_folder + "/" + DatabaseFileStem(db) + ".udb"; }
std::string CEngineStore::DocumentFolder(int32_t db) const { return m_folder + "/" + DatabaseFileStem(db) + ".doc"; }
std::string CEngineStore::BackupPath(int32_t db) const { return m_folder + "/" + DatabaseFileStem(db) + ".bak"; }
std::string CEngineStore::HoldPath(int32_t db) const { return m_folder + "/" + DatabaseFileStem(db) + ".hold"; }

int32_t CEngineStore::Database(int32_t db, std::shared_ptr<CDatabaseShared>* out) {
  ENGINE_ASSERT(m_mutex.HeldByMe());
  auto it = m_databases.find(db);
  if (it != m_databases.end()) {
    *out = it->second;
    return ENG_OK;
  }
  if (db == 0) return ENGERR_NODB;
  // A missing entry can also mean that the catalogue failed, so that is reported before the id is
  // called unknown.
  if (!m_catalogue.Entry(db)) return m_catalogue.Failed() ? m_catalogue.FailureStatus() : ENGERR_NODB;
  struct stat st {};
  if (::stat(DatabasePath(db).c_str(), &st) != 0) return ENGERR_CORRUPT;  // the file is gone
  auto shared = std::make_shared<CDatabaseShared>();
  m_databases[db] = shared;
  *out = std::move(shared);
  return ENG_OK;
}

int32_t CEngineStore::CreateDatabase(int32_t db, const std::string& name) {
  ENGINE_ASSERT(m_mutex.HeldByMe());
  // Made and closed here; the instances open it as any other.
  CDatabaseFile file;
  const int32_t status = file.Open(DatabasePath(db), true, name);
  if (status != ENG_OK) return status;
  file.Close();
  if (!MakeFolders(DocumentFolder(db))) return ENGERR_IO;
  return ENG_OK;
}

void CEngineStore::Forget(int32_t db) {
  ENGINE_ASSERT(m_mutex.HeldByMe());
  auto it = m_databases.find(db);
  if (it == m_databases.end()) return;
  // Connections may still own this state through their shared_ptr; the flag reaches them there
  // after the map has let go.
  it->second->gone = true;
  m_databases.erase(it);
}

void CEngineStore::RemoveFiles(int32_t db) const {
  const std::string path = DatabasePath(db);
  // No checkpoint of the file may make its log again once it is gone.
  walcheckpoint::Forget(path);
  // Results are ignored, as some of these files may not exist. rmdir refuses a folder with
  // entries, which is what spares the documents.
  for (const std::string& p : {path, path + "-wal", path + "-shm", path + "-journal", BackupPath(db), HoldPath(db)})
    ::unlink(p.c_str());
  ::rmdir(DocumentFolder(db).c_str());
}

// A new entry starts at count 0, which means free. If A locks twice, B is refused until A has
// unlocked twice. Another owner's database lock is not looked at here, only in
// FolderLockedByOther.
bool CEngineStore::LockFolder(int32_t db, int32_t folder, Owner owner) {
  ENGINE_ASSERT(m_mutex.HeldByMe());
  auto& lock = m_folderLocks[{db, folder}];
  if (lock.second > 0 && lock.first != owner) return false;
  lock.first = owner;
  ++lock.second;
  return true;
}

void CEngineStore::UnlockFolder(int32_t db, int32_t folder, Owner owner) {
  ENGINE_ASSERT(m_mutex.HeldByMe());
  auto it = m_folderLocks.find({db, folder});
  if (it == m_folderLocks.end() || it->second.first != owner) return;
  // The entry must go at zero, because FolderLockedByOther takes any entry present as a held lock.
  if (--it->second.second <= 0) m_folderLocks.erase(it);
}

bool CEngineStore::FolderLockedByOther(int32_t db, int32_t folder, Owner owner) const {
  auto it = m_folderLocks.find({db, folder});
  return (it != m_folderLocks.end() && it->second.first != owner) || DatabaseLockedByOther(db, owner);
}

bool CEngineStore::LockDatabase(int32_t db, Owner owner) {
  ENGINE_ASSERT(m_mutex.HeldByMe());
  auto& lock = m_databaseLocks[db];
  if (lock.second > 0 && lock.first != owner) return false;
  lock.first = owner;
  ++lock.second;
  return true;
}

// True means one lock was given back, not that the database is free: with a count of 2, the first
// call leaves 1.
bool CEngineStore::UnlockDatabase(int32_t db, Owner owner) {
  ENGINE_ASSERT(m_mutex.HeldByMe());
  auto it = m_databaseLocks.find(db);
  if (it == m_databaseLocks.end() || it->second.first != owner) return false;
  if (--it->second.second <= 0) m_databaseLocks.erase(it);
  return true;
}

void CEngineStore::UnlockDatabases(Owner owner) {
  ENGINE_ASSERT(m_mutex.HeldByMe());
  std::erase_if(m_databaseLocks, [&](const auto& lock) { return lock.second.first == owner; });
}

bool CEngineStore::DatabaseLockedByOther(int32_t db, Owner owner) const {
  auto it = m_databaseLocks.find(db);
  return it != m_databaseLocks.end() && it->second.first != owner;
}

int CEngineStore::OpenCount(int32_t db) const {
  auto it = m_openFolders.find(db);
  return it == m_openFolders.end() ? 0 : it->second;
}
