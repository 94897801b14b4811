// The board's plain decisions, as tables.
#include "HostIds.h"
#include "NembraCommands.h"
#include "NembraRules.h"
#include "TipFlag.h"
#include "WindowKind.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks the functions that make the board's decisions, with plain values and no window or
// database: what a record opens, which commands are enabled or checked, which style and size
// apply, and how a change merges into the stored list. Most tests walk a table of inputs and
// expected results. S builds an id list from braces and V turns one back into a vector, so that
// lists can be written and compared in place.
std::vector<uint32_t> V(const CSelectTips& ids) { return {ids.begin(), ids.end()}; }
// Repeated ids have to survive here, since the case with {4, 1, 4} below depends on both 4s being
// in the list.
CSelectTips S(std::initializer_list<uint32_t> ids) {
  CSelectTips out;
  for (uint32_t id : ids) out.Add(id);
  return out;
}

TEST(NembraRules, OpenKindGoesByGroup) {
  // Window 0 means that the record opens nothing, as for a board record or a kind without a window
  // of its own.
  const struct {
    uint16_t kind;
    int32_t window;
  } cases[] = {
      {TIPFLAG_PLAN, WindowKind_Plan},
      {TIPFLAG_MILESTONE, WindowKind_Plan},
      {TIPFLAG_DETAILPLAN, WindowKind_Plan},
      {TIPFLAG_DAYSCHEDULE, WindowKind_ScheduleEntry},
      {TIPFLAG_PERIODSCHEDULE, WindowKind_ScheduleEntry},
      {TIPFLAG_ACTION, WindowKind_ActionItem},
      {TIPFLAG_ADDRESS, WindowKind_AddressCard},
      {TIPFLAG_MEMO, WindowKind_Memo},
      {TIPFLAG_DOCUMENT, WindowKind_DocumentList},
      {TIPFLAG_BOARD, 0},
      {0x600, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(WindowKindOfGroup(c.kind), c.window) << std::hex << c.kind;
}

// The second argument is the record's position in the selection. A board record at position 0
// stops the whole run, while at position 1 it is passed over and the rest still open.
TEST(NembraRules, RecordThatOpensNothingStopsOnlyWhenFirst) {
  EXPECT_EQ(BoardOpenStepFor(TIPFLAG_BOARD, 0), BoardOpenStep::kStop);
  EXPECT_EQ(BoardOpenStepFor(TIPFLAG_BOARD, 1), BoardOpenStep::kSkip);
  EXPECT_EQ(BoardOpenStepFor(TIPFLAG_MEMO, 0), BoardOpenStep::kOpen);
  EXPECT_EQ(BoardOpenAnswerOf(kHostOpenStop), BoardOpenAnswer::kStop);
  EXPECT_EQ(BoardOpenAnswerOf(kHostOpenNotOpened), BoardOpenAnswer::kNotOpened);
  EXPECT_EQ(BoardOpenAnswerOf(kHostOpenDone), BoardOpenAnswer::kNext);
  // An answer that is neither stop nor not-opened, such as 5, lets the run go on to the next
  // record.
  EXPECT_EQ(BoardOpenAnswerOf(5), BoardOpenAnswer::kNext);
}

TEST(NembraRules, MenuStatesFollowSelectionStyleAndCount) {
  // The state reads as selection, style, row count. The style alone sets the check mark, so with
  // style 0 and no rows the small thumbnails item is greyed and still checked.
  const struct {
    CBoardMenuState state;
    UINT id;
    bool enabled, checked;
  } cases[] = {
      {{false, 1, 3}, BoardCmd_Open, false, false},
      {{true, 1, 3}, BoardCmd_Open, true, false},
      {{false, 1, 3}, BoardCmd_Remove, false, false},
      {{true, 1, 3}, BoardCmd_ExportSelection, true, false},
      {{false, 1, 0}, BoardCmd_ExportAll, false, false},
      {{false, 1, 2}, BoardCmd_ExportAll, true, false},
      {{false, 1, 2}, BoardCmd_ThumbnailsList, true, true},
      {{false, 1, 2}, BoardCmd_ThumbnailsMedium, true, false},
      {{false, 100, 2}, BoardCmd_ThumbnailsMedium, true, true},
      {{false, 0, 2}, BoardCmd_ThumbnailsSmall, true, true},
      {{false, 0, 0}, BoardCmd_ThumbnailsSmall, false, true},
      {{false, 1, 0}, BoardCmd_Import, true, false},
      {{false, 1, 0}, BoardCmd_Refresh, true, false},
      {{false, 1, 0}, BoardCmd_OtherDatabase, true, false},
      {{false, 1, 0}, BoardCmd_Search, true, false},
  };
  for (const auto& c : cases) {
    // Both start as the opposite of what is expected, so an output the function leaves untouched
    // fails the case.
    bool enabled = !c.enabled, checked = !c.checked;
    EXPECT_TRUE(BoardCommandState(c.id, c.state, &enabled, &checked)) << c.id;
    EXPECT_EQ(enabled, c.enabled) << c.id << " style " << c.state.style << " count " << c.state.count;
    EXPECT_EQ(checked, c.checked) << c.id << " style " << c.state.style;
  }
  bool enabled = true, checked = true;
  // Help is not decided here, hence the false result, yet enabled is still cleared.
  EXPECT_FALSE(BoardCommandState(BoardCmd_Help, {}, &enabled, &checked));
  EXPECT_FALSE(enabled);
}

TEST(NembraRules, StoredStyleAndPlacement) {
  // Without a stored style the value beside it is ignored and the list style 1 applies; a stored
  // 7, which is no known style, ends there too.
  EXPECT_EQ(BoardStyleFromStored(false, 100), 1);
  EXPECT_EQ(BoardStyleFromStored(true, 100), 100);
  EXPECT_EQ(BoardStyleFromStored(true, 0), 0);
  EXPECT_EQ(BoardStyleFromStored(true, 7), 1);
  // The size becomes 210 by 270 only when both sides are too small: 209x269 is replaced, while
  // 210x100 and 100x300 are kept because one side is large enough.
  const struct {
    int w, h, ow, oh;
  } cases[] = {{100, 300, 100, 300}, {100, 100, 210, 270}, {300, 100, 300, 100}, {209, 269, 210, 270}, {210, 100, 210, 100}};
  for (const auto& c : cases) {
    int w = 0, h = 0;
    BoardPlacement(c.w, c.h, &w, &h);
    EXPECT_EQ(w, c.ow) << c.w << "x" << c.h;
    EXPECT_EQ(h, c.oh) << c.w << "x" << c.h;
  }
}

TEST(NembraRules, ChangeLandsOnTheListAsStoredNow) {
  const struct {
    const char* name;
    CSelectTips stored;
    CBoardChange change;
    std::vector<uint32_t> expected;
  } cases[] = {
      // 9 was pasted by another window after this one read {1, 2, 3}.
      {"taken off and pasted keep a newcomer", S({1, 2, 3, 9}), {S({2}), S({5})}, {1, 3, 9, 5}},
      {"first occurrence only", S({4, 1, 4}), {S({4}), {}}, {1, 4}},
      {"gone meanwhile", S({1}), {S({7}), {}}, {1}},
      {"pasted twice stays once", S({1, 5}), {{}, S({5, 6, 6})}, {1, 5, 6}},
  };
  // In the first case 2 leaves {1, 2, 3, 9} and 5 goes to the end, giving {1, 3, 9, 5}. Removing
  // takes the first match only, an id no longer there changes nothing, and an id already on the
  // board is not added again.
  for (const auto& c : cases) EXPECT_EQ(V(ApplyBoardChange(c.stored, c.change)), c.expected) << c.name;
  CSelectTips many;
  for (uint32_t i = 1; i <= 120; ++i) many.Add(i);
  const CSelectTips shown = BoardShown(many);
  ASSERT_EQ(shown.GetSize(), 90);
  // The ids run from 1, so 90 in the last place shows that the first ninety were kept and not the
  // newest.
  EXPECT_EQ(shown.GetAt(89), 90u);
}

}  // namespace
