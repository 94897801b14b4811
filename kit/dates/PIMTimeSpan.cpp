/*
 * Arithmetic on the one stored count of seconds wraps on 64-bit overflow, and the compound
 * operators go through the binary ones. Each part getter takes a truncated total and subtracts
 * what the next larger unit already covers. Format prints those parts, so a negative span shows a
 * minus sign on every nonzero part.
 */
#include "PIMTimeSpan.h"

#include <cinttypes>
#include <cstdio>
#include <string_view>

#include "CodePage.h"
#include "PIMTimeCalendar.h"

using pimtime::WrapAdd;
using pimtime::WrapMul;

CPIMTimeSpan::CPIMTimeSpan(int64_t days, int hours, int minutes, int seconds) {
  int64_t total = WrapAdd(WrapMul(days, 24), hours);
  total = WrapAdd(WrapMul(total, 60), minutes);
  m_span = WrapAdd(WrapMul(total, 60), seconds);
}

CPIMTimeSpan CPIMTimeSpan::operator+(CPIMTimeSpan other) const { return CPIMTimeSpan(WrapAdd(m_span, other.m_span)); }

CPIMTimeSpan CPIMTimeSpan::operator-(CPIMTimeSpan other) const {
  // Subtracted directly rather than by adding a negation, since the lowest int64_t has no positive
  // counterpart.
  int64_t r;
  __builtin_sub_overflow(m_span, other.m_span, &r);
  return CPIMTimeSpan(r);
}

CPIMTimeSpan& CPIMTimeSpan::operator+=(CPIMTimeSpan other) { return *this = *this + other; }

CPIMTimeSpan& CPIMTimeSpan::operator-=(CPIMTimeSpan other) { return *this = *this - other; }

// Whole hours less the hours in whole days: 90061 seconds give 25 - 24 = 1, and -90061 gives -25 +
// 24 = -1.
int CPIMTimeSpan::GetHours() const { return static_cast<int>(m_span / 3600 - (m_span / 86400) * 24); }

int CPIMTimeSpan::GetMinutes() const { return static_cast<int>(m_span / 60 - (m_span / 3600) * 60); }

int CPIMTimeSpan::GetSeconds() const { return static_cast<int>(m_span - (m_span / 60) * 60); }

std::string CPIMTimeSpan::Format(const char* format) const {
  std::string out;
  if (!format) return out;
  const std::string_view f(format);
  char buffer[32];
  for (size_t i = 0; i < f.size();) {
    if (f[i] != '%') {
      const size_t len = Cp932CharLength(f, i);
      out.append(f.substr(i, len));
      i += len;
      continue;
    }
    if (i + 1 == f.size()) {  // a lone "%" at the end stays
      out.push_back('%');
      break;
    }
    // Stays -1 for an unknown code, which selects the literal branch below; "%%" yields its single
    // "%" that way.
    int n = -1;
    switch (f[i + 1]) {
      case 'D': n = std::snprintf(buffer, sizeof buffer, "%" PRId64, GetDays()); break;
      case 'H': n = std::snprintf(buffer, sizeof buffer, "%02d", GetHours()); break;
      case 'M': n = std::snprintf(buffer, sizeof buffer, "%02d", GetMinutes()); break;
      case 'S': n = std::snprintf(buffer, sizeof buffer, "%02d", GetSeconds()); break;
      default: break;
    }
    if (n >= 0) {
      out.append(buffer, static_cast<size_t>(n));
      i += 2;
    } else {
      // Any other character after "%" stands for itself; a two-byte one whole.
      const size_t len = Cp932CharLength(f, i + 1);
      out.append(f.substr(i + 1, len));
      i += 1 + len;
    }
  }
  return out;
}
