#pragma once
// A thin RAII layer over the SQLite C API for the engine's storage code.
// Statements are prepared once per connection and reused; every value is
// bound, never pasted into SQL text.
//
// Failures. Every failing step logs SQLite's error text and the statement's
// SQL (never its bound values, which may be passwords) to the
// "korvastel.engine" logging category (EngineLog.h), and leaves its code in
// the connection's LastError(), so that callers can tell a busy file from a
// broken one (FailureStatus()).
//
// Fault injection. SqlFaults arms a failure of the Nth statement run from now
// (any connection of the process), or of the Nth commit (COMMIT or RELEASE),
// or a crash (SIGKILL) at the Nth statement.
// The failing statement does not reach SQLite: it answers as an I/O error
// would, and callers take their failure paths. Unarmed, the seam costs one
// relaxed atomic load per statement.
#include "EngineExport.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;
class CSqlConnection;

namespace SqlFaults {
// The nth statement from now fails (1: the next one); 0 disarms.
ULDAENGINE_EXPORT void FailStatement(int64_t n);
// The nth commit (COMMIT or RELEASE) from now fails; 0 disarms.
ULDAENGINE_EXPORT void FailCommit(int64_t n);
// At the nth statement from now the process kills itself (SIGKILL), as a
// crash or power loss would stop it there; 0 disarms. For forked test children.
ULDAENGINE_EXPORT void CrashStatement(int64_t n);
// Disarms all and restarts the counts.
ULDAENGINE_EXPORT void Clear();
// Statements and commits run since the last Clear (to size a table of cases).
ULDAENGINE_EXPORT int64_t Statements();
ULDAENGINE_EXPORT int64_t Commits();
// The longest wait for another connection's lock (milliseconds) that a
// connection of the process met busy allowed itself since the last Clear;
// 0 when none met a lock: a test tells a call that waited only briefly from
// one that waited for the busy time-out without timing it.
ULDAENGINE_EXPORT int LongestWaitAllowed();
}  // namespace SqlFaults

class CSqlStatement {
 public:
  CSqlStatement(CSqlConnection* owner, sqlite3_stmt* stmt, bool isCommit, bool writes)
      : m_owner(owner), m_stmt(stmt), m_isCommit(isCommit), m_writes(writes) {}
  ~CSqlStatement();
  CSqlStatement(const CSqlStatement&) = delete;
  CSqlStatement& operator=(const CSqlStatement&) = delete;

  CSqlStatement& Reset();  // clears bindings too
  CSqlStatement& Bind(int index, int64_t value);
  CSqlStatement& BindText(int index, std::string_view text);
  CSqlStatement& BindBlob(int index, std::string_view bytes);
  // The bytes are not copied: they must stay until the statement has run
  // (Run) or is reset.
  CSqlStatement& BindBlobView(int index, std::string_view bytes);
  CSqlStatement& BindNull(int index);
  CSqlStatement& BindOptText(int index, const std::optional<std::string>& text);
  // True while a row is there; false at the end or on an error (see Failed).
  bool Step();
  bool Failed() const { return m_failed; }
  // Runs to completion; true when done without error.
  bool Run();

  int64_t Int(int column) const;
  bool IsNull(int column) const;
  std::string_view Blob(int column) const;  // valid until the next Step or Reset
  std::string Text(int column) const;

 private:
  void Fail(int code);

  CSqlConnection* m_owner;
  sqlite3_stmt* m_stmt;
  bool m_isCommit;
  bool m_writes;  // writes, or begins a write transaction: ends a read transaction first
  bool m_started = false;  // stepped since the last reset
  bool m_failed = false;
};

class CSqlConnection {
 public:
  CSqlConnection() = default;
  ~CSqlConnection();
  CSqlConnection(const CSqlConnection&) = delete;
  CSqlConnection& operator=(const CSqlConnection&) = delete;

  // Opens (creating when asked, mode 0600) the file with the busy wait
  // (BusyTimeout()). False when it cannot. Nothing is written to the file yet.
  // readOnly opens it so that nothing can be written through it.
  bool Open(const std::string& path, bool create, bool readOnly = false);
  // WAL journal and synchronous=FULL; call once the file is known to be ours
  // (a foreign file is never switched to WAL). False for a damaged file.
  // From here on the log's checkpoints are decided as WalCheckpointer.h
  // says.
  bool MakeDurable();
  void Close();
  bool IsOpen() const { return m_db != nullptr; }
  // Moves at every open and close: a statement kept by a caller belongs to
  // the epoch it was prepared in.
  uint64_t Epoch() const { return m_epoch; }
  sqlite3* Handle() const { return m_db; }
  const std::string& Path() const { return m_path; }

  // While giveUp answers true, a wait for another connection's lock ends at
  // once with SQLITE_BUSY (the holder cannot let go while we wait).
  void SetBusyGiveUp(std::function<bool()> giveUp) { m_giveUp = std::move(giveUp); }
  // The longest wait for another connection's lock, for every connection
  // opened from now (5 s unless set; tests shorten it).
  static ULDAENGINE_EXPORT void SetBusyTimeout(int milliseconds);
  static int BusyTimeout();
  // The calling thread is the program's window thread: from now on a wait
  // of any connection on it for another's lock lasts kWindowLockWaitMs at
  // most, whatever the time-out, and then answers busy.
  static void SetWindowThread();
  static constexpr int kWindowLockWaitMs = 400;
  // Waits of this connection for another's lock last up to milliseconds
  // (when shorter than the time-out) until set back with nullopt.
  void LimitBusyWait(std::optional<int> milliseconds) { m_busyLimit = milliseconds; }

  // Executes SQL text that the engine itself wrote (schema, pragmas, transactions).
  bool Exec(const char* sql);

  // A read transaction: from BeginReadTransaction on, the connection's reads
  // share one snapshot (and take the write-ahead log's read lock once,
  // instead of once a statement). Any statement that writes or begins a
  // write transaction ends it first, so a write never lands inside it and
  // never fails on its old snapshot; EndReadTransaction ends it (both do
  // nothing when none is open). Neither is a statement of the fault seam's
  // count: they change nothing in the file.
  void BeginReadTransaction();
  void EndReadTransaction();
  bool InReadTransaction() const { return m_readTransaction; }
  // True inside any transaction (a read transaction, a batch, a write scope).
  bool InTransaction() const;
  // Runs a statement of its own through the statement cache (transaction
  // control that runs on every call).
  bool Run(const char* sql);
  // A cached prepared statement for engine-written SQL text, reset and
  // unbound. The cache is keyed by the text itself, so the text may live
  // anywhere; it never holds a value (values are bound).
  CSqlStatement* Prepare(std::string_view sql);
  int64_t LastInsertId() const;
  // SQLite's data version of the main database: it moves when another
  // connection (of this process or another) commits to the file. Not a
  // statement of the fault seam's count, and leaves LastError() alone;
  // nullopt when it cannot be read.
  std::optional<int64_t> DataVersion();
  int Changes() const;
  // The primary result code of the last failure (SQLITE_OK when none since
  // the last success of a statement run through this connection).
  int LastError() const { return m_lastError; }
  // ENGERR_BUSY when the last failure was another connection's lock
  // (SQLITE_BUSY or SQLITE_LOCKED), ENGERR_ABANDONED when it was a write
  // refused because its batch was abandoned, ENGERR_CORRUPT when the file
  // is damaged or no database (SQLITE_CORRUPT, SQLITE_NOTADB), ENGERR_IO
  // otherwise.
  int32_t FailureStatus() const;
  // Records a failure (code, SQL text) and logs it; for CSqlStatement.
  void NoteFailure(int code, std::string_view sql);
  // Records a write refused without reaching SQLite: its batch was abandoned.
  void NoteAbandoned() { m_lastError = kAbandoned; }
  void NoteSuccess() { m_lastError = 0; }
  // Puts back a failure noted earlier (after statements that undid its work).
  void KeepFailure(int code) { m_lastError = code; }

 private:
  static int OnBusy(void* self, int count);
  // Outside SQLite's primary result codes (0-255).
  static constexpr int kAbandoned = 0x100;

  sqlite3* m_db = nullptr;
  std::string m_path;
  bool m_walRegistered = false;  // with the checkpointer (WalCheckpointer.h)
  int m_lastError = 0;
  std::function<bool()> m_giveUp;
  std::optional<int> m_busyLimit;
  bool m_readTransaction = false;
  // Looked up by the text's view: no copy of the text for a statement run again.
  struct CTextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  std::unordered_map<std::string, std::unique_ptr<CSqlStatement>, CTextHash, std::equal_to<>> m_cache;
  sqlite3_stmt* m_dataVersion = nullptr;
  sqlite3_stmt* m_beginRead = nullptr;  // BEGIN and COMMIT of read transactions, prepared once
  sqlite3_stmt* m_endRead = nullptr;
  uint64_t m_epoch = 1;
};

// Sets a file's mode to 0600 before SQLite opens it (SQLite creates new files
// with the umask's mode).
bool EnsurePrivateFile(const std::string& path);
