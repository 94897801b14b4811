/*
 * Reads linked records through the shared database object, both to choose icons and to check what
 * a drop added. LinkDroppedRecords goes in a fixed order: count against the limit, paste, lock the
 * folder, read the entry afresh, merge the links, store, close, and announce. Each read replaces
 * the object's current record, so the entry must be the last one read before its links are set.
 */
#include "TolvenEntryLinks.h"

#include "DocumentPath.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "PIMDropCopy.h"
#include "PIMList.h"
#include "ReadScope.h"
#include "SelectTips.h"
#include "StoredTips.h"
#include "TipFlag.h"
#include "ULDAObj.h"

namespace tolven {

namespace {

// Reads a linked record by id alone; false when it cannot be read.
bool ReadLink(CULDAObj& obj, int32_t db, uint32_t id, bool hideSecret, CLinkIcon& icon) {
  // Folder 0 is passed because a link holds only an id; the getters below then work on the record
  // this read loaded.
  if (id == 0 || obj.GetTip(db, 0, static_cast<int32_t>(id)) != KIT_OK) return false;
  uint16_t kind = 0;
  if (!obj.GetTipFlag(&kind)) return false;
  int secret = 0;
  if (!obj.GetSecret(&secret)) return false;
  if (hideSecret && secret) return false;
  icon = CLinkIcon{kind, {}};
  if ((kind & TIPFLAG_GROUPMASK) == TIPFLAG_DOCUMENT) {
    std::string path;
    if (DocumentFilePath(obj, db, &path)) icon.path = path;
  }
  return true;
}

}  // namespace

CKeptLinks ReadKeptLinks(CULDAObj& obj, int32_t db, const CDWordArray& links, bool hideSecret) {
  CKeptLinks kept;
  if (links.IsEmpty()) return kept;
  CReadScope reads(obj, db);
  for (uint32_t id : links) {
    CLinkIcon icon;
    if (!ReadLink(obj, db, id, hideSecret, icon)) continue;
    kept.ids.push_back(id);
    kept.icons.push_back(std::move(icon));
  }
  return kept;
}

CLinkDropResult LinkDroppedRecords(CULDAObj& obj, int32_t db, int32_t folder, int32_t recordId, CPIMList& list,
                                   CPIMDropCopy& copy) {
  // The entry as stored now, and whether the drop still fits.
  CSelectTips stored;
  if (const int32_t s = obj.GetTip(db, folder, recordId); s != KIT_OK) return {785, s, false};
  obj.GetLinkData(stored);
  // Links to records deleted since neither count nor stay (StoredTips.h).
  DropGoneTips(obj, db, stored);
  const int present = stored.GetSize();
  const int dropped = copy.m_Tips.GetSize() + static_cast<int>(copy.m_aFiles.size());
  // With 60 links present, a drop of 5 is refused here, before the paste stores anything.
  if (present + dropped > kMaxLinks) return {789, 0, false};

  CSelectTips added;
  const int32_t pasted = list.PasteBordCopyTips(&obj, db, &added, &copy, 0);
  CLinkDropResult result;
  // A failed paste may still have added records. These are linked below, so the result can carry
  // box 758 and written true together.
  if (pasted != KIT_OK) result = {758, pasted, false};
  if (added.IsEmpty()) return result;

  CFukuroScope scope(obj, db, folder, CFukuroScope::kLock);
  if (!scope.IsOpen()) return {758, scope.Status(), false};
  CSelectTips links;
  for (uint32_t id : added) {
    // An id of 0 ends the list of added records.
    if (id == 0) break;
    CLinkIcon icon;
    if (ReadLink(obj, db, id, false, icon)) links.Add(id);
  }
  // Read again under the lock: the checks above loaded other records into obj, and the links may
  // have changed since the first read.
  if (const int32_t s = obj.GetTip(db, folder, recordId); s != KIT_OK) return {785, s, false};
  CSelectTips current;
  obj.GetLinkData(current);
  DropGoneTips(obj, db, current);
  // The old links follow the new ones, so the dropped records come first among the icons.
  for (uint32_t id : current) links.Add(id);
  if (links.GetSize() > kMaxLinks) return {789, 0, false};  // another window linked meanwhile
  if (!obj.SetLinkData(links)) return {758, KITERR_BADARG, false};
  int32_t id = recordId;
  if (const int32_t s = obj.PutTip(db, folder, &id); s != KIT_OK) return {758, s, false};
  if (const int32_t s = scope.Close(); s != KIT_OK) return {758, s, false};
  obj.BeginAdviseData();
  result.written = true;
  return result;
}

}  // namespace tolven
