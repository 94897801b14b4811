/*
 * Holds the file-box list's decisions as functions of their arguments, so they share no changing
 * state and need no order of calls. A record's kind is a number whose 0xF00 bits give its group,
 * and the filter, check mark and sending rules build on that. A filter index selects a table entry
 * whose value goes to KindPasses, and command enabling tests the same index.
 */
#include "HarnelRules.h"

#include "CodePage.h"
#include "Fukuro.h"
#include "HarnelCommands.h"
#include "PIMTime.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace {

struct CKindFilterEntry {
  const char* text;
  int value;
  int32_t searchKinds;
};

// The order matters beyond the combo box: DataOrderFilter and HarnelCommandEnabled test these
// indexes as plain numbers, so 0xF00 must stay at index 5 for the display modes. searchKinds is a
// bit mask: 63 is 1+2+4+8+16+32, and the three plan entries share bit 1.
constexpr CKindFilterEntry kKindFilters[kKindFilterCount] = {
    {"すべて", 0, 63},          {"ｽｹｼﾞｭｰﾙ", 0x200, 2}, {"ﾒﾓ", 0x500, 16},
    {"ｱｸｼｮﾝﾘｽﾄ", 0x300, 4},     {"ｱﾄﾞﾚｽ帳", 0x400, 8}, {"書類", 0xF00, 32},
    {"ﾌﾟﾗﾝ", 0x101, 1},         {"詳細ﾌﾟﾗﾝ", 0x103, 1}, {"ﾏｲﾙｽﾄｰﾝ", 0x102, 1},
};

bool InRange(int index) { return index >= 0 && index < kKindFilterCount; }

// The columns beside the content column: check box, image and entry day.
constexpr int kOtherColumns = 115;

}  // namespace

const char* KindFilterText(int index) { return InRange(index) ? kKindFilters[index].text : ""; }
int KindFilterValue(int index) { return InRange(index) ? kKindFilters[index].value : 0; }
int32_t SearchKindsOfFilter(int index) { return InRange(index) ? kKindFilters[index].searchKinds : 63; }

const char* SystemBoxName(int32_t box) {
  switch (box) {
    case FUKURO_SEARCHRESULT: return "検索結果";
    case FUKURO_RECEIVE: return "受信結果";
    default: return "";
  }
}

// Filter 0x200 admits a kind such as 0x201 through its group, while filter 0x101 refuses 0x103,
// whose group is 0x100.
bool KindPasses(int value, uint16_t kind) {
  return value == 0 || value == (kind & 0xF00) || value == kind;
}

bool DataOrderFilter(int index) {
  return index == 1 || index == 2 || index == 3 || index == 5 || index == 6;
}

bool IsPlanKind(uint16_t kind) { return kind == 0x101; }
bool IsPlanMemberKind(uint16_t kind) { return kind == 0x102 || kind == 0x103; }
bool IsPlanGroupKind(uint16_t kind) { return (kind & 0xF00) == 0x100; }
bool IsDocumentKind(uint16_t kind) { return kind == 0xF00; }

bool CheckBoxShown(uint16_t kind) { return !IsPlanGroupKind(kind) && !IsDocumentKind(kind); }

int32_t CheckFolderOfKind(uint16_t kind) {
  switch (kind & 0xF00) {
    case 0x200: return FUKURO_SCHEDULE;
    case 0x300: return FUKURO_ACTION;
    case 0x400: return FUKURO_ADDRESS;
    case 0x500: return FUKURO_MEMO;
    default: return 0;
  }
}

std::string RowContentText(const std::string& display) {
  size_t at = 0;
  for (int chars = 0; at < display.size() && chars < 256; ++chars) {
    // A lead byte that ends the text counts as one single-byte character, so the cut never passes
    // the end. The limit is in characters: 256 two-byte ones keep 512 bytes.
    const bool pair = IsDBCSLeadByte(static_cast<unsigned char>(display[at])) && at + 1 < display.size();
    at += pair ? 2 : 1;
  }
  return display.substr(0, at);
}

std::string RowDateText(const CPIMTime& entry) { return "   " + entry.Format("%PIMDATESHORT"); }

SortCnd ReceiveBoxSort() {
  return SortCnd{{{'T', 'C', 'D', 'Y', 0}, SORTTYPE_DATE, SORTDIR_DESCENDING},
                 {{'I', 'D', 'I', 'D', 0}, SORTTYPE_NUMBER, SORTDIR_DESCENDING}};
}

bool ReceiveSortNeedsRewrite(const SortCnd& stored) {
  return std::memcmp(stored.bytes + 1, "TCDY", 4) != 0;
}

bool RowsFit(int listHeight, int rowHeight, int headerHeight, int rowCount) {
  if (rowHeight <= 0) return true;
  // The height is first cut to whole rows, then the header and 3 more pixels come off. Height 205,
  // rows of 20 and a header of 18 give 200 - 18 - 3 = 179, so 8 rows fit and a ninth does not.
  return (listHeight - listHeight % rowHeight - headerHeight - 3) / rowHeight >= rowCount;
}

int ContentColumnWidth(int listWidth, int scrollBarWidth, bool fits) {
  return std::max(0, listWidth - (fits ? 0 : scrollBarWidth) - kOtherColumns);
}

bool HarnelCommandEnabled(UINT id, const CHarnelCommandFacts& facts, bool* enabled, bool* checked) {
  *checked = false;
  switch (id) {
    case HarnelCmd_Open:
    case HarnelCmd_ExportSelection:
    case HarnelCmd_DeleteSelection:
    case HarnelCmd_Board:
    case HarnelCmd_CheckOn:
    case HarnelCmd_CheckOff:
    case HarnelCmd_PrintList: *enabled = facts.selected; return true;
    case HarnelCmd_ExportAll: *enabled = facts.rows; return true;
    case HarnelCmd_DeleteAll: *enabled = facts.boxFilled; return true;
    case HarnelCmd_DataOrder: *enabled = facts.boxFilled && DataOrderFilter(facts.filterIndex); return true;
    case HarnelCmd_ModeLarge:
    case HarnelCmd_ModeMedium:
    case HarnelCmd_ModeSmall:
    case HarnelCmd_ModeList: {
      *enabled = facts.filterIndex == 5 && facts.rows;
      const int mode = id == HarnelCmd_ModeLarge    ? kHarnelModeLarge
                       : id == HarnelCmd_ModeMedium ? kHarnelModeMedium
                       : id == HarnelCmd_ModeSmall  ? kHarnelModeSmall
                                                    : kHarnelModeList;
      *checked = facts.mode == mode;
      return true;
    }
    case HarnelCmd_IrSendSelection:
    case HarnelCmd_IrSendAll: *enabled = false; return true;
    case HarnelCmd_Import:
    case HarnelCmd_PrintScreen:
    case HarnelCmd_Close:
    case HarnelCmd_SelectAll:
    case HarnelCmd_Search:
    case HarnelCmd_Refresh: *enabled = true; return true;
    default: return false;
  }
}

bool SendEnabled(bool all, const CHarnelSendLine& line, const std::vector<uint16_t>& kinds) {
  if (kinds.empty()) return false;
  if (std::any_of(kinds.begin(), kinds.end(), IsPlanMemberKind)) return false;
  if (line.lineInfo == 0) return false;
  const int t = line.target, l = line.lineType;
  switch (t) {
    // Target 3 is settled by the line type, before the loop over the kinds, so plans and documents
    // pass here even for the whole box. The other targets go on to that loop.
    case 3: return l == 1 || l == 2 || l == 3;
    case 0: if (l != 1 && l != 3) return false; break;
    case 1: if (l != 1 && l != 2 && l != 3) return false; break;
    case 2: if (l != 1) return false; break;
    case 4: if (l != 2 && l != 3) return false; break;
    default: return false;
  }
  for (const uint16_t kind : kinds) {
    if (IsPlanKind(kind)) return false;
    if (IsDocumentKind(kind) && !(t == 1 && !all)) return false;
    if (all && kind != 0x300 && kind != 0x400) return false;
  }
  return true;
}

std::vector<int32_t> NewIdsOfDrop(const std::vector<CDropCandidate>& candidates, const CSelectTips& boxIds) {
  std::unordered_set<int32_t> held;
  for (const uint32_t id : boxIds) held.insert(static_cast<int32_t>(id));
  std::vector<int32_t> added;
  // held starts with the box's ids and grows with the ids added, so one insert rules out both
  // kinds of duplicate. With 5 and 7 in the box, candidates {7, 8} and {8, 9} add 8 and 9.
  for (const CDropCandidate& candidate : candidates)
    for (const int32_t id : candidate.ids)
      if (held.insert(id).second) added.push_back(id);
  return added;
}
