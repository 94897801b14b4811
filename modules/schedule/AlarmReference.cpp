/*
 * Holds a lock on the alarm folder for one put or removal, and folds open, edit and close failures
 * into a single status.
 */
#include "AlarmReference.h"

#include "Fukuro.h"
#include "FukuroScope.h"
#include "SelectTips.h"
#include "ULDAObj.h"

int32_t WriteAlarmReference(CULDAObj& obj, int32_t db, int32_t id, int alarm) {
  CFukuroScope lock(obj, db, FUKURO_ALARM, CFukuroScope::kLock);
  if (!lock.IsOpen()) return lock.Status();
  const CSelectTips one{static_cast<uint32_t>(id)};
  int32_t status = alarm ? obj.PutTipToFukuro(db, FUKURO_ALARM, one) : obj.RemoveTipFromFukuro(db, FUKURO_ALARM, one);
  // An earlier failure outranks the close's status.
  if (const int32_t closed = lock.Close(); status == 0) status = closed;
  return status;
}
