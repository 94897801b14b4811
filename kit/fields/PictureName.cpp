/*
 * Judges a name by its last bytes alone; the file is not opened.
 */
#include "PictureName.h"

#include <algorithm>

bool IsPictureName(std::string_view name) {
  // Entries must be lower case, since only the name's letters are folded.
  for (std::string_view ext : {".bmp", ".jpg", ".jpeg", ".png", ".gif", ".upf"}) {
    if (name.size() < ext.size()) continue;
    const std::string_view tail = name.substr(name.size() - ext.size());
    if (std::equal(tail.begin(), tail.end(), ext.begin(), [](char a, char b) {
          return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
        }))
      return true;
  }
  return false;
}
