#pragma once
// A thin RAII layer over the SQLite C API for the engine's storage code.
// Statements are prepared once per connection and reused; every value is
// bound, never pasted into SQL text.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

class CSqlStatement {
 public:
  explicit CSqlStatement(sqlite3_stmt* stmt) : m_stmt(stmt) {}
  ~CSqlStatement();
  CSqlStatement(const CSqlStatement&) = delete;
  CSqlStatement& operator=(const CSqlStatement&) = delete;

  CSqlStatement& Reset();  // clears bindings too
  CSqlStatement& Bind(int index, int64_t value);
  CSqlStatement& BindText(int index, std::string_view text);
  CSqlStatement& BindBlob(int index, std::string_view bytes);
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
  sqlite3_stmt* m_stmt;
  bool m_failed = false;
};

class CSqlConnection {
 public:
  CSqlConnection() = default;
  ~CSqlConnection();
  CSqlConnection(const CSqlConnection&) = delete;
  CSqlConnection& operator=(const CSqlConnection&) = delete;

  // Opens (creating when asked, mode 0600) the file with a busy timeout.
  // False when it cannot. Nothing is written to the file yet.
  bool Open(const std::string& path, bool create);
  // WAL journal and synchronous=FULL; call once the file is known to be ours
  // (a foreign file is never switched to WAL). False for a damaged file.
  bool MakeDurable();
  void Close();
  bool IsOpen() const { return m_db != nullptr; }
  sqlite3* Handle() const { return m_db; }

  // Executes SQL text that the engine itself wrote (schema, pragmas, transactions).
  bool Exec(const char* sql);
  // Runs a statement of its own through the statement cache (transaction
  // control that runs on every call).
  bool Run(const char* sql);
  // A cached prepared statement for engine-written SQL text, reset and unbound.
  CSqlStatement* Prepare(const char* sql);
  int64_t LastInsertId() const;
  int Changes() const;
  int LastError() const;

 private:
  sqlite3* m_db = nullptr;
  std::unordered_map<const char*, std::unique_ptr<CSqlStatement>> m_cache;
};

// Sets a file's mode to 0600 before SQLite opens it (SQLite creates new files
// with the umask's mode).
bool EnsurePrivateFile(const std::string& path);
