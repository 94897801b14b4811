#pragma once
// CTime: the class library's time value, a signed 32-bit count of seconds
// since 1970-01-01 00:00 UTC (so it covers 1901-12-13 to 2038-01-19).
// CPIMTime converts to and from it; nothing else is carried over.
#include <cstdint>

class CTime {
 public:
  CTime() = default;
  explicit CTime(int32_t seconds) : m_time(seconds) {}

  int32_t GetTime() const { return m_time; }

  bool operator==(const CTime& other) const = default;

 private:
  int32_t m_time = 0;
};
