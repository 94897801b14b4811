#include "Catalogue.h"

#include "DatabaseFile.h"
#include "EngineLog.h"
#include "EngineStatus.h"

#include <algorithm>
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

std::vector<int32_t> CCatalogue::Ids() {
  std::vector<int32_t> ids;
  CSqlStatement* st = m_sql.Prepare("SELECT id FROM dbs WHERE id NOT IN (SELECT id FROM creating) ORDER BY id");
  while (st && st->Step()) ids.push_back(static_cast<int32_t>(st->Int(0)));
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

bool CCatalogue::AddPending(const std::string& name, int32_t* id, int* lockFd) {
  *lockFd = -1;
  if (!m_sql.Run("BEGIN IMMEDIATE")) return false;
  int fd = -1;
  bool ok = false;
  CSqlStatement* st = m_sql.Prepare("INSERT INTO dbs(name) VALUES(?1)");
  if (st && st->BindBlob(1, name).Run()) {
    const int64_t rowid = m_sql.LastInsertId();
    if (rowid > 0 && rowid <= INT32_MAX) {
      *id = static_cast<int32_t>(rowid);
      // Locked before the entry can be seen, so that nobody takes it for abandoned.
      fd = ::open(PathOf(*id, ".new").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
      ok = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
      st = ok ? m_sql.Prepare("INSERT INTO creating(id) VALUES(?1)") : nullptr;
      ok = st && st->Bind(1, *id).Run();
    }
  }
  if (!ok || !m_sql.Run("COMMIT")) {
    m_sql.Exec("ROLLBACK");
    if (fd >= 0) ::unlink(PathOf(*id, ".new").c_str());
    Unlock(fd);
    return false;
  }
  *lockFd = fd;
  return true;
}

bool CCatalogue::List(int32_t id, int lockFd) {
  CSqlStatement* st = m_sql.Prepare("DELETE FROM creating WHERE id=?1");
  const bool ok = st && st->Bind(1, id).Run();
  if (ok) ::unlink(PathOf(id, ".new").c_str());
  Unlock(lockFd);
  return ok;
}

bool CCatalogue::Remove(int32_t id) {
  if (!m_sql.Run("BEGIN IMMEDIATE")) return false;
  bool ok = true;
  for (const char* sql :
       {"DELETE FROM dbs WHERE id=?1", "DELETE FROM defaults WHERE db=?1", "DELETE FROM creating WHERE id=?1"}) {
    CSqlStatement* st = m_sql.Prepare(sql);
    ok = ok && st && st->Bind(1, id).Run();
  }
  if (!ok || !m_sql.Run("COMMIT")) {
    m_sql.Exec("ROLLBACK");
    return false;
  }
  ::unlink(PathOf(id, ".new").c_str());
  return true;
}

void CCatalogue::RemoveAbandoned() {
  std::vector<int32_t> pending;
  CSqlStatement* st = m_sql.Prepare("SELECT id FROM creating");
  while (st && st->Step()) pending.push_back(static_cast<int32_t>(st->Int(0)));
  for (int32_t id : pending) {
    const int fd = ::open(PathOf(id, ".new").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) continue;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {  // its creator is still at work
      ::close(fd);
      continue;
    }
    qCWarning(lcEngine) << "database" << id << "was left half created; removed";
    for (const char* ext : {".udb", ".udb-wal", ".udb-shm", ".udb-journal"}) ::unlink(PathOf(id, ext).c_str());
    ::rmdir(PathOf(id, ".doc").c_str());  // empty: nothing was stored in it yet
    Remove(id);  // the lock file goes too; our lock with the descriptor
    ::close(fd);
  }
  // A creator that died before its entry was committed leaves a lock file
  // and no entry (the id is then taken again by the next creation).
  DIR* dir = ::opendir(m_folder.c_str());
  if (!dir) return;
  std::vector<int32_t> strays;
  while (dirent* e = ::readdir(dir)) {
    const int32_t id = IdOfFileName(e->d_name, ".new");
    if (id > 0 && std::find(pending.begin(), pending.end(), id) == pending.end()) strays.push_back(id);
  }
  ::closedir(dir);
  for (int32_t id : strays) {
    const int fd = ::open(PathOf(id, ".new").c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) continue;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && !Entry(id)) ::unlink(PathOf(id, ".new").c_str());
    ::close(fd);
  }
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
