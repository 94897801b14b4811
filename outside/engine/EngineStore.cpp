#include "EngineStore.h"

#include "DataRoot.h"
#include "EngineStatus.h"

#include <cstdio>
#include <sys/stat.h>

namespace {

std::mutex g_storesMutex;
std::map<std::string, std::weak_ptr<CEngineStore>>& Stores() {
  static auto* stores = new std::map<std::string, std::weak_ptr<CEngineStore>>();
  return *stores;
}

// File names: the selection dialog shows a database path without its last
// 18 characters, the separator and this 17-character name.
std::string FileStem(int32_t db) {
  char name[32];
  std::snprintf(name, sizeof name, "KRV%010d", db);
  return name;
}

}  // namespace

std::shared_ptr<CEngineStore> CEngineStore::Acquire() {
  const std::string folder = EngineFolder();
  std::lock_guard lock(g_storesMutex);
  if (auto existing = Stores()[folder].lock()) return existing;
  if (!MakeFolders(folder)) return nullptr;
  std::shared_ptr<CEngineStore> store(new CEngineStore(folder));
  if (!store->m_catalogue.Open(folder + "/catalogue.db")) return nullptr;
  Stores()[folder] = store;
  return store;
}

std::string CEngineStore::DatabasePath(int32_t db) const { return m_folder + "/" + FileStem(db) + ".udb"; }
std::string CEngineStore::DocumentFolder(int32_t db) const { return m_folder + "/" + FileStem(db) + ".doc"; }
std::string CEngineStore::BackupPath(int32_t db) const { return m_folder + "/" + FileStem(db) + ".bak"; }

int32_t CEngineStore::Database(int32_t db, std::shared_ptr<CDatabaseFile>* out) {
  auto it = m_databases.find(db);
  if (it != m_databases.end()) {
    *out = it->second;
    return ENG_OK;
  }
  if (db == 0 || !m_catalogue.Entry(db)) return ENGERR_NODB;
  const std::string path = DatabasePath(db);
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return ENGERR_CORRUPT;  // the file is gone
  auto file = std::make_shared<CDatabaseFile>();
  const int32_t status = file->Open(path, false);
  if (status != ENG_OK) return status;
  m_databases[db] = file;
  *out = file;
  return ENG_OK;
}

int32_t CEngineStore::CreateDatabase(int32_t db) {
  auto file = std::make_shared<CDatabaseFile>();
  const int32_t status = file->Open(DatabasePath(db), true);
  if (status != ENG_OK) return status;
  if (!MakeFolders(DocumentFolder(db))) return ENGERR_IO;
  m_databases[db] = file;
  return ENG_OK;
}

std::shared_ptr<CDatabaseFile> CEngineStore::Forget(int32_t db) {
  auto it = m_databases.find(db);
  if (it == m_databases.end()) return nullptr;
  auto file = std::move(it->second);
  m_databases.erase(it);
  return file;
}

bool CEngineStore::LockFolder(int32_t db, int32_t folder, Owner owner) {
  auto& lock = m_folderLocks[{db, folder}];
  if (lock.second > 0 && lock.first != owner) return false;
  lock.first = owner;
  ++lock.second;
  return true;
}

void CEngineStore::UnlockFolder(int32_t db, int32_t folder, Owner owner) {
  auto it = m_folderLocks.find({db, folder});
  if (it == m_folderLocks.end() || it->second.first != owner) return;
  if (--it->second.second <= 0) m_folderLocks.erase(it);
}

bool CEngineStore::FolderLockedByOther(int32_t db, int32_t folder, Owner owner) const {
  auto it = m_folderLocks.find({db, folder});
  return (it != m_folderLocks.end() && it->second.first != owner) || DatabaseLockedByOther(db, owner);
}

bool CEngineStore::LockDatabase(int32_t db, Owner owner) {
  auto& lock = m_databaseLocks[db];
  if (lock.second > 0 && lock.first != owner) return false;
  lock.first = owner;
  ++lock.second;
  return true;
}

bool CEngineStore::UnlockDatabase(int32_t db, Owner owner) {
  auto it = m_databaseLocks.find(db);
  if (it == m_databaseLocks.end() || it->second.first != owner) return false;
  if (--it->second.second <= 0) m_databaseLocks.erase(it);
  return true;
}

bool CEngineStore::DatabaseLockedByOther(int32_t db, Owner owner) const {
  auto it = m_databaseLocks.find(db);
  return it != m_databaseLocks.end() && it->second.first != owner;
}

int CEngineStore::OpenCount(int32_t db) const {
  auto it = m_openFolders.find(db);
  return it == m_openFolders.end() ? 0 : it->second;
}
