/*
 * Keeps records as blobs in one SQLite table and the references to them in another, through six
 * statements prepared once and reused for the object's life. Each call binds its values, steps and
 * resets its statement, which leaves it ready for the next. Reads decode into the shared m_slots,
 * which the next record overwrites. m_db is null after a failed open or setup, so Ok() has to hold
 * before other calls.
 */
#include "RawStore.h"

#include "ScheduleRecords.h"

#include <sqlite3.h>

CRawStore::CRawStore(const std::string& path) {
  // sqlite3_open can hand out a handle even when it fails, so it is closed here too; the null m_db
  // makes Ok() false.
  if (sqlite3_open(path.c_str(), &m_db) != SQLITE_OK) {
    sqlite3_close(m_db);
    m_db = nullptr;
    return;
  }
  const char* setup =
      "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA cache_size=-32768;"
      "CREATE TABLE IF NOT EXISTS tips(id INTEGER PRIMARY KEY, folder INTEGER NOT NULL,"
      " tbegin TEXT, tend TEXT, body BLOB NOT NULL);"
      "CREATE INDEX IF NOT EXISTS tips_begin ON tips(folder, tbegin);"
      "CREATE INDEX IF NOT EXISTS tips_end ON tips(folder, tend) WHERE tend IS NOT NULL;"
      "CREATE TABLE IF NOT EXISTS refs(folder INTEGER NOT NULL, rec INTEGER NOT NULL, PRIMARY KEY(folder, rec))"
      " WITHOUT ROWID;"
      "CREATE INDEX IF NOT EXISTS refs_rec ON refs(rec);";
  // The tables must exist before statements on them can be prepared, so the setup runs first. The
  // chain stops at its first failure, and finalizing a statement that is still null does nothing.
  if (sqlite3_exec(m_db, setup, nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(m_db, "INSERT INTO tips(folder, tbegin, tend, body) VALUES(?1, ?2, ?3, ?4)", -1,
                         &m_insert, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(m_db,
                         "SELECT id, body FROM tips WHERE folder=?1 AND tbegin>=?2 AND tbegin<=?3"
                         " ORDER BY tbegin, id",
                         -1, &m_range, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(m_db, "SELECT body FROM tips WHERE id=?1", -1, &m_byId, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(m_db, "INSERT OR IGNORE INTO refs(folder, rec) VALUES(?1, ?2)", -1, &m_addRef,
                         nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(m_db, "DELETE FROM refs WHERE rec=?1", -1, &m_removeRefs, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(m_db, "DELETE FROM tips WHERE id=?1", -1, &m_remove, nullptr) != SQLITE_OK) {
    Finalize();
    sqlite3_close(m_db);
    m_db = nullptr;
  }
}

CRawStore::~CRawStore() {
  // The statements go first: sqlite3_close refuses a connection that still has unfinalized ones.
  Finalize();
  sqlite3_close(m_db);
}

void CRawStore::Finalize() {
  for (sqlite3_stmt** st : {&m_insert, &m_range, &m_byId, &m_addRef, &m_removeRefs, &m_remove}) {
    sqlite3_finalize(*st);
    *st = nullptr;
  }
}

bool CRawStore::BeginBatch() { return sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK; }
bool CRawStore::CommitBatch() { return sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK; }

int64_t CRawStore::Insert(int32_t folder, const std::string& begin14, const std::string& end14,
                          const std::string& body) {
  sqlite3_bind_int(m_insert, 1, folder);
  // SQLITE_STATIC makes no copy; the strings only have to last until the step below, and each call
  // binds anew.
  sqlite3_bind_text(m_insert, 2, begin14.data(), static_cast<int>(begin14.size()), SQLITE_STATIC);
  sqlite3_bind_text(m_insert, 3, end14.data(), static_cast<int>(end14.size()), SQLITE_STATIC);
  sqlite3_bind_blob(m_insert, 4, body.data(), static_cast<int>(body.size()), SQLITE_STATIC);
  const int rc = sqlite3_step(m_insert);
  sqlite3_reset(m_insert);
  return rc == SQLITE_DONE ? sqlite3_last_insert_rowid(m_db) : 0;
}

int64_t CRawStore::ReadRange(int32_t folder, const std::string& from14, const std::string& to14,
                             const CShow& show) {
  sqlite3_bind_int(m_range, 1, folder);
  sqlite3_bind_text(m_range, 2, from14.data(), static_cast<int>(from14.size()), SQLITE_STATIC);
  sqlite3_bind_text(m_range, 3, to14.data(), static_cast<int>(to14.size()), SQLITE_STATIC);
  int64_t count = 0;
  int rc;
  while ((rc = sqlite3_step(m_range)) == SQLITE_ROW) {
    if (DecodeSlots(sqlite3_column_blob(m_range, 1), static_cast<size_t>(sqlite3_column_bytes(m_range, 1)),
                    &m_slots) == 0 ||
        (show && !show(m_slots)))
      count = -1;
    else if (count >= 0)
      ++count;
  }
  sqlite3_reset(m_range);
  // A step that ends in an error gives -1, even after rows were read.
  return rc == SQLITE_DONE ? count : -1;
}

bool CRawStore::ReadById(int64_t id, const CShow& show) {
  sqlite3_bind_int64(m_byId, 1, id);
  bool found = false;
  if (sqlite3_step(m_byId) == SQLITE_ROW)
    found = DecodeSlots(sqlite3_column_blob(m_byId, 0), static_cast<size_t>(sqlite3_column_bytes(m_byId, 0)),
                        &m_slots) != 0 &&
            (!show || show(m_slots));
  sqlite3_reset(m_byId);
  return found;
}

bool CRawStore::AddReference(int32_t folder, int64_t rec) {
  sqlite3_bind_int(m_addRef, 1, folder);
  sqlite3_bind_int64(m_addRef, 2, rec);
  // A pair already there is ignored and still ends in SQLITE_DONE, so adding it again gives true.
  const int rc = sqlite3_step(m_addRef);
  sqlite3_reset(m_addRef);
  return rc == SQLITE_DONE;
}

int64_t CRawStore::RemoveRecords(const std::vector<int64_t>& ids) {
  // Not for use inside a batch: SQLite does not nest BEGIN, so the call would give -1.
  if (!BeginBatch()) return -1;
  int64_t removed = 0;
  for (int64_t id : ids) {
    sqlite3_bind_int64(m_removeRefs, 1, id);
    sqlite3_bind_int64(m_remove, 1, id);
    const bool ok = sqlite3_step(m_removeRefs) == SQLITE_DONE && sqlite3_step(m_remove) == SQLITE_DONE;
    sqlite3_reset(m_removeRefs);
    sqlite3_reset(m_remove);
    if (!ok) {
      sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
      return -1;
    }
    // sqlite3_changes counts the last statement alone, the delete from tips: a record with three
    // references adds 1, an id that is not there adds 0.
    removed += sqlite3_changes(m_db);
  }
  return CommitBatch() ? removed : -1;
}
