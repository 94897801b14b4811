#include "Sql.h"

#include "EngineLog.h"
#include "EngineSeams.h"
#include "EngineStatus.h"
#include "WalCheckpointer.h"

#include <sqlite3.h>

#include <algorithm>
#include <cassert>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcEngine, "korvastel.engine", QtCriticalMsg)

namespace {

// The seam's state: counts since the last Clear and the armed positions
// (0: unarmed). g_armed keeps the unarmed path to one load.
std::atomic<bool> g_armed{false};
std::atomic<int64_t> g_statements{0}, g_commits{0}, g_failStatementAt{0}, g_failCommitAt{0}, g_crashAt{0};
std::atomic<int> g_busyTimeout{5000};
std::atomic<int> g_longestWaitAllowed{0};  // since the last Clear

// The program's window thread (SetWindowThread), in the process that named
// it: a child forked from that process is another program, whose thread
// of the same id shows no window.
std::atomic<std::thread::id> g_windowThread{};
std::atomic<pid_t> g_windowProcess{0};

bool OnWindowThread() {
  return g_windowProcess.load() == ::getpid() && g_windowThread.load() == std::this_thread::get_id();
}

// The longest wait for another connection's lock on this thread: the
// window's thread waits a moment at most, whatever the time-out.
int WaitLimitHere(int limit) { return OnWindowThread() ? std::min(limit, CSqlConnection::kWindowLockWaitMs) : limit; }

// True when this run of a statement is the one armed to fail.
bool InjectedFailure(bool isCommit) {
  if (!g_armed.load(std::memory_order_relaxed)) return false;
  const int64_t n = ++g_statements;
  const int64_t c = isCommit ? ++g_commits : 0;
  if (n == g_crashAt.load()) ::kill(::getpid(), SIGKILL);
  return n == g_failStatementAt.load() || (isCommit && c == g_failCommitAt.load());
}

constexpr const char* kSmallCache = "PRAGMA cache_size=-2048";
// A log that a large batch grew is cut back to this when it starts again.
constexpr const char* kLogSizeLimit = "PRAGMA journal_size_limit=67108864";
static_assert(walcheckpoint::kLogSizeLimit == 67108864);

bool IsCommitText(std::string_view sql) { return sql.starts_with("COMMIT") || sql.starts_with("RELEASE"); }

// Transaction control that opens a write transaction (SQLite counts it as
// read-only: it writes nothing itself).
bool BeginsWrite(std::string_view sql) { return sql.starts_with("BEGIN") || sql.starts_with("SAVEPOINT"); }

}  // namespace

namespace SqlFaults {
void FailStatement(int64_t n) {
  g_failStatementAt = n > 0 ? g_statements.load() + n : 0;
  g_armed = true;
}
void FailCommit(int64_t n) {
  g_failCommitAt = n > 0 ? g_commits.load() + n : 0;
  g_armed = true;
}
void CrashStatement(int64_t n) {
  g_crashAt = n > 0 ? g_statements.load() + n : 0;
  g_armed = true;
}
void Clear() {
  g_crashAt = 0;
  g_failStatementAt = 0;
  g_failCommitAt = 0;
  g_statements = 0;
  g_commits = 0;
  g_longestWaitAllowed = 0;
  g_armed = true;  // counting from now, so that a test can size its table
}
int64_t Statements() { return g_statements.load(); }
int64_t Commits() { return g_commits.load(); }
int LongestWaitAllowed() { return g_longestWaitAllowed.load(); }
}  // namespace SqlFaults

CSqlStatement::~CSqlStatement() { sqlite3_finalize(m_stmt); }

CSqlStatement& CSqlStatement::Reset() {
  sqlite3_reset(m_stmt);
  sqlite3_clear_bindings(m_stmt);
  m_failed = false;
  m_started = false;
  return *this;
}

void CSqlStatement::Fail(int code) {
  m_failed = true;
  m_owner->NoteFailure(code, sqlite3_sql(m_stmt) ? sqlite3_sql(m_stmt) : "");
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

CSqlStatement& CSqlStatement::BindBlobView(int index, std::string_view bytes) {
  static const char kEmpty = 0;
  const char* p = bytes.empty() ? &kEmpty : bytes.data();
  if (sqlite3_bind_blob(m_stmt, index, p, static_cast<int>(bytes.size()), SQLITE_STATIC) != SQLITE_OK) m_failed = true;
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
  if (!m_started) {
    m_started = true;
    if (m_writes) m_owner->EndReadTransaction();
    m_owner->NoteSuccess();
    if (InjectedFailure(m_isCommit)) {
      Fail(SQLITE_IOERR);
      return false;
    }
  }
  const int rc = sqlite3_step(m_stmt);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) Fail(rc);
  return false;
}

bool CSqlStatement::Run() {
  while (Step()) {
  }
  const bool ok = !m_failed;
  sqlite3_reset(m_stmt);
  m_started = false;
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
  // Never through a link: a file made where a link points is no file of the
  // folder's.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::fchmod(fd, 0600);
  ::close(fd);
  return true;
}

void CSqlConnection::SetBusyTimeout(int milliseconds) { g_busyTimeout = milliseconds; }

void CSqlConnection::SetWindowThread() {
  g_windowThread = std::this_thread::get_id();
  g_windowProcess = ::getpid();
}
int CSqlConnection::BusyTimeout() { return g_busyTimeout.load(); }

bool CSqlConnection::Open(const std::string& path, bool create, bool readOnly) {
  Close();
  if (create && !EnsurePrivateFile(path)) return false;
  sqlite3* db = nullptr;
  const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_FULLMUTEX;
  const int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    qCWarning(lcEngine) << "cannot open" << path.c_str() << ":" << (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    m_lastError = rc & 0xFF;
    sqlite3_close(db);
    return false;
  }
  m_db = db;
  m_path = path;
  sqlite3_busy_handler(m_db, &CSqlConnection::OnBusy, this);
  return true;
}

int CSqlConnection::OnBusy(void* self, int count) {
  // Waits in steps growing to 20 ms, as long as the time-out allows; gives up
  // at once when waiting cannot help.
  auto* connection = static_cast<CSqlConnection*>(self);
  if (count == 0) EngineSeams::Reach(EngineSeams::CPoint::kLockWait);
  if (connection->m_giveUp && connection->m_giveUp()) return 0;
  const int step = count < 10 ? 1 + 2 * count : 20;
  const int waited = count < 10 ? count * count : 100 + (count - 10) * 20;
  // The window's thread waits a moment at most: a wait past it would keep
  // the window from answering with no box to say why, while another suite's
  // batch (a copy of many records) may stand for minutes. The write answers
  // busy instead, which its window says in words.
  const int limit =
      WaitLimitHere(std::min(g_busyTimeout.load(), connection->m_busyLimit.value_or(g_busyTimeout.load())));
  for (int longest = g_longestWaitAllowed.load(); limit > longest;)
    if (g_longestWaitAllowed.compare_exchange_weak(longest, limit)) break;
  if (waited + step > limit) return 0;
  std::this_thread::sleep_for(std::chrono::milliseconds(step));
  return 1;
}

int32_t CSqlConnection::FailureStatus() const {
  if (m_lastError == kAbandoned) return ENGERR_ABANDONED;
  if (m_lastError == SQLITE_BUSY || m_lastError == SQLITE_LOCKED) return ENGERR_BUSY;
  // A damaged file is no failure of the disk: the user restores a backup.
  return m_lastError == SQLITE_CORRUPT || m_lastError == SQLITE_NOTADB ? ENGERR_CORRUPT : ENGERR_IO;
}

void CSqlConnection::NoteFailure(int code, std::string_view sql) {
  m_lastError = code & 0xFF;
  // A read that found no row is no failure; what reaches here is one.
  qCWarning(lcEngine) << "SQLite failure" << code << ":"
                      << (m_db && (code & 0xFF) == (sqlite3_errcode(m_db) & 0xFF) ? sqlite3_errmsg(m_db)
                                                                                    : sqlite3_errstr(code))
                      << "in" << QByteArray(sql.data(), static_cast<qsizetype>(sql.size()));
}

bool CSqlConnection::MakeDurable() {
  // Switching a new file to WAL answers busy without waiting while another
  // process is at the same step: wait here, as the busy handler would.
  for (int waited = 0;; waited += 10) {
    CSqlStatement* st = Prepare("PRAGMA journal_mode=WAL");
    if (!st) return false;
    const bool stepped = st->Step();
    const std::string mode = stepped ? st->Text(0) : std::string();
    st->Run();
    if (mode == "wal") break;
    if (stepped || FailureStatus() != ENGERR_BUSY || waited >= WaitLimitHere(g_busyTimeout.load())) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Savepoint journals in memory, and a small page cache: every engine
  // instance has a connection of its own, and a window's reads need little.
  // A batch raises it for its time (CDatabaseFile::BeginBatch).
  if (!(Exec("PRAGMA synchronous=FULL") && Exec("PRAGMA temp_store=MEMORY") && Exec(kSmallCache) &&
        Exec(kLogSizeLimit)))
    return false;
  // The log's checkpoints: a large one off the committing thread.
  if (!m_walRegistered) {
    walcheckpoint::Register(m_db, m_path);
    m_walRegistered = true;
  }
  return true;
}

void CSqlConnection::Close() {
  ++m_epoch;
  m_cache.clear();
  m_readTransaction = false;  // closing rolls it back
  sqlite3_finalize(m_dataVersion);
  m_dataVersion = nullptr;
  sqlite3_finalize(m_beginRead);
  sqlite3_finalize(m_endRead);
  m_beginRead = m_endRead = nullptr;
  if (m_db) sqlite3_close_v2(m_db);
  m_db = nullptr;
  // After the close: closing the last connection checkpoints the log itself.
  if (m_walRegistered) walcheckpoint::Unregister(m_path);
  m_walRegistered = false;
}

std::optional<int64_t> CSqlConnection::DataVersion() {
  if (!m_db) return std::nullopt;
  if (!m_dataVersion && sqlite3_prepare_v2(m_db, "PRAGMA data_version", -1, &m_dataVersion, nullptr) != SQLITE_OK)
    return std::nullopt;
  std::optional<int64_t> version;
  if (sqlite3_step(m_dataVersion) == SQLITE_ROW) version = sqlite3_column_int64(m_dataVersion, 0);
  sqlite3_reset(m_dataVersion);
  return version;
}

void CSqlConnection::BeginReadTransaction() {
  if (!m_db || m_readTransaction || !sqlite3_get_autocommit(m_db)) return;
  // Prepared once: a read transaction may be begun by every call.
  if (!m_beginRead && sqlite3_prepare_v3(m_db, "BEGIN", -1, SQLITE_PREPARE_PERSISTENT, &m_beginRead, nullptr) != SQLITE_OK)
    return;
  const int rc = sqlite3_step(m_beginRead);
  sqlite3_reset(m_beginRead);
  m_readTransaction = rc == SQLITE_DONE;
}

void CSqlConnection::EndReadTransaction() {
  if (!m_readTransaction) return;
  m_readTransaction = false;
  // Nothing was written in it: a commit only lets go of the snapshot.
  if (!m_endRead && sqlite3_prepare_v3(m_db, "COMMIT", -1, SQLITE_PREPARE_PERSISTENT, &m_endRead, nullptr) != SQLITE_OK) {
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    return;
  }
  const int rc = sqlite3_step(m_endRead);
  sqlite3_reset(m_endRead);
  if (rc != SQLITE_DONE) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool CSqlConnection::InTransaction() const { return m_db && !sqlite3_get_autocommit(m_db); }

bool CSqlConnection::Exec(const char* sql) {
  if (!m_db) return false;
  NoteSuccess();
  // Rollbacks and pragmas are not failed on purpose: the seam tests the
  // paths that end in a rollback, and a pragma's failure is no write's.
  const std::string_view text(sql);
  const bool exempt = text.starts_with("ROLLBACK") || text.starts_with("PRAGMA");
  if (!text.starts_with("PRAGMA")) EndReadTransaction();
  if (!exempt && InjectedFailure(IsCommitText(text))) {
    NoteFailure(SQLITE_IOERR, sql);
    return false;
  }
  const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) NoteFailure(rc, sql);
  return rc == SQLITE_OK;
}

CSqlStatement* CSqlConnection::Prepare(std::string_view sql) {
  if (!m_db) return nullptr;
  // Keyed by the text: two texts that are equal share one statement, and a
  // text in a reused buffer can never reach another's statement.
  auto it = m_cache.find(sql);
  if (it != m_cache.end()) return &it->second->Reset();
  sqlite3_stmt* stmt = nullptr;
  const int rc = sqlite3_prepare_v3(m_db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                                    nullptr);
  if (rc != SQLITE_OK) {
    NoteFailure(rc, sql);
    sqlite3_finalize(stmt);
    return nullptr;
  }
  auto [pos, _] =
      m_cache.emplace(std::string(sql), std::make_unique<CSqlStatement>(this, stmt, IsCommitText(sql),
                                                                      !sqlite3_stmt_readonly(stmt) || BeginsWrite(sql)));
  return pos->second.get();
}

bool CSqlConnection::Run(const char* sql) {
  CSqlStatement* st = Prepare(sql);
  return st && st->Run();
}

int64_t CSqlConnection::LastInsertId() const { return sqlite3_last_insert_rowid(m_db); }
int CSqlConnection::Changes() const { return sqlite3_changes(m_db); }

