/*
 * Sets process-wide clock state and undoes it, each time changing TZ before the clock rereads it.
 */
#include "ClockScope.h"

#include "LocalClock.h"

#include <cstdlib>

namespace korvtest {

CClockScope::CClockScope(const char* zone, std::optional<int64_t> now) {
  // Copied because setenv may invalidate getenv's pointer; no value means TZ was unset, unlike an
  // empty one.
  if (const char* old = std::getenv("TZ")) m_oldZone = old;
  setenv("TZ", zone, 1);
  CLocalClock::RereadZone();
  CLocalClock::SetFixedNow(now);
}

CClockScope::~CClockScope() {
  if (m_oldZone)
    setenv("TZ", m_oldZone->c_str(), 1);
  else
    unsetenv("TZ");
  CLocalClock::RereadZone();
  CLocalClock::SetFixedNow(std::nullopt);
}

}  // namespace korvtest
