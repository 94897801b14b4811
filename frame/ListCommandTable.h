#pragma once
// Which of a record list's commands are on, when all that decides it is the
// selection and the folder. Each list names its own command numbers in a
// table: the commands that are always on, those that need a selected row,
// those that need rows shown in the list, and those that need records in the
// list's folder (hidden ones count: deleting everything reaches them too).
// A command the table does not name is the list's own to decide.
#include "WinTypes.h"

#include <functional>
#include <optional>
#include <vector>

struct CListCommandTable {
  std::vector<UINT> always;
  std::vector<UINT> selection;
  std::vector<UINT> rows;
  std::vector<UINT> folder;
};

// What the table's states are decided on. The folder is asked only for a
// command that needs it: counting a folder is a call to the database.
struct CListCommandFacts {
  bool selected = false;
  int rows = 0;
  std::function<bool()> folderHasRecords;
};

// Whether the table's command id is enabled; nothing when the table does
// not name it.
std::optional<bool> ListCommandEnabled(const CListCommandTable& table, UINT id, const CListCommandFacts& facts);
