#pragma once
// The catalogue: the list of databases with their names, colours and files,
// the default database and each database's last backup time. One SQLite file
// "catalogue.db" in the engine's folder, shared by every engine instance of
// the process (callers hold the store's lock).
//
// Format. Tables dbs(id AUTOINCREMENT, name, colour, backup),
// defaults(one=1, db) and creating(id); the header's application id "KRVC"
// marks the file as ours. A catalogue written before the mark had tables dbs
// and defaults only: it is recognised by them and marked.
//
// Which files are ours. The catalogue is altered (tables added, WAL
// switched on) only when it is ours, or empty, or missing. Any other file
// under the name (another program's SQLite file, or no SQLite file at all)
// is left as it is, and the engine answers ENGERR_CORRUPT for it. A missing
// or empty catalogue is rebuilt from the database files that are there:
// each "KRVnnnnnnnnnn.udb" names its id, and holds its name inside (colours,
// backup times and the default are not kept in the files and start afresh).
//
// Creating a database (states of an entry):
//   pending  its id is in creating: not listed by Ids(), though Entry()
//            finds it, so that its creator can open and seed it. The creator
//            holds an flock on "KRVnnnnnnnnnn.new" from before the entry
//            became visible until the entry is listed or removed.
//   listed   in dbs only.
// A pending entry whose lock file nobody holds was left by a creator that
// died: RemoveAbandoned (run when a process first opens the catalogue)
// removes it with its files. So a database is listed only once its file is
// made and seeded, and a crash at any point leaves nothing half made.
//
// Lock files between processes. Suites start while others create: a
// start-up must never take a live creator's database for abandoned. So a
// lock file is made and locked only inside the catalogue's write
// transaction that commits its entry (AddPending), is let go only after the
// transaction that ends its entry's pending state (List, Remove), and
// RemoveAbandoned decides inside a write transaction of its own: what it
// reads as pending stays pending, and a lock file stays its creator's,
// until it has decided. A pending entry whose lock it wins, or whose lock
// file is missing, has no creator; a lock file whose id is not pending is
// a creator's leftover (a crash before its entry was committed, or after it
// was listed) and goes. A lock that is lost to another holder is reported
// busy, never as a failing disk.
#include "Sql.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CCatalogueEntry {
  int32_t id = 0;
  std::string name;    // Shift-JIS
  int32_t colour = 0;
  std::string backup;  // 14 digits, empty when never backed up
};

// "KRVnnnnnnnnnn": the name of a database's files without their extension.
// The selection dialog shows a database path without its last 18 characters,
// the separator and this 17-character name (with ".udb").
std::string DatabaseFileStem(int32_t db);

class CCatalogue {
 public:
  // Opens "catalogue.db" in folder: ENG_OK, ENGERR_CORRUPT (a file there
  // that is not ours), ENGERR_BUSY or ENGERR_IO.
  int32_t Open(const std::string& folder);
  // Listed entries only; nullopt when the catalogue cannot be read
  // (Failed(), FailureStatus()).
  std::optional<std::vector<int32_t>> Ids();
  std::optional<CCatalogueEntry> Entry(int32_t id);  // pending ones too
  // A new pending entry (ids are never reused); *lockFd is the creator's
  // lock on it (RemoveAbandoned), released by List or by Remove's caller.
  // An id whose lock file another program holds, or whose files are there
  // already, is passed over for the next. ENG_OK, or ENGERR_BUSY (the
  // catalogue held by another, or ids past counting passed over),
  // ENGERR_IO (no lock file can be made) or the catalogue's failure.
  int32_t AddPending(const std::string& name, int32_t* id, int* lockFd);
  // Lists a pending entry and lets go of its lock.
  bool List(int32_t id, int lockFd);
  bool Remove(int32_t id);
  // Removes pending entries whose creators are gone, with their files, and
  // lock files left without a pending entry. When the catalogue's write
  // lock cannot be had, nothing is decided: the next start looks again.
  void RemoveAbandoned();
  bool SetName(int32_t id, const std::string& name);
  bool SetColour(int32_t id, int32_t colour);
  bool SetBackup(int32_t id, const std::string& when);
  std::optional<int32_t> DefaultId();
  bool SetDefaultId(int32_t id);

  // Whether the last call failed in SQLite (as opposed to finding nothing),
  // and the status for it (ENGERR_BUSY or ENGERR_IO).
  bool Failed() const { return m_sql.LastError() != 0; }
  int32_t FailureStatus() const { return m_sql.FailureStatus(); }

 private:
  bool Rebuild();
  // Whether a file of the database id (its file, journal, documents or
  // backup) is there already.
  bool IdTakenByFiles(int32_t id) const;
  // Deletes an entry's rows, inside the caller's write transaction.
  bool DeleteRows(int32_t id);
  std::string PathOf(int32_t id, const char* extension) const;

  CSqlConnection m_sql;
  std::string m_folder;
};
