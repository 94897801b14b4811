#pragma once
// Where a read of the day-schedule folder begins for a day. The folder is
// kept in start order, so the first record starting on or after the day is
// found by binary search; a synchronised folder cannot be searched by
// position and is stepped back from its end instead. A record of another
// kind counts as before the day.
#include "PIMTime.h"

#include <cstdint>
#include <functional>

class CULDAObj;

namespace dayschedule {

// Whether the record in the buffer is a day schedule.
bool IsDaySchedule(CULDAObj& obj);
// The position of the first day schedule starting on or after day's date;
// 0 when the folder cannot be read.
int32_t FindFirstPos(CULDAObj& obj, int32_t db, CPIMTime day);
// Steps back from the folder's end to the last day schedule starting before
// day's date and leaves the read position just after it (at the folder's
// start when there is none). goOn (when given) is asked at each step back;
// false when it said no (the position is then anywhere).
bool StepToFirstPos(CULDAObj& obj, int32_t db, CPIMTime day, const std::function<bool()>& goOn = {});

}  // namespace dayschedule
