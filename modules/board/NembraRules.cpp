/*
 * Answers the board's questions from the arguments alone, so calls may come in any order; the one
 * thing kept is a command table built on first use. A stored drop goes through ApplyBoardChange
 * twice, first to weigh the limit and then to form the list that is written. BoardShown cuts a
 * list only for showing and watching, so the stored one may be longer.
 */
#include "NembraRules.h"

#include "HostIds.h"
#include "LinkedRecordOpen.h"
#include "NembraCommands.h"
#include "WindowKind.h"

#include <algorithm>

BoardOpenStep BoardOpenStepFor(uint16_t kind, int index) {
  if (WindowKindOfGroup(kind) != 0) return BoardOpenStep::kOpen;
  return index == 0 ? BoardOpenStep::kStop : BoardOpenStep::kSkip;
}

BoardOpenAnswer BoardOpenAnswerOf(int32_t answer) {
  if (answer == kHostOpenStop) return BoardOpenAnswer::kStop;
  if (answer == kHostOpenNotOpened) return BoardOpenAnswer::kNotOpened;
  // Any other answer, even an unknown one, lets the selection go on.
  return BoardOpenAnswer::kNext;
}

const CListCommandTable& BoardCommandTable() {
  static const CListCommandTable table = [] {
    CListCommandTable t;
    t.always = {BoardCmd_OtherDatabase, BoardCmd_Import, BoardCmd_SelectAll, BoardCmd_Search, BoardCmd_Refresh};
    t.selection = {BoardCmd_Open, BoardCmd_Remove, BoardCmd_ExportSelection};
    t.rows = {BoardCmd_ExportAll};
    return t;
  }();
  return table;
}

bool BoardCommandState(UINT id, const CBoardMenuState& state, bool* enabled, bool* checked) {
  *enabled = false;
  *checked = false;
  CListCommandFacts facts;
  facts.selected = state.selected;
  facts.rows = state.count;
  // The table answers first and leaves checked false; only the style commands get past it to the
  // switch.
  if (const std::optional<bool> on = ListCommandEnabled(BoardCommandTable(), id, facts)) {
    *enabled = *on;
    return true;
  }
  switch (id) {
    case BoardCmd_ThumbnailsList: case BoardCmd_ThumbnailsMedium: case BoardCmd_ThumbnailsSmall:
      *enabled = state.count > 0;
      *checked = BoardStyleOfCommand(id) == state.style;
      return true;
    default:
      // Help has no viewer on this platform.
      return false;
  }
}

int BoardStyleFromStored(bool stored, int32_t value) {
  if (!stored) return 1;
  // 0 and 100 are styles too, so a stored 0 stays 0, while 50 gives 1.
  return value == 0 || value == 1 || value == 100 ? value : 1;
}

int BoardStyleOfCommand(UINT id) {
  switch (id) {
    case BoardCmd_ThumbnailsList: return 1;
    case BoardCmd_ThumbnailsMedium: return 100;
    case BoardCmd_ThumbnailsSmall: return 0;
    default: return -1;
  }
}

void BoardPlacement(int width, int height, int* outWidth, int* outHeight) {
  // One side large enough keeps both: 200 x 300 stays, 200 x 200 becomes 210 x 270.
  if (width < 210 && height < 270) {
    *outWidth = 210;
    *outHeight = 270;
  } else {
    *outWidth = width;
    *outHeight = height;
  }
}

CSelectTips ApplyBoardChange(const CSelectTips& stored, const CBoardChange& change) {
  std::vector<uint32_t> ids(stored.begin(), stored.end());
  // Removals go first, so an id in both lists moves to the end. Stored 5, 7, 5 with 5 removed and
  // 9 added gives 7, 5, 9.
  for (uint32_t gone : change.removed) {
    const auto at = std::find(ids.begin(), ids.end(), gone);
    if (at != ids.end()) ids.erase(at);
  }
  for (uint32_t added : change.added)
    if (std::find(ids.begin(), ids.end(), added) == ids.end()) ids.push_back(added);
  CSelectTips out;
  for (uint32_t id : ids) out.Add(id);
  return out;
}

CSelectTips BoardShown(const CSelectTips& ids) {
  CSelectTips out;
  for (int i = 0; i < ids.GetSize() && i < kBoardLimit; ++i) out.Add(ids.GetAt(i));
  return out;
}
