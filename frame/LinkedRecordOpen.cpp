#include "LinkedRecordOpen.h"

#include "DocTipTreat.h"
#include "HostIds.h"
#include "Ostra.h"
#include "SelectTips.h"

#include <string>

int32_t WindowKindOfLinkGroup(uint16_t tipFlag) {
  switch (tipFlag & 0xF00) {
    case 0x100: return WindowKind_Plan;
    case 0x200: return WindowKind_ScheduleEntry;
    case 0x300: return WindowKind_ActionItem;
    case 0x400: return WindowKind_AddressCard;
    case 0x500: return WindowKind_Memo;
    case 0xF00: return WindowKind_DocumentList;
    default: return 0;
  }
}

int32_t OpenLinkedRecord(COstra& ostra, CULDAObj* obj, int32_t db, QWidget* parent, int32_t id, uint16_t kind) {
  const int32_t windowKind = WindowKindOfLinkGroup(kind);
  if (windowKind == 0) return -1;
  if (windowKind == WindowKind_DocumentList) {
    // The document window is told which file to show.
    const std::string path = CDocTipTreat(obj, db, parent).DocTipOpen(id);
    ostra.SetDocumentPath(path.c_str());
  }
  const CSelectTips one{static_cast<uint32_t>(id)};
  return ostra.AskOpenWindow(db, windowKind, reinterpret_cast<intptr_t>(&one));
}
