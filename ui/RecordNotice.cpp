/*
 * Reads a change notice in one pass, testing each item of the given database against the window's
 * record and all its links; a null list gives an empty result.
 */
#include "RecordNotice.h"

#include "ChangeList.h"
#include "DWordArray.h"

CRecordNotice ReadRecordNotice(const CTipIDList* list, int32_t databaseId, int32_t recordId,
                               const CDWordArray& links) {
  CRecordNotice notice;
  if (!list) return notice;
  for (const CChkItem* item : *list) {
    if (item->m_dbId != databaseId) continue;
    // With several whole-folder items, the last one stays.
    if (item->m_tipId == 0) notice.wholeFolder = item->m_folderId;
    if (recordId != 0 && item->m_tipId == recordId) notice.own = true;
    for (uint32_t link : links)
      if (static_cast<int32_t>(link) == item->m_tipId) notice.linked.push_back(link);
  }
  return notice;
}
