#include "CodePage.h"

#include <QString>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// Kanji whose second byte is 0x5C ('\'): 表 = 95 5C, ソ = 83 5C.
const std::string kHyo = "\x95\x5C";
const std::string kSo = "\x83\x5C";
// Half-width katakana ｱ (single byte 0xB1) and full-width あ (82 A0).
const std::string kHalfA = "\xB1";
const std::string kA = "\x82\xA0";

TEST(CodePageTest, LeadBytes) {
  for (int b = 0; b < 256; ++b) {
    const bool expected = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    EXPECT_EQ(IsDBCSLeadByte(static_cast<unsigned char>(b)), expected) << b;
  }
}

TEST(CodePageTest, CharLength) {
  const std::string text = "a" + kHyo + kHalfA + "\x81";  // trailing lone lead byte
  EXPECT_EQ(Cp932CharLength(text, 0), 1u);
  EXPECT_EQ(Cp932CharLength(text, 1), 2u);
  EXPECT_EQ(Cp932CharLength(text, 3), 1u);
  EXPECT_EQ(Cp932CharLength(text, 4), 1u);  // lead byte as the last byte
  EXPECT_EQ(Cp932CharLength(text, 5), 0u);  // past the end
}

TEST(CodePageTest, CutNeverSplitsTwoByteCharacters) {
  const std::string text = "a" + kHyo + kSo + kHalfA + "b";  // a 表 ソ ｱ b: 7 bytes
  struct Case {
    size_t max;
    std::string expected;
  };
  const Case cases[] = {
      {0, ""},
      {1, "a"},
      {2, "a"},  // would split 表
      {3, "a" + kHyo},
      {4, "a" + kHyo},  // would split ソ, whose second byte is 0x5C
      {5, "a" + kHyo + kSo},
      {6, "a" + kHyo + kSo + kHalfA},
      {7, text},
      {100, text},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp932Cut(text, c.max), c.expected) << c.max;
    EXPECT_EQ(Cp932CutLength(text, c.max), c.expected.size()) << c.max;
  }
  // A lone lead byte at the end is one character of its own.
  EXPECT_EQ(Cp932Cut("ab\x81", 3), "ab\x81");
}

TEST(CodePageTest, CharBoundaries) {
  // The 0x5C inside 表 and ソ is never a boundary, nor a backslash of its own.
  const std::string text = kHyo + "\\" + kSo + kHalfA;
  const bool expected[] = {true, false, true, true, false, true, true};
  for (size_t pos = 0; pos <= text.size(); ++pos) EXPECT_EQ(Cp932IsCharBoundary(text, pos), expected[pos]) << pos;
  EXPECT_FALSE(Cp932IsCharBoundary(text, text.size() + 1));
}

TEST(CodePageTest, ConvertsToUtf8) {
  struct Case {
    std::string cp932;
    std::string utf8;
  };
  const Case cases[] = {
      {"", ""},
      {"abc\\~", "abc\\~"},
      {kHyo + kSo, "\xE8\xA1\xA8\xE3\x82\xBD"},                  // 表ソ
      {kHalfA + "\xDF", "\xEF\xBD\xB1\xEF\xBE\x9F"},             // ｱﾟ
      {"\x81\x60", "\xEF\xBD\x9E"},                               // ～ as the Windows code page maps it
      {"\x87\x40", "\xE2\x91\xA0"},                               // ① (NEC row 13)
      {std::string("a\0b", 3), std::string("a\0b", 3)},           // NUL stays
  };
  for (const Case& c : cases) {
    bool ok = false;
    EXPECT_EQ(Cp932ToUtf8(c.cp932, &ok), c.utf8);
    EXPECT_TRUE(ok);
    ok = false;
    EXPECT_EQ(Utf8ToCp932(c.utf8, &ok), c.cp932);
    EXPECT_TRUE(ok);
  }
}

TEST(CodePageTest, InvalidBytesAreReplacedAndReported) {
  const std::string fffd = "\xEF\xBF\xBD";
  struct Case {
    std::string cp932;
    std::string utf8;
  };
  const Case cases[] = {
      {"ab\x81", "ab" + fffd},               // lead byte at the end
      {"\x80" "a", fffd + "a"},              // undefined single byte
      {"\xA0\xFD\xFE\xFF", fffd + fffd + fffd + fffd},
      {"\x81\x20z", fffd + " z"},            // lead byte before a byte that cannot follow it
      {kHyo + "\x85\x40" + kSo, "\xE8\xA1\xA8" + fffd + "@" + "\xE3\x82\xBD"},  // unassigned code
  };
  for (const Case& c : cases) {
    bool ok = true;
    EXPECT_EQ(Cp932ToUtf8(c.cp932, &ok), c.utf8);
    EXPECT_FALSE(ok);
  }
}

TEST(CodePageTest, UnmappableTextBecomesQuestionMark) {
  struct Case {
    std::string utf8;
    std::string cp932;
  };
  const Case cases[] = {
      {"a\xF0\x9F\x98\x80" "b", "a?b"},   // emoji, four bytes in UTF-8
      {"\xC3\xA9", "?"},                   // é has no CP932 code
      {"x\xFFy", "x?y"},                   // not UTF-8 at all
      {"\xE8\xA1", "?"},                   // cut off sequence
  };
  for (const Case& c : cases) {
    bool ok = true;
    EXPECT_EQ(Utf8ToCp932(c.utf8, &ok), c.cp932);
    EXPECT_FALSE(ok);
  }
}

TEST(CodePageTest, QStringRoundTrip) {
  const std::string text = "ROOT " + kHyo + kSo + kHalfA + kA + "\\x";
  bool ok = false;
  const QString unicode = FromCp932(text, &ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(unicode, QString::fromUtf8(u8"ROOT 表ソｱあ\\x"));
  ok = false;
  EXPECT_EQ(ToCp932(unicode, &ok), text);
  EXPECT_TRUE(ok);

  // A lone surrogate cannot reach CP932.
  ok = true;
  EXPECT_EQ(ToCp932(QString(QChar(0xD800)), &ok), "?");
  EXPECT_FALSE(ok);
}

TEST(CodePageTest, LongTextsAndThreads) {
  // Longer than one conversion buffer, converted on several threads at once.
  std::string text;
  for (int i = 0; i < 3000; ++i) text += kHyo + "a" + kHalfA;
  const std::string expectedUtf8 = Cp932ToUtf8(text);
  std::vector<std::thread> threads;
  std::vector<int> good(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 20; ++i) {
        bool ok1 = false, ok2 = false;
        if (Utf8ToCp932(Cp932ToUtf8(text, &ok1), &ok2) == text && ok1 && ok2) ++good[t];
      }
    });
  }
  for (auto& th : threads) th.join();
  for (int g : good) EXPECT_EQ(g, 20);
  EXPECT_EQ(expectedUtf8.size(), 3000u * (3 + 1 + 3));
}

}  // namespace
