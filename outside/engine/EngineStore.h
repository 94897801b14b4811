#pragma once
// What the engine instances of one process share for one engine folder: the
// catalogue, what their connections to each database share
// (CDatabaseShared), the folder and database locks, the notice board. Made by
// the first instance on a folder and released with the last one, so that
// nothing (no SQLite connection) outlives its users. The database
// connections themselves are the instances' own (DatabaseFile.h).
//
// Locking: Mutex() guards the catalogue, the shared states and the locks
// (checked: EngineAssert.h); a database's own work runs under its
// connection's mutex. The store's mutex is a leaf: taken for short steps,
// never held while waiting for a connection's mutex or for SQLite's write
// lock on a database.
//
// Folder and database locks (ENGERR_BUSY) are the process's own, between its
// instances; between processes only SQLite's write lock stands.
#include "Catalogue.h"
#include "DatabaseFile.h"
#include "Notices.h"
#include "OwnedMutex.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

class CEngineStore {
 public:
  using Owner = const void*;

  // The store of the current engine folder (EngineFolder()); null when the
  // folder or its catalogue cannot be made or used, and *status says why
  // (ENGERR_IO, ENGERR_BUSY, or ENGERR_CORRUPT for a catalogue that is not
  // ours). The first store of a folder in the process finishes what crashed
  // creations left (CCatalogue::RemoveAbandoned).
  static std::shared_ptr<CEngineStore> Acquire(int32_t* status);

  using CMutex = COwnedMutex<std::mutex>;
  CMutex& Mutex() { return m_mutex; }
  const std::string& Folder() const { return m_folder; }
  CCatalogue& Catalogue() { return m_catalogue; }
  CNoticeBoard& Notices() { return m_notices; }

  std::string DatabasePath(int32_t db) const;
  std::string DocumentFolder(int32_t db) const;
  std::string BackupPath(int32_t db) const;
  std::string HoldPath(int32_t db) const;  // FolderHolds.h

  // What the connections to a database share, for an id in the catalogue
  // whose file is there. ENGERR_NODB for an id not in the catalogue,
  // ENGERR_CORRUPT when its file is gone. Caller holds Mutex().
  int32_t Database(int32_t db, std::shared_ptr<CDatabaseShared>* out);
  // Creates the file of a new catalogue entry, with its name inside.
  // Caller holds Mutex().
  int32_t CreateDatabase(int32_t db, const std::string& name);
  // Forgets a database (before its files go): every connection to it lets go
  // at its next call. Caller holds Mutex().
  void Forget(int32_t db);
  // Removes a database's files: the file with its journal files, the backup,
  // its hold file, and the document folder when it is empty (the user's documents are never
  // deleted here).
  void RemoveFiles(int32_t db) const;

  // Folder write locks, database locks and open counts. Caller holds Mutex().
  bool LockFolder(int32_t db, int32_t folder, Owner owner);
  void UnlockFolder(int32_t db, int32_t folder, Owner owner);
  bool FolderLockedByOther(int32_t db, int32_t folder, Owner owner) const;
  bool LockDatabase(int32_t db, Owner owner);
  bool UnlockDatabase(int32_t db, Owner owner);
  bool DatabaseLockedByOther(int32_t db, Owner owner) const;
  void UnlockDatabases(Owner owner);  // every database lock owner holds
  void CountOpen(int32_t db, int delta) { m_openFolders[db] += delta; }
  int OpenCount(int32_t db) const;

 private:
  explicit CEngineStore(std::string folder) : m_folder(std::move(folder)) {}

  CMutex m_mutex;
  std::string m_folder;
  CCatalogue m_catalogue;
  CNoticeBoard m_notices;
  std::map<int32_t, std::shared_ptr<CDatabaseShared>> m_databases;
  std::map<std::pair<int32_t, int32_t>, std::pair<Owner, int>> m_folderLocks;
  std::map<int32_t, std::pair<Owner, int>> m_databaseLocks;
  std::map<int32_t, int> m_openFolders;
};
