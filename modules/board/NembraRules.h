#pragma once
// The board's plain decisions, each a table a test walks through: which
// window opens a record, which commands are enabled and checked, where the
// window goes, and how a change made in the window lands on the link list
// as it is stored now.
#include "ListCommandTable.h"
#include "SelectTips.h"
#include "WinTypes.h"

#include <cstdint>

class QRect;

// The board shows and watches at most this many references.
inline constexpr int kBoardLimit = 90;

// Opening a selection: what happens at the record at place index whose
// kind opens nothing. The first of the selection ends the opening; a later
// one is skipped.
enum class BoardOpenStep { kOpen, kStop, kSkip };
BoardOpenStep BoardOpenStepFor(uint16_t kind, int index);

// What the open call's answer means for the rest of the selection.
enum class BoardOpenAnswer { kNext, kStop, kNotOpened };
BoardOpenAnswer BoardOpenAnswerOf(int32_t answer);

// The command states of the menu, the context menu and the keys.
struct CBoardMenuState {
  bool selected = false;  // items are selected
  int style = 1;          // the display style: 1 list, 100 medium, 0 small
  int count = 0;          // items in the list
};
// The commands whose state is the selection's or the rows' alone, or always
// on: the list-window skeleton decides them from this table.
const CListCommandTable& BoardCommandTable();
// False when the board has no such command; else *enabled and *checked.
bool BoardCommandState(UINT id, const CBoardMenuState& state, bool* enabled, bool* checked);

// The display style to use for a stored value: 1 when none is stored or
// the value is no style.
int BoardStyleFromStored(bool stored, int32_t value);
// The style a style command chooses; -1 for another command.
int BoardStyleOfCommand(UINT id);

// The window's size as the host gives it: kept, unless both the width is
// below 210 and the height below 270, which gives 210 x 270.
void BoardPlacement(int width, int height, int* outWidth, int* outHeight);

// What the window did to the board since it last read it.
struct CBoardChange {
  CSelectTips removed;  // taken off or moved out, each its first occurrence
  CSelectTips added;    // pasted, appended when not on the board yet
};
// The link list after change, applied to stored (the list as it is stored
// now, which may hold what others pasted meanwhile).
CSelectTips ApplyBoardChange(const CSelectTips& stored, const CBoardChange& change);
// The first kBoardLimit ids of ids.
CSelectTips BoardShown(const CSelectTips& ids);
