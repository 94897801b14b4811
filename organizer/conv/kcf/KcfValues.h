#pragma once
// Value forms of the suite CSV form (see KcfLineWriter.h for the text).
//   TIME: "%Y%m%d%H%M%S"; a date without time of day "%Y%m%d" and six blanks;
//     the period bounds of layout 14 "%Y%m%d03" and four blanks; an
//     anniversary date four blanks, "%m%d" and six blanks; missing: empty.
//   WEEK: four blanks, month (2), week (1), weekday (1), the weekday one lower
//     than the stored rule's.
//   ALARMSW, ATTRIB, PEND, HOLI: "*" on, " " off.
//   CHKMARK: marks 0-3 as empty, "○", "×", "△".
//   1BHEX2: MARK "00"/"01"; PRTY "00"-"03" for priorities 1-4 (others "01");
//     XLIF "00"; ATSC "00" or "02" for a day off.
//   BAHEX2: "%02X" per byte. 3TO4: see Kcf3To4.h.
//   tPID "%x"; SKIX linked ids "%x" joined by "/"; CLOR "%08X"; POSN "%02d";
//   CLSC one full-width blank; ASCT, RMRK, RMK2 "MEM1:" text 0x1E 0x0C.
//   Sub-records: items code ":" value 0x1E, the sub-record ended by 0x0C.
// Reading: hexadecimal bytes in either case, a blank counts as a zero digit
// (blank-padded pictures); a blank part of a date or time is zero (a date
// without its time of day). A number (a count, a record number, a colour)
// is its digits alone, after leading blanks at most: read by its leading
// digits, or with a blank as a zero digit, "3 " or "1 1" would be another.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CPIMTime;

std::string KcfFormatTime(const CPIMTime& time);
std::string KcfFormatDateOnly(const CPIMTime& time);
std::string KcfFormatPeriodBound(const CPIMTime& time);
std::string KcfFormatAnniversary(int month, int day);
// stored: the six-character weekday rule (month, week at 4, weekday at 6);
// empty when it is shorter.
std::string KcfFormatWeek(std::string_view stored);
// The weekday rule of an ANN2 value, as KcfFormatWeek writes it (a month
// 01-12, its week 1-5 and a weekday 0-6 from the fifth character on), in
// its stored form; false for a value that names no such day.
bool KcfReadWeek(std::string_view value, std::string* stored);
std::string KcfFormatFlag(bool on);
// An ALARMSW, ATTRIB, PEND or HOLI value: on when it starts with "*".
bool KcfReadFlag(std::string_view value);
std::string KcfFormatCheckMark(int mark);
std::string KcfFormatMark(bool done);
std::string KcfFormatPriority(int priority);
std::string KcfFormatDayOff(bool dayOff);
std::string KcfFormatHexBytes(std::string_view bytes);
std::string KcfFormatRecordNumber(uint32_t id);
std::string KcfFormatLinks(const std::vector<uint32_t>& ids);
std::string KcfFormatColor(uint32_t color);
std::string KcfFormatPosition(int position);
std::string KcfFormatClassCode();
// "MEM1:" text 0x1E 0x0C; with always false an empty text gives empty.
std::string KcfFormatMemoItem(std::string_view text, bool always);
// One item of a sub-record; KcfEndSubRecord closes the sub-record.
void KcfAppendItem(std::string_view code, std::string_view value, std::string& out);
void KcfEndSubRecord(std::string& out);

// A picture, ink or bitmap value of one byte or none is no value: the
// writer writes it empty, and the reader takes such a value for no picture.
inline bool KcfNoPictureBytes(size_t length) { return length <= 1; }

// Hexadecimal digit value (blank 0), -1 for any other byte.
int KcfHexDigit(char c);
// Pairs of hex digits to bytes; false on an odd length or a bad digit.
bool KcfReadHexBytes(std::string_view text, std::string& out);
// A hexadecimal number read up to the first byte that is not a digit; *fits
// (may be null) is false for one past 32 bits, whose value is then 0.
uint32_t KcfReadHexNumber(std::string_view text, size_t* used = nullptr, bool* fits = nullptr);
// A CLOR, tPID or ATSC value: hexadecimal digits (at most 32 bits) after
// leading blanks at most, empty for 0; false for anything else, which the
// record line is refused for.
bool KcfReadHex(std::string_view text, uint32_t* value);
// The SKIX list: hexadecimal numbers (at most 32 bits each) joined by "/",
// a last "/" allowed, empty for none. False, adding nothing to out, for
// anything else (an empty piece, a sign, a blank, "0x").
bool KcfReadNumberList(std::string_view text, std::vector<uint32_t>& out);
// A MARK, PRTY or POSN value, or a month or day of an anniversary: decimal
// digits after leading blanks at most, within what an int holds; false for
// anything else (an empty text, a sign, a hexadecimal digit, a blank after a
// digit), which the record line is refused for.
bool KcfReadCount(std::string_view text, int* value);
// One fixed-width part of a date or time: all blanks is 0 (the padding of a
// date without its time of day), anything else a count as KcfReadCount reads
// it; false when it is neither.
bool KcfReadDatePart(std::string_view text, int* value);
