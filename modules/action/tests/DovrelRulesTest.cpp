// The action module's plain decisions, as tables.
#include "CodePage.h"
#include "DovrelCommands.h"
#include "DovrelRules.h"
#include "HostIds.h"
#include "TipFlag.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<uint32_t> V(const CSelectTips& ids) { return {ids.begin(), ids.end()}; }
CSelectTips S(std::initializer_list<uint32_t> ids) {
  CSelectTips out;
  for (uint32_t id : ids) out.Add(id);
  return out;
}
std::string U(const std::string& cp932) { return Cp932ToUtf8(cp932); }

TEST(DovrelRules, RowTexts) {
  // Codes outside 1 to 4, here 0 and 7, give an empty text. The two leading spaces and the
  // full-width letters belong to the text and are compared too.
  const std::pair<int, const char*> priorities[] = {{0, ""}, {1, "緊急"}, {2, "  Ａ"}, {3, "  Ｂ"}, {4, "  Ｃ"}, {7, ""}};
  for (const auto& [p, text] : priorities) EXPECT_EQ(U(PriorityText(p)), text) << p;

  EXPECT_EQ(DueText(true, CPIMTime(2005, 3, 7, 0, 0, 0)), "05/03/07");
  // The time of day does not matter, and 2099 is still accepted. One day later the two-digit year
  // would read 00, so 2100-01-01 gives an empty text instead.
  EXPECT_EQ(DueText(true, CPIMTime(2099, 12, 31, 23, 59, 0)), "99/12/31");
  EXPECT_EQ(DueText(false, CPIMTime(2005, 3, 7, 0, 0, 0)), "");
  // Digits out of range, or a field of garbage read as zeros: no made-up date.
  EXPECT_EQ(DueText(true, CPIMTime(2100, 1, 1, 0, 0, 0)), "");
  EXPECT_EQ(DueText(true, CPIMTime(0, 0, 0, 0, 0, 0)), "");
}

TEST(DovrelRules, FilterWordsAreSwappedAndTheRuleIsOneTest) {
  // Filter 0 shows done items but stores "未チェック"; filter 1 the reverse.
  const std::pair<int, const char*> words[] = {{0, "未チェック"}, {1, "チェック済み"}, {2, "すべて"}};
  // Each word is checked in both directions, so a filter that is written can be read back as the
  // same number.
  for (const auto& [filter, word] : words) {
    EXPECT_EQ(U(FilterWord(filter)), word);
    EXPECT_EQ(FilterFromWord(Utf8ToCp932(word)), filter);
  }
  EXPECT_EQ(FilterFromWord(""), -1);
  EXPECT_EQ(FilterFromWord(Utf8ToCp932("チェック済")), -1);  // the combo's text, not a stored word

  const struct {
    int filter, done;
    bool out;
  } cases[] = {{0, 0, true}, {0, 1, false}, {1, 0, false}, {1, 1, true}, {2, 0, false}, {2, 1, false}};
  // True means the row is dropped: filter 0 with done 0 leaves the item out, filter 2 leaves out
  // neither.
  for (const auto& c : cases) EXPECT_EQ(FilterLeavesOut(c.filter, c.done), c.out) << c.filter << c.done;
}

TEST(DovrelRules, SortConditionsByteForByteAndBack) {
  // '1', then four keys of code + 0 + type + direction: 29 bytes.
  const auto cnd = [](const char* k1, char t1, char d1, const char* k2, char t2) {
    std::string b = "1";
    // Each key takes 4 + 1 + 1 + 1 = 7 bytes, so the leading '1' and four keys make 1 + 4 * 7 =
    // 29.
    b += std::string(k1, 4) + '\0' + t1 + d1;
    b += std::string(k2, 4) + '\0' + t2 + 'A';
    // The length is given because the zero byte would otherwise end the string after TCDY. The
    // literal is split because \0 followed directly by 7 would be read as one octal escape; the
    // ';' in the next line needs no split.
    b += std::string("TCDY\0" "7A", 7);
    b += std::string("IDID\0;A", 7);
    return b;
  };
  const std::pair<int, std::string> cases[] = {
      {1, cnd("PRTY", ';', 'A', "LTDY", '7')}, {2, cnd("LTDY", '7', 'A', "PRTY", ';')},
      {3, cnd("LTDY", '7', 'D', "PRTY", ';')}, {4, cnd("ETDY", '7', 'A', "PRTY", ';')},
      {5, cnd("ETDY", '7', 'D', "PRTY", ';')}, {6, cnd("FNDY", '7', 'D', "PRTY", ';')},
  };
  for (const auto& [mode, bytes] : cases) {
    const SortCnd c = SortCndOfMode(mode);
    ASSERT_EQ(bytes.size(), 29u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(c.bytes), 29), bytes) << mode;
    EXPECT_EQ(SortModeOf(c), mode);
  }
  // The first key alone decides; codes compare with their zero byte.
  SortCnd other = SortCndOfMode(1);
  // The copy goes to offset 1, behind the leading '1', and replaces the first key's code only. The
  // other three keys still match mode 1, yet no mode is found.
  std::memcpy(other.bytes + 1, "TCDY", 4);
  EXPECT_EQ(SortModeOf(other), -1);
  SortCnd longer = SortCndOfMode(1);
  // Byte 5 is the zero that closes the first code (1 + 4). With 'X' there the code is longer than
  // PRTY and must not match on its first four letters.
  longer.bytes[5] = 'X';
  EXPECT_EQ(SortModeOf(longer), -1);
  EXPECT_EQ(SortModeOf(SortCnd{}), -1);

  EXPECT_EQ(U(SortWord(6)), "ﾁｪｯｸ日新しい順");
  EXPECT_EQ(SortWord(-1), "");
}

TEST(DovrelRules, SendRuleForEveryTargetAndLine) {
  using R = ESendRule;
  const struct {
    int target, line, mode;
    R rule;
  } cases[] = {
      {0, 3, 1, R::Enabled},  {0, 1, 0, R::Enabled},  {0, 3, 0, R::Disabled}, {0, 2, 0, R::Disabled},
      {1, 3, 1, R::Enabled},  {1, 2, 0, R::Enabled},  {1, 2, 1, R::Disabled}, {3, 1, 1, R::Disabled},
      {3, 3, 1, R::Enabled},  {2, 1, 0, R::Enabled},  {2, 1, 1, R::Disabled}, {2, 3, 0, R::Disabled},
      {4, 3, 1, R::Enabled},  {4, 2, 0, R::Enabled},  {4, 1, 0, R::Disabled}, {4, 2, 1, R::Disabled},
      {5, 0, 0, R::Unchanged}, {9, 3, 1, R::Unchanged},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SendRule(1, c.target, c.line, c.mode), c.rule) << c.target << c.line << c.mode;
  EXPECT_EQ(SendRule(0, 0, 1, 0), R::Disabled);
  // The first argument is decided before the target: with 0 even target 7 is disabled, whereas
  // unknown targets such as 5 and 9 are left unchanged when it is 1.
  EXPECT_EQ(SendRule(0, 7, 1, 0), R::Disabled);
}

TEST(DovrelRules, ItemWindowStateTable) {
  // Columns: new, stored, changed (not done and not secret).
  const struct {
    // States count from 1, so the column for a state is on[state - 1].
    UINT id;
    bool on[3];
  } cases[] = {
      {ItemCmd_New, {true, true, true}},          {ItemCmd_Store, {false, false, true}},
      {ItemCmd_StoreButton, {false, false, true}}, {ItemCmd_Duplicate, {false, true, false}},
      {ItemCmd_Delete, {false, true, false}},     {ItemCmd_PutOnBoard, {false, true, true}},
      {ItemCmd_PutOnBoardButton, {false, true, true}}, {ItemCmd_PrintScreen, {true, true, true}},
      {ItemCmd_Close, {true, true, true}},        {ItemCmd_ShowList, {true, true, true}},
      {ItemCmd_Import, {true, true, true}},       {ItemCmd_Export, {false, true, false}},
      {ItemCmd_PrintDetail, {false, true, false}}, {ItemCmd_CheckOn, {true, true, true}},
      {ItemCmd_CheckOff, {false, false, false}},  {ItemCmd_SecretOn, {true, true, true}},
      {ItemCmd_SecretOff, {false, false, false}}, {ItemCmd_Refresh, {false, true, true}},
  };
  for (const auto& c : cases)
    for (int state = 1; state <= 3; ++state)
      EXPECT_EQ(ItemCommandEnabled(c.id, {state, false, false}), c.on[state - 1]) << c.id << " " << state;
  // Done and secret items turn the set/clear pairs over, except when new.
  for (int state = 2; state <= 3; ++state) {
    EXPECT_FALSE(ItemCommandEnabled(ItemCmd_CheckOn, {state, true, true}));
    EXPECT_TRUE(ItemCommandEnabled(ItemCmd_CheckOff, {state, true, true}));
    EXPECT_FALSE(ItemCommandEnabled(ItemCmd_SecretOn, {state, true, true}));
    EXPECT_TRUE(ItemCommandEnabled(ItemCmd_SecretOff, {state, true, true}));
  }
  // A new item, state 1, ignores both flags: the set commands stay enabled and the clear commands
  // disabled, even with done and secret given as true.
  EXPECT_TRUE(ItemCommandEnabled(ItemCmd_CheckOn, {1, true, true}));
  EXPECT_FALSE(ItemCommandEnabled(ItemCmd_SecretOff, {1, true, true}));
}

TEST(DovrelRules, NewItemDates) {
  // The afternoon time is deliberate: the start taken from today further down has to be cut to
  // midnight.
  const CPIMTime today(2026, 12, 14, 15, 30, 0);
  // Dates come packed as year, month and day digits, 20250310 being 2025-03-10, and 0 means not
  // given. A missing start falls back to today, a missing due date stays missing.
  const CNewItemDates preset = NewItemDates(20250310, 0, today);
  EXPECT_EQ(preset.start, CPIMTime(2025, 3, 10, 0, 0, 0));
  EXPECT_FALSE(preset.hasDue);
  const CNewItemDates both = NewItemDates(20250310, 20250401, today);
  EXPECT_TRUE(both.hasDue);
  EXPECT_EQ(both.due, CPIMTime(2025, 4, 1, 0, 0, 0));
  const CNewItemDates none = NewItemDates(0, 0, today);
  EXPECT_EQ(none.start, CPIMTime(2026, 12, 14, 0, 0, 0));
  EXPECT_FALSE(none.hasDue);
}

TEST(DovrelRules, ErrorNumbers) {
  // 1900 gives (1900 + 20) * 10000 = 19200000. The second number is added times 100 for the list,
  // so 3 adds 300, but as it stands for the item window: 18200000 + 3.
  EXPECT_EQ(ListStartErrorNumber(1900, 0), 19200000);
  EXPECT_EQ(ListStartErrorNumber(1900, 3), 19200300);
  EXPECT_EQ(ItemStartErrorNumber(1800, 3), 18200003);
  EXPECT_EQ(ErrorLocation(2, 1805), 1807);
  EXPECT_EQ(ErrorLocation(5, 1920), 1925);
}

TEST(DovrelRules, KeptLinksWalkRowsInReverseAndKeepHiddenLinks) {
  // Links 1..5; the list shows them last first, 3 hidden (secret).
  const CSelectTips links = S({1, 2, 3, 4, 5});
  // Rows run against the order of the links and skip the hidden one, so a row's index cannot be
  // used as a link's index. Selecting the middle rows picks 4 and 2, which leaves {1, 3, 5}.
  const std::vector<int32_t> rows{5, 4, 2, 1};
  const struct {
    std::vector<bool> selected;
    std::vector<uint32_t> kept;
  } cases[] = {
      {{false, false, false, false}, {1, 2, 3, 4, 5}},
      {{true, true, true, true}, {3}},          // the hidden link always stays
      {{false, true, true, false}, {1, 3, 5}},  // selected around the hidden one
      {{true, false, false, false}, {1, 2, 3, 4}},
  };
  for (const auto& c : cases) EXPECT_EQ(V(KeptLinks(links, rows, c.selected)), c.kept);
  EXPECT_EQ(V(KeptLinks(S({}), {}, {})), std::vector<uint32_t>{});
}

}  // namespace
