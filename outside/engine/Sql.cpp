#include "Sql.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

CSqlStatement::~CSqlStatement() { sqlite3_finalize(m_stmt); }

CSqlStatement& CSqlStatement::Reset() {
  sqlite3_reset(m_stmt);
  sqlite3_clear_bindings(m_stmt);
  m_failed = false;
  return *this;
}

CSqlStatement& CSqlStatement::Bind(int index, int64_t value) {
  if (sqlite3_bind_int64(m_stmt, index, value) != SQLITE_OK) m_failed = true;
  return *this;
}

CSqlStatement& CSqlStatement::BindText(int index, std::string_view text) {
  if (sqlite3_bind_text(m_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) != SQLITE_OK)
    m_failed = true;
  return *this;
}

CSqlStatement& CSqlStatement::BindBlob(int index, std::string_view bytes) {
  // A zero-length blob must stay a blob, not NULL: give SQLite a valid pointer.
  static const char kEmpty = 0;
  const char* p = bytes.empty() ? &kEmpty : bytes.data();
  if (sqlite3_bind_blob(m_stmt, index, p, static_cast<int>(bytes.size()), SQLITE_TRANSIENT) != SQLITE_OK)
    m_failed = true;
  return *this;
}

CSqlStatement& CSqlStatement::BindNull(int index) {
  if (sqlite3_bind_null(m_stmt, index) != SQLITE_OK) m_failed = true;
  return *this;
}

CSqlStatement& CSqlStatement::BindOptText(int index, const std::optional<std::string>& text) {
  return text ? BindText(index, *text) : BindNull(index);
}

bool CSqlStatement::Step() {
  if (m_failed) return false;
  const int rc = sqlite3_step(m_stmt);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) m_failed = true;
  return false;
}

bool CSqlStatement::Run() {
  while (Step()) {
  }
  const bool ok = !m_failed;
  sqlite3_reset(m_stmt);
  return ok;
}

int64_t CSqlStatement::Int(int column) const { return sqlite3_column_int64(m_stmt, column); }
bool CSqlStatement::IsNull(int column) const { return sqlite3_column_type(m_stmt, column) == SQLITE_NULL; }

std::string_view CSqlStatement::Blob(int column) const {
  const void* p = sqlite3_column_blob(m_stmt, column);
  const int n = sqlite3_column_bytes(m_stmt, column);
  if (!p || n <= 0) return {};
  return {static_cast<const char*>(p), static_cast<size_t>(n)};
}

std::string CSqlStatement::Text(int column) const { return std::string(Blob(column)); }

CSqlConnection::~CSqlConnection() { Close(); }

bool EnsurePrivateFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::fchmod(fd, 0600);
  ::close(fd);
  return true;
}

bool CSqlConnection::Open(const std::string& path, bool create) {
  Close();
  if (create && !EnsurePrivateFile(path)) return false;
  sqlite3* db = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return false;
  }
  m_db = db;
  sqlite3_busy_timeout(m_db, 5000);
  return true;
}

bool CSqlConnection::MakeDurable() {
  CSqlStatement* st = Prepare("PRAGMA journal_mode=WAL");
  if (!st || !st->Step() || st->Text(0) != "wal") return false;
  st->Run();
  // Savepoint journals in memory, and a page cache large enough that a big
  // batch does not spill into the WAL before its commit.
  return Exec("PRAGMA synchronous=FULL") && Exec("PRAGMA temp_store=MEMORY") && Exec("PRAGMA cache_size=-32768");
}

void CSqlConnection::Close() {
  m_cache.clear();
  if (m_db) sqlite3_close_v2(m_db);
  m_db = nullptr;
}

bool CSqlConnection::Exec(const char* sql) {
  if (!m_db) return false;
  return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

CSqlStatement* CSqlConnection::Prepare(const char* sql) {
  if (!m_db) return nullptr;
  auto it = m_cache.find(sql);
  if (it != m_cache.end()) return &it->second->Reset();
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
    sqlite3_finalize(stmt);
    return nullptr;
  }
  auto [pos, _] = m_cache.emplace(sql, std::make_unique<CSqlStatement>(stmt));
  return pos->second.get();
}

bool CSqlConnection::Run(const char* sql) {
  CSqlStatement* st = Prepare(sql);
  return st && st->Run();
}

int64_t CSqlConnection::LastInsertId() const { return sqlite3_last_insert_rowid(m_db); }
int CSqlConnection::Changes() const { return sqlite3_changes(m_db); }
int CSqlConnection::LastError() const { return m_db ? sqlite3_errcode(m_db) : SQLITE_CANTOPEN; }
