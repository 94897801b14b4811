/*
 * Plain functions that turn stored values into texts, sort conditions and enabled states, without
 * reading a database or touching a window. The filter words and the sort conditions work in pairs,
 * one function making the stored form and another recognising it, so a change on one side needs
 * the same change on the other. Japanese texts are written here in UTF-8 and leave as CP932, the
 * form in which stored words are also compared.
 */
#include "DovrelRules.h"

#include "CodePage.h"
#include "DovrelCommands.h"
#include "HostIds.h"

#include <cstdio>
#include <cstring>

std::string PriorityText(int priority) {
  static const char* const texts[] = {"", "緊急", "  Ａ", "  Ｂ", "  Ｃ"};
  if (priority < 0 || priority > 4) return std::string();
  return Utf8ToCp932(texts[priority]);
}

bool IsShownDate(const CPIMTime& when) { return when.GetYear() >= 1901 && when.GetYear() <= 2099; }

std::string DueText(bool hasDue, const CPIMTime& due) {
  if (!hasDue || !IsShownDate(due)) return std::string();
  char text[40];
  // 7 March 2005 gives "05/03/07"; the century is dropped, so 1905 and 2005 look alike in the
  // column.
  std::snprintf(text, sizeof text, "%02d/%02d/%02d", due.GetYear() % 100, due.GetMonth(), due.GetDay());
  return text;
}

namespace {
const char* const kFilterWords[3] = {"未チェック", "チェック済み", "すべて"};
}  // namespace

std::string FilterWord(int filter) {
  return Utf8ToCp932(kFilterWords[filter >= 0 && filter <= 2 ? filter : 2]);
}

int FilterFromWord(const std::string& word) {
  for (int i = 0; i < 3; ++i)
    if (word == Utf8ToCp932(kFilterWords[i])) return i;
  return -1;
}

// Filter 0 leaves out done == 0 and so shows the done items, filter 1 leaves out done == 1, and
// filter 2 leaves out nothing.
bool FilterLeavesOut(int filter, int done) { return filter != 2 && done == filter; }

namespace {

SortKey Key(const char* code, char type, char direction) {
  SortKey k{};
  std::memcpy(k.code, code, 4);
  k.type = type;
  k.direction = direction;
  return k;
}

}  // namespace

SortCnd SortCndOfMode(int mode) {
  // The shared keys break ties: modes 2 to 6 sort by one date, then by priority, TCDY and IDID,
  // while mode 1 puts priority first and LTDY second.
  const SortKey prty = Key("PRTY", SORTTYPE_NUMBER, SORTDIR_ASCENDING);
  const SortKey tcdy = Key("TCDY", SORTTYPE_DATE, SORTDIR_ASCENDING);
  const SortKey idid = Key("IDID", SORTTYPE_NUMBER, SORTDIR_ASCENDING);
  switch (mode) {
    case 1: return SortCnd{prty, Key("LTDY", SORTTYPE_DATE, SORTDIR_ASCENDING), tcdy, idid};
    case 2: return SortCnd{Key("LTDY", SORTTYPE_DATE, SORTDIR_ASCENDING), prty, tcdy, idid};
    case 3: return SortCnd{Key("LTDY", SORTTYPE_DATE, SORTDIR_DESCENDING), prty, tcdy, idid};
    case 4: return SortCnd{Key("ETDY", SORTTYPE_DATE, SORTDIR_ASCENDING), prty, tcdy, idid};
    case 5: return SortCnd{Key("ETDY", SORTTYPE_DATE, SORTDIR_DESCENDING), prty, tcdy, idid};
    case 6: return SortCnd{Key("FNDY", SORTTYPE_DATE, SORTDIR_DESCENDING), prty, tcdy, idid};
    default: return SortCnd{};
  }
}

int SortModeOf(const SortCnd& cnd) {
  // The first key starts one byte into the condition. Counted from there, the code and its zero
  // take bytes 0 to 4, and the direction is read at byte 6.
  const uint8_t* key = cnd.bytes + 1;
  const auto is = [key](const char* code) { return std::memcmp(key, code, 5) == 0; };  // with the zero byte
  const bool ascending = key[6] == SORTDIR_ASCENDING;
  // The direction matters for LTDY and ETDY only; PRTY and FNDY have one mode each and give it in
  // either direction.
  if (is("PRTY")) return 1;
  if (is("LTDY")) return ascending ? 2 : 3;
  if (is("ETDY")) return ascending ? 4 : 5;
  if (is("FNDY")) return 6;
  return -1;
}

bool NamesNoOrder(const SortCnd& cnd) {
  const uint8_t* code = cnd.bytes + 1;
  return code[0] == 0 && code[1] == 0 && code[2] == 0 && code[3] == 0;
}

std::string SortWord(int mode) {
  static const char* const words[] = {"重要度順", "期限日古い順", "期限日新しい順",
                                      "開始日古い順", "開始日新しい順", "ﾁｪｯｸ日新しい順"};
  if (mode < 1 || mode > 6) return std::string();
  return Utf8ToCp932(words[mode - 1]);
}

ESendRule SendRule(int lineInfo, int t, int l, int m) {
  if (lineInfo != 1) return ESendRule::Disabled;
  bool on = false;
  switch (t) {
    case 0: on = (l == 3 && m == 1) || (l == 1 && m == 0); break;
    case 1:
    case 3: on = l == 3 || m != 1; break;
    case 2: on = l == 1 && m == 0; break;
    case 4: on = (l == 3 && m == 1) || (l == 2 && m == 0); break;
    // A target above 4 leaves the command as it stands, a negative one disables it.
    default: return t > 4 ? ESendRule::Unchanged : ESendRule::Disabled;
  }
  return on ? ESendRule::Enabled : ESendRule::Disabled;
}

bool ItemCommandEnabled(unsigned id, const CItemCommandState& s) {
  const bool isNew = s.state == 1, stored = s.state == 2, changed = s.state == 3;
  switch (id) {
    case ItemCmd_New: case ItemCmd_NewButton: case ItemCmd_PrintScreen: case ItemCmd_Close:
    case ItemCmd_CloseButton: case ItemCmd_ShowList: case ItemCmd_ShowListButton: case ItemCmd_Import:
    case ItemCmd_Priority1: case ItemCmd_Priority2: case ItemCmd_Priority3: case ItemCmd_Priority4:
    case ItemCmd_Search: case ItemCmd_NextControl: case ItemCmd_PreviousControl: case ItemCmd_OtherDatabase:
      return true;
    case ItemCmd_Store: case ItemCmd_StoreButton:
      return changed;
    case ItemCmd_Duplicate: case ItemCmd_Delete: case ItemCmd_Export: case ItemCmd_PrintDetail:
      return stored;
    case ItemCmd_PutOnBoard: case ItemCmd_PutOnBoardButton:
      return !isNew;
    case ItemCmd_CheckOn:
      // A new item offers CheckOn and never CheckOff, whatever its flag says; the secret pair
      // below follows the same pattern.
      return isNew || !s.done;
    case ItemCmd_CheckOff:
      return !isNew && s.done;
    case ItemCmd_SecretOn:
      return isNew || !s.secret;
    case ItemCmd_SecretOff:
      return !isNew && s.secret;
    case ItemCmd_Refresh:
      return !isNew;
    default:
      return false;
  }
}

CNewItemDates NewItemDates(int32_t startProp, int32_t endProp, const CPIMTime& today) {
  const auto day = [](int32_t d) { return CPIMTime(d / 10000, d / 100 % 100, d % 100, 0, 0, 0); };
  CNewItemDates out;
  out.start = startProp != 0 ? day(startProp) : CPIMTime(today.GetYear(), today.GetMonth(), today.GetDay(), 0, 0, 0);
  out.hasDue = endProp != 0;
  // Without a due date, due still holds the start day, so hasDue has to be asked before due is
  // used.
  out.due = out.hasDue ? day(endProp) : out.start;
  return out;
}

int32_t ListStartErrorNumber(int operationCode, int result) {
  // Code 1800 with result 2 gives 1820 × 10000 + 200 = 18200200.
  return (20 + operationCode) * 10000 + 100 * result;
}

int32_t ItemStartErrorNumber(int operationCode, int result) { return (20 + operationCode) * 10000 + result; }

CSelectTips KeptLinks(const CSelectTips& links, const std::vector<int32_t>& rowIds,
                      const std::vector<bool>& rowSelected) {
  CSelectTips kept;
  int row = static_cast<int>(rowIds.size()) - 1;
  for (int i = 0; i < links.GetSize(); ++i) {
    const uint32_t id = links.GetAt(i);
    // With links 5, 7, 9 and rows 9, 5, of which only 9 is selected: 5 matches the last row and
    // stays, 7 matches no row and stays, 9 matches the first row and goes.
    if (row >= 0 && static_cast<uint32_t>(rowIds[row]) == id) {
      const bool selected = row < static_cast<int>(rowSelected.size()) && rowSelected[row];
      --row;
      if (selected) continue;
    }
    kept.Add(id);
  }
  return kept;
}

CPIMTime NotDoneDate() { return CPIMTime(2099, 12, 31, 0, 0, 0); }
