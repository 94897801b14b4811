// Values quoted for a filter: the bytes the quoting gives, and what the
// filters built with it find among stored records.
#include "KitTestDb.h"

#include "CodePage.h"
#include "FilterValue.h"

#include <gmock/gmock.h>

#include <map>

namespace {

using namespace kittest;
using ::testing::UnorderedElementsAreArray;

std::string Sjis(std::u8string_view utf8) {
  bool ok = false;
  std::string out = Utf8ToCp932(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()), &ok);
  EXPECT_TRUE(ok);
  return out;
}

// 表 is 95 5C and ソ 83 5C: their second byte is a backslash, and stays as it is.
TEST(FilterValue, EscapesQuotesAndBackslashesAtCharacterBoundaries) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "\"\""},
      {"abc", "\"abc\""},
      {"a\"b", "\"a\\\"b\""},
      {"C:\\dir\\", "\"C:\\\\dir\\\\\""},
      {"\x95\x5C", "\"\x95\x5C\""},
      {"\x83\x5C\\", "\"\x83\x5C\\\\\""},
      {"\x95\x5C\"\x83\x5C", "\"\x95\x5C\\\"\x83\x5C\""},
  };
  for (const auto& [value, quoted] : cases) EXPECT_EQ(QuoteFilterValue(value), quoted) << value;
}

class FilterValues : public KitDb {
 protected:
  std::vector<std::string> Find(const std::string& cmp, const std::string& value) {
    const std::string filter = "(MEMO ACSStringBinary ((" + cmp + QuoteFilterValue(value) + ")))";
    return ReadAll(m_db, FUKURO_MEMO, 1, filter.c_str());
  }
};

// Every stored text is found whole by "==" through the quoting, and a word
// holding quotes or backslashes finds the records that hold it, and only
// them: a quote never ends the value early, and the second byte of 表 or ソ
// is never taken for a backslash.
TEST_F(FilterValues, QuotedWordsFindTheRecordsHoldingThem) {
  const std::map<std::string, std::string> memos = {
      {"quote", Sjis(u8R"(a"b)")},        {"path", Sjis(u8R"(C:\dir\)")},
      {"table", Sjis(u8"表示")},           {"soft", Sjis(u8"ソフト")},
      {"escaped", Sjis(u8R"(x\"y)")},     {"lone", "\""},
      {"plain", "abc"},                   {"both", Sjis(u8R"(表"ソ\)")},
  };
  for (const auto& [name, memo] : memos) PutNew(m_db, FUKURO_MEMO, TIPFLAG_MEMO, memo);
  for (const auto& [name, memo] : memos) EXPECT_THAT(Find("==", memo), ::testing::ElementsAre(memo)) << name;

  const std::pair<std::u8string_view, std::vector<const char*>> words[] = {
      {u8R"(")", {"quote", "escaped", "lone", "both"}},
      {u8R"(a"b)", {"quote"}},
      {u8R"(\)", {"path", "escaped", "both"}},
      {u8R"(\")", {"escaped"}},
      {u8R"(dir\)", {"path"}},
      {u8"表", {"table", "both"}},
      {u8"ソ", {"soft", "both"}},
      {u8R"(表")", {"both"}},
      {u8R"(ソ\)", {"both"}},
      // Pasted as it stands, this would have turned the filter into one
      // that finds every record.
      {u8R"(")) || (MEMO ACSStringBinary ((?=")", {}},
  };
  for (const auto& [word, names] : words) {
    std::vector<std::string> expected;
    for (const char* name : names) expected.push_back(memos.at(name));
    EXPECT_THAT(Find("?=", Sjis(word)), UnorderedElementsAreArray(expected)) << reinterpret_cast<const char*>(word.data());
  }
}

}  // namespace
