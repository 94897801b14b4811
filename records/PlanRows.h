#pragma once
// The display rows (1-based, 1 to 100) that stored plans hold over their
// periods, read once and kept up to date by whoever stores plans: an import
// places each plan on the lowest row free over its period without reading
// every plan again.
//
// A plan that cannot be read may hold any row, so a failed read leaves
// nothing loaded and no row free: a new plan never shares a row with one
// nobody could look at. A plan whose period or row is not set holds none.
// Plans are read from FUKURO_PLAN through the kit's record buffer, so a
// caller fills that buffer only after loading.
#include <cstdint>
#include <vector>

#include "PIMTime.h"

class CULDAObj;

class CPlanRows {
 public:
  // Reads every plan of the database (one snapshot): 0, or the status of
  // the read that failed (nothing is kept then, and IsLoaded stays false).
  int32_t Load(CULDAObj& obj, int32_t db);
  bool IsLoaded() const { return m_loaded; }
  // The lowest row no held period overlapping start..end takes; 0 when all
  // are taken or nothing is loaded.
  int FindFree(const CPIMTime& start, const CPIMTime& end) const;
  // A plan just stored at row over start..end holds it from now on. Before
  // a load nothing is kept: the load reads what was stored.
  void Hold(const CPIMTime& start, const CPIMTime& end, int row);

 private:
  struct Held {
    CPIMTime start, end;
    int row;  // 1-based
  };
  std::vector<Held> m_held;
  bool m_loaded = false;
};
