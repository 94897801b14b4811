/*
 * Checks the rules that sort address readings into index tabs and decide which records belong to a
 * company, then the in-memory pages built on them. The rules take CP932 text, and a record's row
 * comes from the first two bytes of its reading. CAddressPages keeps one page per row and one for
 * the selected company, and ApplyChange updates both when a record is changed or deleted.
 */
#include "AddressPages.h"
#include "AddressRules.h"
#include "CodePage.h"

#include <gtest/gtest.h>

namespace {


TEST(AddressRules, TabsAndBoundsAreTheRowsKana) {
  const char* tabs[] = {"あ", "か", "さ", "た", "な", "は", "ま", "や", "ら", "わ", "ABC", "他"};
  for (int row = 0; row < kKanaRowCount; ++row) {
    EXPECT_EQ(KanaRow(row).tab, Sj(tabs[row])) << row;
  }
  // The bound is the Greek capital alpha, which looks like a Latin A but comes after the katakana
  // in CP932.
  EXPECT_EQ(std::string(KanaRow(9).upper), Sj("Α"));
  EXPECT_EQ(std::string(kOtherRowPass1Upper), Sj("亜"));
}

TEST(AddressRules, ReadingsFallIntoTheirRows) {
  // The row and the class are separate answers. Class 0 is kana, 1 Latin letters, 2 other
  // characters or an empty reading, and -1 kanji. Row 11 takes whatever fits no other row: a lone
  // "ｰ" is class 0 and still lands there. ヴ belongs to row 9 because its code follows ン.
  struct Case {
    const char* reading;
    int row;
    int cls;  // ClassifyReading
  } cases[] = {
      {"あべ", 0, 0},      {"ｶﾞｯｺｳ", 1, 0},   {"ァ", 0, 0},       {"きむら", 1, 0},
      {"ゾウ", 2, 0},       {"ﾀﾅｶ", 3, 0},      {"ぬま", 4, 0},     {"パク", 5, 0},
      {"みず", 6, 0},       {"ょう", 7, 0},     {"ロペス", 8, 0},   {"をか", 9, 0},
      {"ヴィラ", 9, 0},     {"ﾝ", 9, 0},        {"abe", 10, 1},     {"Ｚｏｏ", 10, 1},
      {"smith", 10, 1},     {"1ban", 11, 2},    {"１ばん", 11, 2},  {"(株)", 11, 2},
      {"αβ", 11, 2},      {"Яков", 11, 2},   {"", 11, 2},        {"亜紀", 11, -1},
      {"ｰ", 11, 0},
  };
  for (const auto& c : cases) {
    const std::string reading = Sj(c.reading);
    EXPECT_EQ(RowOfKey(ReadingKey(reading)), c.row) << c.reading;
    EXPECT_EQ(ClassifyReading(reading), c.cls) << c.reading;
  }
}

TEST(AddressRules, KeyIsTheFirstTwoBytes) {
  // Two bytes are one full-width character or two half-width ones.
  EXPECT_EQ(ReadingKey(Sj("かきく")), Sj("か"));
  EXPECT_EQ(ReadingKey("abc"), "ab");
  EXPECT_EQ(ReadingKey("a"), "a");
  EXPECT_EQ(ReadingKey(""), "");
}

TEST(AddressRules, LinesJoinAndFlatten) {
  // Both functions turn CR LF into one space, and a CR at the very end into a space. JoinLines
  // does the latter only when the text holds an LF somewhere, so "a\rb\r" comes back unchanged
  // from it but not from FlattenLines. A CR in the middle without an LF stays in both.
  struct Case {
    const char* text;
    const char* joined;
    const char* flat;
  } cases[] = {
      {"03-1234\r\n5678", "03-1234 5678", "03-1234 5678"},
      {"a\r\nb\r\n", "a b ", "a b "},
      {"a\nb", "a\nb", "a\nb"},              // a lone LF stays
      {"a\rb\r", "a\rb\r", "a\rb "},         // no LF: JoinLines leaves it
      {"a\rb\n\r", "a\rb\n ", "a\rb\n "},    // a CR at the very end
  };
  for (const auto& c : cases) {
    EXPECT_EQ(JoinLines(c.text), c.joined) << c.text;
    EXPECT_EQ(FlattenLines(c.text), c.flat) << c.text;
  }
}

TEST(AddressRules, ListCellTextCutsOnACharacterBoundary) {
  const std::string kanji = Sj("漢");
  // The cell holds at most 256 bytes. After 255 letters the kanji would need bytes 255 and 256, so
  // it is dropped whole; after 254 it just fits and the "zz" behind it is cut.
  std::string across(255, 'a');
  across += kanji;  // bytes 255 and 256
  EXPECT_EQ(ListCellText(across), std::string(255, 'a'));
  std::string fits(254, 'a');
  fits += kanji;
  EXPECT_EQ(ListCellText(fits + "zz"), fits);
  EXPECT_EQ(ListCellText(""), "");
}

TEST(AddressRules, CompanyMembership) {
  // Names must match byte for byte, so a trailing space is enough to make another company.
  // Readings are compared only when both sides have one; an empty reading on either side matches.
  struct Case {
    const char* name;
    const char* reading;
    const char* selName;
    const char* selReading;
    bool member;
  } cases[] = {
      {"山田商事", "ﾔﾏﾀﾞ", "山田商事", "ﾔﾏﾀﾞ", true},
      {"山田商事", "", "山田商事", "ﾔﾏﾀﾞ", true},
      {"山田商事", "ﾔﾏﾀﾞ", "山田商事", "", true},
      {"山田商事", "ﾔﾏﾀﾞｼｮｳｼﾞ", "山田商事", "ﾔﾏﾀﾞ", false},
      {"山田商事 ", "ﾔﾏﾀﾞ", "山田商事", "ﾔﾏﾀﾞ", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsCompanyMember(Sj(c.name), Sj(c.reading), Sj(c.selName), Sj(c.selReading)), c.member)
        << c.name << "/" << c.reading;
  }
  EXPECT_TRUE(IsBlankCompanyName(Sj(" 　 ")));
  EXPECT_TRUE(IsBlankCompanyName(""));
  EXPECT_FALSE(IsBlankCompanyName(Sj("　株")));
}

// Pages with entries: kana row さ (2) holds ids 10..14, the company page 12 and 30.
CAddressPages Loaded() {
  CAddressPages pages;
  for (uint32_t id = 10; id <= 14; ++id) {
    AddressEntry e;
    e.id = id;
    e.columns[0] = "c" + std::to_string(id);
    pages.Page(2).Append(e);
  }
  // Id 13 is in both the row page and the company page, at positions 3 and 0; id 30 is only in the
  // company page. The cases for ApplyChange rely on these positions.
  for (uint32_t id : {13u, 30u}) {
    AddressEntry e;
    e.id = id;
    pages.Page(kCompanyPage).Append(e);
  }
  pages.selectedCompanyName = "Co";
  pages.selectedCompanyReading = "ko";
  return pages;
}

TEST(AddressPages, ApplyChangeDecidesWhereARecordGoes) {
  RecordKeys sameRow{"s", {0, 0, 0}, "Co", "ko", 2};
  RecordKeys otherRow{"k", {0, 0, 0}, "Co", "", 1};
  RecordKeys otherCompany{"s", {0, 0, 0}, "Other", "ko", 2};
  RecordKeys noCompany{"s", {0, 0, 0}, "", "", 2};
  // In code, the tens digit is 1 when the record stays in the company page and 2 when it does not.
  // The units digit is 1 when it stays in its row, 3 when it moves to another row and 2 when it is
  // in no row page afterwards. Moving id 13 to row 1 within the same company thus gives 13. The
  // positions are those before the change, with -1 for not found.
  struct Case {
    int mode;
    uint32_t id;
    const RecordKeys* keys;
    int loadedCategory;
    int code, row, pos, companyPos, newRow;
    int kanaLeft, companyLeft;
  } cases[] = {
      {3, 13, nullptr, 0, 22, 2, 3, 0, -1, 4, 1},       // deleted: both entries go
      {1, 13, &sameRow, 0, 11, 2, 3, 0, 2, 5, 2},       // stays everywhere
      {1, 13, &otherRow, 0, 13, 2, 3, 0, 1, 4, 2},      // moved rows, same company
      {1, 13, &otherCompany, 0, 21, 2, 3, 0, 2, 5, 1},  // left the company
      {1, 13, &noCompany, 0, 21, 2, 3, 0, 2, 5, 1},
      {1, 13, &sameRow, 5, 12, 2, 3, 0, 2, 4, 2},       // not in the loaded category
      {1, 99, &sameRow, 0, 22, -1, -1, -1, 2, 5, 2},    // in no page
  };
  for (const auto& c : cases) {
    // Each case needs its own pages, since ApplyChange removes entries from them.
    CAddressPages pages = Loaded();
    pages.loadedCategory = c.loadedCategory;
    int row, pos, companyPos, newRow;
    EXPECT_EQ(pages.ApplyChange(c.mode, c.id, c.keys, &row, &pos, &companyPos, &newRow), c.code)
        << "case code " << c.code;
    EXPECT_EQ(row, c.row);
    EXPECT_EQ(pos, c.pos);
    EXPECT_EQ(companyPos, c.companyPos);
    EXPECT_EQ(newRow, c.newRow);
    EXPECT_EQ(pages.Page(2).count, c.kanaLeft);
    EXPECT_EQ(pages.Page(2).columns[0].size(), static_cast<size_t>(c.kanaLeft));
    EXPECT_EQ(pages.Page(kCompanyPage).count, c.companyLeft);
  }
}

TEST(AddressPages, RemovingKeepsTheArraysParallel) {
  CAddressPages pages = Loaded();
  AddressListPage& page = pages.Page(2);
  page.Remove(1);  // id 11
  EXPECT_EQ(page.ids, (std::vector<uint32_t>{10, 12, 13, 14}));
  EXPECT_EQ(page.columns[0], (std::vector<std::string>{"c10", "c12", "c13", "c14"}));
  // Appending leaves this column without cells, so Remove has to work with columns shorter than
  // ids.
  EXPECT_TRUE(page.columns[20].empty());
  EXPECT_EQ(page.Find(14), 3);
  page.Clear();
  EXPECT_EQ(page.count, 0);
  EXPECT_EQ(page.Find(10), -1);
}

}  // namespace
