#pragma once
// CLocalClock: the suite's one clock. Every time stamp the suite writes (a
// record's entry day TCDY, its last change LMTM, a database's backup date)
// and every "now" the kit's date type hands out come from here.
//
// Time base: the local wall-clock time the user sees on the desktop's clock,
// daylight saving included, as the calendar fields of that moment. A stamp is
// those fields as 14 digits, YYYYMMDDhhmmss. A person reading "last changed
// 14:05" expects the time the clock showed when the change was made; the
// kit's date type reads a stamp back field for field (its count is local
// calendar time counted with the zone's standard offset, see PIMTime.h), so a
// stamp written here and read back shows the same digits, and the kit's "now"
// shows what the stamp showed. In the hour that repeats when daylight saving
// ends, two real instants give the same digits; a record's LMTM is still made
// later than its previous one (the engine's rule).
//
// The zone is read once: the first call takes TZ (or /etc/localtime when TZ
// is unset) through tzset(), and no call looks at the zone again until
// RereadZone() (after a time-change notice, or in a test that sets TZ). The
// C library's localtime_r converts with the zone read last and looks nowhere
// else; tzset(), mktime() and localtime() would check the zone's file on
// every call, which made every date conversion touch the disk.
//
// Test seam: SetFixedNow pins "now" to one instant so that a test writes its
// expected stamp as literal digits.
//
// Thread safety: every function may be called from any thread; a conversion
// made while RereadZone runs uses the old zone or the new one.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class CLocalClock {
 public:
  // Seconds since 1970-01-01 00:00 UTC: the system time, or the fixed instant.
  static int64_t Now();
  // The same instant in milliseconds (the fixed instant's whole seconds when
  // one is set): for timers that must fall on their second, not after it.
  static int64_t NowMs();
  // The wall-clock calendar fields of an instant in the user's zone.
  struct CFields {
    int year = 1970;
    int month = 1;  // 1 to 12
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
  };
  static CFields FieldsAt(int64_t instant);
  // YYYYMMDDhhmmss of FieldsAt(instant) (no NUL).
  static std::string StampAt(int64_t instant);
  static std::string StampNow() { return StampAt(Now()); }
  // A stamp one second after the given 14 digits, counted on the calendar
  // (no zone); nullopt when the text is not 14 digits.
  static std::optional<std::string> StampAfter(std::string_view stamp);

  // Seconds west of UTC in effect at the instant (daylight saving included).
  static int64_t OffsetAt(int64_t instant);
  // The zone's standard offset, seconds west of UTC (-32400 in Japan), never
  // daylight saving.
  static int64_t StandardOffset();

  // Reads the zone again (TZ or /etc/localtime).
  static void RereadZone();
  // Pins Now() to an instant; nullopt returns to the system time.
  static void SetFixedNow(std::optional<int64_t> instant);
};
