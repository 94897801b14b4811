// Typed dates for CPIMTime: year/month/day with "/" or the full-width "／"
// between the numbers, digits ASCII or full-width. Month and day may be left
// out (no separator at all: the text is the year); the missing parts are
// taken from the target. A text under 8 bytes, a trailing separator, an empty
// number, a third separator, any other byte, or a date outside the years
// 1901 to 2099 fails and leaves the target as it was.
#include "PIMTime.h"

#include <cstring>
#include <string_view>

namespace {

// Full-width characters, CP932.
constexpr unsigned char kWideLead1 = 0x81;   // "／" is 0x81 0x5E
constexpr unsigned char kWideSlash = 0x5E;
constexpr unsigned char kWideDigitLead = 0x82;  // "０" to "９" are 0x82 0x4F to 0x82 0x58
constexpr unsigned char kWideZero = 0x4F;
constexpr unsigned char kWideNine = 0x58;

// Larger than any year, month or day that can pass; numbers stop growing
// there so a long run of digits cannot overflow.
constexpr int kNumberCap = 100000;

}  // namespace

BOOL CPIMTime::SetDataString(const char* text) { return SetDataString(text, this); }

BOOL CPIMTime::SetDataString(const char* text, CPIMTime* target) {
  if (!text || !target) return FALSE;
  const std::string_view s(text);
  if (s.size() < 8) return FALSE;
  const auto byte = [&s](size_t i) { return static_cast<unsigned char>(s[i]); };
  if (s.back() == '/' || (byte(s.size() - 2) == kWideLead1 && byte(s.size() - 1) == kWideSlash)) return FALSE;

  int parts[3] = {0, 0, 0};  // year, month, day
  int current = 0;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = byte(i);
    const bool hasNext = i + 1 < s.size();
    int digit = -1;
    bool separator = false;
    if (c == '/') {
      separator = true;
      i += 1;
    } else if (c == kWideLead1 && hasNext && byte(i + 1) == kWideSlash) {
      separator = true;
      i += 2;
    } else if (c >= '0' && c <= '9') {
      digit = c - '0';
      i += 1;
    } else if (c == kWideDigitLead && hasNext && byte(i + 1) >= kWideZero && byte(i + 1) <= kWideNine) {
      digit = byte(i + 1) - kWideZero;
      i += 2;
    } else {
      return FALSE;
    }
    if (separator) {
      if (parts[current] == 0 || current == 2) return FALSE;
      ++current;
    } else if (parts[current] < kNumberCap) {
      parts[current] = parts[current] * 10 + digit;
    }
  }
  if (parts[current] == 0) return FALSE;

  const int year = parts[0];
  const int month = parts[1] != 0 ? parts[1] : target->GetMonth();
  const int day = parts[2] != 0 ? parts[2] : target->GetDay();
  if (!CheckDate(year, month, day)) return FALSE;
  *target = CPIMTime(year, month, day, 0, 0, 0, -1);
  return TRUE;
}
