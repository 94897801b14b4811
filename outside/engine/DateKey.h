#pragma once
// Date keys of the record engine. Dates in records are text: 8 digits
// (YYYYMMDD) for a date-only value, 14 digits (YYYYMMDDhhmmss) for a point in
// time. To compare them, and to index a period, both forms become 14 digits:
// a date-only start is the first second of its day, a date-only end the last.
// A period field (TIME) holds "start\0end\0"; either side may be empty.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// value as 14 digits: 8 digits get "000000" appended, or "235959" when asEnd;
// 14 digits stay as they are; anything else (empty, other lengths, a
// non-digit) gives nullopt. The calendar fields are not checked.
std::optional<std::string> NormaliseDate14(std::string_view value, bool asEnd);

// The start and end texts of a period value "start\0end\0", without their
// NUL bytes. A value without a NUL is all start and no end; a missing part is
// an empty view. The views point into timeValue.
std::pair<std::string_view, std::string_view> SplitPeriod(std::string_view timeValue);
