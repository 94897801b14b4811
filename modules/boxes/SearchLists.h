#pragma once
// The search window's cabinet and box lists. The first cabinet entry stands
// for the search-result box (the cabinet at position 0 is not listed), and
// its one box is the result box itself, so that choosing it refines the
// previous results.
#include <cstdint>
#include <string>
#include <vector>

class CULDAObj;

struct CSearchListEntry {
  int32_t id = 0;
  std::string name;  // CP932
};

// Entry 0 "*検索結果" (0x3010), then the cabinets of positions 1 onwards.
// *failed (optional) gets the first read that failed, 0 when none: the
// lists then hold what was read, a name that could not be read empty.
std::vector<CSearchListEntry> ReadSearchCabinets(CULDAObj& obj, int32_t db, int32_t* failed = nullptr);
// The boxes of cabinet cabinetId wherever it is listed now (none when it is
// gone); FUKURO_SEARCHRESULT: one entry "検索結果", 0x3010.
std::vector<CSearchListEntry> ReadSearchBoxes(CULDAObj& obj, int32_t db, int32_t cabinetId,
                                             int32_t* failed = nullptr);
// The index of id in entries, or 0 when it is gone (the first entry).
int SearchListIndexOf(const std::vector<CSearchListEntry>& entries, int32_t id);
