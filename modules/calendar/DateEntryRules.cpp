/*
 * Two stateless text checks for a typed date: one filters single keystrokes, the other judges the
 * slashes and length of the finished text.
 */
#include "DateEntryRules.h"

namespace DateEntryRules {

bool KeyPasses(char32_t ch, int outside) {
  if (ch < 0x20 || ch == 0x7F) return true;
  if ((ch >= U'0' && ch <= U'9') || ch == U'/') return outside < 10;
  return false;
}

COk CheckOk(const std::string& text) {
  const size_t n = text.size();
  if (n == 0 || text.back() == '/') return {true, {}};
  int slashes = 0;
  for (size_t i = 0; i < n; ++i) {
    if (text[i] != '/') continue;
    ++slashes;
    // The index of the first slash is the year's length, so 12345/1/1 stops here with i = 5.
    if (slashes == 1 && i > 4) return {true, {}};
    if (slashes == 2 && n > 10) return {true, {}};
    if (slashes == 3) return {true, {}};
  }
  if (slashes == 1 && n > 7) return {true, {}};
  if (slashes == 0) return {false, text + "/1/1"};
  if (slashes == 1) return {false, text + "/1"};
  return {false, text};
}

}  // namespace DateEntryRules
