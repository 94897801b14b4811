#pragma once
// CPIMTimeSpan: a signed count of seconds, the difference of two CPIMTime
// values. Its parts (days, hours, minutes, seconds) are truncated toward zero,
// so every part of a negative span is negative or zero.
#include <cstdint>
#include <string>

class CPIMTimeSpan {
 public:
  CPIMTimeSpan() = default;
  CPIMTimeSpan(int64_t seconds) : m_span(seconds) {}
  // ((days x 24 + hours) x 60 + minutes) x 60 + seconds: parts out of range carry.
  CPIMTimeSpan(int64_t days, int hours, int minutes, int seconds);

  CPIMTimeSpan operator+(CPIMTimeSpan other) const;
  CPIMTimeSpan operator-(CPIMTimeSpan other) const;
  CPIMTimeSpan& operator+=(CPIMTimeSpan other);
  CPIMTimeSpan& operator-=(CPIMTimeSpan other);

  bool operator==(const CPIMTimeSpan& other) const { return m_span == other.m_span; }
  auto operator<=>(const CPIMTimeSpan& other) const { return m_span <=> other.m_span; }

  int64_t GetTotalSeconds() const { return m_span; }
  int64_t GetTotalMinutes() const { return m_span / 60; }
  int64_t GetTotalHours() const { return m_span / 3600; }
  int64_t GetDays() const { return m_span / 86400; }
  int GetHours() const;    // hours within the day
  int GetMinutes() const;  // minutes within the hour
  int GetSeconds() const;  // seconds within the minute

  // "%D" whole days, "%H" "%M" "%S" two-digit parts; "%" before any other
  // character gives that character ("%%" gives "%").
  std::string Format(const char* format) const;

 private:
  int64_t m_span = 0;
};
