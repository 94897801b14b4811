#pragma once
// What a change notice says to a record window: whether it names the
// window's own record, which of the records the window links to it names,
// and whether it names a folder as a whole (a change too large to list
// record by record, which may have taken the window's record without naming
// it). Only items of the window's database count; an unstored record (id
// 0) is never named, even by a notice about a whole folder.
#include <cstdint>
#include <vector>

class CDWordArray;
class CTipIDList;

struct CRecordNotice {
  bool own = false;
  // The links the notice names, in the notice's order (a link named twice
  // stands twice).
  std::vector<uint32_t> linked;
  // A folder the notice names as a whole; 0 when it names none.
  int32_t wholeFolder = 0;
};

CRecordNotice ReadRecordNotice(const CTipIDList* list, int32_t databaseId, int32_t recordId,
                               const CDWordArray& links);
