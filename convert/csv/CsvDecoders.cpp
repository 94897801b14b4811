#include "CsvDecoders.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "CodePage.h"
#include "PIMTime.h"
#include "PIMTimeSpan.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Decimal value of a part that is digits alone, after leading blanks at
// most (no digits: 0), saturating well above any value a caller accepts;
// -1 for a part holding any other byte, which read by its leading digits
// would be another number ("105" a position of 10, "7x" July).
int64_t PartNumber(std::string_view text) {
  text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
  int64_t value = 0;
  for (char c : text) {
    if (!IsDigit(c)) return -1;
    if (value < 100000000000LL) value = value * 10 + (c - '0');
  }
  return value;
}

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int MonthLength(int year, int month, bool yearKnown) {
  static const int days[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && yearKnown && IsLeap(year)) return 29;
  return days[month];
}

const std::string& DecodedWord(int which) {
  static const std::string words[] = {
      Utf8ToCp932("分前"),       Utf8ToCp932("日前"),       Utf8ToCp932("定刻"),
      Utf8ToCp932("時間前"),     Utf8ToCp932("緊急"),       Utf8ToCp932("Ａ"),
      Utf8ToCp932("Ｂ"),         Utf8ToCp932("Ｃ"),         Utf8ToCp932("優先順位 1"),
      Utf8ToCp932("優先順位 2"), Utf8ToCp932("優先順位 3"), Utf8ToCp932("なし"),
  };
  return words[which];
}

void AppendPart(int value, int width, std::string& out) {
  if (value == 0) {
    out.append(static_cast<size_t>(width), ' ');
    return;
  }
  char buf[16];
  int n = std::snprintf(buf, sizeof buf, width == 4 ? "%04d" : "%02d", value);
  out.append(buf, static_cast<size_t>(n));
}

}  // namespace

std::string_view StripEnclosingQuotes(std::string_view text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
    return text.substr(1, text.size() - 2);
  return text;
}

void SplitPlanRemarks(const std::string& remarks, std::vector<std::string>& milestones,
                      std::vector<std::string>& details) {
  // The export wraps the remarks in one pair of quotes (three in quoting
  // mode 2) and doubles every quote of a name. The remarks themselves never
  // begin or end with a quote (a tag opens them, a number ends them), so
  // the wrap is every quote at either end.
  const size_t from = std::min(remarks.find_first_not_of('"'), remarks.size());
  const size_t to = std::max(remarks.find_last_not_of('"') + 1, from);
  std::string text;
  for (size_t i = from; i < to; ++i) {
    text.push_back(remarks[i]);
    if (remarks[i] == '"' && i + 1 < to && remarks[i + 1] == '"') ++i;
  }
  text.push_back('\x1E');
  std::vector<std::string>* target = nullptr;
  size_t need = 0, have = 0;
  std::string value;
  for (size_t i = 0; i < text.size(); ++i) {
    if (have == need && (text[i] == 'M' || text[i] == 'D')) {
      target = text[i] == 'M' ? &milestones : &details;
      need = text[i] == 'M' ? 3 : 5;
      have = 0;
      ++i;  // the byte after the tag
      continue;
    }
    if (text[i] == '\x1E') {
      if (target) {
        target->push_back(value);
        ++have;
      }
      value.clear();
    } else {
      value.push_back(text[i]);
    }
  }
}

void ConvertFieldBreaks(std::string& text) {
  if (text.find('\x1F') == std::string::npos) return;
  std::string out;
  out.reserve(text.size() + 8);
  for (char c : text) {
    if (c == '\x1F')
      out.append("\r\n");
    else
      out.push_back(c);
  }
  text.swap(out);
}

BOOL IsValidDate(int year, int month, int day) {
  if (year < 1901 || year > 2099 || month < 1 || month > 12) return FALSE;
  return day >= 1 && day <= MonthLength(year, month, true);
}

int ParseDate(CPIMTime& out, std::string_view text) {
  int parts[3] = {0, 0, 0};
  int ended = 0;
  size_t partStart = 0;
  // The text is walked as if one "/" followed it: that "/" ends the day.
  // The day is the last part: anything after it (a time of day, a blank and
  // a digit, another part) is refused whole rather than read as a date it
  // only begins with.
  for (size_t i = 0; i <= text.size(); ++i) {
    const char c = i < text.size() ? text[i] : '/';
    const bool separator = c == '/' || c == ' ' || c == '.' || c == '-';
    if (!separator) {
      if (i - partStart >= 4) return -1;
      continue;
    }
    if (ended == 3) return -1;
    parts[ended++] = static_cast<int>(PartNumber(text.substr(partStart, i - partStart)));
    partStart = i + 1;
  }
  if (ended < 3) return 0;  // a year and a month at most: no day
  if (!IsValidDate(parts[0], parts[1], parts[2])) return 0;
  out = CPIMTime(parts[0], parts[1], parts[2], 0, 0, 0);
  return 1;
}

BOOL ParseTime(CPIMTime& out, std::string_view text) {
  if (text.size() < 3 || text.size() > 5) return FALSE;
  // A quoted time (quoting mode 2) is refused like a quoted date, rather than
  // read as hour 0.
  if (text.find('"') != std::string_view::npos) return FALSE;
  bool colon = false;
  int hour = 0;
  size_t partStart = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ':') {
      hour = static_cast<int>(PartNumber(text.substr(partStart, i - partStart)));
      partStart = i + 1;
      colon = true;
    }
  }
  if (!colon) return FALSE;
  int minute = static_cast<int>(PartNumber(text.substr(partStart)));
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return FALSE;
  out = CPIMTime(1996, 1, 1, hour, minute, 0);
  return TRUE;
}

BOOL ParseAlarm(int* amount, int* unit, std::string_view text) {
  text = StripEnclosingQuotes(text);
  if (text.size() < 5 || !IsDigit(text[0])) return FALSE;
  int value = 0;
  size_t wordAt = 0;
  if (IsDigit(text[1])) {
    value = (text[0] - '0') * 10 + (text[1] - '0');
    wordAt = 2;
  } else if (IsDBCSLeadByte(static_cast<unsigned char>(text[1]))) {
    value = text[0] - '0';
    wordAt = 1;
  } else {
    return FALSE;
  }
  std::string_view word = text.substr(wordAt);
  int found = 0;
  // The unit word ends the text: "10分前後" is no offset.
  for (int i = 0; i < 4 && !found; ++i)
    if (word == DecodedWord(i)) found = i + 1;
  if (!found) return FALSE;
  *amount = value;
  *unit = value == 0 ? CSVALARM_ONTIME : found;
  return TRUE;
}

void ApplyAlarmOffset(CPIMTime& time, int amount, int unit) {
  int64_t seconds = amount;
  switch (unit) {
    case CSVALARM_MINUTES: seconds = int64_t{amount} * 60; break;
    case CSVALARM_DAYS: seconds = int64_t{amount} * 86400; break;
    case CSVALARM_ONTIME: seconds = 0; break;
    case CSVALARM_HOURS: seconds = int64_t{amount} * 3600; break;
    default: break;
  }
  time -= CPIMTimeSpan(seconds);
}

int ParseSecret(std::string_view text) {
  text = StripEnclosingQuotes(text);
  if (text.empty() || text[0] == ' ' || text[0] == '0') return 0;
  return 1;
}

int ParsePending(std::string_view text) {
  text = StripEnclosingQuotes(text);
  return !text.empty() && text[0] == '1' ? 1 : 0;
}

bool ParseColor(int* colour, std::string_view text) {
  text = StripEnclosingQuotes(text);
  int64_t value = 0;
  // Empty is no colour given: the caller's default stays, as for a file
  // without the column (it was black).
  if (text.empty()) return true;
  for (char c : text) {
    if (!IsDigit(c)) return false;
    value = value * 10 + (c - '0');
    if (value > 0xFFFFFF) return false;
  }
  *colour = static_cast<int>(value);
  return true;
}

bool ParsePriority(int* priority, std::string_view text) {
  text = StripEnclosingQuotes(text);
  if (text.size() < 2) return false;
  static const int values[8] = {1, 2, 3, 4, 1, 2, 3, 4};
  for (int i = 0; i < 8; ++i) {
    if (text == DecodedWord(4 + i)) {  // the whole word: "優先順位 10" is none
      *priority = values[i];
      return true;
    }
  }
  return false;
}

int ParseBirthday(std::string& text) {
  std::string_view value = StripEnclosingQuotes(text);
  std::string_view parts[3];
  int count = 0;
  size_t start = 0;
  for (size_t i = 0; i <= value.size(); ++i) {
    if (i == value.size() || value[i] == '/' || value[i] == '-' || value[i] == '.') {
      if (count == 3) return 0;  // more than two separators
      parts[count++] = value.substr(start, i - start);
      start = i + 1;
    }
  }
  int64_t year = 0, month = 0, day = 0;
  if (count == 3) {
    year = PartNumber(parts[0]);
    month = PartNumber(parts[1]);
    day = PartNumber(parts[2]);
  } else if (count == 2) {
    month = PartNumber(parts[0]);
    day = PartNumber(parts[1]);
  } else {
    day = PartNumber(parts[0]);
  }
  if (year < 0 || month < 0 || day < 0) return -1;  // no number
  if (year > 9999) return -1;  // would not fit the four-byte year
  if (month != 0 && month > 12) return -1;
  if (day != 0) {
    int limit = month == 0 ? 31 : MonthLength(static_cast<int>(year), static_cast<int>(month), year != 0);
    if (day > limit) return -1;
  }
  std::string out;
  AppendPart(static_cast<int>(year), 4, out);
  AppendPart(static_cast<int>(month), 2, out);
  AppendPart(static_cast<int>(day), 2, out);
  text = out;
  return 1;
}

int FilterReading(std::string& text) {
  size_t walked = 0;
  while (walked < 16 && walked < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[walked]);
    if (IsDBCSLeadByte(c)) {
      if (walked + 1 >= text.size()) break;
      // Only a whole character: a lead byte followed by no trail byte (a
      // quote, a line end) is not kana.
      const unsigned char trail = static_cast<unsigned char>(text[walked + 1]);
      if (trail < 0x40 || trail == 0x7F || trail > 0xFC) break;
      unsigned code = (unsigned{c} << 8) | trail;
      if (code >= 0x889F) break;
      walked += 2;
    } else if ((c >= 0xA1 && c <= 0xDF) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
      walked += 1;
    } else {
      break;
    }
  }
  if (walked > 16) walked = 15;
  text.resize(walked);
  return static_cast<int>(walked);
}

void ParsePosition(int* position, std::string_view text) {
  text = StripEnclosingQuotes(text);
  const int64_t value = text.empty() ? -1 : PartNumber(text);
  *position = value >= 1 && value <= 10 ? static_cast<int>(value) : -1;
}
