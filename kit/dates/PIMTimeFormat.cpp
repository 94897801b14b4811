// Date texts of CPIMTime: Format with the suite's codes and date keywords,
// MakeDateString and the weekday names. Every text is CP932 bytes.
//
// Format reads the format left to right:
// - "%%" is copied as "%%" and reduced to "%" by a last pass over the whole
//   text; a lone "%" at the end is copied.
// - "%" with an optional "#" (the alternate form) is followed by a keyword,
//   looked up from the end of the keyword table so that the long PIM keywords
//   win over PIMDATE and the letters. A keyword counts only when it lies
//   wholly inside the format, and the match is case-sensitive.
// - Without a match the "%" is copied and what follows it (a "#" too) is read
//   on as ordinary text, so unknown codes such as "%PIMTIME" come out as given.
#include <cstdarg>
#include <cstdio>
#include <string_view>

#include "CodePage.h"
#include "PIMTime.h"

namespace {

// CP932 bytes; the UTF-8 text is in the comments.
constexpr const char* kNen = "\x94\x4e";    // 年
constexpr const char* kGatsu = "\x8c\x8e";  // 月
constexpr const char* kNichi = "\x93\xfa";  // 日

const char* const kFullWeekdays[8] = {"",         "Sunday",   "Monday", "Tuesday",
                                      "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kShortMonths[13] = {"",    "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kFullMonths[13] = {"",     "January", "February",  "March",   "April",    "May",     "June",
                                     "July", "August",  "September", "October", "November", "December"};

// A name from a table indexed 1..n; the empty entry 0 for anything else, so an
// unset value formats without reading past a table.
const char* Name(const char* const* table, int size, int index) {
  return index >= 1 && index < size ? table[index] : table[0];
}

void AppendF(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void AppendF(std::string& out, const char* format, ...) {
  char buffer[128];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (n > 0) out.append(buffer, static_cast<size_t>(n) < sizeof buffer ? n : sizeof buffer - 1);
}

enum class Code {
  a, A, b, B, c, d, H, I, m, M, p, S, x, X, y, Y,
  PimDate, PimDateOnly, PimDateLong, PimDateShort, PimMonth, PimDayOfWeek, PimYear,
};

struct Keyword {
  std::string_view text;
  Code code;
};

// Searched from the last entry to the first.
constexpr Keyword kKeywords[] = {
    {"a", Code::a}, {"A", Code::A}, {"b", Code::b}, {"B", Code::B}, {"c", Code::c}, {"d", Code::d},
    {"H", Code::H}, {"I", Code::I}, {"m", Code::m}, {"M", Code::M}, {"p", Code::p}, {"S", Code::S},
    {"x", Code::x}, {"X", Code::X}, {"y", Code::y}, {"Y", Code::Y},
    {"PIMDATE", Code::PimDate},
    {"PIMDATEONLY", Code::PimDateOnly},
    {"PIMDATELONG", Code::PimDateLong},
    {"PIMDATESHORT", Code::PimDateShort},
    {"PIMMONTH", Code::PimMonth},
    {"PIMDAYOFWEEK", Code::PimDayOfWeek},
    {"PIMYEAR", Code::PimYear},
};

const Keyword* FindKeyword(std::string_view rest) {
  for (size_t k = std::size(kKeywords); k-- > 0;) {
    if (rest.starts_with(kKeywords[k].text)) return &kKeywords[k];
  }
  return nullptr;
}

}  // namespace

std::string CPIMTime::GetDayOfWeekString() const {
  static const char* const dayOfWeekTable[8] = {
      "",
      "\x93\xfa",  // 日
      "\x8c\x8e",  // 月
      "\x89\xce",  // 火
      "\x90\x85",  // 水
      "\x96\xd8",  // 木
      "\x8b\xe0",  // 金
      "\x93\x79",  // 土
  };
  return Name(dayOfWeekTable, 8, GetDayOfWeek());
}

std::string CPIMTime::GetDayOfWeekStringEnglish() const {
  static const char* const dayOfWeekTable[8] = {"", "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  return Name(dayOfWeekTable, 8, GetDayOfWeek());
}

BOOL CPIMTime::MakeDateString(std::string& out) const {
  out.clear();
  AppendF(out, "%4d%s%2d%s%2d%s(%s)", GetYear(), kNen, GetMonth(), kGatsu, GetDay(), kNichi,
          GetDayOfWeekString().c_str());
  return TRUE;
}

std::string CPIMTime::Format(const char* format) const {
  std::string out;
  if (!format) return out;
  const std::string_view f(format);
  const int year = GetYear(), month = GetMonth(), day = GetDay();
  const int hour = GetHour(), minute = GetMinute(), second = GetSecond();
  const int twoDigitYear = year % 1000 % 100;
  const std::string weekdayJ = GetDayOfWeekString();
  const char* weekdayFull = Name(kFullWeekdays, 8, GetDayOfWeek());
  const char* monthFull = Name(kFullMonths, 13, month);

  size_t i = 0;
  while (i < f.size()) {
    if (f[i] != '%' || i + 1 == f.size()) {
      const size_t len = Cp932CharLength(f, i);
      out.append(f.substr(i, len));
      i += len;
      continue;
    }
    if (f[i + 1] == '%') {
      out.append("%%");
      i += 2;
      continue;
    }
    size_t pos = i + 1;
    const bool alt = f[pos] == '#';
    if (alt) ++pos;
    const Keyword* keyword = FindKeyword(f.substr(pos));
    if (!keyword) {
      out.push_back('%');
      ++i;
      continue;
    }
    switch (keyword->code) {
      case Code::a: out.append(GetDayOfWeekStringEnglish()); break;
      case Code::A: out.append(weekdayFull); break;
      case Code::b: out.append(Name(kShortMonths, 13, month)); break;
      case Code::B: out.append(monthFull); break;
      case Code::c:
        if (alt)
          AppendF(out, "%s, %s, %02d, %04d, %02d, %02d, %02d", weekdayFull, monthFull, day, year, hour, minute,
                  second);
        else
          AppendF(out, "%02d/%02d/%02d %02d:%02d:%02d", month, day, twoDigitYear, hour, minute, second);
        break;
      case Code::d: AppendF(out, alt ? "%d" : "%02d", day); break;
      case Code::H: AppendF(out, alt ? "%d" : "%02d", hour); break;
      // Each half of the day counts its hours from 0, as Japanese writes
      // noon (午後0時): 12:30 gives 00 and "%p" PM.
      case Code::I: AppendF(out, alt ? "%d" : "%02d", hour % 12); break;
      case Code::m: AppendF(out, alt ? "%d" : "%02d", month); break;
      case Code::M: AppendF(out, alt ? "%d" : "%02d", minute); break;
      case Code::p: out.append(hour < 12 ? "AM" : "PM"); break;
      case Code::S: AppendF(out, "%02d", second); break;
      case Code::x:
        // The alternate form has no day: the suite's texts rely on it.
        if (alt)
          AppendF(out, "%s, %s, %04d", weekdayFull, monthFull, year);
        else
          AppendF(out, "%02d/%02d/%02d", month, day, twoDigitYear);
        break;
      case Code::X: AppendF(out, "%02d:%02d:%02d", hour, minute, second); break;
      case Code::y: AppendF(out, "%02d", twoDigitYear); break;
      case Code::Y: AppendF(out, "%02d", year); break;
      case Code::PimDate:
        AppendF(out, alt ? "%4d%s%2d%s%2d%s(%s)" : "%04d%s%02d%s%02d%s(%s)", year, kNen, month, kGatsu, day,
                kNichi, weekdayJ.c_str());
        break;
      case Code::PimDateOnly:
        AppendF(out, alt ? "%4d%s%2d%s%2d%s" : "%04d%s%02d%s%02d%s", year, kNen, month, kGatsu, day, kNichi);
        break;
      case Code::PimDateLong: AppendF(out, alt ? "%04d/%2d/%2d" : "%04d/%02d/%02d", year, month, day); break;
      case Code::PimDateShort: AppendF(out, alt ? "%02d/%2d/%2d" : "%02d/%02d/%02d", year % 100, month, day); break;
      case Code::PimMonth: AppendF(out, "%d%s", month, kGatsu); break;
      case Code::PimDayOfWeek: out.append(weekdayJ); break;
      case Code::PimYear: AppendF(out, "%4d%s", year, kNen); break;
    }
    i = pos + keyword->text.size();
  }

  // "%%" pairs, copied whole above, become one "%" each. A byte scan is safe
  // here: "%" is never the second byte of a two-byte character.
  std::string reduced;
  reduced.reserve(out.size());
  for (size_t k = 0; k < out.size(); ++k) {
    reduced.push_back(out[k]);
    if (out[k] == '%' && k + 1 < out.size() && out[k + 1] == '%') ++k;
  }
  return reduced;
}
