#pragma once
// The shell's context menu of a file, as the texts of its items in their
// order (UTF-8; an empty text is a separator). Callers build their own
// menu from it, keeping the items they know by their texts: open, the Send
// To pop-up, copy and delete.
#include <string>
#include <vector>

std::vector<std::string> ShellFileMenuItems();
