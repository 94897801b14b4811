// The search window's settings check and the filter strings it builds.
#include "SearchFilter.h"
#include "SearchSettings.h"

#include "CodePage.h"

#include <gtest/gtest.h>


namespace {

// Checks the two steps between the search window and the engine. CheckSearchForm turns the
// window's UTF-8 form into either a refusal number or CP932 settings, and BuildSearchFilter turns
// such settings plus a group into one filter string. The two are tested apart: the filter tests
// make their settings by hand through a small helper, so they bypass the form's refusals. Both
// table tests run row by row under a trace name, which tells which row failed.
CSearchSettings Keyword(int mode, const char* k1, const char* k2 = "") {
  CSearchSettings s;
  s.keywordMode = mode;
  s.keyword1 = Utf8ToCp932(k1);
  s.keyword2 = Utf8ToCp932(k2);
  s.kinds = 63;
  return s;
}

struct FilterCase {
  const char* name;
  CSearchSettings settings;
  ESearchGroup group;
  const char* expected;  // UTF-8
};

TEST(SearchFilter, GroupsBuildTheirFilters) {
  // With joinAnd both keywords must be in the same field: && stands inside a field's term, while
  // the fields themselves are still joined by ||.
  CSearchSettings andAddress = Keyword(2, "山", "田");
  andAddress.joinAnd = true;
  CSearchSettings checkedMemo = Keyword(1, "kw");
  checkedMemo.check = ESearchCheck::Checked;
  // Mode 0 adds no keyword part, so with no check state and no days the filter is empty, and
  // building it still succeeds. The two period cases below start as copies of this one.
  CSearchSettings nothing = Keyword(0, "");
  CSearchSettings toOnly = nothing;
  // Days are numbers read as year, month, day. The end day counts whole: 20240131 becomes
  // <="20240131235959", while a start day gets 000000 appended.
  toOnly.toDay = 20240131;
  // Parts come in a fixed order, keyword, check state, period, joined by &&. Both period bounds
  // share one TCDY term.
  CSearchSettings three = Keyword(1, "kw");
  three.check = ESearchCheck::Unchecked;
  three.fromDay = 20240101;
  three.toDay = 20240131;
  CSearchSettings fromOnlyChecked = nothing;
  fromOnlyChecked.fromDay = 20240101;
  fromOnlyChecked.check = ESearchCheck::Checked;
  // Outer parentheses appear only where several terms are joined: one field gives (MEMO ...), two
  // give ((MEMO ...) || (CLAS ...)). The quote case needs the raw string delimiter f because its
  // text contains )", which would end a plain raw string.
  const FilterCase cases[] = {
      {"two keywords and, address group", andAddress, ESearchGroup::Addresses,
       R"(((NAME ACSStringBinary ((?="山") && (?="田"))) || (NAME ACSYStringBinary ((?="山") && (?="田"))) || )"
       R"((OFCE ACSStringBinary ((?="山") && (?="田"))) || (OFCE ACSYStringBinary ((?="山") && (?="田"))) || )"
       R"((ADR2 ACSStringBinary ((?="山") && (?="田"))) || (ADR1 ACSStringBinary ((?="山") && (?="田"))) || )"
       R"((CRMK ACSStringBinary ((?="山") && (?="田"))) || (RMRK ACSStringBinary ((?="山") && (?="田")))))"},
      {"two keywords or, documents", Keyword(2, "a", "b"), ESearchGroup::Documents,
       R"((FLNM ACSStringBinary ((?="a") || (?="b"))))"},
      {"no keyword, all, no period", nothing, ESearchGroup::Memos, ""},
      {"to date only", toOnly, ESearchGroup::MemoField, R"((TCDY ACSStringBinary ((<="20240131235959"))))"},
      {"from date only, ticked", fromOnlyChecked, ESearchGroup::MemoField,
       R"(((MARK ACSBit ((=="1"))) && (TCDY ACSStringBinary ((>="20240101000000")))))"},
      {"keyword, checked, memo group", checkedMemo, ESearchGroup::Memos,
       R"((((MEMO ACSStringBinary ((?="kw"))) || (CLAS ACSStringBinary ((?="kw")))) && (MARK ACSBit ((=="1")))))"},
      {"three parts", three, ESearchGroup::MemoField,
       R"(((MEMO ACSStringBinary ((?="kw"))) && (MARK ACSBit ((=="0"))) && )"
       R"((TCDY ACSStringBinary ((>="20240101000000") && (<="20240131235959")))))"},
      {"one box: every field, FLNM last", Keyword(1, "x"), ESearchGroup::Box,
       R"(((MEMO ACSStringBinary ((?="x"))) || (CLAS ACSStringBinary ((?="x"))) || )"
       R"((NAME ACSStringBinary ((?="x"))) || (NAME ACSYStringBinary ((?="x"))) || )"
       R"((OFCE ACSStringBinary ((?="x"))) || (OFCE ACSYStringBinary ((?="x"))) || )"
       R"((ADR2 ACSStringBinary ((?="x"))) || (ADR1 ACSStringBinary ((?="x"))) || )"
       R"((CRMK ACSStringBinary ((?="x"))) || (RMRK ACSStringBinary ((?="x"))) || (FLNM ACSStringBinary ((?="x")))))"},
      // Escapes: a quote and a backslash are escaped; the second byte 0x5C
      // of ソ and 表 is part of its character and stays alone.
      {"quote and parenthesis", Keyword(1, "a\"b)"), ESearchGroup::MemoField,
       R"f((MEMO ACSStringBinary ((?="a\"b)"))))f"},
      {"lone backslash", Keyword(1, "\\"), ESearchGroup::MemoField, R"((MEMO ACSStringBinary ((?="\\"))))"},
      {"ソ and 表", Keyword(2, "ソ", "表"), ESearchGroup::Documents,
       R"((FLNM ACSStringBinary ((?="ソ") || (?="表"))))"},
  };
  for (const FilterCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string filter;
    EXPECT_TRUE(BuildSearchFilter(c.settings, c.group, &filter));
    // The filter is built in CP932, so it is converted back before it is compared with the UTF-8
    // literals.
    EXPECT_EQ(Cp932ToUtf8(filter), c.expected);
  }
}

// Up to 4096 bytes the filter goes to the engine; one more refuses it (739).
TEST(SearchFilter, LongerThan4096BytesIsRefused) {
  // One field: the term "(MEMO ACSStringBinary ((?=\"...\")))" is 31 bytes
  // around the keyword.
  for (const auto& [bytes, fits] : {std::pair{4065, true}, std::pair{4066, false}}) {
    std::string filter;
    EXPECT_EQ(BuildSearchFilter(Keyword(1, std::string(static_cast<size_t>(bytes), 'k').c_str()),
                                ESearchGroup::MemoField, &filter),
              fits);
    // A refused filter is still written out whole, 4066 + 31 = 4097 bytes, so a caller has to go
    // by the return value and not by an empty string.
    EXPECT_EQ(filter.size(), fits ? 4096u : 4097u);
  }
  // What the window lets through can reach it: two keywords of 100 quotes
  // each (200 bytes once escaped) over the eleven fields of a box.
  CSearchSettings quotes = Keyword(2, "", "");
  quotes.keyword1 = quotes.keyword2 = std::string(100, '"');
  std::string filter;
  // With two keywords a field's term takes 441 bytes, one more for ACSYStringBinary. Eleven terms
  // with their joins and outer parentheses make 4895 bytes, over the limit; the eight address
  // terms below make 3560 and fit.
  EXPECT_FALSE(BuildSearchFilter(quotes, ESearchGroup::Box, &filter));
  EXPECT_TRUE(BuildSearchFilter(quotes, ESearchGroup::Addresses, &filter));
}

// The mode is compared only when message is 0; in refused rows it is a filler.
struct FormCase {
  const char* name;
  CSearchForm form;
  int message;
  int mode;
};

TEST(SearchForm, CheckNamesTheFirstRefusal) {
  CSearchForm base;
  base.keyword1 = "会議";
  base.kinds = 63;
  // Changes a copy, so base stays valid and each row differs from it only by its own change.
  auto with = [&](auto change) {
    CSearchForm f = base;
    change(f);
    return f;
  };
  // The mode counts the keywords in use, so an unticked keyword may be empty but a ticked one may
  // not. Likewise the dates are compared only with the period on: 20240201 after 20240131 gives
  // 743, or passes when it is off.
  const FormCase cases[] = {
      {"keyword 1", base, 0, 1},
      {"keyword 1 empty", with([](CSearchForm& f) { f.keyword1.clear(); }), 742, 0},
      {"keyword 2 alone, empty", with([](CSearchForm& f) { f.useKeyword1 = false; f.useKeyword2 = true; }), 742, 0},
      {"both, second empty", with([](CSearchForm& f) { f.useKeyword2 = true; }), 742, 0},
      {"both", with([](CSearchForm& f) { f.useKeyword2 = true; f.keyword2 = "x"; }), 0, 2},
      {"none", with([](CSearchForm& f) { f.useKeyword1 = false; f.keyword1.clear(); }), 0, 0},
      {"no CP932 form", with([](CSearchForm& f) { f.keyword1 = "会\xF0\x9F\x98\x80"; }), kSearchMsgBadKeyword, 0},
      {"second has no CP932 form",
       with([](CSearchForm& f) { f.useKeyword2 = true; f.keyword2 = "\xE2\x82\xA9"; }), kSearchMsgBadKeyword, 0},
      {"box without a box", with([](CSearchForm& f) { f.useBox = true; }), 744, 0},
      {"no kind", with([](CSearchForm& f) { f.kinds = 0; }), 740, 0},
      {"no check state", with([](CSearchForm& f) { f.check = ESearchCheck::None; }), 740, 0},
      {"from after to", with([](CSearchForm& f) { f.usePeriod = true; f.fromDay = 20240201; f.toDay = 20240131; }), 743, 0},
      {"from after to, period off",
       with([](CSearchForm& f) { f.fromDay = 20240201; f.toDay = 20240131; }), 0, 1},
      {"keywords before kinds", with([](CSearchForm& f) { f.keyword1.clear(); f.kinds = 0; }), 742, 0},
  };
  for (const FormCase& c : cases) {
    SCOPED_TRACE(c.name);
    const CSearchCheckResult r = CheckSearchForm(c.form);
    EXPECT_EQ(r.message, c.message);
    if (c.message == 0) {
      EXPECT_EQ(r.settings.keywordMode, c.mode);
    }
  }

  // What passes is what the filter is built from.
  CSearchForm two = with([](CSearchForm& f) {
    // A second keyword used alone moves into keyword1 with mode 1, and the text left in the form's
    // first field is dropped. It is still unescaped here, since BuildSearchFilter adds the
    // backslashes.
    f.useKeyword1 = false;
    f.useKeyword2 = true;
    f.keyword2 = "他\"社";
    f.usePeriod = true;
    // The start day stays unset and comes out as 0, which means no lower bound, so it is not
    // refused as a reversed period.
    f.toDay = 20240131;
    f.useBox = true;
    f.chosenBox = 0x3010;
  });
  const CSearchSettings s = CheckSearchForm(two).settings;
  EXPECT_EQ(s.keywordMode, 1);
  EXPECT_EQ(s.keyword1, Utf8ToCp932("他\"社"));
  EXPECT_EQ(s.fromDay, 0);
  EXPECT_EQ(s.toDay, 20240131);
  // The box number passes through unchanged; SearchStepsOf later maps 0x3010 to the folder 0x300F.
  EXPECT_EQ(s.box, 0x3010);
  // With the period off its dates do not count.
  EXPECT_EQ(CheckSearchForm(with([](CSearchForm& f) { f.toDay = 20240131; })).settings.toDay, 0);
}

}  // namespace
