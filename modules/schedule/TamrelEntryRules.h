#pragma once
// The schedule entry's plain decisions: time pairs (an hour and a minute
// field, with AM/PM in the 12-hour mode), the alarm lead time as the alarm
// dialog shows and reads it, and the order in which a store is validated.
#include "PIMTime.h"
#include "PIMTimeSpan.h"

#include <string>
#include <vector>

// ---- time pairs
struct CTimePair {
  bool valid = false;
  int hour = -1;    // -1: the field was empty
  int minute = -1;  // -1: the field was empty
};
// Parses the hour and minute texts (digits and spaces only). hourMode 12 or
// 24; pm is the half-of-day box in the 12-hour mode. In the 12-hour mode an
// hour above 12 is refused, 12 AM is 0 and 12 PM is 12.
CTimePair ParseTimePair(const std::string& hourText, const std::string& minuteText, int hourMode, bool pm);
// The texts that show hour h and minute m (m -1 shows "00"); pm for the box.
// In the 12-hour mode the fields count the hours of each half from 0 (午後0時),
// as every list, print and notice does; the half-of-day box tells AM from PM.
void ShowTimePair(int hour, int minute, int hourMode, std::string* hourText, std::string* minuteText, bool* pm);

// ---- alarm lead time
// The units of the dialog's list. The timed table (one-day entries and
// period entries with a start time) offers minutes, hours and "at the start";
// the date table days and "on the day".
enum TamrelAlarmUnit { kUnitMinutes = 0, kUnitHours = 1, kUnitDays = 2, kUnitOnTime = 3 };
struct CAlarmShown {
  std::string amount;  // "%d", or empty
  int unit = kUnitOnTime;
};
// The units of a table in list order, and their texts (UTF-8).
std::vector<int> AlarmUnits(bool timed);
std::string AlarmUnitText(int unit);
// How an offset shows. A timed offset that is not a whole number of hours
// shows in minutes, so nothing is rounded away.
CAlarmShown ShowAlarmOffset(const CPIMTimeSpan& offset, bool timed);
// The offset the dialog's amount and unit give; false (with *offset as it
// was) when the amount is not a number or is 0 for minutes, hours or days.
bool ReadAlarmOffset(const std::string& amount, int unit, CPIMTimeSpan* offset);

// ---- validation of a store
struct CEntryInput {
  bool period = false;
  bool hasStartDate = false;
  bool hasEndDate = false;  // period mode
  CPIMTime startDate;       // 00:00 of the day
  CPIMTime endDate;
  CTimePair startTime;
  CTimePair endTime;
  std::string memo;  // CP932
  bool alarm = false;
  bool pending = false;
};
struct CEntryTimes {
  CPIMTime start, end;
  int startKind = 1, endKind = 1;  // 1 date only, 2 with a time
  bool hasEnd = false;
};
// Start and end as the store writes them.
CEntryTimes GatherEntryTimes(const CEntryInput& in);
// The box that refuses the store (808, 100, 109, 101, 102, 103, 108, 802, in
// that order), or 0 when it may go on.
int ValidateEntry(const CEntryInput& in, const CPIMTimeSpan& alarmOffset, const CPIMTime& now);

// ---- repeat registration
enum TamrelRepeatUnit { kRepeatDays = 0, kRepeatWeeks = 1, kRepeatMonths = 2 };
// The starts of the copies of an entry starting at start, every interval
// units, up to the day last (inclusive). The start itself is not among
// them; a month without the start's day gets no copy; nothing past 2099.
std::vector<CPIMTime> RepeatStarts(const CPIMTime& start, const CPIMTime& last, int interval, int unit);
