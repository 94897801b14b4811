/*
 * Maps a 16-bit record type to its plain CSV kind: single types by the switch, addresses by an
 * inclusive range, -1 for the rest.
 */
#include "CsvRecordKind.h"

#include "CsvFieldNames.h"
#include "TipFlag.h"

int CsvKindOfRecordType(uint16_t type) {
  switch (type) {
    case TIPFLAG_DAYSCHEDULE: return CSVKIND_ONEDAY;
    case TIPFLAG_PERIODSCHEDULE: return CSVKIND_PERIOD;
    case TIPFLAG_MEMO: return CSVKIND_MEMO;
    case TIPFLAG_ACTION: return CSVKIND_ACTION;
    case TIPFLAG_PLAN: return CSVKIND_PLAN;
    default: break;
  }
  if (type >= TIPFLAG_ADDRESS && type <= TIPFLAG_ADDRESS_LAST) return CSVKIND_ADDRESS;
  return -1;
}
