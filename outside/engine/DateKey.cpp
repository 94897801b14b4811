/*
 * Brings date texts of 8 or 14 digits to one 14-digit form, so that plain text comparison orders
 * them by time, and cuts a period into its two sides.
 */
#include "DateKey.h"

#include <algorithm>

namespace {
bool AllDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}
}  // namespace

std::optional<std::string> NormaliseDate14(std::string_view value, bool asEnd) {
  if (!AllDigits(value)) return std::nullopt;
  if (value.size() == 14) return std::string(value);
  if (value.size() == 8) return std::string(value) + (asEnd ? "235959" : "000000");
  return std::nullopt;
}

std::pair<std::string_view, std::string_view> SplitPeriod(std::string_view timeValue) {
  const size_t firstNul = timeValue.find('\0');
  if (firstNul == std::string_view::npos) return {timeValue, {}};
  std::string_view rest = timeValue.substr(firstNul + 1);
  // Without a second NUL, find gives npos and substr keeps the whole rest.
  return {timeValue.substr(0, firstNul), rest.substr(0, rest.find('\0'))};
}
