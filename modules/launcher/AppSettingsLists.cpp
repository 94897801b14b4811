/*
 * Moves and renames entries by taking them out of a list and putting them in again at their name
 * position.
 */
#include "AppSettingsLists.h"

#include "AppNames.h"

#include <algorithm>

std::vector<int> MoveEntries(CAppList& from, CAppList& to, std::vector<int> rows, int state) {
  std::sort(rows.begin(), rows.end());
  // A row given twice would otherwise move the entry that slid into its place.
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  std::vector<int> positions;
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    if (*it < 0 || *it >= static_cast<int>(from.size())) continue;
    CAppEntry e = std::move(from[static_cast<size_t>(*it)]);
    from.erase(from.begin() + *it);
    e.state = state;
    // Holds as of this move; a later insert can shift it.
    positions.push_back(static_cast<int>(InsertAtNamePosition(to, std::move(e))));
  }
  return positions;
}

int RenameEntry(CAppList& list, int row, const std::string& name) {
  if (row < 0 || row >= static_cast<int>(list.size())) return -1;
  CAppEntry e = std::move(list[static_cast<size_t>(row)]);
  list.erase(list.begin() + row);
  e.name = name;
  return static_cast<int>(InsertAtNamePosition(list, std::move(e)));
}
