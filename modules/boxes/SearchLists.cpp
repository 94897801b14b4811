/*
 * Fills the search window's two lists: the cabinets, then the file boxes of the chosen cabinet.
 * Both load the cabinet data into the caller's CULDAObj before asking for counts and ids, and the
 * boxes need a second load by cabinet position. A failed load ends the reading, while a failed
 * name leaves its entry in the list.
 */
#include "SearchLists.h"

#include "CodePage.h"
#include "EngineStatus.h"
#include "Fukuro.h"
#include "KitStatus.h"
#include "ULDAObj.h"

namespace {

// The first failure kept; a folder gone (a damaged database) is listed without a name, as the cabinet shows it.
void Note(int32_t status, int32_t* failed) {
  if (status != KIT_OK && status != ENGERR_NOFOLDER && *failed == KIT_OK) *failed = status;
}

}  // namespace

std::vector<CSearchListEntry> ReadSearchCabinets(CULDAObj& obj, int32_t db, int32_t* failed) {
  int32_t unused = KIT_OK;
  if (!failed) failed = &unused;
  *failed = KIT_OK;
  // This entry is there before anything is read, so the list is never empty, even when the load
  // fails.
  std::vector<CSearchListEntry> entries{{FUKURO_SEARCHRESULT, Utf8ToCp932("*検索結果")}};
  if (const int32_t status = obj.LoadCabCData(db); status != KIT_OK) {
    Note(status, failed);
    return entries;
  }
  for (int pos = 1; pos < obj.GetCabCount(); ++pos) {
    CSearchListEntry e;
    e.id = obj.GetCabFID(pos);
    Note(obj.GetFukuroName(db, e.id, e.name), failed);
    entries.push_back(std::move(e));
  }
  return entries;
}

std::vector<CSearchListEntry> ReadSearchBoxes(CULDAObj& obj, int32_t db, int32_t cabinetId, int32_t* failed) {
  int32_t unused = KIT_OK;
  if (!failed) failed = &unused;
  *failed = KIT_OK;
  // The search result has no position to look up, so it is answered without reading the database.
  if (cabinetId == FUKURO_SEARCHRESULT) return {{FUKURO_SEARCHRESULT, Utf8ToCp932("検索結果")}};
  std::vector<CSearchListEntry> entries;
  if (const int32_t status = obj.LoadCabCData(db); status != KIT_OK) {
    Note(status, failed);
    return entries;
  }
  // The cabinet where it stands now: another program may have moved the
  // cabinets since the list of them was read.
  int position = 0;
  for (int pos = 1; pos < obj.GetCabCount() && position == 0; ++pos)
    if (obj.GetCabFID(pos) == cabinetId) position = pos;
  // Positions are tried from 1, which leaves 0 free to mean not found. A cabinet that is gone
  // gives an empty list with *failed still KIT_OK.
  if (position == 0) return entries;
  if (const int32_t status = obj.LoadKFlCData(db, position); status != KIT_OK) {
    Note(status, failed);
    return entries;
  }
  for (int pos = 0; pos < obj.GetKFlCount(); ++pos) {
    CSearchListEntry e;
    e.id = obj.GetKFIFID(pos);
    Note(obj.GetFukuroName(db, e.id, e.name), failed);
    entries.push_back(std::move(e));
  }
  return entries;
}

int SearchListIndexOf(const std::vector<CSearchListEntry>& entries, int32_t id) {
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].id == id) return static_cast<int>(i);
  }
  // An unknown id falls back to the first entry. An empty list also gives 0, so check for that
  // before using the index.
  return 0;
}
