/*
 * Finds the start of a day's schedules either by halving positions or by reading backwards from
 * the end. Both ways compare whole dates through windowrange::DayStart, so the time of day plays
 * no part. Both replace the object's current record.
 */
#include "DayScheduleSeek.h"

#include "FolderRead.h"
#include "Fukuro.h"
#include "KitStatus.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "WindowRange.h"

namespace dayschedule {

bool IsDaySchedule(CULDAObj& obj) { return IsRecordKind(obj, TIPFLAG_DAYSCHEDULE); }

int32_t FindFirstPos(CULDAObj& obj, int32_t db, CPIMTime day) {
  const CPIMTime key = windowrange::DayStart(day);
  return FindFirstPosition(obj, db, FUKURO_DAYSCHEDULE, nullptr, [&] {
    CPIMTime start;
    int mode = 0;
    // A start that cannot be read also counts as before the day, so the search goes on to the
    // right.
    if (!IsDaySchedule(obj) || !obj.GetStartTime(start, &mode)) return true;
    return windowrange::DayStart(start) < key;
  });
}

bool StepToFirstPos(CULDAObj& obj, int32_t db, CPIMTime day, const std::function<bool()>& goOn) {
  const CPIMTime key = windowrange::DayStart(day);
  if (obj.FukuroSeek(db, FUKURO_DAYSCHEDULE, 0, 2, nullptr) != KIT_OK) return true;
  for (;;) {
    if (goOn && !goOn()) return false;
    obj.SetTipID(0);
    if (obj.ReadTip(db, FUKURO_DAYSCHEDULE, -1) != KIT_OK) return true;
    int32_t id = 0;
    if (!obj.GetTipID(&id) || id == 0) return true;  // the folder's start: read from there
    CPIMTime start;
    int mode = 0;
    if (IsDaySchedule(obj) && obj.GetStartTime(start, &mode) && windowrange::DayStart(start) < key) {
      // Reading this record again forwards moves the position past it.
      obj.SetTipID(0);
      obj.ReadTip(db, FUKURO_DAYSCHEDULE, 1);
      return true;
    }
  }
}

}  // namespace dayschedule
