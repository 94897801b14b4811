// The address list's plain decisions: settings, column titles, row texts,
// change notices, command states and the postal-code batch's choices.
#include "AddressListRules.h"
#include "AddressPages.h"
#include "CodePage.h"

#include <gtest/gtest.h>

#include <map>

namespace {


// Settings store kept in two maps, which tests fill beforehand and inspect after a write. A
// missing key returns false and leaves value untouched, so whatever default the reader then shows
// is its own. Writes always succeed.
class CMapStore : public IAddressSettingsStore {
 public:
  bool ReadStr(const char* key, std::string& value) override {
    const auto it = strs.find(key);
    if (it == strs.end()) return false;
    value = it->second;
    return true;
  }
  bool ReadLong(const char* key, int32_t& value) override {
    const auto it = longs.find(key);
    if (it == longs.end()) return false;
    value = it->second;
    return true;
  }
  bool WriteStr(const char* key, const std::string& value) override {
    strs[key] = value;
    return true;
  }
  bool WriteLong(const char* key, int32_t value) override {
    longs[key] = value;
    return true;
  }
  std::map<std::string, std::string> strs;
  std::map<std::string, int32_t> longs;
};

// With both maps empty, each value checked here is a default. The title arrays have eight places,
// and the six chosen columns stand at 2 to 7, hence the c - 2 into the expected lists.
TEST(AddressListSettings, NoSectionGivesRowAWithTheDefaultColumns) {
  CMapStore store;
  const CAddressListSettings s = ReadAddressListSettings(store);
  EXPECT_EQ(s.row, 1);
  EXPECT_EQ(s.category, 0);
  EXPECT_EQ(s.lower, Sj("あ"));
  EXPECT_EQ(s.upper, Sj("か"));
  EXPECT_EQ(s.label, Sj("カ"));
  const char* personal[] = {"名前", "(個)ＴＥＬ", "(個)ＦＡＸ", "(個)住所", "会社名", "(会)ＴＥＬ１"};
  const char* business[] = {"名前", "(会)ＴＥＬ１", "(会)ＦＡＸ", "部署", "役職", "(会)住所"};
  for (int c = 2; c < 8; ++c) {
    EXPECT_EQ(s.personalTitles[static_cast<size_t>(c)], Sj(personal[c - 2])) << c;
    EXPECT_EQ(s.businessTitles[static_cast<size_t>(c)], Sj(business[c - 2])) << c;
    EXPECT_EQ(s.personalWidths[static_cast<size_t>(c)], 90);
    EXPECT_EQ(s.businessWidths[static_cast<size_t>(c)], 90);
  }
}

// The stored row, bounds and label are accepted or dropped together, and the category falls with
// them. A row of 1 alone can't show a reset: in the fourth case row 1 is both stored and expected,
// and only the category going from 2 to 0 and the lower bound returning to あ reveal it.
TEST(AddressListSettings, StoredRowsAreKeptOrReset) {
  struct Case {
    int row;
    const char* lower;
    const char* upper;
    const char* label;
    int category;
    int wantRow;
    int wantCategory;
  };
  const Case cases[] = {
      {12, "", "", "", 3, 12, 3},          // 他 has empty bounds
      {5, "な", "は", "", 3, 1, 0},        // an empty label
      {5, "な", "は", "ハ", 3, 5, 3},      // a whole row
      {1, "か", "さ", "サ", 2, 1, 0},      // row 1 whose lower bound is not あ
      {13, "な", "は", "ハ", 2, 1, 0},     // no such row
      {-1, "な", "は", "ハ", 2, 1, 0},
  };
  for (const Case& c : cases) {
    CMapStore store;
    store.longs["NameMcro"] = c.row;
    store.longs["selectCategory"] = c.category;
    store.strs["NameYomiKaishi"] = Sj(c.lower);
    store.strs["NameYomiSyurRyou"] = Sj(c.upper);
    store.strs["NameYomiKana"] = Sj(c.label);
    const CAddressListSettings s = ReadAddressListSettings(store);
    EXPECT_EQ(s.row, c.wantRow) << c.row << c.label;
    EXPECT_EQ(s.category, c.wantCategory) << c.row << c.label;
    // Whatever was stored, the lower bound must agree with the row that was settled on. The second
    // case stores な with row 5, is reset to row 1, and so has to end with あ.
    EXPECT_EQ(s.lower, Sj(AddressKanaRow(s.row).lower));
  }
}

// Key numbers run one behind the array places: private3 fills personalTitles[4], and pWidth2 fills
// personalWidths[3]. A title that names no field falls back to the default of its own column, so
// its neighbour private4 keeps the stored title. Zero and negative widths become 90, while 140 is
// kept.
TEST(AddressListSettings, UnknownTitlesAndBadWidthsTakeTheirColumnsDefaults) {
  CMapStore store;
  store.strs["private3"] = Sj("年収");        // names no field
  store.strs["private4"] = Sj("(個)備考");    // a field
  store.strs["business2"] = Sj("名前");
  store.longs["pWidth2"] = 0;
  store.longs["pWidth3"] = -5;
  store.longs["bWidth4"] = 140;
  const CAddressListSettings s = ReadAddressListSettings(store);
  EXPECT_EQ(s.personalTitles[4], Sj("(個)ＦＡＸ"));
  EXPECT_EQ(s.personalTitles[5], Sj("(個)備考"));
  EXPECT_EQ(s.personalWidths[3], 90);
  EXPECT_EQ(s.personalWidths[4], 90);
  EXPECT_EQ(s.businessWidths[5], 140);
}

// Personal widths start from 100 and business widths from 200, so a mix-up of the two modes or a
// shift by one column changes a checked number. Place 2 holds 102 and 202, which must land under
// pWidth1 and bWidth1.
TEST(AddressListSettings, EachModeKeepsItsOwnWidthsThroughAWriteAndARead) {
  CMapStore store;
  CAddressListSettings s = DefaultAddressListSettings();
  for (size_t c = 2; c < 8; ++c) {
    s.personalWidths[c] = static_cast<int32_t>(100 + c);
    s.businessWidths[c] = static_cast<int32_t>(200 + c);
  }
  s.personalTitles[6] = Sj("(個)備考");
  // Row 12 is the one that may have empty bounds and an empty label, so it survives the read back;
  // another row stored this way would be reset to row 1.
  s.row = 12;
  s.lower = s.upper = s.label = "";
  s.companyName = Sj("山田商事");
  ASSERT_TRUE(WriteAddressListSettings(store, s));
  EXPECT_EQ(store.longs["pWidth1"], 102);
  EXPECT_EQ(store.longs["bWidth1"], 202);
  EXPECT_EQ(store.longs["privatecnt"], 6);
  EXPECT_EQ(store.strs["private5"], Sj("(個)備考"));
  EXPECT_EQ(store.strs["NameYomiSyurRyou"], "");
  const CAddressListSettings back = ReadAddressListSettings(store);
  EXPECT_EQ(back.personalWidths, s.personalWidths);
  EXPECT_EQ(back.businessWidths, s.businessWidths);
  EXPECT_EQ(back.personalTitles, s.personalTitles);
  EXPECT_EQ(back.row, 12);
  EXPECT_EQ(back.companyName, s.companyName);
  EXPECT_EQ(AddressColumnKey(true, 5), "private4");
  EXPECT_EQ(AddressColumnKey(false, 7), "business6");
}

// Titles match by exact text: "(個)TEL" in half-width letters finds nothing although its full-width
// form is slot 13. 名前 also gives -1, because the name is kept apart from the numbered columns of
// an entry. Each title the menu offers must have a slot, or choosing it would give an empty
// column.
TEST(AddressListColumns, EveryMenuTitleNamesItsSlotAndNothingElseDoes) {
  const std::pair<const char*, int> cases[] = {
      {"会社名", 0},         {"部署", 2},           {"(会)ＴＥＬ１", 4},   {"(会)ＴＥＬ２", 5},
      {"(会)郵便番号", 9},   {"(会)備考", 11},       {"(個)ＴＥＬ", 13},     {"(個)備考", 17},
      {"(個)ポケベル", 21},  {"名前", -1},           {"", -1},               {"(個)TEL", -1},
  };
  for (const auto& [title, slot] : cases) EXPECT_EQ(AddressColumnSlot(Sj(title)), slot) << title;
  ASSERT_EQ(AddressColumnMenu().size(), 20u);
  for (const CAddressColumnChoice& c : AddressColumnMenu()) EXPECT_GE(AddressColumnSlot(c.title), 0) << c.id;
}

// Place 0 gets the name although its title is empty. The unknown title at place 4 yields an empty
// text in its own place instead of being skipped, so 会社名 at place 5 still receives columns[0] and
// 備考 at place 6 receives columns[17].
TEST(AddressListColumns, RowTextsFollowTheTitlesAndNeverShift) {
  AddressListPage page;
  AddressEntry e;
  e.id = 7;
  e.name = Sj("山田");
  e.columns[13] = "03-1111";
  e.columns[0] = Sj("山田商事");
  e.columns[17] = Sj("備考");
  page.Append(e);
  std::array<std::string, 8> titles{"", "", Sj("名前"), Sj("(個)ＴＥＬ"), Sj("不明"), Sj("会社名"), Sj("(個)備考"), ""};
  const std::vector<std::string> texts = AddressRowTexts(page, 0, titles);
  const std::vector<std::string> want{Sj("山田"), "", Sj("山田"), "03-1111", "", Sj("山田商事"), Sj("備考"), ""};
  EXPECT_EQ(texts, want);
}

// Rows in the notice count from 0, while clearRows counts from 1, so a record in row 2 clears {3}.
// A position or row of -1 means there is none. Personal mode acts on pos and the company list on
// companyPos: code 11 with positions 4 and 6 updates item 4 in the first and item 6 in the second.
TEST(AddressListNotices, ChangesAndDeletionsByCodeAndMode) {
  struct Case {
    int code;
    bool personal;
    int shown, row, pos, companyPos, newRow;
    std::vector<int> clear;
    bool companyNotCurrent;
    int del, update;
    bool refill;
  };
  const Case cases[] = {
      // Stays in the shown row: read again in place.
      {11, true, 2, 2, 4, -1, 2, {}, true, -1, 4, false},
      // Stays in a row not shown: that row is reloaded when shown.
      {21, true, 0, 2, 4, -1, 2, {3}, false, -1, -1, false},
      // Left the rows from the shown row (deleted, or out of the category).
      {22, true, 2, 2, 4, -1, -1, {}, false, 4, -1, false},
      {22, true, 0, 2, 4, -1, -1, {}, false, -1, -1, false},
      // From row さ (2) to row か (1): removed while さ is shown, reread while か is.
      {23, true, 2, 2, 4, -1, 1, {2}, false, 4, -1, false},
      {23, true, 1, 2, 4, -1, 1, {2}, false, -1, -1, true},
      // Not in any loaded page, now in the shown row.
      {22, true, 1, -1, -1, -1, 1, {2}, false, -1, -1, true},
      // Company list: a member changed in place, a member gone.
      {11, false, -1, 2, 4, 6, 2, {3}, false, -1, 6, false},
      {22, false, -1, 2, 4, 6, -1, {}, false, 6, -1, false},
      {13, false, -1, 2, 4, 1, 5, {6}, false, -1, 1, false},
      // A member in personal mode: the company page is read again later.
      {11, true, 2, 2, 4, 6, 2, {}, true, -1, 4, false},
      {21, false, -1, 2, 4, -1, 2, {3}, false, -1, -1, false},
  };
  // Every output is checked for every case, so a step that also deletes, updates or refills where
  // it shouldn't fails too.
  for (const Case& c : cases) {
    const CAddressNoticeStep s = AddressChangeStep(c.code, c.personal, c.shown, c.row, c.pos, c.companyPos, c.newRow);
    const std::string at = std::to_string(c.code) + (c.personal ? " personal" : " company");
    EXPECT_EQ(s.clearRows, c.clear) << at;
    EXPECT_EQ(s.companyNotCurrent, c.companyNotCurrent && c.personal) << at;
    EXPECT_EQ(s.deleteItem, c.del) << at;
    EXPECT_EQ(s.updateItem, c.update) << at;
    EXPECT_EQ(s.refill, c.refill) << at;
  }
}

// Landing rows arrive unsorted and may repeat: {3, 0, 3, 7} gives {1, 4, 8}, each once, in order
// and counted from 1. In personal mode a refill follows only if the shown row, here 7, is among
// them. The company list is refilled even though no kana row is shown.
TEST(AddressListNotices, AddedRecordsMarkEveryRowTheyLandIn) {
  CAddressNoticeStep s = AddressAddedStep({3, 0, 3, 7}, true, 7);
  EXPECT_EQ(s.clearRows, (std::vector<int>{1, 4, 8}));
  EXPECT_TRUE(s.refill);
  EXPECT_TRUE(s.companyNotCurrent);
  s = AddressAddedStep({3, 0}, true, 7);
  EXPECT_FALSE(s.refill);
  s = AddressAddedStep({3}, false, -1);
  EXPECT_TRUE(s.refill);
}

TEST(AddressListCommands, SendTableByTargetModeAndLine) {
  struct Case {
    int lineInfo, target, mode, line;
    bool want;
  };
  const Case cases[] = {
      {0, 0, 0, 1, false}, {1, 0, 0, 1, true},  {1, 0, 1, 1, false}, {1, 0, 1, 3, true},  {1, 0, 1, 2, false},
      {1, 2, 0, 1, true},  {1, 2, 0, 4, false}, {1, 2, 1, 1, false}, {1, 4, 1, 1, false}, {1, 4, 0, 4, false},
      {1, 4, 0, 1, true},  {1, 4, 1, 4, true},  {1, 3, 1, 4, false}, {1, 3, 1, 1, true},  {1, 1, 0, 4, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AddressSendAllowed({c.lineInfo, c.target, c.mode, c.line}), c.want)
        << c.lineInfo << " " << c.target << " " << c.mode << " " << c.line;
}

// One state object is changed step by step, so each block builds on the ones before it and their
// order matters. The send values {1, 0, 0, 1} are a combination the send table allows, so the
// first refusals come from the missing selection and not from the line.
TEST(AddressListCommands, StatesFollowSelectionModeAndFolders) {
  CAddressListState s;
  s.send = {1, 0, 0, 1};
  bool enabled = false, checked = false;
  // Also demands that the id is a known command; otherwise enabled and checked could be left over
  // from the previous call and pass by chance.
  const auto state = [&](UINT id) {
    EXPECT_TRUE(AddressListCommandState(id, s, &enabled, &checked)) << id;
    return std::make_pair(enabled, checked);
  };
  for (UINT id : {40040u, 40043u, 40246u, 40049u, 41074u, 41075u, 40108u, 40109u, 32797u, 32782u, 32807u, 42066u})
    EXPECT_FALSE(state(id).first) << id;
  EXPECT_FALSE(state(32783).first);
  EXPECT_FALSE(state(32806).first);
  EXPECT_FALSE(state(42067).first);
  s.selection = true;
  s.bookSize = s.storeSize = 3;
  s.anySendable = true;
  for (UINT id : {40040u, 40043u, 40246u, 40049u, 41074u, 41075u, 40108u, 40109u, 32797u, 32782u, 32807u, 42066u})
    EXPECT_TRUE(state(id).first) << id;
  EXPECT_TRUE(state(42067).first);
  EXPECT_TRUE(state(32806).first);
  EXPECT_EQ(state(40026), std::make_pair(true, true));
  EXPECT_EQ(state(40149), std::make_pair(true, false));
  EXPECT_FALSE(state(41029).first);
  EXPECT_TRUE(state(40055).first);
  s.personal = false;
  EXPECT_EQ(state(40149), std::make_pair(true, true));
  EXPECT_TRUE(state(41029).first);
  EXPECT_FALSE(state(40055).first);
  // The selection and anySendable are still set here, so losing the line information alone has to
  // disable both send commands.
  s.send.lineInfo = 0;
  EXPECT_FALSE(state(42066).first);
  EXPECT_FALSE(state(42067).first);
  s.targetOfApp = 2;
  EXPECT_FALSE(state(40090).first);
  s.targetOfApp = 0;
  s.addressMode = 1;
  EXPECT_EQ(state(40094), std::make_pair(true, true));
  EXPECT_FALSE(AddressListCommandState(99999, s, &enabled, &checked));
}

// The returned row counts from 1, with 0 for an id that is no kana item. Row 12 is found with an
// empty kana, so callers must tell a miss by the 0 and not by the text.
TEST(AddressListKana, ItemsAndTabsFindTheirRows) {
  std::string kana;
  EXPECT_EQ(AddressKanaOfItem(40134, &kana), 2);
  EXPECT_EQ(kana, Sj("け"));
  EXPECT_EQ(AddressKanaOfItem(40085, &kana), 10);
  EXPECT_EQ(kana, Sj("わ"));
  EXPECT_EQ(AddressKanaOfItem(1030, &kana), 11);
  EXPECT_EQ(kana, Sj("Ａ"));
  EXPECT_EQ(AddressKanaOfItem(1032, &kana), 12);
  EXPECT_EQ(kana, "");
  EXPECT_EQ(AddressKanaOfItem(12345, &kana), 0);
  EXPECT_EQ(AddressRowOfTab(1021), 8);
  EXPECT_EQ(AddressKanaItems(8).size(), 3u);
  int items = 0;
  for (int r = 1; r <= 10; ++r) {
    items += static_cast<int>(AddressKanaItems(r).size());
    // The item nearest to the tab is the row's first kana, where a click jumps.
    EXPECT_EQ(AddressKanaItems(r).back().id, AddressKanaRow(r).firstKana) << r;
  }
  // Covers rows 1 to 10 only; an item lost from one row or listed in two changes the total.
  EXPECT_EQ(items, 45);
}

// A dictionary of three addresses: one code each, one address with two.
class CFakeLookup : public IZipLookup {
 public:
  // Codes are given with a hyphen, while KnowsCode expects bare digits, so the batch has to
  // convert before asking. An unknown address gives an empty list, and 本町 gives two codes to stand
  // for an ambiguous one.
  std::vector<std::string> CodesOf(std::string_view address) override {
    if (address == Sj("東京都千代田区丸の内")) return {"100-0005"};
    if (address == Sj("大阪府大阪市北区梅田")) return {"530-0001"};
    if (address == Sj("本町")) return {"111-1111", "222-2222"};
    return {};
  }
  bool KnowsCode(std::string_view code) override {
    // 9999999 is known here but belongs to no address above, which lets a test store a code that
    // exists and is still wrong for its address.
    return code == "1000005" || code == "5300001" || code == "1111111" || code == "9999999";
  }
};

// Each address is decided separately, and Count adds up the two decisions. A stored code is
// replaced only if it is known and differs: 999-9999 gives way to 100-0005, but 530-8611 is not in
// the lookup and stays, even though the address has the single match 530-0001. Two matches or none
// write nothing.
TEST(AddressListZipBatch, WritesOnlyUniqueMatchesAndKeepsUnknownStoredCodes) {
  CFakeLookup lookup;
  struct Case {
    const char* personalAddress;
    const char* personalZip;
    const char* officeAddress;
    const char* officeZip;
    bool personal, office;
    int count;
  };
  const Case cases[] = {
      {"東京都千代田区丸の内", "", "大阪府大阪市北区梅田", "", true, true, 2},
      {"東京都千代田区丸の内", "100-0005", "", "", false, false, 0},   // already right
      {"東京都千代田区丸の内", "999-9999", "", "", true, false, 1},    // a known wrong code
      {"", "", "大阪府大阪市北区梅田", "530-8611", false, false, 0},   // an office's own code
      {"本町", "", "どこか", "", false, false, 0},                       // ambiguous, unknown
  };
  for (const Case& c : cases) {
    const CAddressZipChange z =
        AddressZipChange(lookup, Sj(c.personalAddress), c.personalZip, Sj(c.officeAddress), c.officeZip);
    EXPECT_EQ(z.personal, c.personal) << c.personalAddress << c.officeZip;
    EXPECT_EQ(z.office, c.office) << c.personalAddress << c.officeZip;
    EXPECT_EQ(z.Count(), c.count);
  }
  // The code to be written keeps the hyphen of the lookup's answer, the same form stored codes
  // have.
  const CAddressZipChange z = AddressZipChange(lookup, Sj("東京都千代田区丸の内"), "", "", "");
  EXPECT_EQ(z.personalZip, "100-0005");
  // With no failures the report is exactly the one sentence with the count; the sentence about
  // records that couldn't be written appears only with a second number above zero, here 2.
  EXPECT_EQ(AddressZipBatchReport(3, 0), "変換された件数は、3　件です。");
  EXPECT_NE(AddressZipBatchReport(3, 2).find("2　件のデータは書き込めませんでした"), std::string::npos);
}

}  // namespace
