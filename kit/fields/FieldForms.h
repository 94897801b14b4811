#pragma once
// The stored forms of record field values, as plain functions on bytes: the
// flag and number texts, the date-time texts, the 32-bit numbers and the link
// lists. The field accessors of the database object build and read values
// only through these, so each form is written down once.
//
// Date-time text: "%Y%m%d%H%M%S", 14 digits; a date-only text has 8. Numbers
// stored as bytes are little-endian. A link list is a 32-bit count followed
// by that many 32-bit record ids.
#include "SelectTips.h"

#include <cstdint>
#include <string>
#include <string_view>

class CPIMTime;

namespace FieldForms {

// "%d" of value: the flag and small-number texts, without their NUL.
std::string Number(long value);
// Two digits at least ("%02d").
std::string Number2(long value);
// The decimal value of a number text read as the C library's atoi does:
// leading blanks, a sign, then digits up to the first other byte; 0 for none.
long Decimal(std::string_view text);

// 14 digits "%Y%m%d%H%M%S" and 8 digits "%Y%m%d" of a local date-time.
std::string DateTimeText(const CPIMTime& when);
std::string DateText(const CPIMTime& when);
// The first 14 characters of text (up to its first NUL) as year (4), month,
// day, hour, minute and second (2 each); each part's leading digits are its
// value, a missing or non-digit part reads as 0. Local time.
CPIMTime ReadDateTime(std::string_view text);
// The parts of the same text as numbers: year, month, day, hour, minute, second.
void ReadDateTimeParts(std::string_view text, int parts[6]);

// The text of a value up to its first NUL (all of it when there is none).
std::string_view FirstText(std::string_view value);
// The text after the value's first NUL, up to the next NUL; empty when there
// is no first NUL.
std::string_view SecondText(std::string_view value);

// Four little-endian bytes.
std::string Long32(uint32_t value);
// The first four bytes of value; false when it holds fewer.
bool ReadLong32(std::string_view value, uint32_t* out);

// The link list of ids (count, then the ids in list order).
std::string LinkList(const CSelectTips& ids);
// Appends the ids of a link list to ids: as many as the count names and the
// value holds. False when the value holds fewer than 4 bytes.
bool ReadLinkList(std::string_view value, CSelectTips& ids);

// Where needle (ASCII) starts in text, comparing ASCII letters without regard
// to case and only at character starts (never inside a two-byte character);
// std::string_view::npos when it is not there.
size_t FindNoCase(std::string_view text, std::string_view needle);

}  // namespace FieldForms
