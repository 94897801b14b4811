// Page logic of the import and export wizards, driven without a screen.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "CallerKind.h"
#include "ColumnMapModel.h"
#include "ColumnTemplate.h"
#include "CsvTestUtil.h"
#include "ExportFileName.h"
#include "ExportWays.h"
#include "ProgressPercent.h"
#include "RecordPager.h"
#include "TestEnv.h"

using csvtest::Sj;
namespace fs = std::filesystem;

namespace {

// Keeps the ways in list order, so comparing the result with an expected vector checks the order
// of the entries as well as which ones are offered.
std::vector<int> Ways(const SExportWayList& list) {
  std::vector<int> ways;
  for (const auto& e : list.entries) ways.push_back(e.way);
  return ways;
}

// The process id in the name keeps test processes running side by side apart. Within one process
// every call gives the same folder, so a test that fills it removes it at its end. A folder that
// already exists is no error here.
fs::path TempDir() {
  const fs::path dir = fs::temp_directory_path() / ("korv_wiz_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  return dir;
}

}  // namespace

// Runs BuildExportWayList over a table of caller kinds, then checks entry texts by position.
TEST(ExportWays, OfferedPerCallerKind) {
  struct Case {
    int kind;
    bool selection;
    int scope;
    bool oneKind;
    std::vector<int> ways;
    // A position in the entries, not a way number: 0 occurs although no way is 0. With ways {1, 2,
    // 4} a value of 2 therefore means way 4, and with {1, 2, 3, 4} it means way 3. -1 marks no
    // preselection.
    int preselected;
  };
  // Some rows differ in one input only. Kind 8 with scope 1 loses way 3 when oneKind is false and
  // has it when true, and kind 7 without a selection drops to ways 1 and 2. Kind 12 with scope 2
  // keeps way 3 even for mixed records, while kind 17 lacks it even for one kind.
  const Case cases[] = {
      {7, true, 0, true, {1, 2, 3, 4}, 2},      {17, true, 0, true, {1, 2, 4}, 2},
      {18, true, 1, true, {1, 2, 4}, 2},        {8, true, 1, false, {1, 2, 4}, 2},
      {8, true, 1, true, {1, 2, 3, 4}, 2},      {12, true, 2, false, {1, 2, 3, 4}, 2},
      {3, true, 1, false, {1, 2, 4}, 2},        {16, true, 1, true, {1, 2, 3, 4}, 2},
      {21, true, 1, true, {1, 2, 4}, 2},        {7, false, 0, true, {1, 2}, -1},
      {15, true, 0, true, {1, 2}, 0},           {1, false, 0, true, {1, 2}, 0},
  };
  for (const Case& c : cases) {
    const SExportWayList list = BuildExportWayList(c.kind, c.selection, c.scope, c.oneKind);
    EXPECT_EQ(Ways(list), c.ways) << "kind " << c.kind;
    EXPECT_EQ(list.preselected, c.preselected) << "kind " << c.kind;
  }
  // Scope 1 words the entry as the selected records, scope 2 as all of them.
  EXPECT_EQ(BuildExportWayList(14, true, 1, true).entries[2].text, Sj("ﾒﾓﾘｽﾄ選択ﾃﾞｰﾀを CSV 形式に変換"));
  EXPECT_EQ(BuildExportWayList(14, true, 2, true).entries[3].text, Sj("ﾒﾓﾘｽﾄ全ﾃﾞｰﾀを Korvastel CSV 形式に変換"));
  // Kind 21 has no way 3, so way 4 moves up to index 2. For kind 14 the same format stands at
  // index 3.
  EXPECT_EQ(BuildExportWayList(21, true, 2, true).entries[2].text, Sj("書類ﾘｽﾄ全ﾃﾞｰﾀを Korvastel CSV 形式に変換"));
}

// The plain way of the caller's records: one record kind that a plain line
// writes is taken; a mix, a record that could not be read and every kind
// without a line are refused, each in its own words.
TEST(ExportWays, ThePlainWayTakesOneKindThatAPlainLineWrites) {
  using EState = CSelectionKindCheck::EState;
  const std::string mixed =
      Sj("選択されたﾃﾞｰﾀの中に属性が異なるﾃﾞｰﾀが含まれています。\nCSV 形式のﾃｷｽﾄﾃﾞｰﾀに変換することはできません。");
  const std::string unreadable =
      Sj("選択されたﾃﾞｰﾀを読み込むことができませんでした。\nCSV 形式のﾃｷｽﾄﾃﾞｰﾀに変換することはできません。");
  const std::string noLine =
      Sj("選択されたﾃﾞｰﾀは CSV 形式のﾃｷｽﾄﾃﾞｰﾀに変換できない属性のﾃﾞｰﾀです。\nKorvastel CSV 形式に変換してください。");
  // The last two rows pair a failing state with 0x501, a kind accepted under OneKind, which shows
  // that the state decides before the kind is looked at.
  const struct {
    EState state;
    uint16_t kind;
    std::string refusal;
  } cases[] = {
      {EState::OneKind, 0x101, ""},    {EState::OneKind, 0x201, ""},    {EState::OneKind, 0x202, ""},
      {EState::OneKind, 0x300, ""},    {EState::OneKind, 0x401, ""},    {EState::OneKind, 0x404, ""},
      {EState::OneKind, 0x501, ""},    {EState::OneKind, 0, ""},  // no ids
      {EState::OneKind, 0x102, noLine}, {EState::OneKind, 0x103, noLine}, {EState::OneKind, 0x203, noLine},
      {EState::OneKind, 0x204, noLine}, {EState::OneKind, 0x502, noLine}, {EState::OneKind, 0x503, noLine},
      {EState::OneKind, 0x504, noLine}, {EState::OneKind, 0x505, noLine}, {EState::OneKind, 0x506, noLine},
      {EState::OneKind, 0x800, noLine}, {EState::OneKind, 0xF00, noLine}, {EState::Mixed, 0x501, mixed},
      {EState::Unreadable, 0x501, unreadable},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GetPlainWayRefusal(c.state, c.kind), c.refusal) << std::hex << c.kind;
}

TEST(ExportWays, AttributeNames) {
  EXPECT_EQ(GetExportAttributeName(1, 2, -1, 0), Sj("メモ"));
  // For way 2 the third argument picks the part in brackets: 1 the one-day records, 2 the month,
  // week and weekday settings, 3 both.
  EXPECT_EQ(GetExportAttributeName(2, 6, 1, 0), Sj("１日単位スケジュール（１日スケジュールのみ）"));
  EXPECT_EQ(GetExportAttributeName(2, 8, 3, 0), Sj("月間単位スケジュール（１日／期間両方）"));
  EXPECT_EQ(GetExportAttributeName(2, 9, 2, 0), Sj("記念日データ（月／週／曜設定のみ）"));
  // Ways 3 and 4 are named by the record count in the fourth argument instead of by an attribute.
  EXPECT_EQ(GetExportAttributeName(3, 0, -1, 12), Sj("選択データ（12件）"));
  EXPECT_EQ(GetExportAttributeName(4, 0, -1, 7, 2), Sj("全データ（7件）"));  // all of the caller's list
  // Attribute 10 has no name in way 2, and the answer is an empty string rather than a failure.
  EXPECT_EQ(GetExportAttributeName(2, 10, 1, 0), "");
  EXPECT_EQ(GetExportAttributeFolder(3), 0x300Cu);
  EXPECT_EQ(BuildEmptyFolderMessage(2, "db", Sj("メモ")),
            Sj("ﾃﾞｰﾀﾍﾞｰｽ db の メモ にはﾃﾞｰﾀが登録されていません。\nこのままｴｸｽﾎﾟｰﾄを実行することはできません。"));
}

TEST(CallerKind, TheKindAWindowStartsOnAndTheNameAnExportStartsWith) {
  struct Case {
    int way, attribute, callerKind;
    int startKind;     // the import wizard's first choice, -1 none
    const char* stem;  // UTF-8
  } const cases[] = {
      {3, -1, 12, 4, "アドレス帳"},     {4, -1, 11, 4, "アドレス帳"},   {3, -1, 14, 2, "メモ"},
      {3, -1, 10, 3, "アクションリスト"}, {4, -1, 8, 0, "スケジュール"}, {4, -1, 18, 5, "プラン"},
      {4, -1, 3, -1, "情報ボード"},      {4, -1, 21, -1, "書類"},       {4, -1, 16, -1, "ファイルボックス"},
      {1, 1, 12, 4, "期間スケジュール"},  {2, 9, 0, -1, "記念日"},       {3, -1, 15, -1, "エクスポート"},
  };
  // The start kind comes from the caller kind alone, the stem from all three values. Caller 12
  // gives the address book stem in way 3, but in way 1 attribute 1 decides and the stem is the
  // period schedule. Caller 15 gets the general export stem.
  for (const Case& c : cases) {
    EXPECT_EQ(AttributeOfCallerKind(c.callerKind), c.startKind) << c.callerKind;
    EXPECT_EQ(ExportFileStem(c.way, c.attribute, c.callerKind), Sj(c.stem)) << c.way << " " << c.callerKind;
  }
}

TEST(ExportFileName, ForbiddenCharacters) {
  EXPECT_TRUE(HasNoForbiddenChars(""));
  EXPECT_TRUE(HasNoForbiddenChars("abc-1"));
  // One character at a time after a harmless "a", so a failure names the character that got
  // through.
  for (char c : std::string("\"*/:<>?\\|")) EXPECT_FALSE(HasNoForbiddenChars(std::string("a") + c)) << c;
  // A dot and a semicolon are a name's own: the suite writes "report.v2.kcf".
  EXPECT_TRUE(HasNoForbiddenChars("report.v2;1"));
}

TEST(ExportFileName, ChecksTypedNames) {
  const fs::path dir = TempDir();
  std::string full;
  EXPECT_EQ(CheckExportFileName(""), kExportNameUnusable);
  EXPECT_EQ(CheckExportFileName(dir.string() + "/"), kExportNameUnusable);  // no file-name part
  // The second argument is optional and receives the full path of the name that was checked.
  EXPECT_EQ(CheckExportFileName((dir / "out.csv").string(), &full), kExportNameUsable);
  EXPECT_EQ(full, (dir / "out.csv").string());
  EXPECT_FALSE(fs::exists(dir / "out.csv"));  // the trial file is removed again
  // A folder that does not exist makes the name unusable. This is a different answer from the one
  // for a forbidden character.
  EXPECT_EQ(CheckExportFileName((dir / "nofolder" / "x.csv").string()), kExportNameUnusable);
  csvtest::WriteBytes((dir / "a.csv").string(), "x");
  EXPECT_EQ(CheckExportFileName((dir / "a.csv").string()), kExportNameUsable);
  // One rule for names that exist and names that do not; a name is taken
  // as it stands, never as a pattern.
  EXPECT_EQ(CheckExportFileName((dir / "*.csv").string()), kExportNameForbidden);
  EXPECT_EQ(CheckExportFileName((dir / "*.zzz").string()), kExportNameForbidden);
  // Checked twice, before and after the file exists, because both cases must give the same answer
  // and the same unchanged path.
  for (const char* leaf : {"rep[1].kcf", "report.v2.kcf", "a;b.csv"}) {
    EXPECT_EQ(CheckExportFileName((dir / leaf).string()), kExportNameUsable) << leaf;
    csvtest::WriteBytes((dir / leaf).string(), "x");
    EXPECT_EQ(CheckExportFileName((dir / leaf).string(), &full), kExportNameUsable) << leaf;
    EXPECT_EQ(full, (dir / leaf).string());
  }
  EXPECT_EQ(CheckExportFileName((dir / "rep?.kcf").string()), kExportNameForbidden);
  EXPECT_EQ(CheckExportFileName((dir / ".csv").string()), kExportNameUnusable);  // an extension alone
  EXPECT_EQ(CheckExportFileName(std::string((dir / "a.csv").string() + '\0' + "x", (dir / "a.csv").string().size() + 2)),
            kExportNameUnusable);
  // The folder is shared by name with other tests of this process, so leftovers would be found by
  // the next one.
  fs::remove_all(dir);
}

// A name without an extension gets the way's own: way 3 adds .csv and way 4 adds .kcf. An
// extension already there is kept, even .txt. Way 1 refuses .kcf and way 2 refuses .csv, whatever
// the letter case, and a refused path comes back unchanged.
TEST(ExportFileName, ExtensionsPerWay) {
  struct Case {
    int way;
    std::string in, out;
    int result;
  } const cases[] = {
      {3, "/t/a", "/t/a.csv", kExtensionOk},          {4, "/t/a", "/t/a.kcf", kExtensionOk},
      {3, "/t/a.txt", "/t/a.txt", kExtensionOk},      {1, "/t/a.KcF", "/t/a.KcF", kExtensionKcfRefused},
      {2, "/t/a.Csv", "/t/a.Csv", kExtensionCsvRefused}, {2, "/t/a.kcf", "/t/a.kcf", kExtensionOk},
  };
  for (const Case& c : cases) {
    // ApplyExportExtension changes its argument in place, so it works on a copy and the input
    // stays whole for the failure message.
    std::string path = c.in;
    EXPECT_EQ(ApplyExportExtension(c.way, path), c.result) << c.in;
    EXPECT_EQ(path, c.out);
  }
  EXPECT_EQ(GetConvertDefaultExtension(1), "csv");
  // The file dialogs' filters are Japanese, as every text a person sees.
  EXPECT_EQ(GetConvertFileFilter(3), "CSVﾌｧｲﾙ (*.csv);;すべてのﾌｧｲﾙ (*)");
  EXPECT_EQ(GetConvertFileFilter(4), "Korvastel CSVﾌｧｲﾙ (*.kcf);;すべてのﾌｧｲﾙ (*)");
}

TEST(ExportFileName, FilterStrings) {
  // Month and day are padded to two digits: 2026, 3, 7 becomes 20260307. Without the padding the
  // digits of dates would not line up for comparison.
  EXPECT_EQ(BuildPeriodBeginFilter(2026, 3, 7), "((TIME ACSPeriodBegin ((>= \"20260307\"))))");
  EXPECT_EQ(BuildActionStartFilter(1999, 12, 31), "((ETDY ACSCtime ((>= \"19991231\"))))");
  // The first date is the day itself, the second the day before. A record touches 1 March 2026
  // when it begins no later than 20260301235959 and ends after 20260228235959, so one that started
  // weeks earlier and is still running is included.
  EXPECT_EQ(BuildDayTouchFilter(2026, 3, 1, 2026, 2, 28),
            "((TIME ACSPeriodBegin ((<= \"20260301235959\"))) &&(TIME ACSPeriodEnd ((> \"20260228235959\"))))");
}

// Step answers true only when the whole percentage changes. Fractions are cut off, so 2 of 3 gives
// 66, not 67.
TEST(ProgressPercent, ExportSequence) {
  CExportPercent p;
  std::vector<int> shown;
  for (int i = 1; i <= 3; ++i)
    if (p.Step(i, 3)) shown.push_back(p.GetPercent());
  EXPECT_EQ(shown, (std::vector<int>{33, 66, 100}));
  CExportPercent many;
  int changes = 0;
  // Records 1 to 3 still stand at 0 percent and report nothing. Record 4 reaches 1 percent and
  // record 400 reaches 100.
  for (int i = 1; i <= 400; ++i) changes += many.Step(i, 400) ? 1 : 0;
  EXPECT_EQ(many.GetPercent(), 100);
  EXPECT_EQ(changes, 100);  // a quarter percent per record: one change in four
  CExportPercent none;
  // A total of zero must be answered without dividing by it.
  EXPECT_FALSE(none.Step(0, 0));
}

TEST(ProgressPercent, ImportSequenceAndTexts) {
  CImportPercent p;
  std::vector<int> shown;
  // Add takes the amount since the last call, not a running position as Step does: 50, 50 and 100
  // add up to 50, 100 and 200 of 200.
  for (int amount : {50, 50, 100})
    if (p.Add(amount, 200)) shown.push_back(p.GetPercent());
  EXPECT_EQ(shown, (std::vector<int>{25, 50, 100}));
  CImportPercent q;
  EXPECT_TRUE(q.Add(1, 3));
  EXPECT_EQ(q.GetPercent(), 33);
  EXPECT_FALSE(q.Add(0, 3));  // the same percentage again repaints nothing
  // The number is padded to three places, so the text keeps its width from 0 to 100.
  EXPECT_EQ(FormatPercentText(0), "  0% 終了");
  EXPECT_EQ(FormatPercentText(100), "100% 終了");
  // The shorter count is padded to the width of the longer: 5 beside 12 gets one leading blank.
  const SResultCountTexts counts = FormatResultCounts(5, 12);
  EXPECT_EQ(counts.dataCount, " 5件");
  EXPECT_EQ(counts.registeredCount, "12件");
  EXPECT_EQ(FormatExportCount(0), "0件");
}

TEST(ColumnTemplate, ParsesTheExample) {
  // A comment and blank lines around the version line are allowed, and each TITLE starts a new
  // template. The line "short" has no key and value, and it neither adds a list nor makes the file
  // malformed.
  const std::string file =
      "; comment\r\nVELTO Korvastel CSV Template Ver2.0\r\n\r\nTITLE=example\r\nO0_10=0,1,2,4,*\r\n"
      "O1_10=12,13,4\r\nO1_13=12,1,13,2,4\r\nO2_10=14,4\r\nO3_10=12,15,16,4\r\nO4_10=18,21,22\r\n"
      "O4_13=18,21,22,24\r\nTITLE=second\r\nO0_10=\r\nO1_10= 7,x,3,\r\nshort\r\nTITLE=unterminated";
  const SColumnTemplates t = ParseTemplates(file);
  ASSERT_TRUE(t.valid);
  EXPECT_FALSE(t.malformed);
  ASSERT_EQ(t.templates.size(), 2u);  // the last line has no CR LF
  EXPECT_EQ(t.templates[0].title, "example");
  ASSERT_EQ(t.templates[0].lists.size(), 7u);
  // The "*" at the end of the line is stored as -1.
  EXPECT_EQ(t.templates[0].lists[0], (std::vector<int32_t>{0, 1, 2, 4, -1}));
  EXPECT_EQ(t.templates[0].lists[6], (std::vector<int32_t>{18, 21, 22, 24}));
  // Nothing after the equals sign is still one value, 0, not an empty list.
  EXPECT_EQ(t.templates[1].lists[0], (std::vector<int32_t>{0}));
  // The unreadable "x" keeps its place as -1, so 3 stays in the third position. The comma at the
  // end adds no further value.
  EXPECT_EQ(t.templates[1].lists[1], (std::vector<int32_t>{7, -1, 3}));
  EXPECT_EQ(t.templates[0].refusedItem, "");
  // The template that holds a value naming no field keeps the first one.
  EXPECT_EQ(t.templates[1].refusedItem, "x");
  EXPECT_EQ(t.templates[1].refusedKey, "O1_10");
}

// A value is a number (blanks around it, a sign) or "*": anything else
// names no field and is said, never taken as "*" with the template
// accepted and its column silently imported into nothing.
TEST(ColumnTemplate, AValueThatIsNoNumberIsTheOneNamed) {
  // 4294967306 is 2^32 + 10 and would turn into field 10 if cut to 32 bits. In "-3,," the empty
  // value between the commas is 0 and the last comma adds none. When several values are bad, as in
  // "3x,1 2", the first is the one reported.
  const struct {
    std::string values;
    std::vector<int32_t> list;
    std::string refused;
  } rows[] = {
      {"0,1,2,4,*", {0, 1, 2, 4, -1}, ""},
      {" 4 ,+5,\t6,-3,,", {4, 5, 6, -3, 0}, ""},
      {"4294967306,12", {-1, 12}, "4294967306"},
      {"3x,1 2", {-1, -1}, "3x"},
      {"1,1 1", {1, -1}, "1 1"},
      {"2," + std::string("\x82\x52"), {2, -1}, "\x82\x52"},  // a full-width digit
      {"0x10", {-1}, "0x10"},
      {"1e3", {-1}, "1e3"},
      {"12345678901234567890", {-1}, "12345678901234567890"},
      {"-", {-1}, "-"},
      {"**", {-1}, "**"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.values);
    std::string refused;
    EXPECT_EQ(ParseColumnList(r.values, &refused), r.list);
    EXPECT_EQ(refused, r.refused);
  }
}

TEST(ColumnTemplate, BrokenFilesGiveNoTemplates) {
  // The last case starts with a zero byte, so its length of 6 is given explicitly; otherwise the
  // string would end up empty.
  const std::string cases[] = {
      "VELTO Korvastel CSV Template Ver2.1\r\nTITLE=a\r\nO0_10=1\r\n",  // one character off
      "VELTO Korvastel CSV Template Ver2.0",                           // truncated before its line end
      "", "; only a comment\r\n", std::string("\x00\xff\r\n\r\n", 6),
  };
  for (const std::string& c : cases) {
    // Valid and malformed are separate answers: a broken file is not valid and is malformed, a
    // file that is not there is only not valid.
    const SColumnTemplates t = ParseTemplates(c);
    EXPECT_FALSE(t.valid);
    EXPECT_TRUE(t.malformed);
    EXPECT_TRUE(t.templates.empty());
  }
  EXPECT_FALSE(ReadTemplates("").valid);
  EXPECT_FALSE(ReadTemplates("/nonexistent/").malformed);  // no file is not a broken file
  // A FIFO by the name is a broken file, read without waiting for a writer.
  ASSERT_EQ(::mkfifo((korvtest::TestDir() + "/Csvtmp.dat").c_str(), 0600), 0);
  const SColumnTemplates fifo = ReadTemplates(korvtest::TestDir());
  EXPECT_FALSE(fifo.valid);
  EXPECT_TRUE(fifo.malformed);
}

// The positions follow the order of the keys in ParsesTheExample: O1_10 is 1, O1_13 is 2, O2_10 is
// 3, O4_10 is 5 and O4_13 is 6. For attribute 1 only 10 selects the second variant, while 9 and 11
// give the first. Attribute 5 falls to position 0.
TEST(ColumnTemplate, PositionAndVariant) {
  EXPECT_EQ(GetTemplatePosition(1, GetTemplateVariant(1, 10)), 2);
  EXPECT_EQ(GetTemplatePosition(1, GetTemplateVariant(1, 9)), 1);
  EXPECT_EQ(GetTemplatePosition(1, GetTemplateVariant(1, 11)), 1);
  EXPECT_EQ(GetTemplatePosition(4, GetTemplateVariant(4, 31)), 6);
  EXPECT_EQ(GetTemplatePosition(4, GetTemplateVariant(4, 30)), 5);
  EXPECT_EQ(GetTemplatePosition(5, 1), 0);
  EXPECT_EQ(GetTemplatePosition(2, 1), 3);
}

TEST(ColumnMap, PairingReleasingAndTemplates) {
  CColumnMapModel m;
  // Attribute 0 with three rows, so the valid rows are 0 to 2.
  m.Reset(0, 3);
  EXPECT_EQ(m.GetCandidates().front(), 0);
  int nextRow = -1, nextCand = -1;
  ASSERT_TRUE(m.Pair(0, 1, &nextRow, &nextCand));  // row 0 <- 開始時刻 (1)
  EXPECT_EQ(nextRow, 1);
  // A position in the candidate list, not a field: field 1 has just been taken, so position 1 now
  // holds the candidate that followed it.
  EXPECT_EQ(nextCand, 1);
  ASSERT_TRUE(m.Pair(0, 0));  // pairing again returns 1 to its table place
  EXPECT_EQ(m.GetRowField(0), 0);
  EXPECT_EQ(m.GetCandidates()[0], 1);
  EXPECT_EQ(m.GetMissingRequired(), (std::vector<int>{4}));
  // Release answers the field it set free, and the row then reads -1.
  EXPECT_EQ(m.Release(0), 0);
  EXPECT_EQ(m.GetRowField(0), -1);
  EXPECT_FALSE(m.Pair(3, 0));

  m.ApplyTemplate({0, -1, 1, 2});  // the value beyond the last row has no row
  // An unassigned row is 0xFFFF in the column map, but -1 from GetRowField.
  EXPECT_EQ(m.GetColumnMap(), (std::vector<uint16_t>{0, 0xFFFF, 1}));
  EXPECT_EQ(m.GetCandidates()[0], 2);  // no row took 2: it stays a candidate
  m.ApplyTemplate({65, 4});  // 65 is no field of one-day schedules
  // A template replaces the whole pairing. Row 2 held field 1 and is now empty, because this
  // template has only two values.
  EXPECT_EQ(m.GetColumnMap(), (std::vector<uint16_t>{0xFFFF, 4, 0xFFFF}));
  // The same field named for two rows must not upset the candidates: after ReleaseAll the list has
  // the table's full size again, with no field lost or doubled.
  m.ApplyTemplate({4, 4});
  m.ReleaseAll();
  EXPECT_EQ(m.GetCandidates().size(), GetImportFieldTable(0).size());
}

TEST(ColumnMap, MissingRequiredMessage) {
  CColumnMapModel m;
  // No row is paired, so every required field of attribute 2 counts as missing.
  m.Reset(2, 2);
  EXPECT_EQ(BuildMissingRequiredMessage(m.GetMissingRequired()),
            Sj("必須の入力項目の選択がありません。\n選択されていない必須項目は、 内容（１） です。"));
  EXPECT_EQ(GetImportFieldTable(4).size(), 45u);
}

TEST(RecordPager, PagesBackAndForth) {
  const fs::path dir = TempDir();
  const std::string path = (dir / "p.csv").string();
  // Three records with 3, 5 and 1 fields, so the field count alone shows which record was read,
  // and a record may be longer than the first.
  csvtest::WriteBytes(path, "a,b,c\r\n\"1\",2,3,4,5\r\nx\r\n");
  CRecordPager pager;
  ASSERT_TRUE(pager.Open(path));
  std::vector<std::string> f;
  ASSERT_TRUE(pager.Show(0, f));
  EXPECT_EQ(f.size(), 3u);
  EXPECT_FALSE(pager.CanGoBack());
  ASSERT_TRUE(pager.Show(1, f));
  // The quotes around the value are gone by the time it is shown.
  EXPECT_EQ(f[0], "1");
  ASSERT_TRUE(pager.Show(2, f));
  EXPECT_EQ(f, (std::vector<std::string>{"x"}));
  EXPECT_FALSE(pager.CanGoForward());
  EXPECT_FALSE(pager.Show(3, f));
  ASSERT_TRUE(pager.Show(0, f));
  EXPECT_EQ(f[2], "c");
  // A jump from the first record to one past the end fails, and the pager can still show record 1
  // afterwards.
  EXPECT_FALSE(pager.Show(3, f));
  ASSERT_TRUE(pager.Show(1, f));
  EXPECT_EQ(f.size(), 5u);
  EXPECT_FALSE(CRecordPager().Open((dir / "none.csv").string()));
  csvtest::WriteBytes(path, "only\r\n");
  // Opening again must drop what was known of the earlier three records, or CanGoForward would
  // still answer true for a file with one.
  ASSERT_TRUE(pager.Open(path));
  ASSERT_TRUE(pager.Show(0, f));
  EXPECT_FALSE(pager.CanGoForward());
  fs::remove_all(dir);
}
