#pragma once
// Which records a send by day, week or month hands to the organizer: the
// one-day schedules, the period schedules or both, whose period meets the
// range around the shown day. Each folder is read in date order from the
// first record whose period ends on or after the range's first day, so the
// walk ends at the first record that starts after the range.
#include "PIMTime.h"
#include "SelectTips.h"

#include <cstdint>
#include <functional>

class CULDAObj;

// Fills ids (emptied first) for sendCode (0xPW) around shown, with the week
// starting on startDayOfWeek (1 Sunday .. 7 Saturday); secret mode 1 leaves
// secret records out. KIT_OK when the folder was read to its end or past the
// range; otherwise the status of the failed open or read, with ids emptied:
// a send that could not see every record sends nothing. goOn is asked at each
// record and, while the engine passes over the periods that end before the
// range (a day late in a crowded month), every few hundred of them; when it
// says no, KITERR_CANCELLED with ids emptied.
int32_t CollectTolvenSend(CULDAObj& obj, int32_t db, int sendCode, const CPIMTime& shown, int startDayOfWeek,
                          int secretMode, CSelectTips& ids, const std::function<bool()>& goOn = [] { return true; });
