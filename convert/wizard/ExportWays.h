#pragma once
// Which export ways the export wizard offers a caller, and the names it gives
// what is being exported. Texts are CP932 bytes, like every text the kit gives
// the windows; the page converts them when it shows them.
//
// Ways: 1 plain CSV of a chosen record kind, 2 suite CSV of a chosen kind,
// 3 plain CSV of the caller's records, 4 suite CSV of the caller's records.
// Record kinds (attributes): 0 one-day schedules, 1 period schedules, 2 memos,
// 3 action items, 4 addresses, 5 plans, 6-8 day/week/month unit schedules,
// 9 anniversaries; ways 1 offers 0-4, way 2 all ten.
#include <cstdint>
#include <string>
#include <vector>

#include "SelectionKindCheck.h"

struct SExportWayEntry {
  std::string text;  // CP932
  int way = 0;
};

struct SExportWayList {
  std::vector<SExportWayEntry> entries;
  int preselected = -1;  // index into entries, -1 = none
};

// The way list of the first page. hasSelection: the caller passed ids;
// plainHolds: every id is of one record kind, one that a plain CSV line
// writes (GetPlainWayRefusal says nothing against them).
SExportWayList BuildExportWayList(int callerKind, bool hasSelection, int scope, bool plainHolds);

// Why a plain CSV file cannot take the caller's records, once their kinds
// are read to the end (state and kind of CSelectionKindCheck), as the box
// on the first page says it; empty when it can. One file holds one record
// kind, and only a kind that it has a line for.
std::string GetPlainWayRefusal(CSelectionKindCheck::EState state, uint16_t kind);

// The attribute list text of a record kind (0-9), empty otherwise.
std::string GetExportAttributeText(int attribute);

// The folder counted for records of attribute 0-5, 0 for the others.
uint32_t GetExportAttributeFolder(int attribute);

// The name of what is being exported, shown on every later page. Ways 3
// and 4 name the caller's records: the selected ones (scope 1) or all of its
// list's (scope 2), with their count.
std::string GetExportAttributeName(int way, int attribute, int dataKind, int selectionCount, int scope = 1);

// The message when the folder of the chosen kind is empty: way 1 asks
// whether to go on, way 2 refuses.
std::string BuildEmptyFolderMessage(int way, const std::string& databaseName, const std::string& attributeName);
