#pragma once
// Decoders of the plain CSV value forms (see CsvEncoder.h for the written
// forms). Each returns its refusal as a value and never throws. Dates and
// times are decoded as they stand: a quoted date is refused. The decoders of
// flags, colours, priorities, alarm offsets, birthdays and positions first take
// off one pair of enclosing quotes, so values written in quoting mode 2 read
// back as they were written.
#include <string>
#include <string_view>
#include <vector>

#include "WinTypes.h"

class CPIMTime;

enum CsvAlarmUnit {
  CSVALARM_MINUTES = 1,
  CSVALARM_DAYS = 2,
  CSVALARM_ONTIME = 3,
  CSVALARM_HOURS = 4,
};

// Every byte 0x1F becomes CR LF.
void ConvertFieldBreaks(std::string& text);

// Year, month and day, each of at most four characters, apart by "/", " ",
// "." or "-", and nothing after the day. 1: out is that date at 00:00:00;
// 0: no such date (or fewer than three parts); -1: a part longer than four
// characters, or anything after the day.
int ParseDate(CPIMTime& out, std::string_view text);
// Years 1901-2099, months 1-12, days within the month (Gregorian leap rule).
BOOL IsValidDate(int year, int month, int day);
// out becomes 1996-01-01 at that hour and minute. A text holding a quote is
// refused.
BOOL ParseTime(CPIMTime& out, std::string_view text);
// One or two digits and a unit word ("分前", "時間前", "日前", "定刻") that
// ends the text.
BOOL ParseAlarm(int* amount, int* unit, std::string_view text);
void ApplyAlarmOffset(CPIMTime& time, int amount, int unit);
int ParseSecret(std::string_view text);
int ParsePending(std::string_view text);
// Sets colour only when the text is acceptable: digits alone, at most
// 0xFFFFFF. An empty text leaves it as it is. False for a text that is no
// colour.
bool ParseColor(int* colour, std::string_view text);
// Sets priority only when the text is recognised; false when it is not.
bool ParsePriority(int* priority, std::string_view text);
// 1: text rewritten to the stored eight-byte form; 0: too many separators;
// -1: a month or day out of range.
int ParseBirthday(std::string& text);
// Rewrites text to its acceptable prefix (at most 16 bytes of half-width
// kana, letters and whole two-byte kana); returns its length in bytes.
int FilterReading(std::string& text);
// 1-10, or -1. Here and in dates, times and birthdays a number is its
// digits alone, after leading blanks at most: one holding any other byte is
// none ("105" is no position 10, "2024/7x/15" no date).
void ParsePosition(int* position, std::string_view text);

// The values of a plan remarks field as the export writes it (see
// CsvEncoder.h): each milestone's three (name, limit, colour) and each
// detail plan's five (name, start, end, colour, position) appended in
// order; a tag whose values the field ends before leaves them short.
void SplitPlanRemarks(const std::string& remarks, std::vector<std::string>& milestones,
                      std::vector<std::string>& details);

// The text without one pair of enclosing double quotes.
std::string_view StripEnclosingQuotes(std::string_view text);
