/*
 * Expands the time keyword in a format itself and leaves the rest of the format to
 * CPIMTime::Format. The overloads without a time mode take it from the application object and call
 * the others.
 */
#include "PIMTimeFormat.h"

#include "CodePage.h"
#include "PIMTime.h"
#include "QuenbyApp.h"

#include <cstdio>
#include <string_view>

namespace {

constexpr std::string_view kKeyword = "PIMTIME";

std::string TimeText(const CPIMTime& time, int timeMode, bool spacePadded) {
  // The prefix follows the hour of the day, not the dial hour: 13:05 gives "PM01:05".
  const char* prefix = timeMode == 2 ? (time.GetHour() < 12 ? "AM" : "PM") : "";
  char text[16];
  std::snprintf(text, sizeof text, spacePadded ? "%s%2d:%02d" : "%s%02d:%02d", prefix,
                PIMDialHour(time.GetHour(), timeMode), time.GetMinute());
  return text;
}

}  // namespace

std::string PIMTimeFormat(const char* format, const CPIMTime& time) {
  return PIMTimeFormat(format, time, GetPartsApp()->GetTimeMode());
}

std::string PIMTimeFormat(const char* format, const CPIMTime& time, int timeMode) {
  if (!format) return {};
  const std::string_view f(format);
  std::string out, pending;  // pending: a run for the kit's Format
  // Only the text between keywords goes through Format; the finished time text is added to out
  // directly and is not read as a format again.
  auto flush = [&] {
    if (!pending.empty()) out += time.Format(pending.c_str());
    pending.clear();
  };
  for (size_t i = 0; i < f.size();) {
    if (f[i] == '%' && i + 1 < f.size() && f[i + 1] == '%') {
      pending += "%%";  // an escaped percent, never the start of a keyword
      i += 2;
      continue;
    }
    if (f[i] == '%') {
      const bool alternate = i + 1 < f.size() && f[i + 1] == '#';
      // For "%#PIMTIME" at index 0 the keyword starts at 2, without the '#' at 1. A '%' at the
      // very end makes at equal the size, where substr still gives an empty view.
      const size_t at = i + 1 + (alternate ? 1 : 0);
      if (f.substr(at, kKeyword.size()) == kKeyword) {
        flush();
        out += TimeText(time, timeMode, alternate);
        i = at + kKeyword.size();
        continue;
      }
    }
    const size_t n = Cp932CharLength(f, i);
    pending.append(f.substr(i, n));
    i += n;
  }
  flush();
  return out;
}

std::string PIMClockText(const CPIMTime& time) { return PIMClockText(time, GetPartsApp()->GetTimeMode()); }

std::string PIMClockText(const CPIMTime& time, int timeMode) {
  return time.Format(timeMode == 2 ? "%I:%M(%p)" : "%H:%M");
}

// In the 12-hour form 0 and 12 both give 0, and 13 gives 1.
int PIMDialHour(int hour, int timeMode) { return timeMode == 2 ? hour % 12 : hour; }
