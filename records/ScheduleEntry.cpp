/*
 * Fills a schedule entry from the record in the buffer, a group of fields at a time, and copies it
 * out to the lists' callers. ReadStart must succeed before ReadEnd, which falls back on the start.
 * No reader here sets memo; the caller does.
 */
#include "ScheduleEntry.h"

#include "SelectTips.h"
#include "ULDAObj.h"
#include "WindowRange.h"

namespace scheduleentry {

bool ReadStart(CULDAObj& obj, CScheduleEntry& e) {
  int secret = 0;
  obj.GetSecret(&secret);
  e.secret = static_cast<unsigned int>(secret);
  if (!obj.GetStartTime(e.start, &e.startMode)) return false;
  if (e.startMode == 1) e.start = windowrange::DayStart(e.start);
  return true;
}

void ReadEnd(CULDAObj& obj, CScheduleEntry& e) {
  if (!obj.GetEndTime(e.end, &e.endMode)) {
    // A start of 5 March 09:30 without an end gets 5 March 23:59:59.
    e.end = windowrange::DayEnd(e.start);
    e.endMode = 1;
  }
}

void ReadMarks(CULDAObj& obj, CScheduleEntry& e) {
  int pending = 0;
  e.pending = obj.GetPending(&pending) ? pending : 0;
  uint32_t colour = 0;
  obj.GetColor(&colour);
  e.color = colour;
  obj.GetTipID(&e.tipID);
  obj.GetTipFlag(&e.tipFlag);
}

void ReadLinks(CULDAObj& obj, CScheduleEntry& e) {
  CSelectTips links;
  obj.GetLinkData(links);
  // Without links the entry keeps the linkTips it had, so a reused entry must be cleared first.
  if (links.GetSize() > 0) e.linkTips = links;
}

void CopyOut(const CScheduleEntry& e, CPIMTime& start, int& startMode, CPIMTime& end, int& endMode, int& pending,
             std::string& memo, unsigned long& color, long& tipID, unsigned short& tipFlag, CDWordArray& linkTips,
             unsigned int& secret) {
  start = e.start;
  startMode = e.startMode;
  end = e.end;
  endMode = e.endMode;
  pending = e.pending;
  memo = e.memo;
  color = e.color;
  tipID = e.tipID;
  tipFlag = e.tipFlag;
  linkTips = e.linkTips;
  secret = e.secret;
}

}  // namespace scheduleentry
