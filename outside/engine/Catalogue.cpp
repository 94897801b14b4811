#include "Catalogue.h"

#include "DatabaseFile.h"
#include "EngineLog.h"
#include "EngineSeams.h"
#include "EngineStatus.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// "KRVC" in the header's application id marks a catalogue of ours.
constexpr int64_t kCatalogueId = 0x4B525643;
// Ids a creation passes over, at most, for files there that are not ours.
constexpr int kIdTries = 100;

const char* const kTables[] = {
    "CREATE TABLE IF NOT EXISTS dbs(id INTEGER PRIMARY KEY AUTOINCREMENT, name BLOB NOT NULL,"
    " colour INTEGER NOT NULL DEFAULT 0, backup TEXT NOT NULL DEFAULT '')",
    "CREATE TABLE IF NOT EXISTS defaults(one INTEGER PRIMARY KEY CHECK(one=1), db INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS creating(id INTEGER PRIMARY KEY)",
};

// The tables a catalogue of ours may hold (sqlite_sequence comes with AUTOINCREMENT).
const std::set<std::string> kOurTables = {"dbs", "defaults", "creating", "sqlite_sequence"};

// The id a database file's name gives ("KRV", ten digits, extension), or 0
// for a name of any other form; ten digits may pass what an id holds, and
// such a name is no file of ours either.
int32_t IdOfFileName(const std::string& name, const char* extension) {
  if (name.size() != 13 + std::strlen(extension) || name.compare(0, 3, "KRV") != 0 ||
      name.compare(13, std::string::npos, extension) != 0)
    return 0;
  int64_t id = 0;
  for (size_t i = 3; i < 13; ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    id = id * 10 + (name[i] - '0');
  }
  return id <= INT32_MAX ? static_cast<int32_t>(id) : 0;
}

void Unlock(int fd) {
  if (fd >= 0) ::close(fd);  // closing the descriptor lets go of its flock
}

// Makes (or opens) the lock file at path and locks it: ENG_OK with *fd the
// lock, ENGERR_BUSY when another holds it, ENGERR_IO when it cannot be
// made. The lock counts only while path still names the file locked: one
// that another unlinked between our open and our lock protects nothing, and
// is made afresh.
int32_t LockNew(const std::string& path, int* fd) {
  *fd = -1;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int f = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    EngineSeams::Reach(EngineSeams::CPoint::kPendingLockMade);
    if (f < 0) {
      qCWarning(lcEngine) << "cannot make the lock file" << path.c_str() << ":" << std::strerror(errno);
      return ENGERR_IO;
    }
    if (::flock(f, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      ::close(f);
      qCWarning(lcEngine) << "the lock file" << path.c_str() << "is held by another process";
      return error == EWOULDBLOCK ? ENGERR_BUSY : ENGERR_IO;
    }
    struct stat held {}, named {};
    if (::fstat(f, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino) {
      *fd = f;
      return ENG_OK;
    }
    ::close(f);
  }
  qCWarning(lcEngine) << "the lock file" << path.c_str() << "keeps being replaced";
  return ENGERR_BUSY;
}

}  // namespace

std::string DatabaseFileStem(int32_t db) {
  char name[32];
  std::snprintf(name, sizeof name, "KRV%010d", db);
  return name;
}

std::string CCatalogue::PathOf(int32_t id, const char* extension) const {
  return m_folder + "/" + DatabaseFileStem(id) + extension;
}

int32_t CCatalogue::Open(const std::string& folder) {
  m_folder = folder;
  const std::string path = folder + "/catalogue.db";
  // Made (0600) only when missing: an existing file is not even chmod-ed
  // before it is known to be ours.
  struct stat info {};
  const bool missing = ::stat(path.c_str(), &info) != 0;
  if (missing && ::lstat(path.c_str(), &info) == 0) {
    // A link to nothing: a catalogue made where it points would be no file
    // of this folder's.
    qCWarning(lcEngine) << "the catalogue" << path.c_str() << "is a link to nothing; left as it is";
    return ENGERR_CORRUPT;
  }
  if (!m_sql.Open(path, missing)) return m_sql.FailureStatus();
  // Look before touching: which tables are there, and whose file it is. A
  // file that is no SQLite database fails here (SQLITE_NOTADB).
  std::set<std::string> tables;
  int64_t applicationId = -1;
  CSqlStatement* st = m_sql.Prepare("SELECT name FROM sqlite_master WHERE type='table'");
  while (st && st->Step()) tables.insert(st->Text(0));
  const bool readable = st && !st->Failed();
  st = readable ? m_sql.Prepare("PRAGMA application_id") : nullptr;
  if (st && st->Step()) applicationId = st->Int(0);
  if (st) st->Run();
  if (!readable || applicationId < 0) {
    const int32_t status = m_sql.FailureStatus() == ENGERR_BUSY ? ENGERR_BUSY : ENGERR_CORRUPT;
    qCWarning(lcEngine) << "the catalogue" << path.c_str() << "cannot be read; left as it is";
    m_sql.Close();
    return status;
  }
  bool ours = applicationId == kCatalogueId;
  if (applicationId == 0) {
    // Empty, or written before the mark: only our tables, dbs among them.
    ours = true;
    for (const std::string& t : tables) ours = ours && kOurTables.count(t) > 0;
    ours = ours && (tables.empty() || tables.count("dbs") > 0);
  }
  if (!ours) {
    qCWarning(lcEngine) << "the catalogue" << path.c_str() << "belongs to another program; left as it is";
    m_sql.Close();
    return ENGERR_CORRUPT;
  }
  // A catalogue of ours with every table is read as it is: another program
  // writing in it (its write lock held) keeps no start waiting here.
  bool complete = applicationId == kCatalogueId;
  for (const char* table : {"dbs", "defaults", "creating"}) complete = complete && tables.count(table) > 0;
  if (complete) {
    if (m_sql.MakeDurable()) return ENG_OK;
    const int32_t status = m_sql.FailureStatus();
    m_sql.Close();
    return status;
  }
  if (!m_sql.MakeDurable() || !m_sql.Exec("BEGIN IMMEDIATE")) {
    const int32_t status = m_sql.FailureStatus();
    m_sql.Close();
    return status;
  }
  // Decided inside the transaction: another process may have made the
  // tables since the look above.
  st = m_sql.Prepare("SELECT count(*) FROM sqlite_master WHERE type='table' AND name='dbs'");
  const bool fresh = st && st->Step() && st->Int(0) == 0;
  if (st) st->Run();
  bool ok = st != nullptr;
  for (const char* sql : kTables) ok = ok && m_sql.Exec(sql);
  ok = ok && m_sql.Exec("PRAGMA application_id=1263687235");
  static_assert(kCatalogueId == 1263687235);
  ok = ok && (!fresh || Rebuild());
  if (!ok || !m_sql.Exec("COMMIT")) {
    const int32_t status = m_sql.FailureStatus();
    m_sql.Exec("ROLLBACK");
    m_sql.Close();
    return status;
  }
  return ENG_OK;
}

bool CCatalogue::Rebuild() {
  // The database files that are there, each under the id in its name; a
  // file that is not a database of ours, or one whose creation never
  // finished (its lock file is still there), is not listed.
  DIR* dir = ::opendir(m_folder.c_str());
  if (!dir) return true;
  std::set<int32_t> ids;
  while (dirent* e = ::readdir(dir)) {
    const int32_t id = IdOfFileName(e->d_name, ".udb");
    if (id > 0) ids.insert(id);
  }
  ::closedir(dir);
  for (int32_t id : ids) {
    struct stat st {};
    if (::stat(PathOf(id, ".new").c_str(), &st) == 0) continue;
    const auto stored = CDatabaseFile::StoredName(PathOf(id, ".udb"));
    if (!stored) continue;
    // A file from before names were kept inside it goes by its file name.
    const std::string name = stored->empty() ? DatabaseFileStem(id) : *stored;
    CSqlStatement* ins = m_sql.Prepare("INSERT INTO dbs(id, name) VALUES(?1, ?2)");
    if (!ins || !ins->Bind(1, id).BindBlob(2, name).Run()) return false;
    qCWarning(lcEngine) << "catalogue rebuilt: database" << id << "listed again";
  }
  return true;
}

std::optional<std::vector<int32_t>> CCatalogue::Ids() {
  std::vector<int32_t> ids;
  CSqlStatement* st = m_sql.Prepare("SELECT id FROM dbs WHERE id NOT IN (SELECT id FROM creating) ORDER BY id");
  while (st && st->Step()) ids.push_back(static_cast<int32_t>(st->Int(0)));
  // A read that stopped short is no list: a caller would take the databases
  // it missed for none (and make another).
  if (!st || st->Failed()) return std::nullopt;
  return ids;
}

std::optional<CCatalogueEntry> CCatalogue::Entry(int32_t id) {
  CSqlStatement* st = m_sql.Prepare("SELECT name, colour, backup FROM dbs WHERE id=?1");
  if (!st || !st->Bind(1, id).Step()) return std::nullopt;
  CCatalogueEntry e;
  e.id = id;
  e.name = st->Text(0);
  e.colour = static_cast<int32_t>(st->Int(1));
  e.backup = st->Text(2);
  st->Run();
  return e;
}

bool CCatalogue::IdTakenByFiles(int32_t id) const {
  // Files under a new id were made by no creation of this catalogue (a lost
  // catalogue's unlisted database, a file another program holds): they are
  // neither written into nor removed with a failed creation.
  struct stat st {};
  for (const char* ext : {".udb", ".udb-wal", ".udb-shm", ".udb-journal", ".doc", ".bak"})
    if (::lstat(PathOf(id, ext).c_str(), &st) == 0 || errno != ENOENT) return true;
  return false;
}

int32_t CCatalogue::AddPending(const std::string& name, int32_t* id, int* lockFd) {
  *lockFd = -1;
  // The lock file is made and locked inside the transaction that commits
  // the entry: a start-up that looks for abandoned creations looks inside
  // one too, so it meets either no lock file or one that is locked with its
  // entry committed (Catalogue.h).
  if (!m_sql.Run("BEGIN IMMEDIATE")) return m_sql.FailureStatus();
  int fd = -1;
  int32_t status = ENG_OK;
  for (int tries = 0;; ++tries) {
    CSqlStatement* st = m_sql.Prepare("INSERT INTO dbs(name) VALUES(?1)");
    if (!st || !st->BindBlob(1, name).Run()) {
      status = m_sql.FailureStatus();
      break;
    }
    const int64_t rowid = m_sql.LastInsertId();
    if (rowid <= 0 || rowid > INT32_MAX) {
      status = ENGERR_IO;
      break;
    }
    *id = static_cast<int32_t>(rowid);
    const std::string lockPath = PathOf(*id, ".new");
    struct stat there {};
    const bool lockFileThere = ::lstat(lockPath.c_str(), &there) == 0;
    const bool taken = IdTakenByFiles(*id);
    if (!taken) {
      status = LockNew(lockPath, &fd);
      if (status == ENG_OK) break;
      if (!lockFileThere) break;  // no lock file can be made here at all
    }
    // A lock file that another program holds (or that cannot be opened),
    // or files of the id that are not ours: the id is passed over for good
    // (the sequence keeps it) and the next one taken, the files left alone.
    if (taken)
      qCWarning(lcEngine) << "database id" << *id << "passed over: files of it are there already";
    else
      qCWarning(lcEngine) << "database id" << *id << "passed over: its lock file" << lockPath.c_str()
                          << "is held or cannot be opened";
    status = ENG_OK;
    st = m_sql.Prepare("DELETE FROM dbs WHERE id=?1");
    if (!st || !st->Bind(1, *id).Run()) {
      status = m_sql.FailureStatus();
      break;
    }
    if (tries + 1 == kIdTries) {
      status = ENGERR_BUSY;
      break;
    }
  }
  if (status == ENG_OK) {
    CSqlStatement* st = m_sql.Prepare("INSERT INTO creating(id) VALUES(?1)");
    if (!st || !st->Bind(1, *id).Run()) status = m_sql.FailureStatus();
    // Gone before the transaction ends: once it has, the id may be handed
    // out again, and the next creator's lock file goes by the same name.
    if (status != ENG_OK && fd >= 0) ::unlink(PathOf(*id, ".new").c_str());
    if (status == ENG_OK && !m_sql.Run("COMMIT")) {
      status = m_sql.FailureStatus();
      ::unlink(PathOf(*id, ".new").c_str());
    }
  }
  if (status != ENG_OK) {
    m_sql.Exec("ROLLBACK");
    Unlock(fd);
    return status;
  }
  *lockFd = fd;
  return ENG_OK;
}

bool CCatalogue::List(int32_t id, int lockFd) {
  CSqlStatement* st = m_sql.Prepare("DELETE FROM creating WHERE id=?1");
  const bool ok = st && st->Bind(1, id).Run();
  if (ok) ::unlink(PathOf(id, ".new").c_str());
  Unlock(lockFd);
  return ok;
}

bool CCatalogue::DeleteRows(int32_t id) {
  for (const char* sql :
       {"DELETE FROM dbs WHERE id=?1", "DELETE FROM defaults WHERE db=?1", "DELETE FROM creating WHERE id=?1"}) {
    CSqlStatement* st = m_sql.Prepare(sql);
    if (!st || !st->Bind(1, id).Run()) return false;
  }
  return true;
}

bool CCatalogue::Remove(int32_t id) {
  if (!m_sql.Run("BEGIN IMMEDIATE")) return false;
  if (!DeleteRows(id) || !m_sql.Run("COMMIT")) {
    m_sql.Exec("ROLLBACK");
    return false;
  }
  ::unlink(PathOf(id, ".new").c_str());
  return true;
}

void CCatalogue::RemoveAbandoned() {
  EngineSeams::Reach(EngineSeams::CPoint::kAbandonedLookStarts);
  // Inside the catalogue's write transaction: no creator commits, lists or
  // removes an entry, and none makes a lock file, until this look has
  // decided (Catalogue.h).
  if (!m_sql.Run("BEGIN IMMEDIATE")) {
    qCWarning(lcEngine) << "the look for abandoned creations is left to the next start: the catalogue is busy";
    return EngineSeams::Reach(EngineSeams::CPoint::kAbandonedLookEnds);
  }
  std::vector<int32_t> pending;
  CSqlStatement* st = m_sql.Prepare("SELECT id FROM creating");
  while (st && st->Step()) pending.push_back(static_cast<int32_t>(st->Int(0)));
  if (!st || st->Failed()) {
    m_sql.Exec("ROLLBACK");
    return EngineSeams::Reach(EngineSeams::CPoint::kAbandonedLookEnds);
  }
  EngineSeams::Reach(EngineSeams::CPoint::kAbandonedPendingRead);
  std::vector<int> won;  // let go only once the look is committed
  bool ok = true;
  for (int32_t id : pending) {
    const int fd = ::open(PathOf(id, ".new").c_str(), O_RDWR | O_CLOEXEC);
    // A pending entry always has its lock file while its creator lives: a
    // missing one was left by a creator that died.
    if (fd < 0 && errno != ENOENT) continue;
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {  // its creator is still at work
      ::close(fd);
      continue;
    }
    if (fd >= 0) {
      EngineSeams::Reach(EngineSeams::CPoint::kAbandonedLockWon);
      won.push_back(fd);
    }
    qCWarning(lcEngine) << "database" << id << "was left half created; removed";
    for (const char* ext : {".udb", ".udb-wal", ".udb-shm", ".udb-journal"}) ::unlink(PathOf(id, ext).c_str());
    ::rmdir(PathOf(id, ".doc").c_str());  // empty: nothing was stored in it yet
    ok = ok && DeleteRows(id);
    ::unlink(PathOf(id, ".new").c_str());
  }
  // Lock files without a pending entry: a creator that died before its
  // entry was committed (the id is then taken again by the next creation),
  // or after it was listed. One that is still held belongs to a creator
  // that has just listed or removed its entry and lets go of it next.
  if (DIR* dir = ::opendir(m_folder.c_str())) {
    std::vector<int32_t> strays;
    while (dirent* e = ::readdir(dir)) {
      const int32_t id = IdOfFileName(e->d_name, ".new");
      if (id > 0 && std::find(pending.begin(), pending.end(), id) == pending.end()) strays.push_back(id);
    }
    ::closedir(dir);
    for (int32_t id : strays) {
      const int fd = ::open(PathOf(id, ".new").c_str(), O_RDWR | O_CLOEXEC);
      if (fd < 0) continue;
      if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        EngineSeams::Reach(EngineSeams::CPoint::kAbandonedLockWon);
        ::unlink(PathOf(id, ".new").c_str());
      }
      ::close(fd);
    }
  }
  // When the commit fails, the removed entries stay pending with no files
  // and no lock file, and the next start removes them.
  if (!ok || !m_sql.Run("COMMIT")) m_sql.Exec("ROLLBACK");
  for (int fd : won) Unlock(fd);
  EngineSeams::Reach(EngineSeams::CPoint::kAbandonedLookEnds);
}

bool CCatalogue::SetName(int32_t id, const std::string& name) {
  CSqlStatement* st = m_sql.Prepare("UPDATE dbs SET name=?2 WHERE id=?1");
  return st && st->Bind(1, id).BindBlob(2, name).Run() && m_sql.Changes() == 1;
}

bool CCatalogue::SetColour(int32_t id, int32_t colour) {
  CSqlStatement* st = m_sql.Prepare("UPDATE dbs SET colour=?2 WHERE id=?1");
  return st && st->Bind(1, id).Bind(2, colour).Run() && m_sql.Changes() == 1;
}

bool CCatalogue::SetBackup(int32_t id, const std::string& when) {
  CSqlStatement* st = m_sql.Prepare("UPDATE dbs SET backup=?2 WHERE id=?1");
  return st && st->Bind(1, id).BindText(2, when).Run() && m_sql.Changes() == 1;
}

std::optional<int32_t> CCatalogue::DefaultId() {
  CSqlStatement* st = m_sql.Prepare("SELECT db FROM defaults WHERE one=1");
  if (!st || !st->Step()) return std::nullopt;
  const auto id = static_cast<int32_t>(st->Int(0));
  st->Run();
  return id;
}

bool CCatalogue::SetDefaultId(int32_t id) {
  CSqlStatement* st = m_sql.Prepare("INSERT OR REPLACE INTO defaults(one, db) VALUES(1, ?1)");
  return st && st->Bind(1, id).Run();
}
