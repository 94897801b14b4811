#pragma once
// The links of an entry of the one-day view (a one-day schedule of the
// entry list, a period schedule of the strip): reading them for the icons,
// and linking records dropped onto the entry.
//
// A link whose record cannot be read is left out of the icons and stays
// stored. A document link names its file only when the file lies in the
// database's document folder; any other name shows the kind's icon.
//
// Linking a drop tests the limit before anything is stored: records of
// another database are copied in by the paste, and a copy that could not
// then be linked would be left behind with nothing pointing at it.
#include "TolvenDayRows.h"

#include <cstdint>
#include <vector>

class CDWordArray;
class CPIMDropCopy;
class CPIMList;
class CULDAObj;

namespace tolven {

inline constexpr int kMaxLinks = 64;

struct CKeptLinks {
  std::vector<uint32_t> ids;     // the readable links, in stored order
  std::vector<CLinkIcon> icons;  // their kinds and document files, same order
};
// hideSecret: secret records are left out too (secret mode 1).
CKeptLinks ReadKeptLinks(CULDAObj& obj, int32_t db, const CDWordArray& links, bool hideSecret);

// What linking a drop came to: box 0 (done, written true), or the box to
// show (789 too many links, 785 read or folder error, 758 write error) with
// the failing status.
struct CLinkDropResult {
  int box = 0;
  int32_t status = 0;
  bool written = false;
};
// Stores what copy holds through list (bound to obj and db) and puts the
// new records before the entry's links; the entry is record recordId of
// folder (0x3005 or 0x3004).
CLinkDropResult LinkDroppedRecords(CULDAObj& obj, int32_t db, int32_t folder, int32_t recordId, CPIMList& list,
                                   CPIMDropCopy& copy);

}  // namespace tolven
