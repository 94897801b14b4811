// Organizer-code conversion: the code tables at every edge, whole ranges
// checked against the code page, and the byte-level rules of the walk.
#include "AddressText.h"
#include "CodePage.h"

#include <QString>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

using namespace std::literals;

namespace {

// The cast is needed because u8 literals hold char8_t while the converter takes char; the bytes
// themselves are unchanged. A character with no CP932 form is reported here through ok, so a
// mistyped expectation shows up as such and not only as a mismatch in the caller.
std::string Sjis(std::u8string_view utf8) {
  bool ok = false;
  std::string out =
      Utf8ToCp932(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()), &ok);
  EXPECT_TRUE(ok);
  return out;
}

// Puts the high byte first, as in the text itself: 0xEB5B becomes the bytes EB 5B. The code must
// fit in 16 bits, since anything above is cut off by the cast.
std::string Code(unsigned code) {
  return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

// ASSERT macros cannot be used in a function that returns a value, so a missing result is recorded
// with EXPECT and replaced by a marker. The caller's comparison then fails too, and no empty
// optional is read.
std::string Convert(std::string_view in) {
  auto out = AddressText::ConvertCode(in);
  EXPECT_TRUE(out.has_value());
  return out.value_or("<null>");
}

std::string OneLine(std::string_view in) {
  auto out = AddressText::CutCRLF(in);
  EXPECT_TRUE(out.has_value());
  return out.value_or("<null>");
}

// One organizer code and the text it must turn into, written in UTF-8 for reading and turned into
// CP932 by Sjis before the comparison.
struct CodeCase {
  unsigned code;
  std::u8string_view text;  // empty: the code is copied unchanged
};

// The first and last code of every run, the gaps between runs and the codes
// just outside each table.
constexpr CodeCase kCodeCases[] = {
    {0xEB9F, u8""},    {0xEBA0, u8""},    {0xEBA1, u8""},    {0xEBA2, u8"Ｏ"},
    {0xEBA3, u8"・"},  {0xEBA4, u8"０"},  {0xEBAD, u8"９"},  {0xEBAE, u8"0"},
    {0xEBB7, u8"9"},   {0xEBB8, u8"10"},  {0xEBBE, u8"16"},  {0xEBBF, u8"A"},
    {0xEBD8, u8"Z"},   {0xEBD9, u8"※"},  {0xEBDA, u8"ヽ"},  {0xEBDD, u8"ゞ"},
    {0xEBDE, u8""},    {0xEBDF, u8"a"},   {0xEBF8, u8"z"},   {0xEBF9, u8"〒"},
    {0xEBFC, u8"々"},  {0xEBFD, u8""},    {0xEC3F, u8""},    {0xEC40, u8"ぁ"},
    {0xEC41, u8"あ"},  {0xEC7E, u8"み"},  {0xEC7F, u8""},    {0xEC80, u8"む"},
    {0xEC93, u8"ん"},  {0xEC94, u8""},    {0xEC95, u8"０"},  {0xEC9E, u8"９"},
    {0xEC9F, u8"ｧ"},   {0xECAA, u8"ｶﾞ"},  {0xECC1, u8"ｯ"},   {0xECCF, u8"ﾊﾟ"},
    {0xECDD, u8"ﾐ"},   {0xECDE, u8"ﾑ"},   {0xECEC, u8"ヮ"},  {0xECEE, u8"ヰ"},
    {0xECEF, u8"ヱ"},  {0xECF0, u8"ｦ"},   {0xECF1, u8"ﾝ"},   {0xECF2, u8"ｳﾞ"},
    {0xECF3, u8"ヵ"},  {0xECF4, u8"ヶ"},  {0xECF5, u8"ｰ"},   {0xECF6, u8""},
    {0xED3F, u8""},    {0xED40, u8"1"},   {0xED53, u8"20"},  {0xED54, u8"上"},
    {0xED5D, u8"印"},  {0xED5E, u8"1"},   {0xED69, u8"12"},  {0xED6A, u8"1"},
    {0xED75, u8"12"},  {0xED76, u8""},    {0x9872, u8""},    {0x9873, u8"株"},
    {0x9879, u8"宗"},  {0x987A, u8""},    {0xEB5B, u8"FAX"}, {0xEF81, u8"秘"},
    {0xEF80, u8""},    {0x82A0, u8""},
};

TEST(AddressTextCodes, EdgesOfEveryTable) {
  for (const auto& c : kCodeCases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.code);
    // An empty text cannot go through Sjis as the expectation: it stands for a code outside the
    // tables, whose own two bytes must come back.
    const std::string expected = c.text.empty() ? Code(c.code) : Sjis(c.text);
    // The conversion ends its result with a NUL, and std::string counts that byte in the
    // comparison. For 0xEB5B the expected result is therefore four bytes: F, A, X and NUL.
    EXPECT_EQ(Convert(Code(c.code)), expected + '\0');
  }
}

// The hiragana and katakana runs are checked whole against the code page's
// own order, so a shifted entry anywhere shows up.
TEST(AddressTextCodes, HiraganaRunFollowsTheCodePage) {
  // The code page's small ぁ. This counter moves only when a code is checked, so both runs stay in
  // step across the gap below.
  unsigned hiragana = 0x829F;
  for (unsigned code = 0xEC40; code <= 0xEC93; ++code) {
    // 0x7F is not a valid second byte in CP932, so the run jumps from 0xEC7E (み, 0x82DD) to 0xEC80
    // (む, 0x82DE). The code page has no gap at this place, so hiragana must not advance here.
    if (code == 0xEC7F) continue;
    SCOPED_TRACE(testing::Message() << std::hex << code);
    EXPECT_EQ(Convert(Code(code)), Code(hiragana++) + '\0');
  }
  // Confirms that the loop covered the whole run: 84 codes less the skipped one are 83, and 0x829F
  // + 83 = 0x82F2, one past ん.
  EXPECT_EQ(hiragana, 0x82F2u);
}

TEST(AddressTextCodes, KatakanaRunIsHalfWidthWhereThereIsOne) {
  // No half-width form exists for these.
  const std::string fullWidthOnly[] = {Sjis(u8"ヮ"), Sjis(u8"ヰ"), Sjis(u8"ヱ"), Sjis(u8"ヵ"),
                                       Sjis(u8"ヶ")};
  // The code page's small ァ. It advances with code in the loop header, so the continue for
  // full-width entries keeps the two in step.
  unsigned katakana = 0x8340;
  for (unsigned code = 0xEC9F; code <= 0xECF4; ++code, ++katakana) {
    // Here the gap is on the code page's side: 0xECDD is ミ (0x837E) and the next code, 0xECDE, is
    // ム (0x8380).
    if (katakana == 0x837F) ++katakana;
    SCOPED_TRACE(testing::Message() << std::hex << code);
    const std::string full = Code(katakana);
    std::string text = Convert(Code(code));
    // Stops the test if the terminator is missing, since the next line would otherwise remove a
    // byte of the character.
    ASSERT_EQ(text.back(), '\0');
    text.pop_back();
    if (std::find(std::begin(fullWidthOnly), std::end(fullWidthOnly), full) !=
        std::end(fullWidthOnly)) {
      EXPECT_EQ(text, full);
      continue;
    }
    // 0xA1 to 0xDF are the single-byte katakana of CP932. A voiced sound takes two such bytes, as
    // in ｶﾞ, so every byte is checked. The cast matters where char is signed and these values
    // would be negative.
    for (char b : text) {
      EXPECT_GE(static_cast<unsigned char>(b), 0xA1u);
      EXPECT_LE(static_cast<unsigned char>(b), 0xDFu);
    }
    // Compatibility normalization widens half-width katakana and joins a separate voicing mark to
    // its letter, so ｶﾞ from 0xECAA becomes ガ and can be compared with the full-width character.
    EXPECT_EQ(FromCp932(text).normalized(QString::NormalizationForm_KC), FromCp932(full));
  }
  // 86 codes plus the one skipped position: 0x8340 + 87 = 0x8397.
  EXPECT_EQ(katakana, 0x8397u);
}

// The views carry their own length, so the sv suffix on the literals is essential: without it, a
// case would end at its first NUL.
struct ByteCase {
  const char* name;
  std::string_view in;
  std::string_view out;
};

// A final NUL is added only when the input does not already end in one. A lead byte at the very
// end is kept, but one followed by a zero is dropped and the zero stays, so 88 00 gives just 00.
TEST(AddressTextConvert, WalksBytesAndCodes) {
  const ByteCase cases[] = {
      {"empty input", ""sv, "\0"sv},
      {"code then NUL", "\xEB\x5B\0"sv, "FAX\0"sv},
      {"NUL not doubled", "abc\0"sv, "abc\0"sv},
      {"lead byte last", "ab\x88"sv, "ab\x88\0"sv},
      {"lone lead byte", "\x88"sv, "\x88\0"sv},
      {"lead byte then zero", "\x88\0xyz"sv, "\0xyz\0"sv},
      {"text pair keeps inner NUL", "\xEB\xBF\0\xEC\x41\0"sv, "A\0\x82\xA0\0"sv},
      // 0x82EB is one character; the 0xEB in it must not start a code.
      {"second byte looks like a lead", "\x82\xEB\x5B"sv, "\x82\xEB\x5B\0"sv},
      {"kanji with second byte 0x5C", "\x95\x5C\xEB\xA4"sv, "\x95\x5C\x82\x4F\0"sv},
      {"half-width katakana is one byte", "\xB1\xEC\x41"sv, "\xB1\x82\xA0\0"sv},
      {"CR LF kept", "a\r\nb"sv, "a\r\nb\0"sv},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Convert(c.in), c.out);
  }
}

// What a field shows: the converted text up to its first NUL, the same as
// cutting the whole conversion there.
TEST(AddressTextConvert, ShownTextEndsWhereTheConvertedTextEnds) {
  const ByteCase cases[] = {
      {"empty input", ""sv, ""sv},
      {"code then NUL", "\xEB\x5B\0"sv, "FAX"sv},
      {"text and its NUL", "abc\0"sv, "abc"sv},
      {"no NUL at all", "abc"sv, "abc"sv},
      {"lead byte last", "ab\x88"sv, "ab\x88"sv},
      {"lead byte before the NUL is dropped", "ab\x88\0"sv, "ab"sv},
      {"lead byte then zero first", "\x88\0xyz"sv, ""sv},
      {"second text not shown", "\xEB\xBF\0\xEC\x41\0"sv, "A"sv},
      {"second byte looks like a lead", "\x82\xEB\x5B"sv, "\x82\xEB\x5B"sv},
      {"kanji with second byte 0x5C", "\x95\x5C\xEB\xA4\0"sv, "\x95\x5C\x82\x4F"sv},
      {"meeting and a number", "\x91\xC5\x82\xBF\x8D\x87\x82\xED\x82\xB9 12345\0"sv,
       "\x91\xC5\x82\xBF\x8D\x87\x82\xED\x82\xB9 12345"sv},
  };
  std::string shown(40, '#');  // what an earlier record left goes
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The same buffer serves all cases, so each result has to replace the previous text
    // completely, including when the new text is empty.
    ASSERT_TRUE(AddressText::ConvertCodeText(c.in, shown));
    EXPECT_EQ(shown, c.out);
    const std::string whole = Convert(c.in);
    // Checks the short form against the full conversion as well as the table, so the two functions
    // cannot drift apart unnoticed.
    EXPECT_EQ(shown, whole.substr(0, whole.find('\0')));
  }
}

// A CR LF pair at the start of the input disappears and a later one becomes a space. In
// "\r\n\r\nabc" the second pair still gives a space although nothing has been written yet, so the
// input position decides.
TEST(AddressTextConvert, OneLine) {
  const std::string x300(300, 'x');
  const std::string x254(254, 'x');
  const std::string fax = x254 + "\xEB\x5B" + "yyy";
  const std::string kanji = x254 + "\x88\x9F" + "y";
  // Kept in a named string because the case table holds only views, which must not outlive the
  // bytes they point to.
  const std::string exact255 = std::string(255, 'x') + '\0';
  const ByteCase cases[] = {
      {"line breaks", "\r\nabc\r\ndef"sv, "abc def\0"sv},
      {"only the first position drops", "\r\n\r\nabc"sv, " abc\0"sv},
      {"CR last", "a\r"sv, "a\r\0"sv},
      {"LF alone kept", "a\nb"sv, "a\nb\0"sv},
      {"codes converted", "\xEF\x81\r\n\xEC\x41"sv, "\x94\xE9 \x82\xA0\0"sv},
      {"empty input", ""sv, "\0"sv},
      {"lead byte last", "a\x88"sv, "a\x88\0"sv},
      {"255 bytes and its NUL", exact255, exact255},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(OneLine(c.in), c.out);
  }
  EXPECT_EQ(OneLine(x300), std::string(255, 'x') + '\0');
  // The test comes before each character, so the last one may overshoot
  // the limit but is never split.
  EXPECT_EQ(OneLine(fax), x254 + "FAX" + '\0');
  // At 254 bytes there is still room under the limit of 255, so the two-byte character goes in
  // whole and makes 256 before the NUL; the y after it is cut.
  EXPECT_EQ(OneLine(kanji), x254 + "\x88\x9F" + '\0');
}

}  // namespace
