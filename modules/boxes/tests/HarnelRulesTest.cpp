// The file-box list's decisions without a database: the kind filter, row
// texts, check folders, the receive box's order, layout, command and send
// enabling and the ids a drop adds.
#include "CodePage.h"
#include "Fukuro.h"
#include "HarnelCommands.h"
#include "HarnelRules.h"
#include "PIMTime.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(HarnelRules, KindFilterMatchesGroupsOrSingleKinds) {
  struct Case {
    int index;
    uint16_t kind;
    bool passes;
  };
  const Case cases[] = {
      {0, 0x101, true},  {0, 0xF00, true},  {1, 0x201, true},  {1, 0x202, true},  {1, 0x301, false},
      {2, 0x503, true},  {3, 0x300, true},  {4, 0x404, true},  {5, 0xF00, true},  {5, 0x500, false},
      {6, 0x101, true},  {6, 0x102, false}, {6, 0x103, false}, {7, 0x103, true},  {7, 0x101, false},
      {8, 0x102, true},  {8, 0x103, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KindPasses(KindFilterValue(c.index), c.kind), c.passes) << c.index << " " << std::hex << c.kind;
  // The search kinds and data-order filters per entry, and the entries' texts.
  const int32_t masks[] = {63, 2, 16, 4, 8, 32, 1, 1, 1};
  for (int i = 0; i < kKindFilterCount; ++i) EXPECT_EQ(SearchKindsOfFilter(i), masks[i]) << i;
  EXPECT_STREQ(KindFilterText(6), "ﾌﾟﾗﾝ");
  EXPECT_STREQ(KindFilterText(5), "書類");
  for (int i = 0; i < kKindFilterCount; ++i) EXPECT_EQ(DataOrderFilter(i), i == 1 || i == 2 || i == 3 || i == 5 || i == 6);
  EXPECT_EQ(KindFilterValue(-1), 0);
  EXPECT_EQ(KindFilterValue(9), 0);
}

TEST(HarnelRules, CheckMarksLiveInTheKindsFolderAndPlansAndDocumentsHaveNone) {
  struct Case {
    uint16_t kind;
    int32_t folder;
    bool box;
  };
  const Case cases[] = {{0x201, FUKURO_SCHEDULE, true}, {0x300, FUKURO_ACTION, true}, {0x402, FUKURO_ADDRESS, true},
                        {0x505, FUKURO_MEMO, true},     {0x101, 0, false},           {0x102, 0, false},
                        {0x103, 0, false},              {0xF00, 0, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(CheckFolderOfKind(c.kind), c.folder) << std::hex << c.kind;
    EXPECT_EQ(CheckBoxShown(c.kind), c.box) << std::hex << c.kind;
  }
}

TEST(HarnelRules, RowTextsCutAtCharactersAndShowTheEntryDay) {
  const std::string two = Utf8ToCp932("あ");
  std::string long1;
  for (int i = 0; i < 300; ++i) long1 += two;
  EXPECT_EQ(RowContentText(long1).size(), 512u);
  // 255 single bytes then a two-byte character: the 256th character is whole.
  std::string mixed(255, 'a');
  mixed += two + "tail";
  EXPECT_EQ(RowContentText(mixed), std::string(255, 'a') + two);
  EXPECT_EQ(RowContentText("short"), "short");
  const std::string date = RowDateText(CPIMTime(2024, 5, 1, 0, 0, 0));
  EXPECT_EQ(date.substr(0, 3), "   ");
  EXPECT_NE(date.find("05"), std::string::npos);
}

TEST(HarnelRules, ReceiveBoxOrderIsNewestEntryFirst) {
  const SortCnd sort = ReceiveBoxSort();
  EXPECT_EQ(sort.bytes[0], '1');
  EXPECT_EQ(std::memcmp(sort.bytes + 1, "TCDY\0" "7D" "IDID\0" ";D", 14), 0);
  EXPECT_FALSE(ReceiveSortNeedsRewrite(sort));
  const SortCnd other{{{'M', 'E', 'M', 'O', 0}, SORTTYPE_TEXT, SORTDIR_ASCENDING}};
  EXPECT_TRUE(ReceiveSortNeedsRewrite(other));
  EXPECT_TRUE(ReceiveSortNeedsRewrite(SortCnd{}));
  // Led by the entry day but ascending: kept, as the first key decides.
  EXPECT_FALSE(ReceiveSortNeedsRewrite(SortCnd{{{'T', 'C', 'D', 'Y', 0}, SORTTYPE_DATE, SORTDIR_ASCENDING}}));
}

TEST(HarnelRules, LayoutTakesTheScrollBarOnlyWhenRowsDoNotFit) {
  // 200 high, rows of 18, header 20: (200 - 2 - 20 - 3) / 18 = 9 rows fit.
  EXPECT_TRUE(RowsFit(200, 18, 20, 9));
  EXPECT_FALSE(RowsFit(200, 18, 20, 10));
  EXPECT_TRUE(RowsFit(200, 0, 20, 1000));
  EXPECT_EQ(ContentColumnWidth(400, 17, true), 285);
  EXPECT_EQ(ContentColumnWidth(400, 17, false), 268);
  EXPECT_EQ(ContentColumnWidth(100, 17, false), 0);
}

TEST(HarnelRules, CommandsFollowSelectionRowsBoxAndFilter) {
  CHarnelCommandFacts none;
  CHarnelCommandFacts selected{true, true, true, 0, 1};
  CHarnelCommandFacts docs{false, true, true, 5, 100};
  bool enabled = false, checked = false;
  struct Case {
    UINT id;
    const CHarnelCommandFacts* facts;
    bool enabled;
    bool checked;
  };
  const Case cases[] = {
      {HarnelCmd_Open, &none, false, false},        {HarnelCmd_Open, &selected, true, false},
      {HarnelCmd_DeleteAll, &none, false, false},   {HarnelCmd_DeleteAll, &docs, true, false},
      {HarnelCmd_ExportAll, &docs, true, false},    {HarnelCmd_ExportSelection, &docs, false, false},
      {HarnelCmd_ModeMedium, &docs, true, true},    {HarnelCmd_ModeLarge, &docs, true, false},
      {HarnelCmd_ModeList, &selected, false, true}, {HarnelCmd_DataOrder, &docs, true, false},
      {HarnelCmd_DataOrder, &selected, false, false}, {HarnelCmd_IrSendAll, &selected, false, false},
      {HarnelCmd_IrSendSelection, &selected, false, false}, {HarnelCmd_Search, &none, true, false},
      {HarnelCmd_Refresh, &none, true, false},      {HarnelCmd_Import, &none, true, false},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(HarnelCommandEnabled(c.id, *c.facts, &enabled, &checked)) << c.id;
    EXPECT_EQ(enabled, c.enabled) << c.id;
    EXPECT_EQ(checked, c.checked) << c.id;
  }
  EXPECT_FALSE(HarnelCommandEnabled(HarnelCmd_SendAll, selected, &enabled, &checked));
}

TEST(HarnelRules, SendingFollowsTheLineTargetAndKinds) {
  const std::vector<uint16_t> schedule{0x201}, action{0x300}, address{0x401}, plan{0x101}, doc{0xF00},
      milestone{0x102};
  // Expected by target (rows) and line type 0 to 3 (columns), for a
  // selection of one schedule.
  const bool table[5][4] = {
      {false, true, false, true},   // t 0: lines 1, 3
      {false, true, true, true},    // t 1: lines 1 to 3
      {false, true, false, false},  // t 2: line 1
      {false, true, true, true},    // t 3: lines 1 to 3, no record test
      {false, false, true, true},   // t 4: lines 2, 3
  };
  for (int t = 0; t < 5; ++t)
    for (int l = 0; l < 4; ++l)
      EXPECT_EQ(SendEnabled(false, {1, t, l}, schedule), table[t][l]) << t << " " << l;
  EXPECT_FALSE(SendEnabled(false, {0, 3, 1}, schedule));  // no line
  EXPECT_FALSE(SendEnabled(false, {1, 5, 1}, schedule));  // no such target
  EXPECT_FALSE(SendEnabled(false, {1, 3, 1}, {}));
  EXPECT_FALSE(SendEnabled(false, {1, 3, 1}, milestone));  // never, whatever the target
  EXPECT_TRUE(SendEnabled(false, {1, 3, 1}, plan));
  EXPECT_FALSE(SendEnabled(false, {1, 1, 1}, plan));
  // Documents only in a selection to target 1.
  EXPECT_TRUE(SendEnabled(false, {1, 1, 1}, doc));
  EXPECT_FALSE(SendEnabled(true, {1, 1, 1}, doc));
  EXPECT_FALSE(SendEnabled(false, {1, 0, 1}, doc));
  // The whole box: only kinds 0x300 and 0x400 themselves.
  EXPECT_TRUE(SendEnabled(true, {1, 0, 1}, action));
  EXPECT_FALSE(SendEnabled(true, {1, 0, 1}, address));
  EXPECT_FALSE(SendEnabled(true, {1, 0, 1}, schedule));
  EXPECT_TRUE(SendEnabled(true, {1, 3, 1}, schedule));
}

TEST(HarnelRules, ADropAddsOnlyWhatTheBoxLacks) {
  const CSelectTips box{10, 11, 12};
  // A plan whose members the box already holds, then a new record: the
  // record still goes in.
  EXPECT_EQ(NewIdsOfDrop({{{10, 11, 12}}, {{20}}}, box), (std::vector<int32_t>{20}));
  // A plan with one new member; the same record dropped twice counts once.
  EXPECT_EQ(NewIdsOfDrop({{{10, 13}}, {{21}}, {{21}}}, box), (std::vector<int32_t>{13, 21}));
  EXPECT_TRUE(NewIdsOfDrop({{{11}}}, box).empty());
  EXPECT_EQ(NewIdsOfDrop({{{5, 6}}}, {}), (std::vector<int32_t>{5, 6}));
}

}  // namespace
