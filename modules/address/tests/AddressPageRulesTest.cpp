/*
 * Checks the byte-level text rules behind the address pages by calling free functions directly,
 * with no window or database. Japanese literals go through Sj first, so offsets and limits count
 * CP932 bytes: two for a full-width character, one for a half-width kana. Functions that edit in
 * place are checked for their answer and for the text they leave behind.
 */
#include "AddressPageRules.h"
#include "CodePage.h"

#include <gtest/gtest.h>

namespace {


TEST(AddressPageRules, AnEmptyCompanyTakesTheReading) {
  EXPECT_EQ(OfficeSaveName("", Sj("ﾔﾏﾀﾞ")), Sj("ﾔﾏﾀﾞ"));
  EXPECT_EQ(OfficeSaveName(Sj("山田"), Sj("ﾔﾏﾀﾞ")), Sj("山田"));
  EXPECT_EQ(OfficeSaveName("", ""), "");
}

TEST(AddressPageRules, ReadingCharactersAreCheckedOneByOne) {
  // invalidAt is the byte offset of the first refused character, or -1 when the whole reading
  // passes. In "やま田" the two kana fill bytes 0 to 3, so the kanji is reported at 4. Half-width
  // letters, digits, spaces and the half-width middle dot are refused too, while full-width ones
  // like Ａ and １ pass.
  struct Case {
    const char* reading;
    int invalidAt;
  } cases[] = {
      {"ﾔﾏﾀﾞｰ", -1}, {"やまだ", -1}, {"ヤマダ", -1}, {"ＡＢＣ１", -1}, {"αя", -1},
      {"やま田", 4},  {"ﾔﾏ a", 2},    {"1ﾔ", 0},      {"ﾔ･", 1},        {"ﾔ ", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FirstInvalidReadingChar(Sj(c.reading)), c.invalidAt) << c.reading;
  }
  // 0x889F is the first kanji (亜); the character before it passes.
  EXPECT_EQ(FirstInvalidReadingChar("\x88\x9E"), -1);
  EXPECT_EQ(FirstInvalidReadingChar("\x88\x9F"), 0);
}

TEST(AddressPageRules, TheReadingCutNeverSplitsACharacter) {
  EXPECT_EQ(CutReading(Sj("やまだやまだやまだ")), Sj("やまだやまだやま"));  // 18 -> 16 bytes
  // The leading "a" shifts the kana to odd offsets, so the eighth would fill bytes 15 and 16. It
  // is dropped whole, leaving 15 bytes instead of 16.
  const std::string odd = "a" + Sj("やまだやまだやまだ");                      // a kana across 16
  EXPECT_EQ(CutReading(odd), "a" + Sj("やまだやまだや"));
  EXPECT_EQ(CutReading(Sj("ﾔﾏﾀﾞﾀﾛｳ")), Sj("ﾔﾏﾀﾞﾀﾛｳ"));
}

TEST(AddressPageRules, BirthdaysEncodeDecodeAndCheck) {
  // Zero means a part is not set. The stored form has fixed columns, four for the year and two
  // each for month and day, with spaces for a missing part; with nothing set it is an empty
  // string, not eight spaces.
  struct Case {
    BirthdayParts parts;
    const char* stored;
  } cases[] = {
      {{1970, 3, 15}, "19700315"},
      {{0, 3, 15}, "    0315"},
      {{2000, 0, 0}, "2000    "},
      {{0, 0, 0}, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeBirthday(c.parts), c.stored);
    EXPECT_EQ(DecodeBirthday(c.stored), c.parts) << c.stored;
  }
  // A malformed stored text shows its non-digit parts empty.
  EXPECT_EQ(DecodeBirthday("19x00315"), (BirthdayParts{0, 3, 15}));
  EXPECT_EQ(DecodeBirthday("197003"), (BirthdayParts{1970, 3, 0}));
  EXPECT_EQ(DecodeBirthday("19"), (BirthdayParts{}));
  EXPECT_EQ(BirthdayFieldText(3), "3");
  EXPECT_EQ(BirthdayFieldText(0), "");

  using F = BirthdayField;
  // Each field is judged by its own share of the date. An impossible 29 February 1999 fails all
  // three, but month 13 fails only Month. Without a year 29 February is allowed, and a year
  // without a month makes Month the invalid field.
  struct Check {
    F field;
    BirthdayParts parts;
    bool valid;
  } checks[] = {
      {F::Year, {2000, 2, 29}, true},  {F::Day, {2000, 2, 29}, true},
      {F::Year, {1900, 1, 1}, false},  {F::Year, {1999, 2, 29}, false},
      {F::Day, {1999, 2, 29}, false},  {F::Month, {1999, 2, 29}, false},
      {F::Month, {0, 2, 29}, true},    {F::Day, {0, 3, 15}, true},
      {F::Month, {0, 13, 1}, false},   {F::Day, {0, 13, 1}, true},
      {F::Day, {0, 4, 31}, false},     {F::Day, {0, 0, 31}, true},
      {F::Day, {0, 0, 32}, false},     {F::Year, {2100, 1, 1}, false},
      {F::Year, {1901, 0, 0}, true},   {F::Month, {1901, 0, 0}, false},
  };
  for (const auto& c : checks) {
    EXPECT_EQ(IsValidBirthdayField(c.field, c.parts), c.valid)
        << static_cast<int>(c.field) << " " << c.parts.year << "-" << c.parts.month << "-" << c.parts.day;
  }
}

TEST(AddressPageRules, DigitTypingClearsOrAdvances) {
  EXPECT_EQ(CheckDigitTyping("197", 4), DigitTyping::Stay);
  EXPECT_EQ(CheckDigitTyping("1970", 4), DigitTyping::Advance);
  EXPECT_EQ(CheckDigitTyping("1", 2), DigitTyping::Stay);
  EXPECT_EQ(CheckDigitTyping("12", 2), DigitTyping::Advance);
  EXPECT_EQ(CheckDigitTyping("1a", 2), DigitTyping::Clear);
  // The full-width digit is two bytes long, which equals the field width, yet it clears the field
  // instead of advancing.
  EXPECT_EQ(CheckDigitTyping(Sj("１"), 2), DigitTyping::Clear);
}

TEST(AddressPageRules, FreeItemLabelsAreCutTo17Bytes) {
  EXPECT_EQ(FreeItemLabel(std::string(27, 'x')), std::string(17, 'x'));
  EXPECT_EQ(FreeItemLabel(Sj("あいうえおかきくけこさしすせ")), Sj("あいうえおかきく"));  // 28 -> 16
  EXPECT_EQ(FreeItemLabel(Sj("ﾌﾘｰ1")), Sj("ﾌﾘｰ1"));
}

TEST(AddressPageRules, EnterInsertsOnlyWhenTheResultFits) {
  std::string text = "ab";
  EXPECT_TRUE(InsertLineBreak(text, 1, 1));
  EXPECT_EQ(text, "a\r\nb");
  std::string sel = "abcd";
  EXPECT_TRUE(InsertLineBreak(sel, 1, 3));  // replaces the selection
  EXPECT_EQ(sel, "a\r\nd");
  std::string full(1022, 'x');
  EXPECT_TRUE(InsertLineBreak(full, 0, 0));  // 1024 exactly
  EXPECT_EQ(full.size(), 1024u);
  std::string over(1023, 'x');
  EXPECT_FALSE(InsertLineBreak(over, 5, 5));  // would be 1025
  EXPECT_EQ(over.size(), 1023u);
}

TEST(AddressPageRules, AFoundAddressIsAppendedOnlyWithinTheLimit) {
  std::string field(1000, 'a');
  // 1000 and 30 bytes do not fit together; the field is left as it was, not filled with part of
  // the address.
  EXPECT_FALSE(AppendAddress(field, std::string(30, 'b')));
  EXPECT_EQ(field.size(), 1000u);
  std::string shortField = Sj("本社:");
  EXPECT_TRUE(AppendAddress(shortField, Sj("東京都中央区銀座")));
  EXPECT_EQ(shortField, Sj("本社:東京都中央区銀座"));
}

}  // namespace
