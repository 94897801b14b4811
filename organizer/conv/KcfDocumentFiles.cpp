/*
 * Matches a name's ending against a fixed tail; only the name's letters are folded, so tail must
 * be upper-case.
 */
#include "KcfDocumentFiles.h"

bool KcfEndsWithNoCase(const std::string& name, const char* tail) {
  const size_t n = std::char_traits<char>::length(tail);
  if (name.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    char c = name[name.size() - n + i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != tail[i]) return false;
  }
  return true;
}
