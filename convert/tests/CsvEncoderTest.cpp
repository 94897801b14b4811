// The plain CSV writer, checked byte for byte against golden files and
// against the written forms of each value.
#include <gtest/gtest.h>

#include "CsvEncoder.h"
#include "CsvFieldNames.h"
#include "CsvLineFile.h"
#include "CsvTestUtil.h"
#include "PIMTime.h"
#include "TestEnv.h"

using namespace csvtest;

namespace {

// Two one-day schedules, as the export builds their lines.
std::string BuildOneDayFile(const CCsvEncoder& enc) {
  std::string file;
  std::string line;
  enc.BuildHeaderLine(line, CSVKIND_ONEDAY);
  file += line;

  // The Append calls add to the end of line, so it is emptied here; otherwise the header would go
  // into the file again with the first record.
  line.clear();
  CPIMTime day(1998, 7, 10, 9, 0, 0);
  // The calls from here to FinishLine must follow the column order of
  // CsvKindColumns(CSVKIND_ONEDAY), nine fields in all, because a field carries no mark of its
  // column.
  enc.AppendDateField(day, line);
  enc.AppendTimeField(day, line);
  enc.AppendTimeField(CPIMTime(1998, 7, 10, 10, 30, 0), line);
  // Quotes, a comma and a CR LF in one text make the golden files differ by quoting mode and by
  // line-break mode.
  enc.AppendTextField(Sj("会議 \"定例\" A,B\r\n二行目"), line, FALSE);
  enc.AppendEmptyField(line);
  // 08:45 against a start of 09:00 is an offset of 15 minutes.
  enc.AppendAlarmField(day, CPIMTime(1998, 7, 10, 8, 45, 0), line, TRUE);
  enc.AppendSecretField(1, line, FALSE);
  enc.AppendNumberField(255, line);
  // TRUE marks the last field: the record ends with CR LF instead of a comma. FinishLine has to
  // come after it, since it tells that closing pair from the pairs inside the text.
  enc.AppendPendingField(0, line, TRUE);
  enc.FinishLine(line);
  file += line;

  line.clear();
  // The second record covers the empty forms: no times, an empty text and no alarm, while the date
  // in the fifth column is filled this time.
  enc.AppendDateField(CPIMTime(1998, 7, 11, 0, 0, 0), line);
  enc.AppendEmptyField(line);
  enc.AppendEmptyField(line);
  enc.AppendTextField("", line, FALSE);
  enc.AppendDateField(CPIMTime(1998, 7, 12, 0, 0, 0), line);
  enc.AppendEmptyField(line);
  enc.AppendSecretField(0, line, FALSE);
  enc.AppendNumberField(16711680, line);
  enc.AppendPendingField(1, line, TRUE);
  enc.FinishLine(line);
  file += line;
  return file;
}

}  // namespace

TEST(CsvEncoder, GoldenFilesPerQuotingAndLineBreakMode) {
  // Three quoting modes times two line-break modes need six golden files, each named after its
  // pair.
  for (int quoting = 1; quoting <= 3; ++quoting) {
    for (int breaks = 1; breaks <= 2; ++breaks) {
      SCOPED_TRACE(testing::Message() << "quoting " << quoting << " breaks " << breaks);
      CCsvEncoder enc(quoting, breaks);
      std::string name = "oneday_q" + std::to_string(quoting) + "_b" + std::to_string(breaks) + ".csv";
      std::string path = korvtest::TestDir() + "/" + name;
      WriteBytes(path, BuildOneDayFile(enc));
      EXPECT_EQ(ReadBytes(path), ReadBytes(DataPath(name)));
    }
  }
}

TEST(CsvEncoder, GoldenFilesReadBackThroughTheSplitter) {
  // Mode 1: the quoted phrase and the comma survive, the LF comes back as CR LF.
  CCsvLineFile file;
  ASSERT_TRUE(file.Open(DataPath("oneday_q1_b1.csv")));
  std::vector<std::string> fields;
  DWORD used = 0;
  // The file holds a header and two records, so only the third read returns 1. The header is split
  // like any record, one field for each of the nine columns.
  EXPECT_EQ(file.ReadRecord(fields, &used), 0);
  EXPECT_EQ(fields.size(), 9u);
  EXPECT_EQ(file.ReadRecord(fields, &used), 0);
  ASSERT_EQ(fields.size(), 9u);
  // ReadRecord leaves the quotes in the field, so the text has to go through Unquote before it can
  // equal what was written.
  CCsvLineFile::Unquote(fields[3]);
  EXPECT_EQ(fields[3], Sj("会議 \"定例\" A,B\r\n二行目"));
  EXPECT_EQ(file.ReadRecord(fields, &used), 1);
  EXPECT_EQ(fields.size(), 9u);

  // Mode 3: the comma splits the text; line-break mode 2 leaves a space.
  ASSERT_TRUE(file.Open(DataPath("oneday_q3_b2.csv")));
  // The first read skips the header and the second gets the record with the text. Its comma is
  // bare in this mode, so nine columns become ten fields and the text goes on in fields[4].
  file.ReadRecord(fields, &used);
  file.ReadRecord(fields, &used);
  ASSERT_EQ(fields.size(), 10u);
  EXPECT_EQ(fields[4], Sj("B 二行目"));
}

TEST(CsvEncoder, AlarmOffsets) {
  CCsvEncoder enc(CSVQUOTE_STANDARD, CSVBREAK_LF);
  const CPIMTime start(1998, 7, 10, 12, 0, 0);
  struct Case {
    int64_t before;  // seconds
    BOOL withMinutes;
    const char* expected;
  } cases[] = {
      {5 * 60, TRUE, "05分前,"},
      {30 * 60, FALSE, "30分前,"},  // minutes stay minutes: "30日前" would read back as days
      {90 * 60, TRUE, "01時間前,"},
      {23 * 3600, TRUE, "23時間前,"},
      {99 * 86400, TRUE, "99日前,"},
      {100 * 86400, TRUE, ","},
      {-60, TRUE, ","},
      {0, TRUE, "00分前,"},
  };
  // The offset is taken off start, so a positive one is an alarm ahead of it and -60 an alarm one
  // minute after, which is written as an empty field. 90 minutes come out as 01 hour, the
  // remainder dropped; 99 days still fit, 100 days leave the field empty.
  for (const Case& c : cases) {
    std::string line;
    enc.AppendAlarmField(start, start - CPIMTimeSpan(c.before), line, c.withMinutes);
    EXPECT_EQ(line, Sj(c.expected)) << c.before;
  }
}

TEST(CsvEncoder, ValueFormsPerMode) {
  struct Case {
    int quoting;
    // Lambdas without captures convert to this plain function pointer, so each row can carry its
    // own Append call.
    std::string (*make)(const CCsvEncoder&);
    const char* expected;
  } cases[] = {
      {2, [](const CCsvEncoder& e) { std::string l; e.AppendEmptyField(l); return l; }, "\"\","},
      {1, [](const CCsvEncoder& e) { std::string l; e.AppendEmptyField(l); return l; }, ","},
      {3, [](const CCsvEncoder& e) { std::string l; e.AppendTextField("", l, TRUE); return l; }, "\r\n"},
      {2, [](const CCsvEncoder& e) { std::string l; e.AppendTextField("a\"b", l, TRUE); return l; }, "\"a\"b\"\r\n"},
      {1, [](const CCsvEncoder& e) { std::string l; e.AppendPriorityField(2, l); return l; }, "Ａ,"},
      {2, [](const CCsvEncoder& e) { std::string l; e.AppendPriorityField(7, l); return l; }, "\"\","},
      {1, [](const CCsvEncoder& e) { std::string l; e.AppendPriorityField(1, l); return l; }, "緊急,"},
      {1, [](const CCsvEncoder& e) { std::string l; e.AppendBirthdayField("1960  15", l); return l; }, "1960/  /15,"},
      {1, [](const CCsvEncoder& e) { std::string l; e.AppendBirthdayField("1960", l); return l; }, ","},
      {2, [](const CCsvEncoder& e) { std::string l; e.AppendPositionField(0, l); return l; }, "\"1\","},
      {3, [](const CCsvEncoder& e) { std::string l; e.AppendSecretField(0, l, TRUE); return l; }, " \r\n"},
      {1, [](const CCsvEncoder& e) { std::string l; e.AppendPendingField(5, l, FALSE); return l; }, "1,"},
  };
  // The quoting mode is fixed when the encoder is built, so each row gets its own. The rows also
  // pin edge values: priority 7 gives an empty field, a birthday with a blank month keeps two
  // spaces between the slashes, one of four characters is dropped, position 0 is written as 1 and
  // a pending value of 5 as 1.
  for (const Case& c : cases) {
    CCsvEncoder enc(c.quoting, CSVBREAK_LF);
    EXPECT_EQ(c.make(enc), Sj(c.expected)) << c.expected;
  }
}

TEST(CsvEncoder, TwoByteCharacterWithQuoteLikeTrailIsCopiedWhole) {
  // The second byte of a CP932 character is never doubled or taken as a quote.
  CCsvEncoder enc(CSVQUOTE_STANDARD, CSVBREAK_LF);
  std::string text = Sj("表示");  // 0x95 0x5C ...
  std::string line;
  enc.AppendTextField(text, line, TRUE);
  EXPECT_EQ(line, "\"" + text + "\"\r\n");
}

// A quote after a lead byte (a text that is not whole Shift-JIS, as an
// imported file may leave one) is a quote to the reader, and is written as
// one: the line reads back as one record with the text as it was.
TEST(CsvEncoder, AQuoteAfterALeadByteIsDoubledLikeAnyOther) {
  CCsvEncoder enc(CSVQUOTE_STANDARD, CSVBREAK_LF);
  // The quote stands before a letter, as a pair, and at the very end, next to the enclosing quote.
  // Were the one in the first text left single, the closing quote would open a new quoted run, and
  // the comma and the next field would be swallowed.
  for (const std::string& text : {std::string("\x95\"a"), std::string("a\x95\"\"b"), std::string("\x81\"")}) {
    std::string line;
    enc.AppendTextField(text, line, FALSE);
    enc.AppendTextField("next", line, TRUE);
    CCsvLineFile file;
    ASSERT_TRUE(file.OpenBytes(line));
    std::vector<std::string> fields;
    DWORD used = 0;
    EXPECT_EQ(file.ReadRecord(fields, &used), 1);
    EXPECT_FALSE(file.WasCutInQuotes());
    ASSERT_EQ(fields.size(), 2u) << line;
    // The second field proves that the first one ended where it should; its quotes are still there
    // because Unquote was not called.
    EXPECT_EQ(fields[1], "\"next\"");
  }
}

TEST(CsvEncoder, FinishLineTouchesOnlyPairsInsideTheLine) {
  CCsvEncoder lf(CSVQUOTE_STANDARD, CSVBREAK_LF);
  // Only the pair after a is changed: the lone CR, the lone LF and the CR LF that ends the record
  // stay.
  std::string line = "a\r\nb\rc\nd\r\n";
  lf.FinishLine(line);
  EXPECT_EQ(line, "a\nb\rc\nd\r\n");
  CCsvEncoder space(CSVQUOTE_STANDARD, CSVBREAK_SPACE);
  // Each pair becomes one space, so two pairs in a row give two spaces, not one.
  line = "a\r\n\r\nb\r\n";
  space.FinishLine(line);
  EXPECT_EQ(line, "a  b\r\n");
}

TEST(CsvEncoder, PlanRemarks) {
  // Milestones and details hold pointers to these dates, so the dates must outlive both vectors.
  const CPIMTime d1(1998, 7, 1, 0, 0, 0), d2(1998, 7, 5, 0, 0, 0);
  std::vector<CCsvMilestone> ms = {{Sj("締\"切"), &d2, 255}};
  // The last number counts positions from 0 and is written from 1: 0 comes out as 1, and 2 as 3.
  std::vector<CCsvDetailPlan> ds = {{"a,b", &d1, &d2, 65535, 0}, {"c", &d1, &d2, 1, 2}};
  struct Case {
    int quoting;
    bool withMilestones;
    // The literals are split after \x1E because a hex escape takes in every hex digit that
    // follows: a date or a D right behind it would become part of the escape.
    const char* expected;
  } cases[] = {
      {1, true,
       "\"M\x1E締\"\"切\x1E" "1998/07/05\x1E" "255\x1E" "D\x1E" "a,b\x1E" "1998/07/01\x1E" "1998/07/05\x1E"
       "65535\x1E" "1\x1E" "D\x1E" "c\x1E" "1998/07/01\x1E" "1998/07/05\x1E" "1\x1E" "3\","},
      {3, false,
       "\"D\x1E" "a,b\x1E" "1998/07/01\x1E" "1998/07/05\x1E" "65535\x1E" "1\x1E" "D\x1E" "c\x1E"
       "1998/07/01\x1E" "1998/07/05\x1E" "1\x1E" "3\","},
      {2, true,
       "\"\"\"M\x1E締\"\"切\x1E" "1998/07/05\x1E" "255\x1E" "D\x1E" "a,b\x1E" "1998/07/01\x1E"
       "1998/07/05\x1E" "65535\x1E" "1\x1E" "D\x1E" "c\x1E" "1998/07/01\x1E" "1998/07/05\x1E" "1\x1E"
       "3\"\"\","},
  };
  for (const Case& c : cases) {
    CCsvEncoder enc(c.quoting, CSVBREAK_LF);
    std::string line;
    enc.AppendPlanRemarksField(c.withMilestones ? ms : std::vector<CCsvMilestone>{}, ds, line);
    EXPECT_EQ(line, Sj(c.expected)) << c.quoting;
  }
  // With nothing to list the field is written like any empty one: bare in mode 1, a pair of quotes
  // in mode 2.
  std::string empty1, empty2;
  CCsvEncoder(1, 1).AppendPlanRemarksField({}, {}, empty1);
  CCsvEncoder(2, 1).AppendPlanRemarksField({}, {}, empty2);
  EXPECT_EQ(empty1, ",");
  EXPECT_EQ(empty2, "\"\",");
}

TEST(CsvEncoder, PlanRemarksStayOneFieldInEveryMode) {
  // Names with quotes and commas must neither merge records nor split the field.
  const CPIMTime d(1998, 7, 1, 0, 0, 0);
  // If the quote in this name were not doubled, it would close the field and the comma after it
  // would split the name.
  std::vector<CCsvMilestone> ms = {{"x\",y", &d, 1}};
  for (int quoting = 1; quoting <= 3; ++quoting) {
    CCsvEncoder enc(quoting, CSVBREAK_LF);
    std::string line;
    enc.AppendTextField("plan", line, FALSE);
    enc.AppendPlanRemarksField(ms, {}, line);
    enc.AppendSecretField(0, line, TRUE);
    enc.FinishLine(line);
    std::string path = korvtest::TestDir() + "/plan.csv";
    // The same record is written twice so that a quote left open would show: the first read would
    // run into the second record and the results 0 and 1 would not come.
    WriteBytes(path, line + line);
    CCsvLineFile file;
    ASSERT_TRUE(file.Open(path));
    std::vector<std::string> fields;
    // ReadRecord has to accept a null byte count, as passed here.
    EXPECT_EQ(file.ReadRecord(fields, nullptr), 0) << quoting;
    // The three fields are the plan text, the remarks and the secret mark.
    EXPECT_EQ(fields.size(), 3u) << quoting;
    EXPECT_EQ(file.ReadRecord(fields, nullptr), 1) << quoting;
    EXPECT_EQ(fields.size(), 3u) << quoting;
  }
}

TEST(CsvFieldNames, TableAndColumns) {
  // The position in this array is the field number that the column lists below use, so the order
  // matters.
  const char* names[kCsvFieldCount] = {
      "設定日", "開始時刻", "終了時刻", "内容", "内容（１）", "内容（２）", "内容（３）", "チェック日",
      "アラーム時刻", "シークレット", "バーの色", "保留", "開始日", "終了日", "タイトル", "期限日",
      "重要度", "名前", "名前（１）", "名前（２）", "名前（３）", "名前よみ", "会社名", "会社名よみ",
      "部署", "役職", "（会）ＴＥＬ１", "（会）ＴＥＬ２", "（会）ＦＡＸ", "（会）携帯ＴＥＬ",
      "（会）ポケベル", "（会）Ｅ－Ｍａｉｌ", "（会）郵便番号", "（会）住所", "（会）住所（１）",
      "（会）住所（２）", "（会）住所（３）", "（会）住所（４）", "（会）住所（５）", "（会）備考",
      "（会）備考（１）", "（会）備考（２）", "（会）備考（３）", "フリー１", "フリー２", "（個）ＴＥＬ",
      "（個）ＦＡＸ", "（個）携帯ＴＥＬ", "（個）ポケベル", "（個）Ｅ－Ｍａｉｌ", "（個）郵便番号",
      "（個）住所", "（個）住所（１）", "（個）住所（２）", "（個）住所（３）", "（個）住所（４）",
      "（個）住所（５）", "（個）備考", "（個）備考（１）", "（個）備考（２）", "（個）備考（３）",
      "（個）誕生日", "フリー３", "フリー４", "フリー５", "プラン名", "表示位置", "備考"};
  for (int i = 0; i < kCsvFieldCount; ++i) EXPECT_EQ(CsvFieldName(i), Sj(names[i])) << i;
  // Valid numbers end at 67; the one after them gives an empty name.
  EXPECT_EQ(CsvFieldName(68), "");
  EXPECT_EQ(CsvKindColumns(0), (std::vector<int>{0, 1, 2, 3, 7, 8, 9, 10, 11}));
  // Order in the list is order in the line: here each date is followed by its time, 12 with 1 and
  // 13 with 2.
  EXPECT_EQ(CsvKindColumns(1), (std::vector<int>{12, 1, 13, 2, 3, 7, 8, 9, 10, 11}));
  EXPECT_EQ(CsvKindColumns(2), (std::vector<int>{14, 3, 7, 9}));
  EXPECT_EQ(CsvKindColumns(3), (std::vector<int>{12, 15, 16, 3, 7, 9}));
  // Whole values stand for their numbered parts, so 18-20, 34-38, 40-42, 52-56 and 58-60 are
  // absent; 61 comes before 57, out of numeric order.
  EXPECT_EQ(CsvKindColumns(4), (std::vector<int>{17, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 39, 43,
                                                 44, 45, 46, 47, 48, 49, 50, 51, 61, 57, 62, 63, 64, 7, 9}));
  EXPECT_EQ(CsvKindColumns(5), (std::vector<int>{65, 12, 13, 10, 66, 67, 9}));
  // Kinds run from 0 to 5; one past them gives an empty list.
  EXPECT_TRUE(CsvKindColumns(6).empty());
}
