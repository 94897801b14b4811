#pragma once
// A test's zone and "now": the suite's clock reads TZ afresh and answers the
// given instant for as long as the scope lives; the zone pinned before and
// the system time come back at its end. Tests that check a written stamp use
// it so that the expected digits can be written out literally.
#include <cstdint>
#include <optional>
#include <string>

namespace korvtest {

class CClockScope {
 public:
  CClockScope(const char* zone, std::optional<int64_t> now);
  ~CClockScope();
  CClockScope(const CClockScope&) = delete;
  CClockScope& operator=(const CClockScope&) = delete;

 private:
  std::optional<std::string> m_oldZone;
};

}  // namespace korvtest
