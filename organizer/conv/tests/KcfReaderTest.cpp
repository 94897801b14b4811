// The suite CSV reader and its importers: round trips of the writer's text
// into an empty database, the reading rules and the hostile inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>

#include <QProcess>
#include <QProcessEnvironment>

#include "CodePage.h"
#include "DWordArray.h"
#include "Kcf3To4.h"
#include "KcfFixtureDb.h"
#include "KcfReader.h"
#include "PelmarConv.h"
#include "PlanRowsOf.h"
#include "Sql.h"
#include "TestEnv.h"
#include "TruvelProp.h"

using namespace kcftest;
namespace fs = std::filesystem;

namespace {

struct ReadResult {
  int rc = 0;                   // the first code that is not 0 or -14
  std::vector<int32_t> ids;     // per record line: the id stored, 0 for -14
  std::vector<uint16_t> types;
  int32_t summary = 0;
  int links = 0;
};

// Reads text line by line into db; links restored when there are any.
ReadResult ReadText(CULDAObj& obj, int32_t db, const std::string& text, int target = 3, unsigned mode = 0) {
  TRUVELPROP settings;
  settings.Target = target;
  CPelmarConv conv;
  ReadResult r;
  conv.AddCSVBuffer(reinterpret_cast<const unsigned char*>(text.data()), text.size());
  r.rc = conv.SetReadCSVLineInfo(nullptr, &obj, &settings, db, mode);
  for (int guard = 0; r.rc == 0 && guard < 10000; ++guard) {
    int end = 0;
    int32_t used = 0, id = 0;
    uint16_t type = 0;
    const int rc = conv.ReadCSVLineFromBuffer(&end, &used, &r.links, &r.summary, &id, &type);
    if (rc == PELMAR_ERR_IMPORT) {
      r.ids.push_back(0);
      r.types.push_back(0);
      continue;
    }
    if (rc != 0) {
      r.rc = rc;
      break;
    }
    if (end) break;
    r.ids.push_back(id);
    r.types.push_back(type);
  }
  if (r.links) conv.SaveStickData();
  conv.EndReadCSVLineFromBuffer();
  return r;
}

// The first record line of text read into db: its code, and the words of
// its refusal in *said (UTF-8).
int ReadFirstLine(CULDAObj& obj, int32_t db, const std::string& text, std::string* said) {
  TRUVELPROP settings;
  settings.Target = 0;
  CPelmarConv conv;
  conv.AddCSVBuffer(reinterpret_cast<const unsigned char*>(text.data()), text.size());
  int rc = conv.SetReadCSVLineInfo(nullptr, &obj, &settings, db, 0);
  int end = 0;
  int32_t used = 0, id = 0;
  uint16_t type = 0;
  if (rc == 0) rc = conv.ReadCSVLineFromBuffer(&end, &used, nullptr, nullptr, &id, &type);
  *said = Cp932ToUtf8(conv.GetReadFailureText());
  // What follows a refused last line is the end of the text.
  if (rc == PELMAR_ERR_IMPORT && (conv.ReadCSVLineFromBuffer(&end, &used, nullptr, nullptr, &id, &type) != 0 || !end))
    *said += " (and the text did not end after it)";
  conv.EndReadCSVLineFromBuffer();
  return rc;
}

std::string WriteForm(CULDAObj& obj, int32_t db, const CSelectTips& ids, int target) {
  TRUVELPROP settings;
  settings.Target = target;
  CPelmarConv conv;
  EXPECT_EQ(conv.WriteCSVDataToBuffer(nullptr, &obj, &settings, db, ids, 0), 0);
  const char* t = conv.GetCSVDataBuffer();
  return t ? t : "";
}

std::string Memo(CULDAObj& obj) {
  std::string m;
  obj.GetMemo(m);
  return m;
}

std::string Stamp(bool ok, const CPIMTime& t) { return ok ? t.Format("%Y%m%d%H%M%S") : "-"; }

}  // namespace

class KcfReaderTest : public KcfDb {};

TEST_F(KcfReaderTest, Form3RoundTripGivesEqualRecordsWithTheirLinks) {
  FillFixture();
  FillPlan();
  CSelectTips all = Basic();
  all.Add(uint32_t(m_plan));
  const std::string text = WriteForm(m_obj, m_db, all, 3);
  const int32_t empty = MakeDatabase("empty");
  const ReadResult r = ReadText(m_obj, empty, text);
  ASSERT_EQ(r.rc, 0);
  ASSERT_EQ(r.ids.size(), 9u);  // two day schedules, a period, two anniversaries, address, memo, action, plan
  for (int32_t id : r.ids) EXPECT_NE(id, 0);
  EXPECT_EQ(r.types, (std::vector<uint16_t>{0x201, 0x201, 0x201, 0x204, 0x204, 0x401, 0x501, 0x300, 0x101}));
  EXPECT_EQ(r.links, 1);

  CPIMTime t;
  int mode = 0, n = 0;
  // The day schedule: times, alarm, colour, its memo with the quote and
  // line break, and its link to the action (the gone record dropped).
  ASSERT_EQ(m_obj.GetTip(empty, FUKURO_DAYSCHEDULE, r.ids[0]), 0);
  EXPECT_EQ(Memo(m_obj), Sj("会議 \"A\"\r\n資料を持参"));
  ASSERT_TRUE(m_obj.GetStartTime(t, &mode));
  EXPECT_EQ(Stamp(true, t) + "/" + std::to_string(mode), "20240305100000/2");
  ASSERT_TRUE(m_obj.GetEndTime(t, &mode));
  EXPECT_EQ(Stamp(true, t), "20240305113000");
  EXPECT_TRUE(m_obj.GetAlarm(&n) && n == 1);
  EXPECT_EQ(Stamp(m_obj.GetAlarmTime(t), t), "20240305095000");
  uint32_t colour = 0;
  EXPECT_TRUE(m_obj.GetColor(&colour));
  EXPECT_EQ(colour, 0x0080FFu);
  EXPECT_EQ(Stamp(m_obj.GetEntryDay(t), t), "20240102091530");
  CSelectTips links;
  ASSERT_TRUE(m_obj.GetLinkData(links));
  EXPECT_EQ(links, (CSelectTips{uint32_t(r.ids[7])}));
  // The alarmed schedule joined the alarm folder.
  CSelectTips alarmed;
  ASSERT_EQ(m_obj.FukuroOpen(empty, FUKURO_ALARM), 0);
  EXPECT_EQ(m_obj.GetTipList(empty, FUKURO_ALARM, alarmed), 0);
  m_obj.FukuroClose(empty, FUKURO_ALARM);
  EXPECT_EQ(alarmed, (CSelectTips{uint32_t(r.ids[0])}));

  ASSERT_EQ(m_obj.GetTip(empty, FUKURO_DAYSCHEDULE, r.ids[1]), 0);
  ASSERT_TRUE(m_obj.GetStartTime(t, &mode));
  EXPECT_EQ(mode, 1);  // no time of day
  ASSERT_EQ(m_obj.GetTip(empty, FUKURO_PERIODSCHEDULE, r.ids[2]), 0);
  EXPECT_EQ(Memo(m_obj), Sj("ABCDEFGHIJKLMNOPQRS長期出張の予定です"));

  ASSERT_EQ(m_obj.GetTip(empty, FUKURO_ANNIVERSARY, r.ids[3]), 0);
  ASSERT_TRUE(m_obj.GetDate(t));
  EXPECT_EQ(t.Format("%m%d"), "0503");
  EXPECT_TRUE(m_obj.GetHoliday(&n) && n == 1);
  ASSERT_EQ(m_obj.GetTip(empty, FUKURO_ANNIVERSARY, r.ids[4]), 0);
  std::string rule;
  ASSERT_TRUE(m_obj.GetDayofWeek(rule));
  EXPECT_EQ(rule, "050201");

  ASSERT_EQ(m_obj.GetTip(empty, FUKURO_ADDRESS, r.ids[5]), 0);
  std::string s;
  EXPECT_TRUE(m_obj.GetName(s) && s == Sj("山田 太郎"));
  EXPECT_TRUE(m_obj.GetNameYomi(s) && s == Sj("ﾔﾏﾀﾞ ﾀﾛｳ"));
  EXPECT_TRUE(m_obj.GetOfficeName(s) && s == Sj("北星商事"));
  EXPECT_TRUE(m_obj.GetSection(s) && s == Sj("営業部"));
  EXPECT_TRUE(m_obj.GetPersonalAddress(s) && s == Sj("東京都港区1-2-3"));
  EXPECT_TRUE(m_obj.GetOfficeTel1(s) && s == "03-9999-0000");
  EXPECT_TRUE(m_obj.GetPersonalRemark(s) && s == Sj("昔の同僚"));
  EXPECT_TRUE(m_obj.GetFree1(s) && s == Sj("囲碁"));
  EXPECT_TRUE(m_obj.GetPersonalEmailAddress(s) && s == "taro@example.jp");
  EXPECT_TRUE(m_obj.GetNenga(&n) && n == 1);
  EXPECT_TRUE(m_obj.GetSeibo(&n) && n == 3);
  EXPECT_TRUE(m_obj.GetCheck(&n) && n == 1);
  EXPECT_EQ(Stamp(m_obj.GetCheckDate(t), t), "20240120180000");

  ASSERT_EQ(m_obj.GetTip(empty, FUKURO_MEMO, r.ids[6]), 0);
  EXPECT_EQ(Memo(m_obj), Sj("買い物\r\n牛乳、卵"));
  EXPECT_TRUE(m_obj.GetSecret(&n) && n == 1);
  EXPECT_TRUE(m_obj.GetFilename(s) && s == Sj("買い物"));

  ASSERT_EQ(m_obj.GetTip(empty, FUKURO_ACTION, r.ids[7]), 0);
  EXPECT_EQ(Memo(m_obj), Sj("報告書を出す"));
  EXPECT_TRUE(m_obj.GetPriority(&n) && n == 2);
  EXPECT_EQ(Stamp(m_obj.GetLimitDay(t), t).substr(0, 8), "20240331");

  // The plan with a folder of its own that holds it and its children.
  ASSERT_EQ(m_obj.GetTip(empty, FUKURO_PLAN, r.ids[8]), 0);
  EXPECT_EQ(Memo(m_obj), Sj("新製品開発"));
  int32_t folder = 0;
  ASSERT_TRUE(m_obj.GetParentPlanFukuro(&folder));
  CSelectTips children;
  ASSERT_EQ(m_obj.FukuroOpen(empty, folder), 0);
  EXPECT_EQ(m_obj.GetTipList(empty, folder, children), 0);
  m_obj.FukuroClose(empty, folder);
  ASSERT_EQ(children.GetSize(), 3);
  std::vector<std::string> memos;
  for (uint32_t child : children) {
    ASSERT_EQ(m_obj.GetTip(empty, 0, int32_t(child)), 0);
    memos.push_back(Memo(m_obj));
  }
  EXPECT_EQ(memos, (std::vector<std::string>{Sj("新製品開発"), Sj("設計"), Sj("中間審査")}));
}

TEST_F(KcfReaderTest, EveryFormIsReadBack) {
  FillFixture();
  for (int target : {0, 1, 2, 4}) {
    const int32_t empty = MakeDatabase("form" + std::to_string(target));
    const ReadResult r = ReadText(m_obj, empty, WriteForm(m_obj, m_db, Basic(), target), target);
    EXPECT_EQ(r.rc, 0) << target;
    EXPECT_FALSE(r.ids.empty()) << target;
    for (int32_t id : r.ids) EXPECT_NE(id, 0) << target;
  }
}

TEST_F(KcfReaderTest, ReadingRules) {
  const std::string head = "\"I\",\"SCRT\",\"ALON\",\"MEM1\"\r\n";
  struct Case {
    const char* name;
    std::string text;
    int rc;
    size_t stored;
  } cases[] = {
      // Read with no layout of its own, a record would be stored as
      // whatever an earlier text's layout made of it.
      {"a record line before any field-code line", "\"D\",,,\"x\"\r\n" + head + "\"D\",,,\"y\"\r\n\x1A",
       PELMAR_ERR_NOHEADING, 0},
      // A text cut short is refused before its first record is stored.
      {"no end mark after the last CR LF", head + "\"D\",,,\"a\"\r\n\"D\",,,\"b\"\r\n", PELMAR_ERR_NOENDMARK, 0},
      {"cut inside a quoted value", head + "\"D\",,,\"a\"\r\n\"D\",,,\"b,\r\n\x1A\"\r\n", PELMAR_ERR_NOENDMARK, 0},
      {"a short box header after records", head + "\"D\",,,\"a\"\r\n\"M\",\"0D\"\r\n\x1A", PELMAR_ERR_SELECT, 0},
      {"a line the text ends inside stores nothing", head + "\"D\",,,\"a", PELMAR_ERR_NOENDMARK, 0},
      // A surplus "D" field must not start a phantom record.
      {"surplus fields are part of their line", head + "\"D\",,,\"a\",D,\"x\",\"y\"\r\n\x1A", 0, 1},
      {"a short box header", "\"M\",\"0D\"\r\n\x1A", PELMAR_ERR_SELECT, 0},
  };
  for (const Case& c : cases) {
    const int32_t db = MakeDatabase("rules");
    const ReadResult r = ReadText(m_obj, db, c.text, 0);
    EXPECT_EQ(r.rc, c.rc) << c.name;
    EXPECT_EQ(size_t(std::count_if(r.ids.begin(), r.ids.end(), [](int32_t id) { return id != 0; })), c.stored)
        << c.name;
  }
}

TEST_F(KcfReaderTest, DatesMustExist) {
  CPIMTime t;
  int form = 0;
  EXPECT_TRUE(CKcfReader::ReadDate("20240229101500", &t, &form));
  EXPECT_EQ(form, 2);
  EXPECT_TRUE(CKcfReader::ReadDate("20240301      ", &t, &form));
  EXPECT_EQ(form, 1);
  EXPECT_FALSE(CKcfReader::ReadDate("20230229000000", &t));
  EXPECT_FALSE(CKcfReader::ReadDate("20240431000000", &t));
  EXPECT_FALSE(CKcfReader::ReadDate("18991231000000", &t));
  EXPECT_FALSE(CKcfReader::ReadDate("", &t));
  EXPECT_TRUE(CKcfReader::ReadDate("20240305235959", &t));
  for (const char* hour : {"20240305250000", "20240305240000", "20240305126000", "20240305120060"})
    EXPECT_FALSE(CKcfReader::ReadDate(hour, &t)) << hour;
  // A part that is no plain number is not read by its leading digits.
  for (const char* part : {"20241F05000000", "2024030512 F00", "202403-5000000", "2024030512000x"})
    EXPECT_FALSE(CKcfReader::ReadDate(part, &t)) << part;
  // Nor is a blank after a digit a zero digit: "1 " o'clock was 10 o'clock.
  for (const char* part : {"202403051 0000", "2024031 100000", "20240305101 00"})
    EXPECT_FALSE(CKcfReader::ReadDate(part, &t)) << part;
  ASSERT_TRUE(CKcfReader::ReadDate("20240305 9 500", &t));
  EXPECT_EQ(t, CPIMTime(2024, 3, 5, 9, 5, 0));
}

// A schedule whose hours do not exist on a clock is refused as a day that
// does not exist is, and never stored a day later.
TEST_F(KcfReaderTest, SchedulesWithHoursOffTheClockAreRefused) {
  const std::string text =
      "\"I\",\"SCRT\",\"TIM1\",\"TIM2\",\"ALRM\",\"ALON\",\"MEM1\"\r\n"
      "\"D\",,\"20240305250000\",\"20240305260000\",,,\"25 to 26\"\r\n"
      "\"D\",,\"20240305100000\",\"        2600  \",,,\"ends at 26\"\r\n"
      "\"D\",,\"20240305100000\",\"20240305110000\",\"        0975  \",\"1\",\"alarm at 9:75\"\r\n"
      "\"D\",,\"20240305100000\",\"20240305110000\",,,\"kept\"\r\n\x1A";
  const ReadResult r = ReadText(m_obj, m_db, text, 0);
  ASSERT_EQ(r.rc, 0);
  ASSERT_EQ(r.ids.size(), 4u);
  EXPECT_EQ(r.ids[0], 0);
  EXPECT_EQ(r.ids[1], 0);
  EXPECT_EQ(r.ids[2], 0);
  ASSERT_NE(r.ids[3], 0);
  CSelectTips all;
  ASSERT_EQ(m_obj.FukuroOpen(m_db, FUKURO_DAYSCHEDULE), 0);
  ASSERT_EQ(m_obj.GetTipList(m_db, FUKURO_DAYSCHEDULE, all), 0);
  m_obj.FukuroClose(m_db, FUKURO_DAYSCHEDULE);
  EXPECT_EQ(all, (CSelectTips{uint32_t(r.ids[3])}));
}

TEST_F(KcfReaderTest, ImporterValues) {
  const std::string text =
      "\"I\",\"SCRT\",\"TIM1\",\"TIM2\",\"ALRM\",\"ALON\",\"MEM1\"\r\n"
      "\"D\",,\"20240305100000\",\"        1530  \",,,\"ends at half past three\"\r\n"
      "\"I\",\"SCRT\",\"ANN1\",\"MEM1\"\r\n"
      "\"D\",,\"    0229      \",\"leap\"\r\n"
      "\"D\",,\"    1301      \",\"bad month\"\r\n"
      "\"I\",\"SCRT\",\"ANN2\",\"MEM1\"\r\n"
      "\"D\",,\"    1230\",\"third sunday\"\r\n"
      "\"I\",\"SCRT\",\"ETDY\",\"LTDY\",\"FNDY\",\"MARK\",\"PRTY\",\"MEM1\"\r\n"
      "\"D\",,,,,,\"03\",\"lowest\"\r\n"
      "\"D\",,,\"20240431      \",,,\"00\",\"no such day\"\r\n\x1A";
  const ReadResult r = ReadText(m_obj, m_db, text, 0);
  ASSERT_EQ(r.rc, 0);
  ASSERT_EQ(r.ids.size(), 6u);
  CPIMTime t;
  int mode = 0, n = 0;
  ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_DAYSCHEDULE, r.ids[0]), 0);
  ASSERT_TRUE(m_obj.GetEndTime(t, &mode));
  EXPECT_EQ(t.Format("%Y%m%d%H%M"), "202403051530");
  EXPECT_TRUE(m_obj.GetAlarm(&n) && n == 0);
  ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_ANNIVERSARY, r.ids[1]), 0);
  ASSERT_TRUE(m_obj.GetDate(t));
  EXPECT_EQ(t.Format("%m%d"), "0229");
  EXPECT_EQ(r.ids[2], 0);
  ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_ANNIVERSARY, r.ids[3]), 0);
  std::string rule;
  ASSERT_TRUE(m_obj.GetDayofWeek(rule));
  EXPECT_EQ(rule, "120301");
  ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_ACTION, r.ids[4]), 0);
  EXPECT_TRUE(m_obj.GetPriority(&n) && n == 4);
  EXPECT_EQ(r.ids[5], 0);
}

// A number of ten digits or more is no number a writer writes, and never
// one wrapped around into another.
TEST_F(KcfReaderTest, NumbersPastWhatAnIntHoldsAreRefused) {
  const std::string text =
      "\"I\",\"SCRT\",\"ETDY\",\"LTDY\",\"FNDY\",\"MARK\",\"PRTY\",\"MEM1\"\r\n"
      "\"D\",,,,,\"4294967297\",\"01\",\"mark\"\r\n"
      "\"D\",,,,,,\"2147483647\",\"priority\"\r\n"
      "\"D\",,,,,\"2147483647\",\"01\",\"kept\"\r\n"
      // Record numbers and links past 32 bits, and one that fits in nine digits.
      "\"I\",\"SCRT\",\"MEM1\",\"tPID\",\"SKIX\"\r\n"
      "\"D\",,\"number\",\"100000001\",\r\n"
      "\"D\",,\"link\",\"2\",\"1/100000001/\"\r\n"
      "\"D\",,\"fits\",\"0000000ff\",\"2/\"\r\n\x1A";
  const ReadResult r = ReadText(m_obj, m_db, text, 0);
  ASSERT_EQ(r.rc, 0);
  ASSERT_EQ(r.ids.size(), 6u);
  EXPECT_EQ(r.ids[0], 0);
  EXPECT_EQ(r.ids[1], 0);
  ASSERT_NE(r.ids[2], 0);
  EXPECT_EQ(r.ids[3], 0);
  EXPECT_EQ(r.ids[4], 0);
  EXPECT_NE(r.ids[5], 0);
  int n = 0;
  ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_ACTION, r.ids[2]), 0);
  EXPECT_TRUE(m_obj.GetCheck(&n));
  EXPECT_EQ(n, 2147483647);
  EXPECT_TRUE(m_obj.GetPriority(&n) && n == 2);

  // Each says which field it was.
  TRUVELPROP settings;
  settings.Target = 0;
  CPelmarConv conv;
  conv.AddCSVBuffer(reinterpret_cast<const unsigned char*>(text.data()), text.size());
  ASSERT_EQ(conv.SetReadCSVLineInfo(nullptr, &m_obj, &settings, MakeDatabase("said"), 0), 0);
  int end = 0;
  int32_t used = 0, id = 0;
  uint16_t type = 0;
  for (const char* said : {"1件目のアクションリストの「チェック」の値が正しくありません。",
                           "2件目のアクションリストの「重要度」の値が正しくありません。"}) {
    EXPECT_EQ(conv.ReadCSVLineFromBuffer(&end, &used, nullptr, nullptr, &id, &type), PELMAR_ERR_IMPORT);
    EXPECT_EQ(Cp932ToUtf8(conv.GetReadFailureText()), said);
  }
  conv.EndReadCSVLineFromBuffer();
}

// A mark, priority or position is a plain number: a sign, a hexadecimal
// prefix or digit is refused and says which field, never read by its
// leading digits (PRTY "FF" was stored as 緊急).
TEST_F(KcfReaderTest, OnlyPlainNumbersAreTakenForMarksPrioritiesAndPositions) {
  const std::string action = "\"I\",\"SCRT\",\"ETDY\",\"LTDY\",\"FNDY\",\"MARK\",\"PRTY\",\"MEM1\"\r\n";
  const std::string plan =
      "\"I\",\"SCRT\",\"TCDY\",\"MARK\",\"FNDY\",\"MEM1\",\"TIM1\",\"TIM2\",\"POSN\",\"CLOR\",\"DPLN\",\"MSTN\",\"tPID\",\"SKIX\"\r\n";
  const std::string document = "\"I\",\"SCRT\",\"TCDY\",\"MARK\",\"FNDY\",\"FLNM\",\"FILE\",\"tPID\",\"DPTM\"\r\n";
  const auto detail = [](const std::string& position) {
    return "\"D\",,,,,\"plan\",\"20240305000000\",\"20240310000000\",,,\"TIM1:20240306000000\x1ETIM2:20240307000000\x1E"
           "POSN:" + position + "\x1E\x0C\",,,\r\n";
  };
  const struct {
    const char* what;
    std::string text;
    const char* said;  // empty: taken
  } rows[] = {
      {"PRTY 03", action + "\"D\",,,,,,\"03\",\"p\"\r\n", ""},
      {"PRTY FF", action + "\"D\",,,,,,\"FF\",\"p\"\r\n", "1件目のアクションリストの「重要度」の値が正しくありません。"},
      {"PRTY 1F", action + "\"D\",,,,,,\"1F\",\"p\"\r\n", "1件目のアクションリストの「重要度」の値が正しくありません。"},
      {"PRTY -1", action + "\"D\",,,,,,\"-1\",\"p\"\r\n", "1件目のアクションリストの「重要度」の値が正しくありません。"},
      {"MARK 0x2", action + "\"D\",,,,,\"0x2\",,\"p\"\r\n", "1件目のアクションリストの「チェック」の値が正しくありません。"},
      {"a document's MARK 1F", document + "\"D\",,,\"1F\",,\"a.txt\",,,\r\n",
       "1件目の書類の「チェック」の値が正しくありません。"},
      {"an anniversary's month 1F", "\"I\",\"SCRT\",\"TCDY\",\"MARK\",\"FNDY\",\"HOLI\",\"ANN1\",\"MEM1\"\r\n"
                                    "\"D\",,,,,,\"    1F05      \",\"a\"\r\n",
       "1件目の記念日の「月日」は日付として正しくないか、1901年から2099年の範囲の外です。"},
      {"POSN 02", plan + detail("02"), ""},
      {"POSN -1", plan + detail("-1"), "1件目のプランの「詳細プラン」の値が正しくありません。"},
      // A blank after a digit is no zero digit: "3 " was stored as mark 30,
      // "1 1" as 101, a detail plan's POSN "1 " at row 10.
      {"MARK 3 blank", action + "\"D\",,,,,\"3 \",,\"p\"\r\n", "1件目のアクションリストの「チェック」の値が正しくありません。"},
      {"MARK 1 blank 1", action + "\"D\",,,,,\"1 1\",,\"p\"\r\n", "1件目のアクションリストの「チェック」の値が正しくありません。"},
      {"PRTY 1 blank", action + "\"D\",,,,,,\"1 \",\"p\"\r\n", "1件目のアクションリストの「重要度」の値が正しくありません。"},
      {"MARK blank 1", action + "\"D\",,,,,\" 1\",,\"p\"\r\n", ""},
      {"POSN 12 blank", plan + detail("12 "), "1件目のプランの「詳細プラン」の値が正しくありません。"},
      {"POSN 1 blank", plan + detail("1 "), "1件目のプランの「詳細プラン」の値が正しくありません。"},
      {"an anniversary's day 1 blank", "\"I\",\"SCRT\",\"TCDY\",\"MARK\",\"FNDY\",\"HOLI\",\"ANN1\",\"MEM1\"\r\n"
                                       "\"D\",,,,,,\"    031       \",\"a\"\r\n",
       "1件目の記念日の「月日」は日付として正しくないか、1901年から2099年の範囲の外です。"},
      {"a colour with a byte after it", plan + "\"D\",,,,,\"plan\",\"20240305000000\",\"20240310000000\",,\"00FF00 1\",,,,\r\n",
       "1件目のプランの「色」の値が正しくありません。"},
  };
  int n = 0;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    std::string said;
    EXPECT_EQ(ReadFirstLine(m_obj, MakeDatabase("numbers" + std::to_string(++n)), r.text + "\x1A", &said),
              *r.said ? PELMAR_ERR_IMPORT : 0);
    EXPECT_EQ(said, r.said);
  }
}

// A reading killed while it writes a document's file (here by the file
// size bound, whose signal ends the process as a kill does) leaves no cut
// file under the document's name, where the next opening of the folder
// would take it for a document: only its work file, which that opening
// removes. The killing half runs in a child process (this program again).
constexpr const char* kKilledChildReport = "KORV_KCF_KILLED_CHILD_REPORT";

TEST_F(KcfReaderTest, ChildIsKilledWhileItWritesADocument) {
  const char* report = std::getenv(kKilledChildReport);
  if (!report) GTEST_SKIP() << "run by AReadingKilledMidDocumentLeavesNoCutFileUnderItsName";
  std::string folder;
  ASSERT_TRUE(m_obj.GetDBLocation(m_db, 2, folder));
  std::ofstream(report) << folder << "\n" << korvtest::TestDir() << "\n";
  const std::string file(3 * 300000, 'A');  // 3-to-4 text of 675,000 bytes
  const std::string text = "\"I\",\"SCRT\",\"TCDY\",\"MARK\",\"FNDY\",\"FLNM\",\"FILE\",\"tPID\",\"DPTM\"\r\n"
                           "\"D\",,,,,\"big.txt\",\"" + file + "\",,\r\n\x1A";
  const rlimit noCore{0, 0}, bound{65536, 65536};
  ASSERT_EQ(::setrlimit(RLIMIT_CORE, &noCore), 0);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &bound), 0);
  ReadText(m_obj, m_db, text, 3);
  ADD_FAILURE() << "the document was written past the bound";
}

TEST_F(KcfReaderTest, AReadingKilledMidDocumentLeavesNoCutFileUnderItsName) {
  const std::string report = korvtest::TestDir() + "/child.txt";
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(kKilledChildReport, QString::fromStdString(report));
  env.insert("KORV_KEEP_TEST_DIRS", "1");  // the child's folder is looked at here
  child.setProcessEnvironment(env);
  child.start(QStringLiteral("/proc/self/exe"), {QStringLiteral("--gtest_filter=KcfReaderTest.ChildIsKilledWhileItWritesADocument")});
  ASSERT_TRUE(child.waitForFinished(60000));
  EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAllStandardOutput().toStdString();
  std::ifstream in(report);
  std::string folder, childDir;
  ASSERT_TRUE(std::getline(in, folder) && std::getline(in, childDir));
  ASSERT_TRUE(fs::is_directory(folder));
  EXPECT_FALSE(fs::exists(folder + "/big.txt"));
  int workFiles = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    EXPECT_EQ(entry.path().filename().string().rfind(".korv-part-", 0), 0u) << entry.path();
    ++workFiles;
  }
  EXPECT_EQ(workFiles, 1);
  std::error_code ec;
  fs::remove_all(childDir, ec);
}

TEST_F(KcfReaderTest, LinksAreRestoredByOrganizerNumber) {
  // A (5) names 7 and 9; B is 7; nothing is 9.
  const std::string text =
      "\"I\",\"SCRT\",\"TCDY\",\"MARK\",\"FNDY\",\"LTDY\",\"ETDY\",\"MEM1\",\"PRTY\",\"tPID\",\"SKIX\"\r\n"
      "\"D\",,,,,,,\"A\",,\"5\",\"7/9/\"\r\n"
      "\"D\",,,,,,,\"B\",,\"7\",\r\n\x1A";
  const ReadResult r = ReadText(m_obj, m_db, text, 3);
  ASSERT_EQ(r.ids.size(), 2u);
  CSelectTips links;
  ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_ACTION, r.ids[0]), 0);
  ASSERT_TRUE(m_obj.GetLinkData(links));
  EXPECT_EQ(links, (CSelectTips{uint32_t(r.ids[1])}));
}

// Links are written kind by kind, and each kind's land as its folders
// close: when a memo links to an action, the memos' links land as the
// reader turns to the actions. A close there that fails is the save's
// failure, not passed over for the actions' that follow.
TEST_F(KcfReaderTest, LinksOfAKindWhoseCloseFailsAreAFailedSave) {
  const std::string text =
      "\"I\",\"SCRT\",\"TCDY\",\"MEM1\",\"tPID\",\"SKIX\"\r\n"
      "\"D\",,,\"M\",\"1\",\"2/\"\r\n"
      "\"I\",\"SCRT\",\"TCDY\",\"MARK\",\"FNDY\",\"LTDY\",\"ETDY\",\"MEM1\",\"PRTY\",\"tPID\",\"SKIX\"\r\n"
      "\"D\",,,,,,,\"A\",,\"2\",\"1/\"\r\n\x1A";
  // The links of the memo as another connection reads them.
  auto memoLinks = [&](int32_t id) {
    CULDAObj other;
    EXPECT_TRUE(other.Init(nullptr));
    CSelectTips links;
    EXPECT_EQ(other.GetTip(m_db, FUKURO_MEMO, id), 0);
    other.GetLinkData(links);
    other.End();
    return links;
  };
  for (const int64_t failing : {int64_t{0}, int64_t{1}}) {
    SCOPED_TRACE(failing);
    TRUVELPROP settings;
    settings.Target = 3;
    CPelmarConv conv;
    conv.AddCSVBuffer(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    ASSERT_EQ(conv.SetReadCSVLineInfo(nullptr, &m_obj, &settings, m_db, 0), 0);
    std::vector<int32_t> ids;
    int end = 0, links = 0;
    while (!end) {
      int32_t used = 0, id = 0;
      uint16_t type = 0;
      ASSERT_EQ(conv.ReadCSVLineFromBuffer(&end, &used, &links, nullptr, &id, &type), 0);
      if (!end) ids.push_back(id);
    }
    ASSERT_EQ(ids.size(), 2u);
    SqlFaults::Clear();
    if (failing) SqlFaults::FailCommit(failing);
    const int saved = conv.SaveStickData();
    if (!failing) {
      EXPECT_EQ(SqlFaults::Commits(), 2) << "the memos' close, then the actions'";
    }
    SqlFaults::Clear();
    EXPECT_EQ(saved, failing ? PELMAR_ERR_DATABASE : 0);
    EXPECT_EQ(memoLinks(ids[0]), failing ? CSelectTips{} : CSelectTips{uint32_t(ids[1])});
    conv.EndReadCSVLineFromBuffer();
  }
}

TEST_F(KcfReaderTest, SummaryMemosListWhatARegistrationStored) {
  std::string text = "\"I\",\"SCRT\",\"TCDY\",\"MARK\",\"FNDY\",\"LTDY\",\"ETDY\",\"MEM1\",\"PRTY\",\"tPID\",\"SKIX\"\r\n";
  for (int i = 0; i < 70; ++i) text += "\"D\",,,,,,,\"item " + std::to_string(i) + "\",,,\r\n";
  text += "\x1A";
  const ReadResult r = ReadText(m_obj, m_db, text, 3, 1);
  ASSERT_EQ(r.rc, 0);
  ASSERT_NE(r.summary, 0);
  ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_MEMO, r.summary), 0);
  const std::string memo = Memo(m_obj);
  EXPECT_EQ(memo.substr(memo.find(' ')), " (1) " + Sj("アクションリスト:70件"));
  CSelectTips links;
  ASSERT_TRUE(m_obj.GetLinkData(links));
  EXPECT_EQ(links.GetSize(), 64);
  std::string title;
  EXPECT_TRUE(m_obj.GetFilename(title) && title == Sj("登録(ファイル)"));
}

TEST_F(KcfReaderTest, AHostileDocumentNameWritesNothingOutsideTheDocumentFolder) {
  std::string folder;
  ASSERT_TRUE(m_obj.GetDBLocation(m_db, 2, folder));
  const std::string head = "\"I\",\"SCRT\",\"TCDY\",\"MARK\",\"FNDY\",\"FLNM\",\"FILE\",\"tPID\",\"DPTM\"\r\n";
  const std::string payload = "789P";  // "abc"
  const std::string text = head + "\"D\",,,,,\"../../x\",\"" + payload + "\",,\r\n" +
                           "\"D\",,,,,\"C:\\\\evil.txt\",\"" + payload + "\",,\r\n" +
                           "\"D\",,,,,\"/tmp/abs\",\"" + payload + "\",,\r\n" +
                           "\"D\",,\"20240102091530\",,,\"a.txt\",\"" + payload + "\",,\r\n" +
                           "\"D\",,,,,\"a.txt\",\"" + payload + "\",,\r\n" +
                           "\"D\",,,,,\"b.txt\",\"" + std::string(7, '!') + "\",,\r\n" + "\x1A";
  const auto before = std::distance(fs::recursive_directory_iterator(korvtest::TestDir()), {});
  const ReadResult r = ReadText(m_obj, m_db, text, 3);
  ASSERT_EQ(r.rc, 0);
  ASSERT_EQ(r.ids.size(), 6u) << ::testing::PrintToString(r.ids);
  EXPECT_EQ(r.ids[0], 0);
  EXPECT_EQ(r.ids[1], 0);
  EXPECT_EQ(r.ids[2], 0);
  EXPECT_NE(r.ids[3], 0);
  EXPECT_NE(r.ids[4], 0);
  EXPECT_EQ(r.ids[5], 0);  // not 3-to-4 text
  EXPECT_FALSE(fs::exists("/tmp/abs"));
  CPIMTime entered;
  ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_DOCUMENT, r.ids[3]), 0);
  EXPECT_EQ(Stamp(m_obj.GetEntryDay(entered), entered), "20240102091530");  // the text's, not the import's
  EXPECT_EQ(ReadBytes(folder + "/a.txt"), "abc");
  EXPECT_EQ(ReadBytes(folder + "/a0.txt"), "abc");  // the second never overwrites the first
  const auto after = std::distance(fs::recursive_directory_iterator(korvtest::TestDir()), {});
  EXPECT_GE(after - before, 2);
  for (const auto& entry : fs::recursive_directory_iterator(korvtest::TestDir()))
    EXPECT_EQ(entry.path().filename().string().find("evil"), std::string::npos);
}

TEST_F(KcfReaderTest, AnOverLongPictureAndATruncatedLineStoreNothing) {
  const std::string head = "\"I\",\"SCRT\",\"TCDY\",\"MARK\",\"FNDY\",\"PRF1\",\"MEM1\",\"IMG1\",\"HTXT\",\"BMP1\",\"CLAS\",\"tPID\",\"SKIX\"\r\n";
  const std::string lines = head + "\"D\",,,,,,\"big\",\"" + std::string(140000, 'A') + "\",,,\"t\",,\r\n" +
                            "\"D\",,,,,,\"fine\",,,,\"t\",,\r\n";
  const ReadResult whole = ReadText(m_obj, m_db, lines + "\x1A", 3);
  EXPECT_EQ(whole.rc, 0);
  ASSERT_EQ(whole.ids.size(), 2u);
  EXPECT_EQ(whole.ids[0], 0);  // the kit holds at most 65,535 picture bytes
  EXPECT_NE(whole.ids[1], 0);
  const int32_t other = MakeDatabase("cut");
  const ReadResult cut = ReadText(m_obj, other, lines + "\"D\",,,,,,\"cut", 3);
  EXPECT_EQ(cut.rc, PELMAR_ERR_NOENDMARK);
  EXPECT_TRUE(cut.ids.empty());  // not even the lines before the cut
}

// A record line that stores nothing is told in words: which record, of
// which kind, and what in it was refused, as the organizer link's receiving
// shows it. (A text cut inside a record never gets this far: the whole text
// is refused before anything is stored.)
TEST_F(KcfReaderTest, ARefusedRecordLineSaysWhichRecordOfItsKindAndWhy) {
  // Two schedules come first: a memo is counted among the memos.
  const std::string schedules =
      "\"I\",\"SCRT\",\"TIM1\",\"TIM2\",\"ALRM\",\"ALON\",\"MEM1\"\r\n"
      "\"D\",,\"20240305100000\",\"20240305110000\",,,\"one\"\r\n"
      "\"D\",,\"20240305120000\",\"20240305130000\",,,\"two\"\r\n";
  const std::string head = "\"I\",\"SCRT\",\"TCDY\",\"MEM1\",\"IMG1\"\r\n";
  const std::string good = "\"D\",,,\"fine\",\r\n";
  struct Case {
    const char* name;
    std::string bad;
    const char* said;
  } cases[] = {
      {"a date out of range", "\"D\",,\"18991231000000\",\"old\",\r\n",
       "2件目のメモの「記入日」は日付として正しくないか、1901年から2099年の範囲の外です。"},
      {"a memo of a megabyte", "\"D\",,,\"" + std::string(1 << 20, 'm') + "\",\r\n",
       "2件目のメモの「メモ内容」が長すぎます（65535ﾊﾞｲﾄまで）。"},
      {"a picture that is no hex", "\"D\",,,\"pic\",\"ZZ\"\r\n", "2件目のメモの「ｲﾒｰｼﾞﾃﾞｰﾀ」の値が正しくありません。"},
      // The text ends between the fields of its last memo, before its text.
      {"a memo cut between its fields", "\"D\",,", "2件目のメモはﾃﾞｰﾀが途中で途切れています。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = schedules + head + good + c.bad + "\x1A";
    TRUVELPROP settings;
    settings.Target = 3;
    CPelmarConv conv;
    conv.AddCSVBuffer(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    ASSERT_EQ(conv.SetReadCSVLineInfo(nullptr, &m_obj, &settings, m_db, 0), 0);
    int end = 0;
    int32_t used = 0, id = 0;
    uint16_t type = 0;
    for (int good = 0; good < 3; ++good) {
      ASSERT_EQ(conv.ReadCSVLineFromBuffer(&end, &used, nullptr, nullptr, &id, &type), 0);
      EXPECT_EQ(conv.GetReadFailureText(), "");
    }
    EXPECT_EQ(conv.ReadCSVLineFromBuffer(&end, &used, nullptr, nullptr, &id, &type), PELMAR_ERR_IMPORT);
    EXPECT_EQ(Cp932ToUtf8(conv.GetReadFailureText()), c.said);
    EXPECT_EQ(conv.ReadCSVLineFromBuffer(&end, &used, nullptr, nullptr, &id, &type), 0);
    EXPECT_EQ(end, 1);
    conv.EndReadCSVLineFromBuffer();
  }
}

// Every kind whose last line the end mark cuts between its fields is said
// to be cut, as a memo is, and stores nothing; a record refused for a
// value it lacks names that value.
TEST_F(KcfReaderTest, ACutLastLineOfAnyKindAndAMissingValueAreSaidSo) {
  const std::string schedule =
      "\"I\",\"SCRT\",\"TCDY\",\"MARK\",\"FNDY\",\"CLOR\",\"TIM1\",\"TIM2\",\"MEM1\",\"PEND\",\"ALRM\",\"ALON\",\"tPID\",\"SKIX\"\r\n";
  const std::string period =
      "\"I\",\"SCRT\",\"TCDY\",\"MARK\",\"FNDY\",\"CLOR\",\"STDY\",\"EDDY\",\"MEM1\",\"PEND\",\"ALRM\",\"ALON\",\"tPID\",\"SKIX\"\r\n";
  const std::string address = "\"I\",\"SCRT\",\"TCDY\",\"MARK\",\"FNDY\",\"NAME\",\"NAPR\",\"OFCE\",\"OFPR\"\r\n";
  const std::string plan =
      "\"I\",\"SCRT\",\"TCDY\",\"MARK\",\"FNDY\",\"MEM1\",\"TIM1\",\"TIM2\",\"POSN\",\"CLOR\",\"DPLN\",\"MSTN\",\"tPID\",\"SKIX\"\r\n";
  const std::string document = "\"I\",\"SCRT\",\"TCDY\",\"MARK\",\"FNDY\",\"FLNM\",\"FILE\",\"tPID\",\"DPTM\"\r\n";
  const struct {
    const char* what;
    std::string text;
    const char* said;
    int32_t folder;
  } rows[] = {
      {"a schedule cut after its start", schedule + "\"D\",,,,,,\"20240305100000\"", "1件目のスケジュールはﾃﾞｰﾀが途中で途切れています。",
       FUKURO_DAYSCHEDULE},
      {"a period schedule cut after its start", period + "\"D\",,,,,,\"20240305100000\",", "1件目のスケジュールはﾃﾞｰﾀが途中で途切れています。",
       FUKURO_PERIODSCHEDULE},
      {"an address cut after its name", address + "\"D\",,,,,\"山田\",", "1件目のアドレス帳はﾃﾞｰﾀが途中で途切れています。",
       FUKURO_ADDRESS},
      {"a schedule without its start", schedule + "\"D\",,,,,,,,\"no start\",,,,,\r\n", "1件目のスケジュールの「開始時刻」がありません。",
       FUKURO_DAYSCHEDULE},
      {"a period schedule without its start", period + "\"D\",,,,,,,\"20240306000000\",\"no start\",,,,,\r\n",
       "1件目のスケジュールの「開始時刻」がありません。", FUKURO_PERIODSCHEDULE},
      {"a plan without its end", plan + "\"D\",,,,,\"plan\",\"20240305000000\",,,,,,,\r\n", "1件目のプランの「終了時刻」がありません。",
       FUKURO_PLAN},
      {"a plan without its name", plan + "\"D\",,,,,,\"20240305000000\",\"20240306000000\",,,,,,\r\n",
       "1件目のプランの「メモ内容」がありません。", FUKURO_PLAN},
      {"a document without its name", document + "\"D\",,,,,,,,\r\n", "1件目の書類の「ファイル名」がありません。", FUKURO_DOCUMENT},
  };
  const auto countIn = [this](int32_t db, int32_t folder) {
    CSelectTips ids;
    m_obj.FukuroOpen(db, folder);
    m_obj.GetTipList(db, folder, ids);
    m_obj.FukuroClose(db, folder);
    return ids.GetSize();
  };
  int n = 0;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    const int32_t db = MakeDatabase("cut" + std::to_string(++n));
    std::string said;
    EXPECT_EQ(ReadFirstLine(m_obj, db, Utf8ToCp932(r.text) + "\x1A", &said), PELMAR_ERR_IMPORT);
    EXPECT_EQ(said, r.said);
    EXPECT_EQ(countIn(db, r.folder), 0);
  }
}

// One conversion object takes text after text, as the organizer link's does:
// what a text says of its layout never shapes how the next is read. Two memo
// lines without their field codes, after a whole address text, store
// nothing and say why.
TEST_F(KcfReaderTest, EachTextIsReadWithNoLayoutButItsOwn) {
  FillFixture();
  const std::string addresses = WriteForm(m_obj, m_db, CSelectTips{uint32_t(m_address)}, 3);
  const std::string memos = "\"D\",,,,,,\"MB-N009555 one\",,,,,,\r\n\"D\",,,,,,\"MB-N009556 two\",,,,,,\r\n\x1A";
  const int32_t db = MakeDatabase("receiving");
  TRUVELPROP settings;
  settings.Target = 3;
  CPelmarConv conv;
  const auto receive = [&](const std::string& text) {
    conv.FreeCSVBuffer();
    conv.AddCSVBuffer(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    return conv.SetReadCSVLineInfo(nullptr, &m_obj, &settings, db, 0);
  };
  ASSERT_EQ(receive(addresses), 0);
  int end = 0;
  int32_t used = 0, id = 0;
  uint16_t type = 0;
  while (!end) ASSERT_EQ(conv.ReadCSVLineFromBuffer(&end, &used, nullptr, nullptr, &id, &type), 0);
  conv.EndReadCSVLineFromBuffer();
  const auto count = [&](int32_t folder) {
    int32_t n = 0;
    m_obj.FukuroOpen(db, folder);
    m_obj.GetFukuroSize(db, folder, &n);
    m_obj.FukuroClose(db, folder);
    return n;
  };
  ASSERT_EQ(count(FUKURO_ADDRESS), 1);

  EXPECT_EQ(receive(memos), PELMAR_ERR_NOHEADING);
  EXPECT_EQ(Cp932ToUtf8(conv.GetReadFailureText()), "ﾃﾞｰﾀの行の前に、その項目名の行がありません。");
  // Line by line without its preparation, the reader has no layout either.
  EXPECT_EQ(conv.ReadCSVLineFromBuffer(&end, &used, nullptr, nullptr, &id, &type), PELMAR_ERR_NOHEADING);
  conv.EndReadCSVLineFromBuffer();
  EXPECT_EQ(count(FUKURO_ADDRESS), 1);
  EXPECT_EQ(count(FUKURO_MEMO), 0);
}

// A line refused part way leaves nothing it stored on its way: a plan whose
// milestone falls outside its period takes back the plan, its detail plan
// and its folder (the next plan of that period gets the first row); a memo
// whose text reads as none, its handwriting; an address with a date that is
// none, its quick memos. Looked at from another connection.
TEST_F(KcfReaderTest, ARefusedLineLeavesNothingItStoredOnItsWay) {
  const std::string planHead =
      "\"I\",\"SCRT\",\"TCDY\",\"MARK\",\"FNDY\",\"MEM1\",\"TIM1\",\"TIM2\",\"POSN\",\"CLOR\",\"DPLN\",\"MSTN\"\r\n";
  const auto plan = [](const char* name, const char* milestoneDay) {
    return std::string("\"D\",,,,,\"") + name + "\",\"20240401000000\",\"20240630000000\",,\"00FF8000\",\"" +
           "MEM1:detail\x1ETIM1:20240401000000\x1ETIM2:20240415000000\x1E\x0C\",\"" + "MEM1:milestone\x1ELTDY:" +
           milestoneDay + "\x1E\x0C\"\r\n";
  };
  struct Case {
    const char* name;
    std::string text;
    std::vector<bool> stored;  // per record line
    std::vector<std::pair<int32_t, int32_t>> counts;  // folder, records
  } cases[] = {
      {"a plan whose milestone is outside its period",
       planHead + plan("refused", "20250101000000") + plan("kept", "20240420000000") + "\x1A",
       {false, true},
       {{FUKURO_PLAN, 1}, {FUKURO_DETAILPLAN, 1}, {FUKURO_MILESTONE, 1}}},
      {"a memo with handwriting whose text is one lone lead byte",
       "\"I\",\"SCRT\",\"TCDY\",\"MEM1\",\"IMG1\"\r\n\"D\",,,\"\x82\",\"0102030405\"\r\n\x1A",
       {false},
       {{FUKURO_MEMO, 0}}},
      {"an address with quick memos and an end day that is none",
       "\"I\",\"SCRT\",\"NAME\",\"QMEM\",\"FNDY\"\r\n"
       "\"D\",,\"name\",\"ATTR: \x1E\x0C" "ATTR: \x1E\x0C\",\"20241399000000\"\r\n\x1A",
       {false},
       {{FUKURO_ADDRESS, 0}, {FUKURO_MEMO, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t db = MakeDatabase(c.name);
    const ReadResult r = ReadText(m_obj, db, c.text);
    EXPECT_EQ(r.rc, 0);
    ASSERT_EQ(r.ids.size(), c.stored.size());
    for (size_t i = 0; i < c.stored.size(); ++i) EXPECT_EQ(r.ids[i] != 0, c.stored[i]) << "line " << i;
    CULDAObj other;
    ASSERT_TRUE(other.Init(nullptr));
    for (const auto& [folder, records] : c.counts) {
      int32_t n = -1;
      ASSERT_EQ(other.FukuroOpen(db, folder), 0);
      EXPECT_EQ(other.GetFukuroSize(db, folder, &n), 0);
      other.FukuroClose(db, folder);
      EXPECT_EQ(n, records) << "folder " << folder;
    }
    if (c.stored.size() == 2) {
      ASSERT_EQ(other.GetTip(db, FUKURO_PLAN, r.ids[1]), 0);
      int32_t position = -1;
      EXPECT_TRUE(other.GetDisplayPosition(&position));
      EXPECT_EQ(position, 0) << "the kept plan is not in the first row";
    }
  }
}

// A quick memo is a picture: one without (no IMG1 item, or a picture of one byte, which the writer writes as
// none) refuses the record that brings it, saying which value, and leaves nothing stored; its memo line
// would not read back. A memo line's picture of one byte is refused alike.
TEST_F(KcfReaderTest, AQuickMemoOrAPictureOfNothingRefusesItsRecord) {
  const std::string address = "\"I\",\"NAME\",\"QMEM\"\r\n";
  const struct {
    const char* what;
    std::string text;
    const char* said;  // empty: stored
  } rows[] = {
      {"a quick memo of no item", address + "\"D\",\"n\",\"\x0C\"\r\n\x1A",
       "1件目のアドレス帳の「ｸｲｯｸﾒﾓ」の値が正しくありません。"},
      {"a quick memo with its mark alone after one with a picture",
       address + "\"D\",\"n\",\"IMG1:0102\x1E\x0C" "ATTR:*\x1E\x0C\"\r\n\x1A",
       "1件目のアドレス帳の「ｸｲｯｸﾒﾓ」の値が正しくありません。"},
      {"a quick memo of a one-byte picture", address + "\"D\",\"n\",\"IMG1:41\x1E\x0C\"\r\n\x1A",
       "1件目のアドレス帳の「ｸｲｯｸﾒﾓ」の値が正しくありません。"},
      {"a handwritten memo of a one-byte picture", "\"I\",\"MEM1\",\"IMG1\"\r\n\"D\",,\"41\"\r\n\x1A",
       "1件目のメモの「ｲﾒｰｼﾞﾃﾞｰﾀ」の値が正しくありません。"},
      {"a quick memo with a picture", address + "\"D\",\"n\",\"IMG1:0102\x1E\x0C\"\r\n\x1A", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const int32_t db = MakeDatabase(row.what);
    std::string said;
    const int rc = ReadFirstLine(m_obj, db, row.text, &said);
    EXPECT_EQ(said, row.said);
    EXPECT_EQ(rc, *row.said ? PELMAR_ERR_IMPORT : 0);
    CULDAObj other;
    ASSERT_TRUE(other.Init(nullptr));
    for (const int32_t folder : {FUKURO_ADDRESS, FUKURO_MEMO}) {
      int32_t n = -1;
      ASSERT_EQ(other.FukuroOpen(db, folder), 0);
      EXPECT_EQ(other.GetFukuroSize(db, folder, &n), 0);
      other.FukuroClose(db, folder);
      EXPECT_EQ(n, *row.said ? 0 : 1) << "folder " << folder;
    }
  }
}

// A text read to its end as a registration reads it: the first code that
// is neither 0 nor -14, then the close's (End's) code; the words of each.
struct TakenText {
  int line = 0;    // 0, -14 (a line refused) or the failure
  int ended = 0;
  std::string said;  // UTF-8
};

TakenText ReadToTheEnd(CULDAObj& obj, int32_t db, const std::string& text) {
  TRUVELPROP settings;
  settings.Target = 3;
  CPelmarConv conv;
  TakenText r;
  conv.AddCSVBuffer(reinterpret_cast<const unsigned char*>(text.data()), text.size());
  r.line = conv.SetReadCSVLineInfo(nullptr, &obj, &settings, db, 0);
  for (int end = 0; r.line == 0 || r.line == PELMAR_ERR_IMPORT;) {
    int32_t used = 0, id = 0;
    uint16_t type = 0;
    const int rc = conv.ReadCSVLineFromBuffer(&end, &used, nullptr, nullptr, &id, &type);
    if (rc != 0) {
      r.said += Cp932ToUtf8(conv.GetReadFailureText());
      r.line = rc;
    }
    if (end) break;
  }
  r.ended = conv.EndReadCSVLineFromBuffer();
  return r;
}

// A line refused on its way, or a kind whose close does not land, with the
// storage failing at each statement of the reading in turn (and, where one
// fault alone cannot reach the take-back, each commit after it too): a
// record that stays keeps the folder and the file it stands on, no folder
// or file stays without its record unless the words say what could not be
// taken back, and a line said refused (-14) left nothing. A plan refused
// at its milestone (its own folder and a detail plan stored on the way), a
// document (its file written before its record is finished), and a memo
// with its handwriting and its picture document (a file the memo folder's
// close lands). Looked at from another object.
TEST_F(KcfReaderTest, WhatARefusedLineCouldNotTakeBackKeepsWhatItStandsOnAndIsSaid) {
  const std::string plan =
      "\"I\",\"SCRT\",\"TCDY\",\"MARK\",\"FNDY\",\"MEM1\",\"TIM1\",\"TIM2\",\"POSN\",\"CLOR\",\"DPLN\",\"MSTN\"\r\n"
      "\"D\",,,,,\"refused\",\"20240401000000\",\"20240630000000\",,\"00FF8000\",\""
      "MEM1:detail\x1ETIM1:20240401000000\x1ETIM2:20240415000000\x1E\x0C\",\""
      "MEM1:milestone\x1ELTDY:20250101000000\x1E\x0C\"\r\n\x1A";
  const std::string document = "\"I\",\"SCRT\",\"TCDY\",\"MARK\",\"FNDY\",\"FLNM\",\"FILE\",\"tPID\",\"DPTM\"\r\n"
                               "\"D\",,,,,\"doc.txt\",\"" + Encode3To4("document bytes") + "\",,\r\n\x1A";
  const std::string memo = "\"I\",\"SCRT\",\"TCDY\",\"CLAS\",\"MEM1\",\"IMG1\",\"IMGF\"\r\n\"D\",,,\"pic\",\"text\",\"" +
                           std::string("0102030405") + "\",\"" + Encode3To4("GIF89a-bytes") + "\"\r\n\x1A";
  // A secret memo that is only a picture: a document, secret too.
  const std::string picture = "\"I\",\"SCRT\",\"TCDY\",\"CLAS\",\"IMGF\"\r\n\"D\",\"*\",,\"pic\",\"" +
                              Encode3To4("GIF89a-bytes") + "\"\r\n\x1A";
  const struct {
    const char* name;
    std::string text;
    std::vector<int32_t> folders;  // where what the line stores lives
    bool commitsToo;
  } cases[] = {
      {"plan", plan, {FUKURO_PLAN, FUKURO_DETAILPLAN, FUKURO_MILESTONE}, false},
      {"document", document, {FUKURO_DOCUMENT}, true},
      {"memo", memo, {FUKURO_MEMO, FUKURO_DOCUMENT}, false},
      {"secret picture", picture, {FUKURO_DOCUMENT}, false},
  };
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  int runs = 0;
  for (const auto& c : cases) {
    bool takeBackFailed = false;
    // The commits of a reading in which nothing fails.
    const int32_t counted = MakeDatabase("t" + std::to_string(++runs));
    SqlFaults::Clear();
    ReadToTheEnd(m_obj, counted, c.text);
    const int64_t commits = c.commitsToo ? SqlFaults::Commits() : 0;
    for (int64_t commit = 0; commit <= commits; ++commit) {
      for (int64_t n = 1;; ++n) {
        ASSERT_LT(n, 2000) << "no end to the statements";
        SCOPED_TRACE(std::string(c.name) + ", statement " + std::to_string(n) + ", commit " + std::to_string(commit));
        const int32_t db = MakeDatabase("t" + std::to_string(++runs));
        std::string docs;
        ASSERT_TRUE(m_obj.GetDBLocation(db, 2, docs));
        fs::create_directories(docs);
        CDWordArray foldersBefore;
        ASSERT_EQ(other.GetAllFukuroID(db, foldersBefore), 0);
        SqlFaults::Clear();
        SqlFaults::FailStatement(n);
        SqlFaults::FailCommit(commit);
        const TakenText r = ReadToTheEnd(m_obj, db, c.text);
        const int64_t ran = SqlFaults::Statements();
        SqlFaults::Clear();

        int stayed = 0;
        std::set<int32_t> planFolders;
        std::set<std::string> files;
        for (int32_t folder : c.folders) {
          CSelectTips ids;
          ASSERT_EQ(other.GetTipList(db, folder, ids), 0);
          for (uint32_t id : ids) {
            ++stayed;
            ASSERT_EQ(other.GetTip(db, folder, static_cast<int32_t>(id)), 0);
            int32_t planFolder = 0;
            if (c.folders.front() == FUKURO_PLAN && other.GetParentPlanFukuro(&planFolder)) {
              std::string name;
              EXPECT_EQ(other.GetFukuroName(db, planFolder, name), 0) << "record " << id << " lost its plan's folder";
              planFolders.insert(planFolder);
            }
            int secret = -1;
            if (c.text == picture) {
              EXPECT_TRUE(other.GetSecret(&secret) && secret == 1) << "a secret picture stored open";
            }
            std::string file;
            if (folder == FUKURO_DOCUMENT && other.GetFilename(file)) {
              EXPECT_TRUE(fs::exists(docs + "/" + file)) << "document " << id << " lost its file";
              files.insert(file);
            }
          }
        }
        int strays = 0;  // files and folders no record stands on
        for (const auto& entry : fs::directory_iterator(docs))
          if (!files.count(entry.path().filename().string())) ++strays;
        CDWordArray foldersAfter;
        ASSERT_EQ(other.GetAllFukuroID(db, foldersAfter), 0);
        strays += foldersAfter.GetSize() - foldersBefore.GetSize() - static_cast<int>(planFolders.size());
        const bool untakenSaid = r.said.find("取り消せませんでした") != std::string::npos;
        takeBackFailed = takeBackFailed || untakenSaid;
        EXPECT_TRUE(strays == 0 || untakenSaid) << strays << " files or folders without a record: " << r.said;
        if (r.line == PELMAR_ERR_IMPORT && r.ended == 0) {
          EXPECT_EQ(stayed, 0) << "said refused, yet records stayed: " << r.said;
        } else if (r.line != 0 && stayed > 0) {
          EXPECT_TRUE(untakenSaid) << "rc " << r.line << ", " << stayed << " records stayed: " << r.said;
        }
        if (ran < n) break;  // nothing failed
        if (HasFailure()) return;
      }
    }
    if (c.folders.front() != FUKURO_MEMO && c.text != picture) {
      EXPECT_TRUE(takeBackFailed) << c.name << ": no take-back failed";
    }
  }
}

// A plan line placed while a stored plan of its period cannot be read is
// refused in words, never put on the row that plan may hold: whichever
// statement fails, the two plans never share a row. And a text reads the
// stored plans once, not once a plan: doubling its plans at most doubles
// the statements run.
TEST_F(KcfReaderTest, PlanLinesAreRefusedBesidePlansThatCannotBeReadAndReadThePlansOnce) {
  const std::string heading =
      "\"I\",\"SCRT\",\"TCDY\",\"MARK\",\"FNDY\",\"MEM1\",\"TIM1\",\"TIM2\",\"POSN\",\"CLOR\",\"DPLN\",\"MSTN\"\r\n";
  const auto planLine = [](const std::string& name, const char* start, const char* end) {
    return "\"D\",,,,,\"" + name + "\",\"" + start + "\",\"" + end + "\",,\"00FF8000\",,\r\n";
  };
  for (int64_t n = 1;; ++n) {
    ASSERT_LT(n, 1000) << "no end to the statements";
    SCOPED_TRACE("statement " + std::to_string(n));
    const int32_t db = MakeDatabase("rows" + std::to_string(n));
    ASSERT_EQ(ReadToTheEnd(m_obj, db, heading + planLine("first", "20240401000000", "20240430000000") + "\x1A").line, 0);
    SqlFaults::Clear();
    SqlFaults::FailStatement(n);
    const TakenText r = ReadToTheEnd(m_obj, db, heading + planLine("second", "20240410000000", "20240510000000") + "\x1A");
    const int64_t ran = SqlFaults::Statements();
    SqlFaults::Clear();
    const auto rows = korvtest::PlanRowsOf(db);
    ASSERT_EQ(rows.at("first"), std::vector<int>{0});
    if (rows.count("second")) {
      EXPECT_EQ(rows.at("second"), std::vector<int>{1}) << "placed on the row of a plan it could not read";
    } else {
      EXPECT_NE(r.said, "") << "a plan not stored, and nothing said";
    }
    if (ran < n) {
      EXPECT_EQ(r.line, 0);
      break;
    }
    if (HasFailure()) return;
  }

  const auto statementsFor = [&](int count) {
    std::string text = heading;
    for (int i = 0; i < count; ++i) text += planLine("p" + std::to_string(i), "20240401000000", "20240430000000");
    const int32_t db = MakeDatabase("count" + std::to_string(count));
    SqlFaults::Clear();
    EXPECT_EQ(ReadToTheEnd(m_obj, db, text + "\x1A").line, 0);
    const int64_t statements = SqlFaults::Statements();
    SqlFaults::Clear();
    const auto rows = korvtest::PlanRowsOf(db);
    EXPECT_EQ(rows.size(), static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) EXPECT_EQ(rows.at("p" + std::to_string(i)), std::vector<int>{i});
    return statements;
  };
  const int64_t few = statementsFor(30), many = statementsFor(60);
  EXPECT_LE(many, 2 * few) << few << " statements for 30 plans, " << many << " for 60";
}

// An anniversary's weekday rule is read only as the writer writes one: a
// month, its week 1-5 and a weekday 0-6; anything else names no day and
// refuses its line, never stored as a rule that writes back as none.
TEST_F(KcfReaderTest, WeekdayRulesAreReadOnlyAsTheWriterWritesThem) {
  const struct {
    std::string value;
    const char* stored;  // null: the line is refused
  } cases[] = {
      {"    1230", "120301"},
      {"    0156", "010507"},
      {"    1330", nullptr},
      {"    0020", nullptr},
      {"    0560", nullptr},
      {"    0507", nullptr},
      {"    052", nullptr},
      {std::string(8, '\xFF') + "    0520", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const int32_t db = MakeDatabase("rule" + std::to_string(&c - cases));
    const ReadResult r =
        ReadText(m_obj, db, "\"I\",\"SCRT\",\"ANN2\",\"MEM1\"\r\n\"D\",,\"" + c.value + "\",\"rule\"\r\n\x1A", 0);
    ASSERT_EQ(r.rc, 0);
    ASSERT_EQ(r.ids.size(), 1u);
    if (!c.stored) {
      EXPECT_EQ(r.ids[0], 0);
      continue;
    }
    CULDAObj other;
    ASSERT_TRUE(other.Init(nullptr));
    ASSERT_EQ(other.GetTip(db, FUKURO_ANNIVERSARY, r.ids[0]), 0);
    std::string rule;
    ASSERT_TRUE(other.GetDayofWeek(rule));
    EXPECT_EQ(rule, c.stored);
  }
}

// A link list is hexadecimal numbers joined by "/" (a last "/" too), as the
// writer writes it. Anything else refuses its line, said with the field
// named, and links nothing: any byte ended a number and an empty piece was
// 0, so "-1" linked 0 and 1, "1//2" linked 1, 0 and 2, "1 4" 1 and 4.
TEST_F(KcfReaderTest, ALinkListIsNumbersJoinedBySlashesAndAnythingElseIsRefusedAndSaid) {
  const std::string head = "\"I\",\"SCRT\",\"TCDY\",\"MEM1\",\"tPID\",\"SKIX\"\r\n";
  const auto memo = [](const char* text, const char* number, const std::string& links) {
    return std::string("\"D\",,,\"") + text + "\",\"" + number + "\",\"" + links + "\"\r\n";
  };
  // Memos numbered 1, 2 and 4 (0 names none); the last line's list is the case.
  const std::string before = memo("a", "1", "") + memo("b", "2", "") + memo("c", "4", "");
  struct Case {
    std::string list;
    std::vector<int> linked;  // indexes into a, b, c; {-1}: the line is refused
  } cases[] = {
      {"2/4", {1, 2}},  {"2/4/", {1, 2}}, {"", {}},  {"1", {0}},   {"0/2", {1}},
      {"-1", {-1}},     {"+4", {-1}},     {"0x2", {-1}}, {"1 4", {-1}}, {"1//2", {-1}},
      {"/", {-1}},      {" 2", {-1}},     {"2/ 4", {-1}}, {"2//", {-1}}, {"1,2", {-1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.list + "\"");
    const int32_t db = MakeDatabase("links");
    const std::string text = head + before + memo("x", "9", c.list) + "\x1A";
    const ReadResult r = ReadText(m_obj, db, text, 3);
    ASSERT_EQ(r.rc, 0);
    ASSERT_EQ(r.ids.size(), 4u);
    const bool refused = c.linked == std::vector<int>{-1};
    EXPECT_EQ(r.ids[3] == 0, refused);
    if (!refused) {
      CSelectTips expected;
      for (int i : c.linked) expected.Add(uint32_t(r.ids[size_t(i)]));
      CSelectTips links;
      ASSERT_EQ(m_obj.GetTip(db, FUKURO_MEMO, r.ids[3]), 0);
      m_obj.GetLinkData(links);
      EXPECT_EQ(links, expected);
      continue;
    }
    // The memos before it link to nothing either.
    for (size_t i = 0; i < 3; ++i) {
      CSelectTips links;
      ASSERT_EQ(m_obj.GetTip(db, FUKURO_MEMO, r.ids[i]), 0);
      m_obj.GetLinkData(links);
      EXPECT_TRUE(links.IsEmpty()) << i;
    }
    std::string said;
    EXPECT_EQ(ReadFirstLine(m_obj, MakeDatabase("said"), head + memo("x", "9", c.list) + "\x1A", &said),
              PELMAR_ERR_IMPORT);
    EXPECT_EQ(said, "1件目のメモの「貼付ﾃﾞｰﾀ群」（リンク）の値が正しくありません。");
  }
}

// An empty colour of a schedule or a plan is no colour given: the default,
// as on a line without the column (it was stored as 0, black); the memo
// and action readers already read it so. An empty record number is none:
// the record is linked to by nothing, and its own links are still its own.
TEST_F(KcfReaderTest, AnEmptyColourOrRecordNumberIsNoValueGiven) {
  struct Case {
    const char* name;
    std::string text;
    int32_t folder;
    uint32_t colour;
  } cases[] = {
      {"a schedule, empty",
       "\"I\",\"SCRT\",\"CLOR\",\"TIM1\",\"TIM2\",\"MEM1\",\"ALON\"\r\n\"D\",,,\"20240305100000\",\"20240305110000\",\"s\",\r\n",
       FUKURO_DAYSCHEDULE, 0xFF0000},
      {"a schedule, without the column",
       "\"I\",\"SCRT\",\"TIM1\",\"TIM2\",\"MEM1\",\"ALON\"\r\n\"D\",,\"20240305100000\",\"20240305110000\",\"s\",\r\n",
       FUKURO_DAYSCHEDULE, 0xFF0000},
      {"a schedule, given",
       "\"I\",\"SCRT\",\"CLOR\",\"TIM1\",\"TIM2\",\"MEM1\",\"ALON\"\r\n\"D\",,\"0000FF00\",\"20240305100000\",\"20240305110000\",\"s\",\r\n",
       FUKURO_DAYSCHEDULE, 0xFF00},
      {"a plan, empty",
       "\"I\",\"SCRT\",\"MEM1\",\"TIM1\",\"TIM2\",\"CLOR\",\"DPLN\"\r\n\"D\",,\"p\",\"20240305000000\",\"20240310000000\",,\r\n",
       FUKURO_PLAN, 0xFF0000},
      {"a plan, given",
       "\"I\",\"SCRT\",\"MEM1\",\"TIM1\",\"TIM2\",\"CLOR\",\"DPLN\"\r\n\"D\",,\"p\",\"20240305000000\",\"20240310000000\",\"000000FF\",\r\n",
       FUKURO_PLAN, 0xFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t db = MakeDatabase("colours");
    const ReadResult r = ReadText(m_obj, db, c.text + "\x1A", 3);
    ASSERT_EQ(r.rc, 0);
    ASSERT_EQ(r.ids.size(), 1u);
    ASSERT_NE(r.ids[0], 0);
    uint32_t colour = 1;
    ASSERT_EQ(m_obj.GetTip(db, c.folder, r.ids[0]), 0);
    EXPECT_TRUE(m_obj.GetColor(&colour));
    EXPECT_EQ(colour, c.colour);
  }

  // A memo without a number names memo 7; a memo naming 0 (what an empty
  // number was read as) finds nothing.
  const std::string text =
      "\"I\",\"SCRT\",\"TCDY\",\"MEM1\",\"tPID\",\"SKIX\"\r\n"
      "\"D\",,,\"numberless\",\"\",\"7/\"\r\n"
      "\"D\",,,\"seven\",\"7\",\r\n"
      "\"D\",,,\"to none\",\"8\",\"0/\"\r\n\x1A";
  const int32_t db = MakeDatabase("numbers");
  const ReadResult r = ReadText(m_obj, db, text, 3);
  ASSERT_EQ(r.rc, 0);
  ASSERT_EQ(r.ids.size(), 3u);
  const auto linksOf = [&](int32_t id) {
    CSelectTips links;
    EXPECT_EQ(m_obj.GetTip(db, FUKURO_MEMO, id), 0);
    m_obj.GetLinkData(links);
    return links;
  };
  EXPECT_EQ(linksOf(r.ids[0]), (CSelectTips{uint32_t(r.ids[1])}));
  EXPECT_TRUE(linksOf(r.ids[1]).IsEmpty());
  EXPECT_TRUE(linksOf(r.ids[2]).IsEmpty());
}
