/*
 * Decides from folder ids whether a change to one folder can touch what a window on another shows.
 */
#include "FukuroNotice.h"

#include "ChangeList.h"
#include "Fukuro.h"

int32_t DerivedFukuroOf(int32_t folder) {
  if (folder == FUKURO_PERIODSCHEDULE || folder == FUKURO_DAYSCHEDULE) return FUKURO_SCHEDULE;
  if (folder == FUKURO_ADDRESS) return FUKURO_ADDRESSBOOK;
  return 0;
}

bool FukuroSharesRecords(int32_t changed, int32_t shown) {
  if (changed == 0 || shown == 0) return false;
  // Siblings do not match: 0x3004 against 0x3005 is false, while 0x3003 against either is true, in
  // both directions.
  return changed == shown || DerivedFukuroOf(shown) == changed || DerivedFukuroOf(changed) == shown;
}

bool NamesWholeFukuro(const CTipIDList* list, int32_t db, int32_t shown) {
  if (!list) return false;
  for (const CChkItem* item : *list)
    if (item && item->m_dbId == db && item->m_tipId == 0 && FukuroSharesRecords(item->m_folderId, shown)) return true;
  return false;
}
