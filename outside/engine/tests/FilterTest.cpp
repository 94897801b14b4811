// Filter strings: every form the suite builds selects the right records of a
// small fixture; malformed text is refused; the period bounds never drop a
// record that the filter accepts.
#include "CodePage.h"
#include "DateKey.h"
#include "EngineStatus.h"
#include "Filter.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace std::literals;

std::string Sjis(std::u8string_view utf8) {
  bool ok = false;
  std::string out = Utf8ToCp932(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()), &ok);
  EXPECT_TRUE(ok);
  return out;
}

// A name field as stored: name, NUL, reading, NUL.
std::string Name(std::u8string_view name, std::u8string_view reading) {
  return Sjis(name) + '\0' + Sjis(reading) + '\0';
}

using Record = std::map<std::string, std::string>;

CFilter::FieldLookup LookupIn(const Record& record) {
  return [&record](std::string_view code) -> std::optional<std::string_view> {
    auto it = record.find(std::string(code));
    if (it == record.end()) return std::nullopt;
    return std::string_view(it->second);
  };
}

// Values as stored: texts with their NUL, periods "start\0end\0", names "name\0reading\0".
std::map<char, Record> Fixture() {
  return {
      {'A', {{"IDID", "7"},
             {"TIME", "20240101\0" "20240103\0"s},
             {"MARK", "1\0"s},
             {"MEMO", Sjis(u8"会議の準備") + '\0'},
             {"CLAS", "work\0"s},
             {"TCDY", "20231220101010\0"s}}},
      {'B', {{"IDID", "12"},
             {"TIME", "20240105120000\0" "20240105130000\0"s},
             {"MARK", "0\0"s},
             {"MEMO", Sjis(u8"表示ャAア") + '\0'},
             {"CLAS", Sjis(u8"会議") + '\0'},
             {"TCDY", "20240101000000\0"s}}},
      {'C', {{"IDID", "100"},
             {"TIME", "20231231\0" "20240101\0"s},
             {"MARK", "1\0"s},
             {"NAME", Name(u8"山田", u8"ﾔﾏﾀﾞ")},
             {"OFCE", "\0\0"s},
             {"ETDY", "20240110\0"s},
             {"TCDY", "20231231235959\0"s}}},
      {'D', {{"IDID", "9"},
             {"NAME", Name(u8"Smith", u8"Smith")},
             {"OFCE", Name(u8"佐藤商事", u8"ｻﾄｳｼｮｳｼﾞ")},
             {"ETDY", "20240109235959\0"s},
             {"DPDY", "20240201093000\0"s},
             {"MEMO", Sjis(u8"ャA") + '\0'},
             {"MARK", "0\0"s}}},
      {'E', {{"IDID", "5"}, {"TIME", "\0\0"s}, {"MEMO", "\0"s}, {"NAME", Name(u8"阿部", u8"ｱﾍﾞ")}}},
  };
}

std::string Selected(const CFilter& filter) {
  std::string names;
  for (const auto& [name, record] : Fixture())
    if (filter.Matches(LookupIn(record))) names += name;
  return names;
}

struct FormCase {
  const char8_t* filter;  // UTF-8 here, Shift-JIS when parsed
  const char* selects;
};

// The forms of the suite first, then the evaluation rules they rest on.
const FormCase kForms[] = {
    // Periods: a date-only start counts from 000000, a date-only end to 235959.
    {u8R"(((TIME ACSPeriodBegin ((>= "20240101")))))", "AB"},
    {u8R"(((TIME ACSPeriodEnd ((>= "20240105")))))", "B"},
    {u8R"(((TIME ACSPeriodEnd ((>= "20240101")))))", "ABC"},
    {u8R"(((TIME ACSPeriodBegin ((<= "20240101000000")))))", "AC"},
    {u8R"(((TIME ACSPeriodEnd ((>= "20240103235959")))))", "AB"},
    {u8R"(((TIME ACSPeriodBegin ((<= "20240102235959"))) &&(TIME ACSPeriodEnd ((> "20240101235959")))))", "A"},
    {u8R"(((TIME ACSPeriodBegin ((<= "20240105235959"))) &&(TIME ACSPeriodEnd ((> "20240104235959")))))", "B"},
    // An 8-digit value stands for its whole day on either side.
    {u8R"(((TIME ACSPeriodEnd ((<= "20240105")))))", "ABC"},
    {u8R"(((TIME ACSPeriodEnd ((> "20240103")))))", "B"},
    {u8R"(((TIME ACSPeriodBegin ((== "20240105")))))", "B"},
    {u8R"(((TIME ACSPeriodBegin ((== "20240105120000")))))", "B"},
    {u8R"(((TIME ACSPeriodBegin ((== "20240105120001")))))", ""},
    {u8R"(((ETDY ACSCtime ((>= "20240110")))))", "C"},
    {u8R"(((ETDY ACSCtime ((>= "20240109")))))", "CD"},
    {u8R"(((DPDY ACSCtime ((>= "20240201")))))", "D"},
    // Readings, byte by byte as unsigned: half-width kana sort after ASCII.
    {u8R"(((NAME ACSYString((>="ﾔ")))))", "C"},
    {u8R"(((NAME ACSYString((>="ｱ")))))", "CE"},
    {u8R"(((OFCE ACSYString((>="ｻ")))))", "D"},
    {u8R"((NAME ACSYStringBinary ((?="ﾀﾞ"))))", "C"},
    // The reading compares folded: kana forms, width and case coincide.
    {u8R"(((NAME ACSYString((== "やまた")))))", "C"},
    {u8R"(((NAME ACSYString((== "ヤマダ")))))", "C"},
    {u8R"(((NAME ACSYString((> "ヤマダ")))))", ""},
    {u8R"(((NAME ACSYString((>= "ｓ") && (<= "ＳＭＩＴＨ")))))", "D"},
    {u8R"(((NAME ACSYString((>= "あ") && (<= "ん")))))", "CE"},
    {u8R"(((NAME ACSYStringBinary((== "やまた")))))", ""},
    {u8R"((NAME ACSYStringBinary ((?="山"))))", ""},
    {u8R"((NAME ACSStringBinary ((?="山"))))", "C"},
    // The search window's pieces.
    {u8R"((MARK ACSBit ((=="1"))))", "AC"},
    {u8R"((MARK ACSBit ((=="0"))))", "BD"},
    {u8R"((TCDY ACSStringBinary ((>="20231220000000") && (<="20231231235959"))))", "AC"},
    {u8R"((TCDY ACSStringBinary ((>="20231231000000"))))", "BC"},
    {u8R"((TCDY ACSStringBinary ((<="20231231235959"))))", "AC"},
    {u8R"((MEMO ACSStringBinary ((?="会議"))))", "A"},
    {u8R"((MEMO ACSStringBinary ((?="会議") && (?="準備"))))", "A"},
    {u8R"((MEMO ACSStringBinary ((?="準備") || (?="表示"))))", "AB"},
    {u8R"((OFCE ACSYStringBinary ((?="ｼｮｳ")|| (?="ﾔﾏ"))))", "D"},
    {u8R"(((MEMO ACSStringBinary ((?="会議"))) || (CLAS ACSStringBinary ((?="会議")))))", "AB"},
    {u8R"((((MEMO ACSStringBinary ((?="会議"))) || (CLAS ACSStringBinary ((?="会議")))) && (MARK ACSBit ((=="1")))))", "A"},
    {u8R"((((MEMO ACSStringBinary ((?="議"))) || (CLAS ACSStringBinary ((?="会議")))) && (MARK ACSBit ((=="0"))) && (TCDY ACSStringBinary ((>="20240101000000") && (<="20240131235959")))))", "B"},
    {u8R"(((FLNM ACSStringBinary ((?="x"))) && (MARK ACSBit ((=="1")))))", ""},
    // "?=" matches whole characters only: the second byte of 表 is '\', and
    // ャ followed by A holds the bytes of ア one byte in (D has only those).
    {u8R"((MEMO ACSStringBinary ((?="\\"))))", ""},
    {u8R"((MEMO ACSStringBinary ((?="ア"))))", "B"},
    {u8R"((MEMO ACSStringBinary ((?="ャA"))))", "BD"},
    // An empty value fails every comparison, even "?=" with an empty word.
    {u8R"((MEMO ACSStringBinary ((?=""))))", "ABD"},
    {u8R"((OFCE ACSYStringBinary ((?=""))))", "D"},
    // Joins run left to right: (a || b) && c, not a || (b && c).
    {u8R"(((MARK ACSBit ((=="1"))) || (MARK ACSBit ((=="0"))) && (CLAS ACSStringBinary ((=="work")))))", "A"},
    {u8R"(((CLAS ACSStringBinary ((=="work"))) && ((MARK ACSBit ((=="0"))) || (MARK ACSBit ((=="1"))))))", "A"},
    // The record id compares as a number.
    {u8R"((IDID ACSStringBinary ((>="9"))))", "BCD"},
    {u8R"((IDID ACSStringBinary ((=="012"))))", "B"},
};

TEST(FilterForms, EachFormParsesAndSelectsItsRecords) {
  for (const auto& form : kForms) {
    const std::string text = Sjis(form.filter);
    SCOPED_TRACE(reinterpret_cast<const char*>(form.filter));
    int32_t status = -1;
    auto filter = CFilter::Parse(text, &status);
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(status, ENG_OK);
    EXPECT_EQ(Selected(*filter), form.selects);
  }
}

TEST(FilterForms, MalformedTextIsRefused) {
  const std::string deep = std::string(CFilter::kMaxDepth, '(') + R"((MARK ACSBit ((=="1"))))" +
                           std::string(CFilter::kMaxDepth, ')');
  const std::string cases[] = {
      "",
      " ",
      "(",
      R"((MARK ACSBit ((=="1")))",           // a parenthesis short
      R"((MARK ACSBit ((=="1")))))",         // one too many
      R"((MARK ACSBit ((=="1")))) )",        // trailing text
      R"( (MARK ACSBit ((=="1"))))",         // leading blank
      "(MARK ACSBit ((==\"1\")))\0"s,       // NUL bytes
      "(MARK ACSBit ((==\"1\0\")))"s,
      R"((MARK  ACSbit ((=="1"))))",         // operator words are exact
      R"((MARK ACSFlag ((=="1"))))",
      R"((MARK ACSBitX((=="1"))))",
      R"((mark ACSBit ((=="1"))))",          // field codes are four capitals or digits
      R"((MRK ACSBit ((=="1"))))",
      R"((MARKS ACSBit ((=="1"))))",
      R"((MARKACSBit ((=="1"))))",
      R"((MARK ACSBit (=="1")))",            // a condition needs its own parentheses
      R"((MARK ACSBit ()))",
      R"((MARK ACSBit (("1"))))",            // a comparison is required
      R"((MARK ACSBit ((=> "1"))))",
      R"((MARK ACSBit ((< "1"))))",
      R"((MARK ACSBit ((= "1"))))",
      R"((MARK ACSBit ((==1))))",            // values are quoted
      R"((MARK ACSBit ((=="1))))",
      R"((MARK ACSBit ((=="1" ))))",
      R"((MARK ACSBit ((=="2"))))",          // flags are 0 or 1
      R"((MARK ACSBit ((==""))))",
      R"(((TIME ACSPeriodBegin ((>= "2024010")))))",   // dates are 8 or 14 digits
      R"(((TIME ACSPeriodBegin ((>= "2024-01-01")))))",
      R"(((TIME ACSPeriodBegin ((>= "202401010000")))))",
      R"(((ETDY ACSCtime ((>= "")))))",
      R"((MARK ACSBit ((=="1") & (=="0"))))",  // joins are && and ||
      R"((MARK ACSBit ((=="1") and (=="0"))))",
      R"((MARK ACSBit ((=="1") &&)))",
      R"((MARK ACSBit ((=="1"))) ||)",
      R"((MARK ACSBit ((=="1")))(MARK ACSBit ((=="0"))))",
      R"(((MARK ACSBit ((=="1")))) && )",
      "(MEMO ACSStringBinary ((?=\"a\x82\")))",  // half a character before the quote
      "(MEMO ACSStringBinary ((?=\"\x82",
      R"((MEMO ACSStringBinary ((?="\"))))",    // an escaped quote does not end the value
      R"((MEMO ACSStringBinary ((?="a\b"))))",  // only a quote or a backslash is escaped
      R"((MEMO ACSStringBinary ((?="a\))))",
      "(MEMO ACSStringBinary ((?=\"\x95\x5C\"\")))",  // 表's second byte escapes nothing
      "(MEMO ACSStringBinary ((?=\"a\\",                 // a lone backslash ends the text
      deep,
  };
  for (const auto& text : cases) {
    SCOPED_TRACE(text);
    int32_t status = ENG_OK;
    EXPECT_EQ(CFilter::Parse(text, &status), nullptr);
    EXPECT_EQ(status, ENGERR_BADFILTER);
  }
  // One level less than the limit is still a filter.
  const std::string deepest = std::string(CFilter::kMaxDepth - 1, '(') + R"((MARK ACSBit ((=="1"))))" +
                              std::string(CFilter::kMaxDepth - 1, ')');
  EXPECT_NE(CFilter::Parse(deepest, nullptr), nullptr);
}

// A quote or a backslash in a value is escaped; the second byte 0x5C of
// 表 (95 5C) and ソ (83 5C) stays part of its character, so a value may end
// with either.
TEST(FilterForms, EscapedValuesMatchWhatTheyStandFor) {
  const Record record{{"MEMO", Sjis(u8R"(say "hi" at C:\ or 表ソ\)") + '\0'}};
  const std::pair<std::u8string_view, bool> cases[] = {
      {u8R"((MEMO ACSStringBinary ((?="\"hi\""))))", true},
      {u8R"((MEMO ACSStringBinary ((?="C:\\ or"))))", true},
      {u8R"((MEMO ACSStringBinary ((?="C:\\\\"))))", false},
      {u8R"((MEMO ACSStringBinary ((?="表"))))", true},
      {u8R"((MEMO ACSStringBinary ((?="表ソ"))))", true},
      {u8R"((MEMO ACSStringBinary ((?="ソ\\"))))", true},
      {u8R"((MEMO ACSStringBinary ((?="ソ\""))))", false},
      {u8R"((MEMO ACSStringBinary ((=="say \"hi\" at C:\\ or 表ソ\\"))))", true},
  };
  for (const auto& [text, matches] : cases) {
    SCOPED_TRACE(reinterpret_cast<const char*>(text.data()));
    auto filter = CFilter::Parse(Sjis(text), nullptr);
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->Matches(LookupIn(record)), matches);
  }
}

TEST(FilterForms, RecordWithoutTheFieldDoesNotMatch) {
  auto filter = CFilter::Parse(R"((FNDY ACSStringBinary ((>=""))))", nullptr);
  ASSERT_NE(filter, nullptr);
  EXPECT_FALSE(filter->Matches([](std::string_view) { return std::nullopt; }));
  // A field that is there but shorter than a text (no NUL at all) still compares.
  EXPECT_TRUE(filter->Matches([](std::string_view) { return std::string_view("x"); }));
}

// A period without an end ends on its start (a date-only start at its
// day's last second): the end's comparisons see the start.
TEST(FilterForms, APeriodWithoutAnEndEndsOnItsStart) {
  const Record dateOnly{{"TIME", "20240104\0\0"s}};
  const Record timed{{"TIME", "20240106093000\0\0"s}};
  const Record neither{{"TIME", "\0\0"s}};
  const struct {
    const char* filter;
    bool dateOnly, timed, neither;
  } cases[] = {
      {R"(((TIME ACSPeriodEnd ((>= "20240104")))))", true, true, false},
      {R"(((TIME ACSPeriodEnd ((>= "20240105")))))", false, true, false},
      {R"(((TIME ACSPeriodEnd ((>= "20240104235959")))))", true, true, false},
      {R"(((TIME ACSPeriodEnd ((<= "20240106093000")))))", true, true, false},
      {R"(((TIME ACSPeriodEnd ((<= "20240106092959")))))", true, false, false},
      {R"(((TIME ACSPeriodBegin ((<= "20240104235959"))) &&(TIME ACSPeriodEnd ((> "20240103235959")))))", true,
       false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.filter);
    auto filter = CFilter::Parse(c.filter, nullptr);
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->Matches(LookupIn(dateOnly)), c.dateOnly);
    EXPECT_EQ(filter->Matches(LookupIn(timed)), c.timed);
    EXPECT_EQ(filter->Matches(LookupIn(neither)), c.neither);
  }
}

// A record whose stored bytes hold none of a filter's "?=" words is refused
// unread; a record the filter matches never is.
TEST(FilterWords, ARecordWithoutTheWordsCannotMatch) {
  const struct {
    const char8_t* filter;
    const char8_t* body;
    bool mayMatch;
  } cases[] = {
      {u8R"((MEMO ACSStringBinary ((?="会議"))))", u8"MEMO...会議の準備", true},
      {u8R"((MEMO ACSStringBinary ((?="会議"))))", u8"MEMO...打ち合わせ", false},
      // "&&": one word will do; "||": either side's words.
      {u8R"((MEMO ACSStringBinary ((?="会議") && (?="準備"))))", u8"準備", false},
      {u8R"((MEMO ACSStringBinary ((?="会議") || (?="準備"))))", u8"準備", true},
      {u8R"(((MEMO ACSStringBinary ((?="会議"))) || (CLAS ACSStringBinary ((?="定例")))))", u8"定例", true},
      {u8R"(((MEMO ACSStringBinary ((?="会議"))) || (CLAS ACSStringBinary ((?="定例")))))", u8"休日", false},
      {u8R"((((MEMO ACSStringBinary ((?="会議"))) || (CLAS ACSStringBinary ((?="会議")))) && (MARK ACSBit ((=="1")))))",
       u8"休日", false},
      // A side that asks no word leaves nothing to refuse by.
      {u8R"(((MEMO ACSStringBinary ((?="会議"))) || (MARK ACSBit ((=="1")))))", u8"休日", true},
      {u8R"((MEMO ACSStringBinary ((?=""))))", u8"休日", true},
      {u8R"((MARK ACSBit ((=="1"))))", u8"", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(reinterpret_cast<const char*>(c.filter));
    auto filter = CFilter::Parse(Sjis(c.filter), nullptr);
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->MayMatchBytes(Sjis(c.body)), c.mayMatch);
  }
  // Every form of the table above against every record of the fixture,
  // whose bytes stand for its stored form.
  for (const auto& form : kForms) {
    auto filter = CFilter::Parse(Sjis(form.filter), nullptr);
    ASSERT_NE(filter, nullptr);
    for (const auto& [name, record] : Fixture()) {
      std::string bytes;
      for (const auto& [code, value] : record) bytes += code + value;
      if (filter->Matches(LookupIn(record))) {
        EXPECT_TRUE(filter->MayMatchBytes(bytes)) << reinterpret_cast<const char*>(form.filter) << " " << name;
      }
    }
  }
}

struct BoundsCase {
  const char* filter;
  std::optional<std::string> beginMin, beginMax, endMin, endMax;
};

TEST(FilterBounds, TimeBoundsFollowTheConditions) {
  using std::nullopt;
  const BoundsCase cases[] = {
      {R"(((TIME ACSPeriodBegin ((>= "20240101")))))", "20240101000000", nullopt, nullopt, nullopt},
      {R"(((TIME ACSPeriodEnd ((>= "20240101")))))", nullopt, nullopt, "20240101000000", nullopt},
      {R"(((TIME ACSPeriodBegin ((<= "20240105235959"))) &&(TIME ACSPeriodEnd ((> "20240104235959")))))",
       nullopt, "20240105235959", "20240104235959", nullopt},
      {R"(((TIME ACSPeriodBegin ((== "20240105")))))", "20240105000000", "20240105235959", nullopt, nullopt},
      {R"(((TIME ACSPeriodBegin ((>= "20240101") && (>= "20240201")))))", "20240201000000", nullopt, nullopt,
       nullopt},
      {R"(((TIME ACSPeriodBegin ((>= "20240101") || (>= "20240201")))))", "20240101000000", nullopt, nullopt,
       nullopt},
      // An "||" with a side that gives no bound gives none.
      {R"(((TIME ACSPeriodBegin ((>= "20240101"))) || (MARK ACSBit ((=="1")))))", nullopt, nullopt, nullopt,
       nullopt},
      {R"(((MARK ACSBit ((=="1"))) && (TIME ACSPeriodBegin ((>= "20240101")))))", "20240101000000", nullopt,
       nullopt, nullopt},
      // Left to right: (begin || mark) && end bounds only the end.
      {R"(((TIME ACSPeriodBegin ((>= "20240101"))) || (MARK ACSBit ((=="1"))) && (TIME ACSPeriodEnd ((<= "20240301")))))",
       nullopt, nullopt, nullopt, "20240301235959"},
      {R"(((TIME ACSPeriodBegin ((?= "20240101")))))", nullopt, nullopt, nullopt, nullopt},
      {R"(((ETDY ACSCtime ((>= "20240101")))))", nullopt, nullopt, nullopt, nullopt},
      {R"(((TCDY ACSPeriodBegin ((>= "20240101")))))", nullopt, nullopt, nullopt, nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.filter);
    auto filter = CFilter::Parse(c.filter, nullptr);
    ASSERT_NE(filter, nullptr);
    const auto bounds = filter->TimeBounds();
    EXPECT_EQ(bounds.beginMin, c.beginMin);
    EXPECT_EQ(bounds.beginMax, c.beginMax);
    EXPECT_EQ(bounds.endMin, c.endMin);
    EXPECT_EQ(bounds.endMax, c.endMax);
  }
}

TEST(DateKey, NormalisesAndSplits) {
  EXPECT_EQ(NormaliseDate14("20240229", false), "20240229000000");
  EXPECT_EQ(NormaliseDate14("20240229", true), "20240229235959");
  EXPECT_EQ(NormaliseDate14("20240229101112", true), "20240229101112");
  for (std::string_view bad : {""sv, "2024022"sv, "2024022a"sv, "202402291011"sv, "20240229\0"sv, "202402291011123"sv})
    EXPECT_EQ(NormaliseDate14(bad, false), std::nullopt) << bad;

  using Split = std::pair<std::string_view, std::string_view>;
  EXPECT_EQ(SplitPeriod("20240101\0" "20240102\0"sv), Split("20240101", "20240102"));
  EXPECT_EQ(SplitPeriod("20240101\0\0"sv), Split("20240101", ""));
  EXPECT_EQ(SplitPeriod("\0" "20240102\0"sv), Split("", "20240102"));
  EXPECT_EQ(SplitPeriod("20240101\0" "20240102"sv), Split("20240101", "20240102"));
  EXPECT_EQ(SplitPeriod("20240101"), Split("20240101", ""));
  EXPECT_EQ(SplitPeriod(""), Split("", ""));
}

}  // namespace
