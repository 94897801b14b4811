/*
 * Removes one id by linear search, leaving any later duplicates.
 */
#include "SelectTips.h"

bool CSelectTips::UnSelectTipID(int32_t id) {
  for (int i = 0; i < GetSize(); ++i) {
    if (GetAt(i) == static_cast<uint32_t>(id)) {
      RemoveAt(i);
      return true;
    }
  }
  return false;
}
