// Wrapping and cutting CP932 text with a fake measurer: every byte is 10
// units wide, so a two-byte character is 20.
#include "CodePage.h"
#include "TextFit.h"
#include "TextMeasure.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace textfit;

// Width grows evenly with the byte count, so expected cuts can be worked out by hand.
class CPerByte : public CTextMeasure {
 public:
  int GetTextWidth(std::string_view text) const override { return 10 * static_cast<int>(text.size()); }
  int GetTextHeight() const override { return 10; }
};

const CPerByte kMeasure;
const std::string kA = "\x82\xA0";  // あ

// Takes the count first and then fetches each line by index, so a disagreement between GetLineCnt
// and GetStrSingleLineData shows up as missing or extra lines.
std::vector<std::string> Lines(const std::string& text, int width) {
  std::vector<std::string> lines;
  const int n = GetLineCnt(text, width, kMeasure);
  for (int i = 0; i < n; ++i) lines.push_back(GetStrSingleLineData(text, i, width, kMeasure));
  return lines;
}

// A line keeps its CR LF, and a text ending in CR LF has one more, empty line after it; an empty
// text has no line.
TEST(TextFit, LinesEndAtCrLfAndAtTheWidth) {
  EXPECT_EQ(Lines("AB\r\nCD", 1000), (std::vector<std::string>{"AB\r\n", "CD"}));
  EXPECT_EQ(Lines("AB\r\nCD\r\n", 1000), (std::vector<std::string>{"AB\r\n", "CD\r\n", ""}));
  EXPECT_EQ(GetLineCnt("", 100, kMeasure), 0);
  // A line reaching the width exactly wraps.
  EXPECT_EQ(Lines("ABCD", 30), (std::vector<std::string>{"AB", "CD"}));
  // Three bytes measure 30, which is below 31, so they stay together; at width 30 they would reach
  // it and only two fit.
  EXPECT_EQ(Lines("ABCD", 31), (std::vector<std::string>{"ABC", "D"}));
  // A lone CR or LF is an ordinary character.
  EXPECT_EQ(Lines("A\nB", 1000), (std::vector<std::string>{"A\nB"}));
  EXPECT_EQ(GetStrSingleLineData("AB\r\nCD", 2, 1000, kMeasure), "");
  std::string line = GetStrSingleLineData("AB\r\nCD", 0, 1000, kMeasure);
  CrLfToSpc(line);
  EXPECT_EQ(line, "AB ");
}

TEST(TextFit, ACharacterWiderThanTheWidthStillGetsItsLine) {
  EXPECT_EQ(Lines("ABC", 5), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(Lines(kA + kA, 15), (std::vector<std::string>{kA, kA}));
  // Even width 0 takes one character per line, so wrapping always moves forward.
  EXPECT_EQ(GetLineCnt("AB", 0, kMeasure), 2);
}

TEST(TextFit, TwoByteCharactersAreNeverSplit) {
  // The second byte of "\x95\x5C" is the ASCII backslash, which a scan by single bytes would take
  // for a character of its own. "CD" is a separate literal because C and D are hex digits and
  // would be read into the escape.
  const std::string text = "A" + kA + "B" + kA + kA + "\x95\x5C" + "CD" + kA;
  for (int width = 1; width <= 200; ++width) {
    SCOPED_TRACE(width);
    std::string joined;
    for (const std::string& l : Lines(text, width)) {
      ASSERT_FALSE(l.empty());
      ASSERT_EQ(Cp932CutLength(l, l.size()), l.size()) << "line ends inside a character";
      joined += l;
    }
    EXPECT_EQ(joined, text);
    const std::string cut = GetDispMoji(text, width, kMeasure);
    EXPECT_EQ(Cp932CutLength(cut, cut.size()), cut.size());
    // Here the width is a hard limit, so below 10 the cut is empty, unlike a wrapped line.
    EXPECT_LE(static_cast<int>(cut.size()) * 10, width);
  }
}

// Text as wide as the limit is kept: at width 30 this gives "ABC", where wrapping gives "AB".
TEST(TextFit, DispMojiKeepsAnExactFit) {
  EXPECT_EQ(GetDispMoji("ABCDE", 30, kMeasure), "ABC");
  EXPECT_EQ(GetDispMoji("ABCDE", 39, kMeasure), "ABC");
  EXPECT_EQ(GetDispMoji("ABCDE", 500, kMeasure), "ABCDE");
  EXPECT_EQ(GetDispMoji("A" + kA, 25, kMeasure), "A");
  EXPECT_EQ(GetDispMoji("", 25, kMeasure), "");
}

TEST(TextFit, CrLfToSpcReplacesEveryLineBreak) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"A\rB", "A B"}, {"A\r\nB\r", "A B "}, {"A\nB", "A B"}, {"AB", "AB"}, {"\r\n\r\n", "  "}, {kA + "\r\n", kA + " "}};
  // The pair is copied because CrLfToSpc changes its argument in place.
  for (auto [in, out] : cases) {
    CrLfToSpc(in);
    EXPECT_EQ(in, out);
  }
}

TEST(TextFit, OneLineStringCutsAfter256BytesWithoutSplitting) {
  const std::string plain(300, 'x');
  EXPECT_EQ(GetOneLineString(plain.c_str()), std::string(256, 'x'));
  // The two-byte character takes bytes 255 and 256, so a cut at 256 would split it and the result
  // ends at 255.
  const std::string split = std::string(255, 'x') + kA + "yy";
  EXPECT_EQ(GetOneLineString(split.c_str()), std::string(255, 'x'));
  EXPECT_EQ(GetOneLineString(nullptr), "");
  EXPECT_EQ(GetOneLineString("short"), "short");
}

}  // namespace
