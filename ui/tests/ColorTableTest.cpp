/*
 * Checks the palette table entry by entry and the routine that fills a palette from it. Each entry
 * pairs a profile key with a default colour, where -1 stands for no default; the first three tests
 * fix keys and defaults, and the last runs BuildPalette with a fake profile reader. An entry
 * without a default must be left as the caller had it.
 */
#include "ColorTable.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

TEST(ColorTable, NamedKeysAndTheirDefaults) {
  struct Case {
    int entry;
    const char* key;
    int32_t color;
  };
  const Case cases[] = {
      {10, "MonthColor01", 0xFF66FF}, {15, "MonthColor06", 0xCCCC32}, {21, "MonthColor12", 0xFF99CC},
      {22, "DayAMColor", 0x99FFFF},   {23, "DayPMColor", 0xFFCCFF},   {24, "AddressBusinessColor", 0xFFCCCC},
      {25, "AddressPrivateColor", 0x99FF99}, {57, "AddressEtcColor", 0x808000},
      {56, "palID_56", 0x00CEFF},     {58, "palID_58", -1},           {0, "palID_0", -1},
      {70, "palID_70", 0xCEB0C6},     {229, "palID_229", 0x400040},   {230, "palID_230", -1},
      {255, "palID_255", -1},         {199, "palID_199", 0x80FFFF},   {192, "palID_192", 0x100C14},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    EXPECT_STREQ(palColorTable[c.entry].key, c.key);
    EXPECT_EQ(palColorTable[c.entry].color, c.color);
  }
}

// Entries 10 to 25 and 57 carry names of their own and are skipped; their neighbours 9, 26, 56 and
// 58 must follow the number rule.
TEST(ColorTable, EveryOtherEntryIsKeyedByItsNumber) {
  for (int n = 0; n < kPalColorCount; ++n) {
    if ((n >= 10 && n <= 25) || n == 57) continue;
    EXPECT_EQ(std::string(palColorTable[n].key), "palID_" + std::to_string(n));
  }
}

TEST(ColorTable, EntriesWithoutDefault) {
  for (int n = 0; n < kPalColorCount; ++n) {
    // The equality works both ways: a default added inside these ranges fails, and so does one
    // lost outside them.
    const bool none = n <= 9 || (n >= 58 && n <= 69) || n >= 230;
    EXPECT_EQ(palColorTable[n].color == -1, none) << n;
  }
}

TEST(ColorTable, PaletteTakesProfileColoursAndLeavesEntriesWithoutDefault) {
  std::map<std::string, int32_t> profile = {{"MonthColor01", 0x123456}, {"palID_100", 0x0000FF},
                                            {"palID_5", 0x111111}, {"palID_240", 0x222222}};
  std::string sections;
  auto read = [&](const char* section, const char* key, int32_t def) {
    sections = section;
    const auto it = profile.find(key);
    // An absent key gives back the default passed in, which is how entry 11 ends up with its table
    // colour.
    return it == profile.end() ? def : it->second;
  };
  COLORREF palette[kPalColorCount];
  // A marker colour that shows afterwards which entries were not written.
  for (auto& c : palette) c = 0xABCDEF;

  const int set = BuildPalette(read, palette);

  EXPECT_EQ(sections, "Main");
  EXPECT_EQ(palette[10], 0x123456u);   // from the profile
  EXPECT_EQ(palette[11], 0x9999CCu);   // the default
  EXPECT_EQ(palette[100], 0x0000FFu);
  EXPECT_EQ(palette[5], 0xABCDEFu);    // no default: untouched even with a profile value
  EXPECT_EQ(palette[58], 0xABCDEFu);
  EXPECT_EQ(palette[240], 0xABCDEFu);
  int withDefault = 0;
  // The profile values for entries 5 and 240 must not raise the returned count, as neither has a
  // default.
  for (int n = kPalProfileFirst; n <= kPalProfileLast; ++n) withDefault += palColorTable[n].color != -1;
  EXPECT_EQ(set, withDefault);
}
