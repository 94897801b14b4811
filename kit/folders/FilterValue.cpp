/*
 * Escapes a value character by character, so only one-byte characters get a backslash.
 */
#include "FilterValue.h"

#include "CodePage.h"

std::string QuoteFilterValue(std::string_view value) {
  std::string quoted;
  quoted.reserve(value.size() + 2);
  quoted.push_back('"');
  for (size_t pos = 0; pos < value.size();) {
    const size_t length = Cp932CharLength(value, pos);
    // For example, a"b comes out as "a\"b".
    if (length == 1 && (value[pos] == '"' || value[pos] == '\\')) quoted.push_back('\\');
    quoted.append(value.substr(pos, length));
    pos += length;
  }
  quoted.push_back('"');
  return quoted;
}
