/*
 * Pure functions on text and numbers, without widgets or state, which the card's pages can call
 * while typing, checking and saving. Lengths and offsets are bytes of CP932 text, not characters,
 * so cuts and scans must step over two-byte characters whole. EncodeBirthday and DecodeBirthday
 * are a pair and must keep the same column layout.
 */
#include "AddressPageRules.h"

#include "CodePage.h"

#include <cstdio>

std::string OfficeSaveName(std::string_view company, std::string_view reading) {
  return std::string(company.empty() ? reading : company);
}

std::string CutReading(std::string_view reading) {
  // A cut inside a two-byte character would store a broken lead byte.
  return Cp932Cut(reading, kReadingBytes);
}

// Steps by whole characters so that a trail byte is never judged as a character of its own. Two
// full-width kana followed by an ASCII letter give 4, the letter's byte offset.
int FirstInvalidReadingChar(std::string_view reading) {
  size_t i = 0;
  while (i < reading.size()) {
    const auto c = static_cast<unsigned char>(reading[i]);
    const size_t len = Cp932CharLength(reading, i);
    bool valid;
    if (len == 2) {
      const unsigned code = c * 256u + static_cast<unsigned char>(reading[i + 1]);
      valid = code < 0x889F;
    } else {
      valid = c >= 0xA6 && c <= 0xDF;
    }
    if (!valid) {
      return static_cast<int>(i);
    }
    i += len;
  }
  return -1;
}

// Blanks hold the columns of a missing part: year 1985 and day 7 without a month give "1985  07",
// which decodes to the same parts.
std::string EncodeBirthday(const BirthdayParts& p) {
  char buf[32];
  std::string out;
  if (p.year) {
    std::snprintf(buf, sizeof buf, "%04d", p.year);
    out += buf;
  } else {
    out += "    ";
  }
  for (const int v : {p.month, p.day}) {
    if (v) {
      std::snprintf(buf, sizeof buf, "%02d", v);
      out += buf;
    } else {
      out += "  ";
    }
  }
  return out == "        " ? std::string() : out;
}

namespace {
// All or nothing: a wrong width or a single non-digit gives 0, the value for a part not given.
int DigitsValue(std::string_view part, size_t width) {
  if (part.size() != width) return 0;
  int v = 0;
  for (const char c : part) {
    if (c < '0' || c > '9') return 0;
    v = v * 10 + (c - '0');
  }
  return v;
}
}  // namespace

BirthdayParts DecodeBirthday(std::string_view stored) {
  BirthdayParts p;
  p.year = DigitsValue(stored.substr(0, std::min<size_t>(4, stored.size())), 4);
  // The length checks also keep substr from throwing on a start past the end. "198507" gives month
  // 7 and day 0.
  if (stored.size() >= 6) p.month = DigitsValue(stored.substr(4, 2), 2);
  if (stored.size() >= 8) p.day = DigitsValue(stored.substr(6, 2), 2);
  return p;
}

std::string BirthdayFieldText(int value) {
  return value ? std::to_string(value) : std::string();
}

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

bool IsValidBirthdayField(BirthdayField field, const BirthdayParts& p) {
  static constexpr int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The table allows 29 days in February, so this flag leaves the leap year to decide. 29 February
  // passes for month and day while the year is still 0.
  const bool feb29 = p.month == 2 && p.day == 29;
  switch (field) {
    case BirthdayField::Year:
      return p.year >= 1901 && p.year <= 2099 && (!feb29 || IsLeapYear(p.year));
    case BirthdayField::Month:
      // The range test must come first, as it guards the table index. A day of 0 passes, so the
      // month can be checked before a day is entered.
      return p.month >= 1 && p.month <= 12 && p.day <= kDays[p.month - 1] &&
             (!feb29 || p.year == 0 || IsLeapYear(p.year));
    case BirthdayField::Day:
      return p.day >= 1 && p.day <= 31 &&
             (p.month < 1 || p.month > 12 || p.day <= kDays[p.month - 1]) &&
             (!feb29 || p.year == 0 || IsLeapYear(p.year));
  }
  return false;
}

DigitTyping CheckDigitTyping(std::string_view text, int limit) {
  for (const char c : text) {
    if (c < '0' || c > '9') return DigitTyping::Clear;
  }
  // With limit 4, "198" stays and "1985" advances; an empty text stays.
  return static_cast<int>(text.size()) >= limit ? DigitTyping::Advance : DigitTyping::Stay;
}

std::string FreeItemLabel(std::string_view name) {
  return Cp932Cut(name, kFreeLabelBytes);
}

bool InsertLineBreak(std::string& text, size_t selStart, size_t selEnd, size_t limit) {
  if (selStart > selEnd || selEnd > text.size()) return false;
  // The field never passes its limit: the break goes in only when the result fits.
  if (text.size() - (selEnd - selStart) + 2 > limit) return false;
  text.replace(selStart, selEnd - selStart, "\r\n");
  return true;
}

bool AppendAddress(std::string& field, std::string_view found, size_t limit) {
  if (field.size() + found.size() > limit) return false;
  field += found;
  return true;
}
