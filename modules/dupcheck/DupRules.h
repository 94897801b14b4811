#pragma once
// The rules by which two records count as duplicates.
//
// Field list: field codes separated by ':' (each at most 11 characters; an
// empty part is no code). Equality by a field list: an empty list makes any
// two records equal; otherwise every code must be present in both records
// or in neither, and where present:
//  - "PEND", "MARK", "ALON" are flags that must agree (set when the first
//    byte is neither the zero byte nor '0');
//  - any other code must hold the same bytes (length included);
//  - for "ALON" with the alarm set, "ALRM" is tested the same way (present
//    in both or neither, same bytes); for "MARK" with the check set, "FNDY".
// This relation is an equivalence: CanonicalKey gives every record the text
// that two records share exactly when they are equal, so grouping can hash.
//
// Period test of a schedule (days S and E, zero = unbounded; an unbounded
// end counts as year 10000): the two dates of "TIME" are parsed from texts of
// 8, 12 or 14 digits (another length or a missing date gives zeros); when
// exactly one is all zero it takes the other's value; the record lies in the
// period when S is not after its start day and E is not before its end day.
#include "DupField.h"

#include <string>
#include <string_view>
#include <vector>

class CPIMTime;

std::vector<std::string> ParseFieldList(std::string_view list);

bool IsEqualByFieldList(const DupFields& a, const DupFields& b, const std::vector<std::string>& codes);

// The key that equal records share (see above).
std::string CanonicalKey(const DupFields& fields, const std::vector<std::string>& codes);

// Days as yyyymmdd numbers; 0 = unbounded.
struct DupPeriod {
  long startDay = 0;
  long endDay = 0;
};
long DupDayOf(const CPIMTime& day);  // 0 for the zero time
bool IsInPeriod(const DupField& time, const DupPeriod& period);

// The start of a schedule's "TIME" value to the minute (yyyymmddhhmm), the
// unit within which schedules are compared with each other.
long long StartMinuteOf(const DupField& time);
