#pragma once
// The names of a list's entries, in list order (as the entries hold them).
#include "AppEntry.h"

#include <string>
#include <vector>

namespace morvittest {

inline std::vector<std::string> NamesOf(const CAppList& list) {
  std::vector<std::string> names;
  for (const CAppEntry& e : list) names.push_back(e.name);
  return names;
}

}  // namespace morvittest
