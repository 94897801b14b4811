#pragma once
// CPIMScheduleMover: moves a period schedule (0x3004) or a one-day schedule
// (0x3005) to new days, keeping its times of day, its modes, its flags and
// links, and its alarm lead (the alarm is switched off when its new time is
// already past and the schedule is not pending). "Now" is the suite's clock.
//
// A start after the end is refused, whatever the days ("開始時間が終了時間より
// 後にあります"); any other failure, a refused final store included, shows
// box 758 (context 20). Every call sends its notice so the views re-read.
//
// Error codes: -1 none, -2 start after end, 381 locking the period folder or
// reading the record, 382 locking the one-day folder, 1003 reading the
// period record's times, 4003 writing a field or reading the alarm time,
// 5003 reading the one-day record, 6003 a one-day record without a start,
// 9003 the one-day alarm time or start.
#include "PIMMoveNotice.h"
#include "PIMTime.h"
#include "SelectTips.h"

#include <cstdint>

class COstra;
class CULDAObj;

class CPIMScheduleMover {
 public:
  CPIMScheduleMover(COstra* host, int32_t db, CULDAObj* obj, CPIMMoveNotice notice);

  // end not 0: the period schedule gets the days of start and end; end 0
  // (a default CPIMTime() counts as 0): the one-day schedule moves to start's day.
  bool SetDates(int32_t id, const CPIMTime& start, const CPIMTime& end);

  int ErrorCode() const { return m_error; }
  int32_t Status() const { return m_status; }

 private:
  bool SetPeriodDates(int32_t id, const CPIMTime& start, const CPIMTime& end);
  bool SetOneDayDate(int32_t id, const CPIMTime& day);
  // Moves the alarm with the start; false (code 4003) on a failed field.
  bool MoveAlarm(const CPIMTime& oldStart, const CPIMTime& newStart, const CPIMTime& now, int alarmCode);
  bool Fail(int code, int32_t status = 0);

  COstra* m_host;
  int32_t m_db;
  CULDAObj* m_obj;
  CPIMMoveNotice m_notice;
  int m_error = -1;
  int32_t m_status = 0;
  int32_t m_folder = 0;
  CSelectTips m_changed;
};
