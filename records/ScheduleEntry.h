#pragma once
// One schedule entry as the day and period lists hand it out, and the
// reading of its fields from the current-record buffer that the lists share.
#include "DWordArray.h"
#include "PIMTime.h"

#include <cstdint>
#include <string>

class CULDAObj;

struct CScheduleEntry {
  CPIMTime start;     // 00:00:00 of its date when startMode is 1
  int startMode = 0;  // 1 date only, 2 date and time
  CPIMTime end;
  int endMode = 0;  // 1 date only or no end, 2 date and time
  int pending = 0;  // 1 = pending
  std::string memo;
  unsigned long color = 0;
  int32_t tipID = 0;
  uint16_t tipFlag = 0;
  CDWordArray linkTips;
  unsigned int secret = 0;  // 1 = secret
};

namespace scheduleentry {

// secret, start and startMode of the record in the buffer (a date-only start
// at 00:00:00); false when it has no start.
bool ReadStart(CULDAObj& obj, CScheduleEntry& e);
// The end: a date-only end at 23:59:59 of its date; without an end, 23:59:59
// of the start's date with endMode 1.
void ReadEnd(CULDAObj& obj, CScheduleEntry& e);
// pending (0 unless read as such), color, id and kind.
void ReadMarks(CULDAObj& obj, CScheduleEntry& e);
// The record's links, copied when there is at least one.
void ReadLinks(CULDAObj& obj, CScheduleEntry& e);

// Copies e into the eleven out values of the lists' second GetData.
void CopyOut(const CScheduleEntry& e, CPIMTime& start, int& startMode, CPIMTime& end, int& endMode, int& pending,
             std::string& memo, unsigned long& color, long& tipID, unsigned short& tipFlag, CDWordArray& linkTips,
             unsigned int& secret);

}  // namespace scheduleentry
