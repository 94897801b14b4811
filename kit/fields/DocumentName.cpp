/*
 * Refuses empty names, the two dot names and names holding a separator.
 */
#include "DocumentName.h"

#include "CodePage.h"

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // Steps by whole characters, because the backslash byte can be the second half of a two-byte
  // character.
  for (size_t at = 0; at < name.size(); at += Cp932CharLength(name, at)) {
    if (Cp932CharLength(name, at) == 1 && (name[at] == '/' || name[at] == '\\')) return false;
  }
  return true;
}
