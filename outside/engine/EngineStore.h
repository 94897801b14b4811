#pragma once
// What the engine instances of one process share for one engine folder: the
// catalogue, the open database files, the folder and database locks, the
// notice board. Made by the first instance on a folder and released with the
// last one, so that nothing (no SQLite connection) outlives its users.
//
// Locking: Mutex() guards the catalogue, the database map and the locks; a
// database's own work runs under the database's mutex (DatabaseFile.h). The
// store's mutex is a leaf: taken for short steps, never held while waiting
// for a database's mutex.
#include "Catalogue.h"
#include "DatabaseFile.h"
#include "Notices.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

class CEngineStore {
 public:
  using Owner = const void*;

  // The store of the current engine folder (EngineFolder()); null when the
  // folder or its catalogue cannot be made.
  static std::shared_ptr<CEngineStore> Acquire();

  std::mutex& Mutex() { return m_mutex; }
  const std::string& Folder() const { return m_folder; }
  CCatalogue& Catalogue() { return m_catalogue; }
  CNoticeBoard& Notices() { return m_notices; }

  std::string DatabasePath(int32_t db) const;
  std::string DocumentFolder(int32_t db) const;
  std::string BackupPath(int32_t db) const;

  // The open database (opened on first use). ENGERR_NODB for an id not in the
  // catalogue, ENGERR_CORRUPT for a file that is not ours. Caller holds Mutex().
  int32_t Database(int32_t db, std::shared_ptr<CDatabaseFile>* out);
  // Creates the file of a new catalogue entry. Caller holds Mutex().
  int32_t CreateDatabase(int32_t db);
  // Forgets a database (before its files go); the caller closes the returned
  // file under its own mutex after letting go of Mutex(). Caller holds Mutex().
  std::shared_ptr<CDatabaseFile> Forget(int32_t db);

  // Folder write locks, database locks and open counts. Caller holds Mutex().
  bool LockFolder(int32_t db, int32_t folder, Owner owner);
  void UnlockFolder(int32_t db, int32_t folder, Owner owner);
  bool FolderLockedByOther(int32_t db, int32_t folder, Owner owner) const;
  bool LockDatabase(int32_t db, Owner owner);
  bool UnlockDatabase(int32_t db, Owner owner);
  bool DatabaseLockedByOther(int32_t db, Owner owner) const;
  void CountOpen(int32_t db, int delta) { m_openFolders[db] += delta; }
  int OpenCount(int32_t db) const;

 private:
  explicit CEngineStore(std::string folder) : m_folder(std::move(folder)) {}

  std::mutex m_mutex;
  std::string m_folder;
  CCatalogue m_catalogue;
  CNoticeBoard m_notices;
  std::map<int32_t, std::shared_ptr<CDatabaseFile>> m_databases;
  std::map<std::pair<int32_t, int32_t>, std::pair<Owner, int>> m_folderLocks;
  std::map<int32_t, std::pair<Owner, int>> m_databaseLocks;
  std::map<int32_t, int> m_openFolders;
};
