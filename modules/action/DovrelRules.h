#pragma once
// The action module's plain decisions: the texts of a list row, the stored
// filter words, the six sort orders and the mode of a stored condition, the
// send rule, the item window's command states, error numbers, a new item's
// dates, which links a removal keeps and which window opens a link. Texts
// are CP932.
#include "PIMTime.h"
#include "SelectTips.h"
#include "SortCnd.h"

#include <cstdint>
#include <string>
#include <vector>

// ---- list rows

// The priority column: "" (0), "緊急" (1), "  Ａ", "  Ｂ", "  Ｃ" (2 to 4).
std::string PriorityText(int priority);
// A stored date the windows show: years 1901 to 2099 only, so a garbled
// field is shown empty rather than as a date made from its digits.
bool IsShownDate(const CPIMTime& when);
// The due column: "yy/mm/dd", or empty without a (showable) due date.
std::string DueText(bool hasDue, const CPIMTime& due);

// ---- filter: 0 done items, 1 items not done, 2 all

// The word stored under "ActionList"/"DispStatus". Filter 0 is stored as
// "未チェック" and filter 1 as "チェック済み": files already written rely on
// this swapped order.
std::string FilterWord(int filter);
// The filter a stored word names; -1 when it is none of the three.
int FilterFromWord(const std::string& word);
// Whether a record with done flag done is left out under filter.
bool FilterLeavesOut(int filter, int done);

// ---- sort modes 1 to 6; -1 a stored order that is none of them

SortCnd SortCndOfMode(int mode);
// The mode the first key of a stored condition names (compared over the
// code and its zero byte), -1 for any other.
int SortModeOf(const SortCnd& cnd);
// Whether a stored condition names no field at all: the folder was never
// ordered (its rows come in the order they were written).
bool NamesNoOrder(const SortCnd& cnd);
// The word stored under "SortStatus" ("" for -1).
std::string SortWord(int mode);

// ---- send rule (the list's 40008 and 40009, the item window's 40029)

enum class ESendRule { Disabled, Enabled, Unchanged };
ESendRule SendRule(int lineInfo, int target, int lineType, int sendMode);

// ---- the item window

// Window state: 1 new, 2 stored and unchanged, 3 changed.
struct CItemCommandState {
  int state = 1;
  bool done = false;
  bool secret = false;
};
// Whether command id of the item window is enabled in the state; false for
// commands with rules of their own (edit commands, links, send).
bool ItemCommandEnabled(unsigned id, const CItemCommandState& s);

// A new item's dates from the host's start and end (yyyymmdd, 0 none):
// the start defaults to today, the due date to none.
struct CNewItemDates {
  CPIMTime start;
  bool hasDue = false;
  CPIMTime due;
};
CNewItemDates NewItemDates(int32_t startProp, int32_t endProp, const CPIMTime& today);

// ---- numbers

// The number a database error box shows: step + operation code.
inline int ErrorLocation(int step, int operationCode) { return step + operationCode; }
// The start failure's number: (20 + operation code) × 10000 + 100 × result
// for the list, (20 + code) × 10000 + result for the item window.
int32_t ListStartErrorNumber(int operationCode, int result);
int32_t ItemStartErrorNumber(int operationCode, int result);

// ---- links

// The links kept when the selected rows of the link list are removed. The
// list shows the links in reverse order and leaves hidden (secret) links
// out: links are walked from the first while rows are walked from the last;
// a link matching the current row goes when that row is selected, and a
// link that matches no row (a hidden one) always stays.
CSelectTips KeptLinks(const CSelectTips& links, const std::vector<int32_t>& rowIds,
                      const std::vector<bool>& rowSelected);

// The done date of an item that is not done.
CPIMTime NotDoneDate();
