#include "TolvenRemarks.h"

#include "FukuroScope.h"
#include "KitStatus.h"
#include "PeriodFilter.h"
#include "PIMTime.h"
#include "ReadScope.h"
#include "StoredTips.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>

namespace tolven {

namespace {

CPIMTime DateOf(const CPIMTime& t) { return CPIMTime(t.GetYear(), t.GetMonth(), t.GetDay(), 0, 0, 0); }

// With the folder open: the scan over the search's records. The remarks folder keeps its records in the order
// they were written, not by day: the search names the day alone, and a record of a later day met first is no
// end of the scan.
int32_t FindInOpenFolder(CULDAObj& obj, int32_t db, const CPIMTime& day, CDayRemarks& out) {
  out = CDayRemarks{};
  const std::string filter = RemarksFilter(day);
  if (const int32_t s = obj.TipSearch(db, kRemarksFolder, filter.c_str(), 1); s != KIT_OK) return s;
  const CPIMTime target = DateOf(day);
  for (;;) {
    int32_t id = 0;
    // A failed read is said, never taken for "no remarks yet" (a second
    // remarks record for the day would follow).
    if (const int32_t s = obj.ReadTip(db, kRemarksFolder, 1); s != KIT_OK) return s;
    if (!obj.GetTipID(&id) || id == 0) break;
    uint16_t kind = 0;
    if (!obj.GetTipFlag(&kind) || kind != TIPFLAG_DAYSCHEDULE) continue;
    CPIMTime start;
    int mode = 0;
    if (!obj.GetStartTime(start, &mode)) break;
    if (DateOf(start) == target) {
      obj.GetLinkData(out.links);
      out.recordId = id;
      break;
    }
  }
  return KIT_OK;
}

}  // namespace

std::string RemarksFilter(const CPIMTime& day) { return DayBeginFilter(day); }

int32_t LoadDayRemarks(CULDAObj& obj, int32_t db, const CPIMTime& day, CDayRemarks& out) {
  out = CDayRemarks{};
  CFukuroScope folder(obj, db, kRemarksFolder);
  if (!folder.IsOpen()) return folder.Status();
  CReadScope reads(obj, db);
  return FindInOpenFolder(obj, db, day, out);
}

// Both look each id up once (a day's links against many records dropped or
// deleted at once), not through the whole list for every id.
CSelectTips AddedLinks(const CSelectTips& stored, const CSelectTips& ids, size_t* looked) {
  CSelectTips links = stored;
  std::unordered_set<uint32_t> held(stored.begin(), stored.end());
  for (uint32_t id : ids)
    if (id != 0 && held.insert(id).second) links.Add(id);
  if (looked) *looked = static_cast<size_t>(stored.GetSize() + ids.GetSize());
  return links;
}

CSelectTips RemovedLinks(const CSelectTips& stored, const CSelectTips& ids, size_t* looked) {
  std::unordered_map<uint32_t, int> going;  // how many of its first occurrences go
  for (uint32_t id : ids) ++going[id];
  CSelectTips links;
  for (uint32_t id : stored) {
    const auto at = going.find(id);
    if (at != going.end() && at->second > 0) {
      --at->second;
      continue;
    }
    links.Add(id);
  }
  if (looked) *looked = static_cast<size_t>(stored.GetSize() + ids.GetSize());
  return links;
}

int32_t ChangeDayRemarks(CULDAObj& obj, int32_t db, const CPIMTime& day, RemarksChange change, const CSelectTips& ids,
                         CDayRemarks& out) {
  out = CDayRemarks{};
  CFukuroScope folder(obj, db, kRemarksFolder, CFukuroScope::kLock);
  if (!folder.IsOpen()) return folder.Status();
  CDayRemarks stored;
  if (const int32_t s = FindInOpenFolder(obj, db, day, stored); s != KIT_OK) return s;
  // The links to records deleted since the day was last written go as it
  // is written now (StoredTips.h).
  DropGoneTips(obj, db, stored.links);
  const CSelectTips links =
      change == RemarksChange::kAttach ? AddedLinks(stored.links, ids) : RemovedLinks(stored.links, ids);
  if (stored.recordId == 0 && change == RemarksChange::kDetach) {
    out = stored;  // nothing attached, nothing to write
    return KIT_OK;
  }
  int32_t id = stored.recordId;
  if (id == 0) {
    const CPIMTime date = DateOf(day);
    if (!obj.SetTipFlag(TIPFLAG_DAYSCHEDULE) || !obj.SetStartTime(date, 1) || !obj.SetEndTime(date, 1))
      return KITERR_BADARG;
  } else if (const int32_t s = obj.GetTip(db, kRemarksFolder, id); s != KIT_OK) {
    return s;
  }
  if (!obj.SetLinkData(links)) return KITERR_BADARG;
  if (const int32_t s = obj.PutTip(db, kRemarksFolder, &id); s != KIT_OK) return s;
  if (const int32_t s = folder.Close(); s != KIT_OK) return s;
  out.recordId = id;
  out.links = links;
  return KIT_OK;
}

}  // namespace tolven
