#include "CodePage.h"
#include "ReadingCollation.h"

#include <gtest/gtest.h>

namespace {


int Sign(int v) { return (v > 0) - (v < 0); }

TEST(ReadingCollation, FoldsKanaFormsWidthsAndCase) {
  struct Case {
    const char* a;
    const char* b;
    int order;  // sign of CompareReading(a, b)
  } cases[] = {
      {"がっこう", "ガッコウ", 0},
      {"がっこう", "ｶﾞｯｺｳ", 0},
      {"がっこう", "かつこう", 0},
      {"ぱぴぷぺぽ", "ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ", 0},
      {"ゃゅょゎぁ", "ヤユヨワア", 0},
      {"abc", "ABC", 0},
      {"abc", "ａｂｃ", 0},
      {"abc", "ＡＢＣ", 0},
      {"ABC", "あ", -1},     // Ａ (0x8260) sorts below あ (0x82A0)
      {"", "あ", -1},        // the empty reading first
      {"あ", "ああ", -1},
      {"ｳﾞ", "う", 1},       // the mark after ｳ stays and compares as ゛
      {"ｳﾞ", "う゛", 0},
      {"ヴ", "わ", 1},       // ヴ keeps its code, after every folded kana: row わ
      {"ヴ", "ん", 1},
      {"ｦ", "を", 0},
      {"ﾝ", "ん", 0},
      {"α", "Α", 0},         // Greek and Cyrillic small letters fold to capitals
      {"ф", "Ф", 0},
      {"я", "Я", 0},
      {"~", "～", 0},
      {"\\", "￥", 0},
      {"亜", "あ", 1},
  };
  for (const auto& c : cases) {
    const std::string a = Sj(c.a), b = Sj(c.b);
    EXPECT_EQ(Sign(CompareReading(a.c_str(), b.c_str())), c.order) << c.a << " / " << c.b;
    EXPECT_EQ(Sign(CompareReading(b.c_str(), a.c_str())), -c.order) << c.b << " / " << c.a;
  }
}

TEST(ReadingCollation, ALoneLeadByteAtTheEndCountsAsTheEnd) {
  const std::string base = Sj("かき");
  const std::string cut = base + "\x82";
  EXPECT_EQ(CompareReading(cut.c_str(), base.c_str()), 0);
  const char* p = cut.c_str();
  NextReadingCode(&p);
  NextReadingCode(&p);
  EXPECT_EQ(NextReadingCode(&p), 0);
  EXPECT_EQ(NextReadingCode(&p), 0);  // never past the terminator
  EXPECT_EQ(*p, '\0');
}

TEST(ReadingCollation, EveryHalfWidthKanaFoldsLikeItsHiragana) {
  // Each half-width kana ｱ..ﾝ against its hiragana, through the converter's
  // own mapping of the full-width katakana.
  const char* half = "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜﾝｦｧｨｩｪｫｬｭｮｯ";
  const char* hira = "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわんをあいうえおやゆよつ";
  const std::string h = Sj(half), k = Sj(hira);
  const char* ph = h.c_str();
  const char* pk = k.c_str();
  for (;;) {
    const int a = NextReadingCode(&ph);
    const int b = NextReadingCode(&pk);
    ASSERT_EQ(a, b) << "at half-width byte " << (ph - h.c_str());
    if (a == 0) break;
  }
}

TEST(ReadingCollation, ControlBytesSortBelowEverySign) {
  const char tab[] = "\t";
  EXPECT_LT(CompareReading(tab, " "), 0);
  const char* p = tab;
  EXPECT_EQ(NextReadingCode(&p), 0x1009);
}

}  // namespace
