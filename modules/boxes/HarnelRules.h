#pragma once
// What the file-box list decides without a database or a window: the kind
// filter, the rows' texts, which commands are enabled, where a record's
// check mark is stored, the receive box's order, the list's layout
// arithmetic and which ids a drop adds to the box.
#include "SelectTips.h"
#include "SortCnd.h"
#include "WinTypes.h"

#include <cstdint>
#include <string>
#include <vector>

class CPIMTime;

// ---- the kind filter (combo box entries 0 to 8)
inline constexpr int kKindFilterCount = 9;
// The entry's text (UTF-8).
const char* KindFilterText(int index);
// The entry's value: 0 all, a kind group (0x200 ...) or one kind (0x101 ...);
// 0 for an index outside 0 to 8.
int KindFilterValue(int index);
// Whether a record of kind passes the filter value: value 0, value equal to
// the kind's group or value equal to the kind.
bool KindPasses(int value, uint16_t kind);
// The kinds a search window opened from the list searches, by filter index.
int32_t SearchKindsOfFilter(int index);
// Whether the data order dialog applies under the filter index.
bool DataOrderFilter(int index);

// ---- the box's name
// What the list calls a system box that keeps no name of its own: the search
// results as the search window calls them, the received records as the
// cabinet does (UTF-8); empty for any other box.
const char* SystemBoxName(int32_t box);

// ---- record kinds
bool IsPlanKind(uint16_t kind);               // 0x101
bool IsPlanMemberKind(uint16_t kind);         // a milestone or detail plan
bool IsPlanGroupKind(uint16_t kind);          // 0x1xx
bool IsDocumentKind(uint16_t kind);           // 0xF00
// Plans and documents carry no check mark: no check box on their rows.
bool CheckBoxShown(uint16_t kind);
// The storage folder that holds the record's check mark; 0 for kinds
// without one (plans, milestones, detail plans, documents).
int32_t CheckFolderOfKind(uint16_t kind);

// ---- row texts (CP932)
// The first 256 characters of display, never splitting a character.
std::string RowContentText(const std::string& display);
// Three blanks and the entry day in the short date form.
std::string RowDateText(const CPIMTime& entry);

// ---- the receive box's order: newest entry first, then highest id
SortCnd ReceiveBoxSort();
// Whether a stored order must be replaced: its first key is not the entry day.
bool ReceiveSortNeedsRewrite(const SortCnd& stored);

// ---- layout
// Whether rowCount rows of rowHeight fit a list of listHeight with its header.
bool RowsFit(int listHeight, int rowHeight, int headerHeight, int rowCount);
// The content column's width: the list's width less the other columns,
// less a scroll bar when the rows do not fit.
int ContentColumnWidth(int listWidth, int scrollBarWidth, bool fits);

// ---- command enabling
struct CHarnelCommandFacts {
  bool selected = false;    // a row is selected
  bool rows = false;        // the list has rows
  bool boxFilled = false;   // the box holds a record
  int filterIndex = 0;
  int mode = 1;             // the display mode
};
// Enabled state of a command of the window; *checked for the mode commands.
// False when the command is not one of the window's own table.
bool HarnelCommandEnabled(UINT id, const CHarnelCommandFacts& facts, bool* enabled, bool* checked);

// ---- sending to the organizer
struct CHarnelSendLine {
  int lineInfo = 0;
  int target = 0;
  int lineType = 0;
};
// Whether sending the records of those kinds is allowed: all is the whole
// box (else the selection). No kinds, a milestone or a detail plan, or no
// line disables.
bool SendEnabled(bool all, const CHarnelSendLine& line, const std::vector<uint16_t>& kinds);

// ---- drops
// The refusal limit: a box holding this many references takes no drop.
inline constexpr int32_t kDropBoxLimit = 10000;
// A dropped record as the same database gives it: its own id, or for a
// plan-group record the ids of its plan folder (the plan and its members).
struct CDropCandidate {
  std::vector<int32_t> ids;
};
// The ids a same-database drop adds: each candidate's ids that the box does
// not hold yet and that are not already added, in order.
std::vector<int32_t> NewIdsOfDrop(const std::vector<CDropCandidate>& candidates, const CSelectTips& boxIds);
