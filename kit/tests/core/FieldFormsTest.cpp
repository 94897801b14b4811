// The stored value forms on their own: number texts read as the C library
// reads them, date-time texts of every length the records hold, link lists
// whose count says more than the bytes hold, and the case-blind search that
// must not start inside a two-byte character.
#include "FieldForms.h"
#include "PIMTime.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

using namespace std::string_literals;

TEST(FieldFormsTest, DecimalReadsLikeAtoi) {
  const struct {
    std::string text;
    long value;
  } cases[] = {
      {"07", 7}, {"150", 150}, {" -3x", -3}, {"+12", 12}, {"", 0}, {"abc", 0},
      {"1\0" "5"s, 1},  // a value ends at its NUL
      {"99999999999999999999999", LONG_MAX}, {"-99999999999999999999999", LONG_MIN},
  };
  for (const auto& c : cases) EXPECT_EQ(FieldForms::Decimal(FieldForms::FirstText(c.text)), c.value) << c.text;
}

TEST(FieldFormsTest, DateTimeTextsReadToLocalTime) {
  const struct {
    std::string text;
    int parts[6];
  } cases[] = {
      {"19980506093015\0"s, {1998, 5, 6, 9, 30, 15}},
      {"20301231\0"s, {2030, 12, 31, 0, 0, 0}},               // the 8-digit "never checked" date
      {"1998050609301599"s, {1998, 5, 6, 9, 30, 15}},        // longer than 14: the first 14
      {"199805\0" "06093015"s, {1998, 5, 0, 0, 0, 0}},       // ends at its NUL
      {"1998ab0609"s, {1998, 0, 6, 9, 0, 0}},                // a part that is not digits reads as 0
      {"19980506 9301599"s, {1998, 5, 6, 0, 30, 15}},        // a part's leading digits only
      {"-9980506093015"s, {0, 5, 6, 9, 30, 15}},
      // Bytes just outside the digits, anywhere in the fourteen.
      {"1998050609301:"s, {1998, 5, 6, 9, 30, 1}},
      {"19980506/93015"s, {1998, 5, 6, 0, 30, 15}},
      {"1998\xB0" "506093015"s, {1998, 0, 6, 9, 30, 15}},
      {"199805060930\x1F" "5"s, {1998, 5, 6, 9, 30, 0}},
      {"00010101000000"s, {1, 1, 1, 0, 0, 0}},
      {"99991231235959"s, {9999, 12, 31, 23, 59, 59}},
  };
  for (const auto& c : cases) {
    int parts[6];
    FieldForms::ReadDateTimeParts(c.text, parts);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(parts[i], c.parts[i]) << c.text << " part " << i;
  }
  const CPIMTime t = FieldForms::ReadDateTime("19980506093015");
  EXPECT_EQ(t, CPIMTime(1998, 5, 6, 9, 30, 15));
  EXPECT_EQ(FieldForms::DateTimeText(t), "19980506093015");
  EXPECT_EQ(FieldForms::DateText(t), "19980506");
}

TEST(FieldFormsTest, PairPartsAndNumbers) {
  EXPECT_EQ(FieldForms::FirstText("name\0yomi\0"s), "name");
  EXPECT_EQ(FieldForms::SecondText("name\0yomi\0"s), "yomi");
  EXPECT_EQ(FieldForms::SecondText("name"s), "");
  EXPECT_EQ(FieldForms::Long32(0x00112233u), "\x33\x22\x11\x00"s);
  uint32_t v = 7;
  EXPECT_FALSE(FieldForms::ReadLong32("\x01\x02\x03"s, &v));
  EXPECT_EQ(v, 7u);
  EXPECT_TRUE(FieldForms::ReadLong32("\xFF\xFF\xFF\xFF\x09"s, &v));
  EXPECT_EQ(v, 0xFFFFFFFFu);
  EXPECT_EQ(FieldForms::Number2(7), "07");
  EXPECT_EQ(FieldForms::Number2(42), "42");
}

TEST(FieldFormsTest, LinkListsRoundTripAndShortListsYieldWhatTheyHold) {
  CSelectTips ids;
  for (uint32_t id : {5u, 0x01020304u, 9u}) ids.Add(id);
  const std::string bytes = FieldForms::LinkList(ids);
  EXPECT_EQ(bytes, "\x03\0\0\0\x05\0\0\0\x04\x03\x02\x01\x09\0\0\0"s);

  CSelectTips back{1u};  // appended to, not replaced
  ASSERT_TRUE(FieldForms::ReadLinkList(bytes, back));
  ASSERT_EQ(back.GetSize(), 4);
  EXPECT_EQ(back.GetAt(2), 0x01020304u);

  CSelectTips cut;
  ASSERT_TRUE(FieldForms::ReadLinkList("\xFF\xFF\xFF\x7F\x05\0\0\0\x06\0"s, cut));  // count far beyond the bytes
  ASSERT_EQ(cut.GetSize(), 1);
  EXPECT_EQ(cut.GetAt(0), 5u);
  EXPECT_FALSE(FieldForms::ReadLinkList("\0\0\0"s, cut));
}

TEST(FieldFormsTest, FindNoCaseStepsOverTwoByteCharacters) {
  EXPECT_EQ(FieldForms::FindNoCase("Report.LNK", ".lnk"), 6u);
  EXPECT_EQ(FieldForms::FindNoCase("a.Lnk.lnk", ".lnk"), 1u);
  EXPECT_EQ(FieldForms::FindNoCase("report.txt", ".lnk"), std::string::npos);
  // 0x83 0x4C is one katakana whose second byte is 'L': "\x83LNK" holds no "lnk" at a character start.
  EXPECT_EQ(FieldForms::FindNoCase("\x83LNK", "lnk"), std::string::npos);
  EXPECT_EQ(FieldForms::FindNoCase("\x83LLNK", "lnk"), 2u);
}

}  // namespace
