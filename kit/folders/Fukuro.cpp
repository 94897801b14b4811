/*
 * Maps a record kind to the folder that stores it: single kinds through the switch, addresses and
 * memos by range, and 0 for whatever matches neither.
 */
#include "Fukuro.h"

#include "TipFlag.h"

int32_t StorageFukuroOf(uint16_t kind) {
  switch (kind) {
    case TIPFLAG_PLAN: return FUKURO_PLAN;
    case TIPFLAG_MILESTONE: return FUKURO_MILESTONE;
    case TIPFLAG_DETAILPLAN: return FUKURO_DETAILPLAN;
    case TIPFLAG_DAYSCHEDULE: return FUKURO_DAYSCHEDULE;
    case TIPFLAG_PERIODSCHEDULE: return FUKURO_PERIODSCHEDULE;
    case TIPFLAG_ACTION: return FUKURO_ACTION;
    default: break;
  }
  if (kind >= TIPFLAG_ADDRESS && kind <= TIPFLAG_ADDRESS_LAST) return FUKURO_ADDRESS;
  if (kind >= TIPFLAG_MEMO && kind <= TIPFLAG_MEMO_LAST) return FUKURO_MEMO;
  return 0;
}
