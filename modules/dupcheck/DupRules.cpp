/*
 * Decides whether two records are duplicates and whether a schedule falls in the checked period.
 * IsEqualByFieldList and CanonicalKey walk the codes from ParseFieldList in the same order with
 * the same flag and dependent tests. A change to one must be made in the other, or equal records
 * would stop sharing a key. The period side parses date text into DateParts and compares days as
 * plain yyyymmdd numbers.
 */
#include "DupRules.h"

#include "PIMTime.h"

#include <cstdio>

namespace {

bool IsFlagCode(std::string_view code) { return code == "PEND" || code == "MARK" || code == "ALON"; }

bool FlagSet(const DupField& f) { return !f.value.empty() && f.value[0] != '\0' && f.value[0] != '0'; }

// The dependent field tested after a set flag: "ALRM" after "ALON", "FNDY"
// after "MARK"; empty for others.
std::string_view DependentOf(std::string_view code) {
  if (code == "ALON") return "ALRM";
  if (code == "MARK") return "FNDY";
  return {};
}

bool SameOptional(const DupField* a, const DupField* b) {
  if (!a || !b) return a == b;
  return a->value == b->value;
}

struct DateParts {
  int y = 0, m = 0, d = 0, h = 0, mi = 0, s = 0;
  bool Zero() const { return y == 0 && m == 0 && d == 0 && h == 0 && mi == 0 && s == 0; }
  long Day() const { return static_cast<long>(y) * 10000 + m * 100 + d; }
};

DateParts ParseDate(const std::string& text) {
  DateParts p;
  for (char c : text)
    if (c < '0' || c > '9') return p;
  // The digit check above and the sizes handled below mean stoi gets two or four digits, so it
  // cannot throw.
  auto num = [&](size_t at, size_t n) { return std::stoi(text.substr(at, n)); };
  switch (text.size()) {
    // Longer texts fall through to the shorter forms: "199805100930" sets 9:30 and then
    // 1998-05-10, leaving the seconds at 0.
    case 14: p.s = num(12, 2); [[fallthrough]];
    case 12: p.h = num(8, 2); p.mi = num(10, 2); [[fallthrough]];
    case 8: p.y = num(0, 4); p.m = num(4, 2); p.d = num(6, 2); break;
    default: break;
  }
  return p;
}

}  // namespace

std::vector<std::string> ParseFieldList(std::string_view list) {
  std::vector<std::string> codes;
  size_t at = 0;
  // The bound includes the size itself, so an empty list or a trailing ':' gives one last empty
  // part, which is dropped.
  while (at <= list.size()) {
    size_t colon = list.find(':', at);
    if (colon == std::string_view::npos) colon = list.size();
    std::string_view code = list.substr(at, colon - at);
    if (code.size() > 11) code = code.substr(0, 11);
    if (!code.empty()) codes.emplace_back(code);
    at = colon + 1;
  }
  return codes;
}

bool IsEqualByFieldList(const DupFields& a, const DupFields& b, const std::vector<std::string>& codes) {
  for (const std::string& code : codes) {
    const DupField* fa = FindDupField(a, code);
    const DupField* fb = FindDupField(b, code);
    if (!fa || !fb) {
      if (fa != fb) return false;
      continue;
    }
    if (IsFlagCode(code)) {
      if (FlagSet(*fa) != FlagSet(*fb)) return false;
    } else if (fa->value != fb->value) {
      return false;
    }
    const std::string_view dep = DependentOf(code);
    // One record's flag is enough because the test above made both agree; that holds only while
    // each code with a dependent is also a flag code.
    if (!dep.empty() && FlagSet(*fa) && !SameOptional(FindDupField(a, dep), FindDupField(b, dep))) return false;
  }
  return true;
}

std::string CanonicalKey(const DupFields& fields, const std::vector<std::string>& codes) {
  // Each part is length-prefixed, so no value can run into the next.
  std::string key;
  auto add = [&key](const DupField* f, bool asFlag) {
    if (!f) {
      key += '-';
      return;
    }
    if (asFlag) {
      key += FlagSet(*f) ? '1' : '0';
      return;
    }
    key += '+';
    key += std::to_string(f->value.size());
    key += ':';
    key += f->value;
  };
  for (const std::string& code : codes) {
    const DupField* f = FindDupField(fields, code);
    add(f, f && IsFlagCode(code));
    const std::string_view dep = DependentOf(code);
    // A set "MARK" with "FNDY" of "ab" gives "1+2:ab", without "FNDY" it gives "1-", and a clear
    // one gives just "0" whatever "FNDY" holds.
    if (f && !dep.empty() && FlagSet(*f)) add(FindDupField(fields, dep), false);
  }
  return key;
}

long DupDayOf(const CPIMTime& day) {
  if (day.GetTime() == 0) return 0;
  return static_cast<long>(day.GetYear()) * 10000 + day.GetMonth() * 100 + day.GetDay();
}

bool IsInPeriod(const DupField& time, const DupPeriod& period) {
  std::string first, second;
  SplitDateField(time, first, second);
  DateParts start = ParseDate(first), end = ParseDate(second);
  // When both are zero they stay at day 0, which fails a set start day but passes the end test.
  if (start.Zero() && !end.Zero()) start = end;
  else if (end.Zero() && !start.Zero()) end = start;
  if (period.startDay != 0 && period.startDay > start.Day()) return false;
  const long endBound = period.endDay != 0 ? period.endDay : 100000000L;  // year 10000
  return endBound >= end.Day();
}

long long StartMinuteOf(const DupField& time) {
  std::string first, second;
  SplitDateField(time, first, second);
  const DateParts p = ParseDate(first);
  // 19980510 at 9:30 becomes 199805100930, too large for a 32-bit long; the seconds are dropped.
  return static_cast<long long>(p.Day()) * 10000 + p.h * 100 + p.mi;
}
