// The document list's plain decisions, as tables.
#include "CodePage.h"
#include "PIMTime.h"
#include "RivmelRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(RivmelRules, FiveTextsOfADocument) {
  const struct {
    CDocRecordFacts facts;
    std::vector<std::string> texts;
  } cases[] = {
      // A shortcut is listed without ".lnk"; its target decides the picture.
      {{"Report.lnk", "link", "C:\\pics\\trip.jpg", true, "2024/05/01", true, "2024/04/30"},
       {"Report", "Report", "link", "2024/05/01", "2024/04/30"}},
      {{"Plan.LNK", "link", "notes.txt", true, "2024/05/01", true, "2024/04/30"},
       {"Plan", "Plan", "link", "2024/05/01", ""}},
      // A text file shows no display date even when its record holds one.
      {{"memo.txt", "text", "", true, "2024/05/01", true, "2024/04/30"}, {"memo.txt", "memo.txt", "text", "2024/05/01", ""}},
      {{"scan.BMP", "bmp", "", false, "", true, "2023/01/02"}, {"scan.BMP", "scan.BMP", "bmp", "", "2023/01/02"}},
      {{"a.upf", "upf", "", false, "", false, ""}, {"a.upf", "a.upf", "upf", "", ""}},
      // PNG and GIF are pictures like the rest.
      {{"shot.png", "png", "", true, "2024/05/01", true, "2024/04/30"}, {"shot.png", "shot.png", "png", "2024/05/01", "2024/04/30"}},
  };
  for (const auto& c : cases) EXPECT_EQ(DocTexts(c.facts), c.texts) << c.facts.fileName;
  EXPECT_EQ(DocDateText(CPIMTime(2024, 3, 7, 10, 0, 0)), "2024/03/07");
}

TEST(RivmelRules, SettingsDefaultsGoTogether) {
  const struct {
    bool hasState;
    int32_t state;
    bool hasAll;
    int32_t all;
    bool hasPicture;
    int32_t picture;
    int filter, allMode, pictureMode, current;
  } cases[] = {
      {false, 0, false, 0, false, 0, 0, 1, 0, 1},      // nothing stored: report, all documents
      {true, 1, false, 0, false, 0, 1, 1, 1, 1},       // pictures only, no picture mode: report
      {true, 1, true, 150, false, 0, 1, 1, 1, 1},      // the all-mode default goes with it
      {true, 1, true, 100, true, 150, 1, 100, 150, 150},
      {true, 0, false, 0, true, 100, 0, 1, 100, 1},
      {true, 0, true, 7, true, 100, 0, 1, 100, 1},     // no mode: the default
      {true, 2, true, 0, true, 0, 0, 0, 0, 0},         // no filter: all documents
  };
  for (const auto& c : cases) {
    const CDocViewSettings s = DocSettingsFromStored(c.hasState, c.state, c.hasAll, c.all, c.hasPicture, c.picture);
    EXPECT_EQ(s.filter, c.filter);
    EXPECT_EQ(s.allMode, c.allMode);
    EXPECT_EQ(s.pictureMode, c.pictureMode);
    EXPECT_EQ(s.CurrentMode(), c.current);
  }
}

TEST(RivmelRules, SortFlipsAndComparesBytes) {
  CDocSortState s;  // opened: column 1, descending
  s = DocSortClick(s, 1);
  EXPECT_EQ(s.direction, 1);  // the first click on the name sorts ascending
  s = DocSortClick(s, 1);
  EXPECT_EQ(s.direction, 0);
  s = DocSortClick(s, 3);
  EXPECT_EQ(s.column, 3);
  EXPECT_EQ(s.direction, 1);

  // Plain unsigned bytes: a CP932 lead byte sorts after ASCII; half-width
  // katakana (0xB1) before double-byte kanji (0x95).
  const std::string kana = Utf8ToCp932("ｱ"), kanji = Utf8ToCp932("表");
  EXPECT_TRUE(DocSortBefore("Z", kana, 1));
  EXPECT_TRUE(DocSortBefore(kanji, kana, 1));
  EXPECT_FALSE(DocSortBefore(kanji, kana, 0));
  EXPECT_TRUE(DocSortBefore("2024/01/02", "2024/01/10", 1));
  EXPECT_FALSE(DocSortBefore("a", "a", 1));
  EXPECT_FALSE(DocSortBefore("a", "a", 0));
}

TEST(RivmelRules, FitColumns) {
  const int F = 18 + 65 + 65, N = 130;
  const struct {
    int W, T, w1, w2, name, type;
  } cases[] = {
      {F + N + 85 + 10, 85, N, 85, N + 5, 85 + 5},
      {F + N + 85 + 11, 85, N, 85, N + 6, 85 + 5},
      {F + N + 85, 85, N, 85, N, 85},
      {F + N + 85 + 20, 85, 100, 85, N + 10, 85 + 10},  // a narrow name grows to N, then both share the rest
      {F + N + 85 + 40, 85, 400, 400, N + 20, 85 + 20},  // overflow with room for both
      {F + N + 50, 85, 300, 300, N - 35, 85},            // overflow, R - N = 50 <= 85
      {F + N + 100, 120, 300, 300, N, 100},              // overflow, R - N - T <= 0 < R - N - 85
      {F + 40, 85, 300, 300, 0, 85},                     // narrower than the fixed columns and 85
  };
  for (const auto& c : cases) {
    const CDocColumnWidths w = DocFitColumns(c.W, F, N, c.T, c.w1, c.w2);
    EXPECT_EQ(w.name, c.name) << c.W;
    EXPECT_EQ(w.type, c.type) << c.W;
  }
}

TEST(RivmelRules, PicturePoint) {
  const struct {
    int dx, dy, S;
    bool inside;
    int x, y;
  } cases[] = {{48, 48, 96, true, 480, 360}, {96, 96, 96, true, 960, 720}, {0, 0, 96, true, 0, 0},
               {-1, 10, 96, false, 0, 0},    {97, 10, 96, false, 0, 0},    {10, 97, 96, false, 0, 0},
               {16, 16, 32, true, 480, 360}};
  for (const auto& c : cases) {
    int x = -5, y = -5;
    EXPECT_EQ(DocPicturePoint(c.dx, c.dy, c.S, 960, 720, &x, &y), c.inside);
    if (c.inside) {
      EXPECT_EQ(x, c.x);
      EXPECT_EQ(y, c.y);
    }
  }
  // Single-precision ratios, truncated: 1000 / 96 as a float times 95.
  int x = 0, y = 0;
  ASSERT_TRUE(DocPicturePoint(95, 1, 96, 1000, 1000, &x, &y));
  EXPECT_EQ(x, 989);
}

TEST(RivmelRules, NameCheckByWholeCharacters) {
  const struct {
    std::string name;
    int answer;
  } cases[] = {
      {Utf8ToCp932("表.txt"), 0},  // second byte 0x5C
      {Utf8ToCp932("ソ.txt"), 0},  // second byte 0x5C
      {"a\\b.txt", 787}, {"a/b", 787}, {"a;b", 787}, {"a:b", 787}, {"a*b", 787}, {"a?b", 787},
      {"a,b", 787},      {"a<b", 787}, {"a>b", 787}, {"a\"b", 787}, {"a|b", 787}, {"", 888},
      {"plain name.doc", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(DocNameCheck(c.name), c.answer) << Cp932ToUtf8(c.name);
}

TEST(RivmelRules, LongNamesAreCutAtWholeCharacters) {
  const std::string shortName(258, 'a');
  EXPECT_EQ(DocCutName(shortName, 40), shortName);
  // 11-byte folder: 242 bytes of name are room; after 'x' the double-byte
  // characters fill 241, and a 242nd byte would split the next one.
  std::string name = "x";
  while (name.size() < 300) name += Utf8ToCp932("表");
  const std::string cut = DocCutName(name, 11);
  EXPECT_EQ(cut.size(), 241u);
  EXPECT_EQ(cut, name.substr(0, 241));
  const std::string ascii(300, 'b');
  EXPECT_EQ(DocCutName(ascii, 11).size(), 242u);
}

TEST(RivmelRules, SendRule) {
  const struct {
    CDocSendFacts f;
    bool before;
    bool selected, all;
  } cases[] = {
      {{1, 0, 0, 0, 0, true, true}, true, true, false},
      {{1, 4, 0, 1, 0, true, true}, true, false, false},
      {{1, 0, 0, 0, 0, false, true}, true, false, false},
      {{3, 0, 1, 0, 0, true, true}, false, true, true},
      {{3, 0, 0, 1, 1, false, true}, false, false, true},
      {{3, 0, 1, 0, 1, true, true}, true, false, false},
      {{2, 0, 1, 1, 0, true, true}, true, false, false},
      {{5, 0, 0, 0, 0, true, true}, true, true, true},   // larger targets keep the state
      {{5, 4, 0, 1, 1, true, true}, true, false, false},  // but the last rule still applies
      {{3, 4, 0, 1, 1, true, true}, true, false, false},
  };
  for (const auto& c : cases) {
    bool selected = c.before, all = c.before;
    DocSendState(c.f, &selected, &all);
    EXPECT_EQ(selected, c.selected) << c.f.target;
    EXPECT_EQ(all, c.all) << c.f.target;
  }
}

}  // namespace
