/*
 * Turns instants into local calendar fields, 14-digit stamps and zone offsets, with a replaceable
 * "now". Conversions pass through EnsureZone, which reads the zone under a mutex on first use and
 * afterwards costs one atomic load. A counter that moves with each zone read lets the per-thread
 * stamp cache notice that its text belongs to an earlier zone. StampAfter works on digits alone
 * and needs no zone.
 */
#include "LocalClock.h"

#include <atomic>
#include <climits>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace {

// Marks "not pinned", so this one value cannot itself be used as a fixed instant.
constexpr int64_t kNoFixedNow = INT64_MIN;
std::atomic<int64_t> g_fixedNow{kNoFixedNow};
std::atomic<int64_t> g_standardOffset{0};
std::atomic<bool> g_zoneRead{false};
std::atomic<uint64_t> g_zoneReads{0};  // moves with every read of the zone
std::mutex g_zoneMutex;

// Called with g_zoneMutex held. g_zoneRead is set last, so a thread that sees it true also sees
// the stored offset.
void ReadZone() {
  tzset();
  g_standardOffset.store(static_cast<int64_t>(timezone), std::memory_order_release);
  g_zoneReads.fetch_add(1, std::memory_order_acq_rel);
  g_zoneRead.store(true, std::memory_order_release);
}

// Every conversion passes here: one load once the zone is read.
void EnsureZone() {
  if (g_zoneRead.load(std::memory_order_acquire)) return;
  std::lock_guard lock(g_zoneMutex);
  // Looks again under the lock, because another thread may have read the zone while this one
  // waited.
  if (!g_zoneRead.load(std::memory_order_relaxed)) ReadZone();
}

std::string Digits(int year, int month, int day, int hour, int minute, int second) {
  char text[48];
  std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", year, month, day, hour, minute, second);
  return text;
}

}  // namespace

int64_t CLocalClock::Now() {
  const int64_t fixed = g_fixedNow.load(std::memory_order_acquire);
  return fixed != kNoFixedNow ? fixed : static_cast<int64_t>(std::time(nullptr));
}

int64_t CLocalClock::NowMs() {
  const int64_t fixed = g_fixedNow.load(std::memory_order_acquire);
  if (fixed != kNoFixedNow) return fixed * 1000;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

CLocalClock::CFields CLocalClock::FieldsAt(int64_t instant) {
  EnsureZone();
  const time_t t = static_cast<time_t>(instant);
  std::tm tm{};
  CFields f;
  if (!localtime_r(&t, &tm)) return f;  // beyond the calendar's years: the epoch
  f.year = tm.tm_year + 1900;
  f.month = tm.tm_mon + 1;
  f.day = tm.tm_mday;
  f.hour = tm.tm_hour;
  f.minute = tm.tm_min;
  f.second = tm.tm_sec;
  return f;
}

std::string CLocalClock::StampAt(int64_t instant) {
  // A batch stamps every record with the same second: the text of the last
  // one is kept per thread, for the zone it was made in.
  thread_local int64_t lastInstant = 0;
  thread_local uint64_t lastZone = 0;
  thread_local std::string lastStamp;
  const uint64_t zone = g_zoneReads.load(std::memory_order_acquire);
  // The empty test covers a thread's first call, when instant 0 and zone count 0 would otherwise
  // match the initial values.
  if (!lastStamp.empty() && lastInstant == instant && lastZone == zone) return lastStamp;
  const CFields f = FieldsAt(instant);
  lastStamp = Digits(f.year, f.month, f.day, f.hour, f.minute, f.second);
  lastInstant = instant;
  // Loaded again because FieldsAt may have made the first zone read, moving the counter from 0 to
  // 1; keeping the earlier 0 would make the next call miss.
  lastZone = g_zoneReads.load(std::memory_order_acquire);
  return lastStamp;
}

std::optional<std::string> CLocalClock::StampAfter(std::string_view stamp) {
  if (stamp.size() != 14) return std::nullopt;
  int part[6] = {};
  const size_t widths[6] = {4, 2, 2, 2, 2, 2};
  size_t pos = 0;
  for (int i = 0; i < 6; ++i) {
    for (size_t j = 0; j < widths[i]; ++j, ++pos) {
      const char c = stamp[pos];
      if (c < '0' || c > '9') return std::nullopt;
      part[i] = part[i] * 10 + (c - '0');
    }
  }
  // Calendar arithmetic in UTC: no zone, so no daylight gap or repeat.
  std::tm tm{};
  tm.tm_year = part[0] - 1900;
  tm.tm_mon = part[1] - 1;
  tm.tm_mday = part[2];
  tm.tm_hour = part[3];
  tm.tm_min = part[4];
  // May reach 60 or more; timegm carries it over, so 20231231235959 becomes 20240101000000. Other
  // fields out of range are carried likewise, not refused.
  tm.tm_sec = part[5] + 1;
  const time_t t = timegm(&tm);
  std::tm out{};
  if (!gmtime_r(&t, &out)) return std::nullopt;
  return Digits(out.tm_year + 1900, out.tm_mon + 1, out.tm_mday, out.tm_hour, out.tm_min, out.tm_sec);
}

int64_t CLocalClock::OffsetAt(int64_t instant) {
  EnsureZone();
  const time_t t = static_cast<time_t>(instant);
  std::tm tm{};
  if (!localtime_r(&t, &tm)) return StandardOffset();
  // tm_gmtoff counts seconds east of UTC, so the sign is turned: 32400 in Japan becomes -32400.
  return -static_cast<int64_t>(tm.tm_gmtoff);
}

int64_t CLocalClock::StandardOffset() {
  EnsureZone();
  return g_standardOffset.load(std::memory_order_acquire);
}

// Reads unconditionally, unlike EnsureZone, and so also outdates every thread's kept stamp.
void CLocalClock::RereadZone() {
  std::lock_guard lock(g_zoneMutex);
  ReadZone();
}

void CLocalClock::SetFixedNow(std::optional<int64_t> instant) {
  g_fixedNow.store(instant ? *instant : kNoFixedNow, std::memory_order_release);
}
