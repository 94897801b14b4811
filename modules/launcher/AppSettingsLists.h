#pragma once
// The settings dialog's lists without a screen: moving entries between the
// registered and the excluded list and renaming them, each landing at its
// name position (names compared without case).
#include "AppEntry.h"

#include <vector>

// Moves the entries at rows (of from, any order) into to, last row first,
// each with state, at its name position; answers the positions in to, in
// the order of the moves.
std::vector<int> MoveEntries(CAppList& from, CAppList& to, std::vector<int> rows, int state);
// Gives list[row] the name and moves it to its name position; answers it.
int RenameEntry(CAppList& list, int row, const std::string& name);
