#pragma once
// One walk of a schedule folder over a run of whole days, in the folder's
// order (by start), for a page that takes each entry as it comes and keeps
// only what it draws: a page over a million entries holds none of them. Each
// entry comes with its start, end, marks and secret mark and no text; the
// visit may read the record's text while it is in the buffer (ScheduleMemo,
// PeriodMemo). goOn is asked at each record read and, while the engine
// passes over records the walk's filter refuses, every few hundred of them
// (CFolderRead::NextAsking); a walk answers false when goOn stopped it
// (what was visited stands). A folder that cannot be opened
// is walked as an empty one.
//
// Period schedules (kind 0x202, folder 0x3004) come when they overlap the
// days; one-day schedules (0x201, 0x3005) when they start on one of them.
#include "ScheduleEntry.h"

#include <cstdint>
#include <functional>
#include <string>

class CULDAObj;

using ScheduleVisit = std::function<void(const CScheduleEntry&)>;

// Entries overlapping from 00:00:00 to to 23:59:59.
bool WalkPeriods(CULDAObj& obj, int32_t db, const CPIMTime& from, const CPIMTime& to,
                 const std::function<bool()>& goOn, const ScheduleVisit& visit);
// Entries starting from 00:00:00 to to 23:59:59.
bool WalkDaySchedules(CULDAObj& obj, int32_t db, const CPIMTime& from, const CPIMTime& to,
                      const std::function<bool()>& goOn, const ScheduleVisit& visit);

// The text of the record in obj's buffer: a one-day schedule's whole memo,
// a period's first line (as the period lists hold it).
std::string ScheduleMemo(CULDAObj& obj);
std::string PeriodMemo(CULDAObj& obj);

// The whole days from first (a day's start) to the date of t: negative
// before first.
int DaysFrom(const CPIMTime& first, const CPIMTime& t);
