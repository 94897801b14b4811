#pragma once
// Values in filter strings (TipSearch). A value stands between double
// quotes, in which the characters '"' and '\' are written '\"' and '\\',
// read at character boundaries: the second byte 0x5C of a two-byte CP932
// character (表, ソ) is part of its character and never escaped. Every
// filter the suite builds puts its values in through QuoteFilterValue, so
// that a keyword, a reading or a name holding a quote is looked for as it
// stands and changes nothing else of the filter.
#include <string>
#include <string_view>

// value (CP932 bytes) between double quotes, escaped. A value the filter
// cannot hold (a NUL byte, a lead byte without its second byte) makes a
// filter that the engine refuses as malformed, never a different filter.
std::string QuoteFilterValue(std::string_view value);
