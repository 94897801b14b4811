#include "SearchLists.h"

#include "CodePage.h"
#include "Fukuro.h"
#include "KitStatus.h"
#include "ULDAObj.h"

std::vector<CSearchListEntry> ReadSearchCabinets(CULDAObj& obj, int32_t db) {
  std::vector<CSearchListEntry> entries{{FUKURO_SEARCHRESULT, Utf8ToCp932("*検索結果")}};
  if (obj.LoadCabCData(db) != KIT_OK) return entries;
  for (int pos = 1; pos < obj.GetCabCount(); ++pos) {
    CSearchListEntry e;
    e.id = obj.GetCabFID(pos);
    obj.GetFukuroName(db, e.id, e.name);
    entries.push_back(std::move(e));
  }
  return entries;
}

std::vector<CSearchListEntry> ReadSearchBoxes(CULDAObj& obj, int32_t db, int32_t cabinetId) {
  if (cabinetId == FUKURO_SEARCHRESULT) return {{FUKURO_SEARCHRESULT, Utf8ToCp932("検索結果")}};
  std::vector<CSearchListEntry> entries;
  if (obj.LoadCabCData(db) != KIT_OK) return entries;
  // The cabinet where it stands now: another program may have moved the
  // cabinets since the list of them was read.
  int position = 0;
  for (int pos = 1; pos < obj.GetCabCount() && position == 0; ++pos)
    if (obj.GetCabFID(pos) == cabinetId) position = pos;
  if (position == 0 || obj.LoadKFlCData(db, position) != KIT_OK) return entries;
  for (int pos = 0; pos < obj.GetKFlCount(); ++pos) {
    CSearchListEntry e;
    e.id = obj.GetKFIFID(pos);
    obj.GetFukuroName(db, e.id, e.name);
    entries.push_back(std::move(e));
  }
  return entries;
}

int SearchListIndexOf(const std::vector<CSearchListEntry>& entries, int32_t id) {
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].id == id) return static_cast<int>(i);
  }
  return 0;
}
