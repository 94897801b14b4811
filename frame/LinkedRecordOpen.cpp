#include "LinkedRecordOpen.h"

#include "DocTipTreat.h"
#include "HostIds.h"
#include "Ostra.h"
#include "SelectTips.h"
#include "WindowKind.h"

#include <string>

int32_t OpenLinkedRecord(COstra& ostra, CULDAObj* obj, int32_t db, QWidget* parent, int32_t id, uint16_t kind) {
  const int32_t windowKind = WindowKindOfGroup(kind);
  if (windowKind == 0) return -1;
  if (windowKind == WindowKind_DocumentList) {
    // The document window is told which file to show.
    const std::string path = CDocTipTreat(obj, db, parent).DocTipOpen(id);
    ostra.SetDocumentPath(path.c_str());
  }
  const CSelectTips one{static_cast<uint32_t>(id)};
  return ostra.AskOpenWindow(db, windowKind, reinterpret_cast<intptr_t>(&one));
}
