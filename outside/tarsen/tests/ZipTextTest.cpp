#include "CodePage.h"
#include "ZipText.h"

#include <QString>
#include <gtest/gtest.h>

namespace {
}

TEST(ZipText, ParseZipDigitsAcceptsTheTypedForms) {
  struct Case {
    const char* typed;
    const char* digits;
  } cases[] = {
      {"1040061", "1040061"},
      {"104-0061", "1040061"},
      {"１０４－００６１", "1040061"},
      {"〒104-0061", "1040061"},
      {"〒 １０４ー００６１ ", "1040061"},
      {"104", "104"},
      {"10406", "10406"},
      {"1234", ""},       // neither 3, 5 nor 7 digits
      {"12345678", ""},
      {"-1040061", ""},   // a hyphen only between digits
      {"104〒0061", ""},  // the mark only in front
      {"104a0061", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseZipDigits(Sj(c.typed)), c.digits) << c.typed;
  }
}

TEST(ZipText, FormatZipCodeKeepsLeadingZeros) {
  EXPECT_EQ(FormatZipCode(1040061), "104-0061");
  EXPECT_EQ(FormatZipCode(600000), "060-0000");
}

TEST(ZipText, NormalizeAddressFoldsWidthsAndBlanks) {
  struct Case {
    const char* typed;
    const char* normal;
  } cases[] = {
      {"東京都 中央区　銀座4-6-16", "東京都中央区銀座４－６－１６"},
      {"ｶﾞｰﾃﾞﾝﾋﾙｽﾞ", "ガーデンヒルズ"},
      {"ﾊﾟｰｸﾀﾜｰ", "パークタワー"},
      {"ｳﾞｨﾗ", "ヴィラ"},
      {"Abc\r\n(1)", "Ａｂｃ（１）"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NormalizeAddress(Sj(c.typed)), Sj(c.normal)) << c.typed;
  }
}

// Every half-width katakana, alone and with a joining voicing mark, must land
// where Unicode's compatibility folding puts it. Pairs that Unicode does not
// join into one character, and marks with no CP932 form, are left to the rows above.
TEST(ZipText, HalfWidthKanaMatchUnicodeFolding) {
  int checked = 0;
  for (int b = 0xA1; b <= 0xDF; ++b) {
    for (const char* mark : {"", "\xDE", "\xDF"}) {
      const std::string half = std::string(1, static_cast<char>(b)) + mark;
      const QString folded = FromCp932(half).normalized(QString::NormalizationForm_KC);
      bool ok = false;
      const std::string expected = ToCp932(folded, &ok);
      if (!ok || folded.size() != 1) {
        continue;
      }
      EXPECT_EQ(NormalizeAddress(half), expected) << std::hex << b << (*mark ? " + mark" : "");
      ++checked;
    }
  }
  EXPECT_GT(checked, 80);  // every base kana and the voiced forms were compared
}
