/*
 * Maps a record's kind to a window kind and asks the host to open it, singly or in turn for a
 * list.
 */
#include "LinkedRecordOpen.h"

#include "DocTipTreat.h"
#include "HostIds.h"
#include "Ostra.h"
#include "SelectTips.h"
#include "WindowKind.h"
#include "WindowsInTurn.h"

#include <algorithm>
#include <string>

int32_t OpenLinkedRecord(COstra& ostra, CULDAObj* obj, int32_t db, QWidget* parent, int32_t id, uint16_t kind) {
  const int32_t windowKind = WindowKindOfGroup(kind);
  if (windowKind == 0) return -1;
  if (windowKind == WindowKind_DocumentList) {
    // The document window is told which file to show.
    const std::string path = CDocTipTreat(obj, db, parent).DocTipOpen(id);
    // The path must be set before the open request, which carries only the record's id.
    ostra.SetDocumentPath(path.c_str());
  }
  const CSelectTips one{static_cast<uint32_t>(id)};
  // The selection travels as a bare address and lives only until this call returns.
  return ostra.AskOpenWindow(db, windowKind, reinterpret_cast<intptr_t>(&one));
}

void OpenLinkedRecords(COstra& ostra, CULDAObj* obj, int32_t db, QWidget* parent, const std::vector<uint16_t>& kinds,
                       const CSelectTips& ids) {
  // The shorter of the two sets the count: 3 kinds and 5 ids open at most 3.
  const int count = std::min(static_cast<int>(kinds.size()), ids.GetSize());
  OpenWindowsInTurn(ostra, parent, count, [&](int i) {
    const uint16_t kind = kinds[static_cast<size_t>(i)];
    if (kind == 0) return true;
    const int32_t answer = OpenLinkedRecord(ostra, obj, db, parent, static_cast<int32_t>(ids.GetAt(i)), kind);
    // An answer of -1, a kind without a window, lets the run go on to the next record.
    return answer != kHostOpenStop && answer != kHostOpenNotOpened;
  });
}
