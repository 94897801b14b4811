#pragma once
// The baseline of the engine benchmark: the same records in one plain SQLite
// table with the two indexes the engine keeps on its records (folder and
// start; folder and end, where there is one), and the references other
// folders hold to them in a second table (folder and record, indexed by
// record too), written, read and removed the way a program would without an
// engine (one
// prepared statement per task; WAL journal, synchronous=FULL and a 32 MiB page
// cache, as the engine's connections have).
#include "TipField.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class CRawStore {
 public:
  explicit CRawStore(const std::string& path);
  ~CRawStore();
  CRawStore(const CRawStore&) = delete;
  CRawStore& operator=(const CRawStore&) = delete;
  bool Ok() const { return m_db != nullptr; }

  // One transaction around every insert of a batch.
  bool BeginBatch();
  int64_t Insert(int32_t folder, const std::string& begin14, const std::string& end14, const std::string& body);
  bool CommitBatch();

  // What a reader does with a decoded record besides decoding it; false
  // stops the read as a failure.
  using CShow = std::function<bool(const std::vector<TIPFIELD>& fields)>;

  // Records of folder whose start lies in [from14, to14], in start order; each
  // decoded into slots (and shown, when show is given). The count read, -1 on failure.
  int64_t ReadRange(int32_t folder, const std::string& from14, const std::string& to14,
                    const CShow& show = {});
  // One record by id, decoded (and shown). False when it is missing.
  bool ReadById(int64_t id, const CShow& show = {});

  // A reference of folder to a record (inside a batch or not).
  bool AddReference(int32_t folder, int64_t rec);
  // Removes the records with every reference to them, in one transaction;
  // the count of records removed, -1 on failure (nothing removed).
  int64_t RemoveRecords(const std::vector<int64_t>& ids);

 private:
  void Finalize();

  sqlite3* m_db = nullptr;
  sqlite3_stmt* m_insert = nullptr;
  sqlite3_stmt* m_range = nullptr;
  sqlite3_stmt* m_byId = nullptr;
  sqlite3_stmt* m_addRef = nullptr;
  sqlite3_stmt* m_removeRefs = nullptr;
  sqlite3_stmt* m_remove = nullptr;
  std::vector<TIPFIELD> m_slots;
};
