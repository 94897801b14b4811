#pragma once
// A folder's current order as one database generation has it: the order
// kept in the file (FolderKeys.h), or, for a file of schema 1 (or a folder
// whose order the file lacks), the members' keys made in memory and sorted,
// the way every order was made before orders were kept in the file. Both
// answer the same questions, so the read position (FolderCursor.h) walks
// either alike. A kept order's tallies are summed once per database
// generation (FolderKeys.h), so that positioning is a binary search over the
// buckets and a short step inside one.
#include "FolderKeys.h"
#include "FolderOrder.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CDatabaseFile;

class CFolderView {
 public:
  // The folder's view as the file is now; false when it cannot be read.
  bool Open(CDatabaseFile& db, int32_t folder);
  const CFolderOrder& Order() const { return m_order; }
  bool InMemory() const { return m_ord == 0; }

  // The questions of FolderKeys.h's reads, for this folder.
  bool Rows(CDatabaseFile& db, bool ascending, bool inclusive, const CEntryKey& anchor, std::string_view bound,
            size_t limit, const CFolderKeys::RowVisitor& visit);
  std::optional<int64_t> Count(CDatabaseFile& db);
  bool At(CDatabaseFile& db, int64_t index, CEntryKey* out, bool* found);
  std::optional<int64_t> Rank(CDatabaseFile& db, const CEntryKey& anchor, bool inclusive);
  bool Ids(CDatabaseFile& db, std::vector<int32_t>* ids);

  // The key of one member in this order; nullopt when it is no member any
  // more, and *failed when the read failed.
  std::optional<std::string> KeyOf(CDatabaseFile& db, int32_t rec, bool* failed);

 private:
  bool Build(CDatabaseFile& db);  // the order in memory

  int32_t m_folder = 0;
  CFolderOrder m_order;
  int64_t m_ord = 0;  // the kept order's row; 0: in memory
  std::shared_ptr<std::vector<CEntryKey>> m_memory;  // sorted by (key, rec)
};
