#pragma once
// Conversions between FILETIME, SYSTEMTIME and the DOS date and time words
// (as archives and old file formats hold them). None of them shifts time
// zones: a local FILETIME gives a local SYSTEMTIME and local DOS words.
// Each answers false, leaving the output untouched, for a value out of range
// or a date that does not exist.
#include "WinTypes.h"

// Years 1601 to 30827; wDayOfWeek is ignored.
bool SystemTimeToFileTime(const SYSTEMTIME* systemTime, FILETIME* fileTime);
// Values up to 0x7FFFFFFFFFFFFFFF; fills wDayOfWeek.
bool FileTimeToSystemTime(const FILETIME* fileTime, SYSTEMTIME* systemTime);
// DOS date: day in bits 0-4, month in bits 5-8, years since 1980 in bits 9-15.
// DOS time: seconds / 2 in bits 0-4, minute in bits 5-10, hour in bits 11-15.
bool DosDateTimeToFileTime(WORD fatDate, WORD fatTime, FILETIME* fileTime);
// Years 1980 to 2107; odd seconds and fractions are dropped.
bool FileTimeToDosDateTime(const FILETIME* fileTime, WORD* fatDate, WORD* fatTime);
