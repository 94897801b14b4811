// The import worker: plain CSV written by the export comes back as equal
// records for every kind, a cancelled run leaves the database as it was
// (plans with their folders and sub-records included), and the suite branch.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "ConvertRun.h"
#include "CsvEncoder.h"
#include "CsvFieldNames.h"
#include "ExportWorker.h"
#include "FukuroScope.h"
#include "ImportWorker.h"
#include "PlanRowsOf.h"
#include "Sql.h"
#include "TestEnv.h"
#include "WorkerTestDb.h"

using namespace csvtest;

class ImportWorkerTest : public WorkerDb {
 protected:
  int Export(int kind, const CSelectTips& ids, const std::string& file) {
    ExportJob job;
    job.database = &m_obj;
    job.databaseId = m_db;
    job.recordIds = ids;
    job.fileName = file;
    job.way = 1;
    job.attribute = kind;
    int count = 0;
    return ExportThreadProc(&job, &count);
  }
  ImportJob Job(int kind, const std::string& file, int32_t db) {
    ImportJob job;
    job.page = &m_page;
    job.database = &m_obj;
    job.databaseId = db;
    job.fileName = file;
    job.attribute = kind;
    job.columnMap = ImportMapOfExport(kind);
    job.run = &m_run;
    return job;
  }
  int Import(ImportJob& job, int* read, int* written) {
    int result = -1;
    RunOnWorker([&] { result = ImportThreadProc(&job, read, written); });
    return result;
  }
  CSelectTips IdsIn(int32_t db, int32_t folder) {
    CSelectTips ids;
    m_obj.FukuroOpen(db, folder);
    m_obj.GetTipList(db, folder, ids);
    m_obj.FukuroClose(db, folder);
    return ids;
  }
  int32_t Other() {
    std::string name = "other";
    int32_t db = 0;
    EXPECT_EQ(m_obj.Create(name, &db), 0);
    return db;
  }
  // The undo of ids with the storage failing at its nth statement: its
  // answer, *left, and in *ran the statements it ran (fewer than n: none
  // failed).
  int UndoFailingAt(int64_t n, int32_t folder, const CSelectTips& ids, int* left, int64_t* ran) {
    SqlFaults::Clear();
    SqlFaults::FailStatement(n);
    *left = -2;
    const int why = UndoImport(m_obj, m_db, folder, ids, left);
    *ran = SqlFaults::Statements();
    SqlFaults::Clear();
    return why;
  }
  // Which of ids are stored, as another database object finds them.
  std::vector<int32_t> StoredOf(CULDAObj& other, const CSelectTips& ids) {
    std::vector<int32_t> found;
    EXPECT_EQ(other.FindTips(m_db, ids, &found), 0);
    return found;
  }
  CNoticePage m_page;
  CConvertRun m_run;
};

TEST_F(ImportWorkerTest, ExportedKindsComeBackEqual) {
  // One record of each kind, with the values each form keeps.
  EXPECT_TRUE(m_obj.SetTipFlag(TIPFLAG_DAYSCHEDULE));
  EXPECT_TRUE(m_obj.SetMemo(Sj("会議\r\n第二行")));
  EXPECT_TRUE(m_obj.SetStartTime(T(2024, 3, 5, 10, 0), 2));
  EXPECT_TRUE(m_obj.SetEndTime(T(2024, 3, 5, 11, 30), 2));
  EXPECT_TRUE(m_obj.SetColor(0x0080FF));
  const int32_t day = Store(FUKURO_DAYSCHEDULE);
  EXPECT_TRUE(m_obj.SetTipFlag(TIPFLAG_ACTION));
  EXPECT_TRUE(m_obj.SetMemo(Sj("報告書")));
  EXPECT_TRUE(m_obj.SetDisplayStart(T(2024, 3, 1)));
  EXPECT_TRUE(m_obj.SetLimitDay(T(2024, 3, 31)));
  EXPECT_TRUE(m_obj.SetPriority(3));
  const int32_t action = Store(FUKURO_ACTION);
  EXPECT_TRUE(m_obj.SetTipFlag(TIPFLAG_ADDRESS));
  EXPECT_TRUE(m_obj.SetName(Sj("山田 太郎")));
  EXPECT_TRUE(m_obj.SetNameYomi(Sj("ﾔﾏﾀﾞﾀﾛｳ")));
  EXPECT_TRUE(m_obj.SetPersonalAddress(Sj("東京都港区")));
  EXPECT_TRUE(m_obj.SetPersonalTel("03-1234-5678"));
  const int32_t address = Store(FUKURO_ADDRESS);
  const int32_t memo = PutMemo(Sj("買い物"));

  const int32_t other = Other();
  struct Case {
    int kind;
    int32_t id;
    int32_t folder;
  } cases[] = {{0, day, FUKURO_DAYSCHEDULE}, {3, action, FUKURO_ACTION}, {4, address, FUKURO_ADDRESS},
               {2, memo, FUKURO_MEMO}};
  std::vector<int32_t> imported;
  for (const Case& c : cases) {
    const std::string file = korvtest::TestDir() + "/k" + std::to_string(c.kind) + ".csv";
    ASSERT_EQ(Export(c.kind, CSelectTips{uint32_t(c.id)}, file), 0);
    ImportJob job = Job(c.kind, file, other);
    int read = 0, written = 0;
    ASSERT_EQ(Import(job, &read, &written), 0) << c.kind;
    EXPECT_EQ(read, 1);
    EXPECT_EQ(written, 1);
    const CSelectTips ids = IdsIn(other, c.folder);
    ASSERT_EQ(ids.GetSize(), 1) << c.kind;
    imported.push_back(int32_t(ids[0]));
  }
  CPIMTime t;
  int mode = 0, n = 0;
  std::string s;
  ASSERT_EQ(m_obj.GetTip(other, FUKURO_DAYSCHEDULE, imported[0]), 0);
  EXPECT_TRUE(m_obj.GetMemo(s) && s == Sj("会議\r\n第二行"));
  ASSERT_TRUE(m_obj.GetStartTime(t, &mode));
  EXPECT_EQ(t.Format("%Y%m%d%H%M") + std::to_string(mode), "2024030510002");
  ASSERT_TRUE(m_obj.GetEndTime(t, &mode));
  EXPECT_EQ(t.Format("%H%M"), "1130");
  uint32_t colour = 0;
  EXPECT_TRUE(m_obj.GetColor(&colour) && colour == 0x0080FFu);
  ASSERT_EQ(m_obj.GetTip(other, FUKURO_ACTION, imported[1]), 0);
  EXPECT_TRUE(m_obj.GetPriority(&n) && n == 3);
  EXPECT_TRUE(m_obj.GetLimitDay(t) && t.Format("%Y%m%d") == "20240331");
  ASSERT_EQ(m_obj.GetTip(other, FUKURO_ADDRESS, imported[2]), 0);
  EXPECT_TRUE(m_obj.GetName(s) && s == Sj("山田 太郎"));
  EXPECT_TRUE(m_obj.GetNameYomi(s) && s == Sj("ﾔﾏﾀﾞﾀﾛｳ"));
  EXPECT_TRUE(m_obj.GetPersonalAddress(s) && s == Sj("東京都港区"));
  EXPECT_TRUE(m_obj.GetPersonalTel(s) && s == "03-1234-5678");
  ASSERT_EQ(m_obj.GetTip(other, FUKURO_MEMO, imported[3]), 0);
  EXPECT_TRUE(m_obj.GetMemo(s) && s == Sj("買い物"));
  EXPECT_TRUE(m_obj.GetFilename(s) && s == Sj("題"));
}

TEST_F(ImportWorkerTest, PlanRemarksRoundTripAndACancelledPlanImportLeavesNothing) {
  // Plans exported with their remarks, imported into a second database.
  const std::string file = korvtest::TestDir() + "/plans.csv";
  WriteBytes(file, Sj("\"プラン名\",開始日,終了日,バーの色,表示位置,備考,シークレット\r\n"
                      "\"開発\",2024/04/01,2024/06/30,255,2,\"M\x1E審査\x1E" "2024/04/20\x1E" "255\x1E"
                      "M\x1E範囲外\x1E" "2024/08/01\x1E" "255\x1E"
                      "D\x1E設計\x1E" "2024/04/01\x1E" "2024/04/15\x1E" "65280\x1E" "11\",\r\n"
                      "\"二つ目\",2024/04/01,2024/04/30,255,1,,\r\n"));
  const int32_t other = Other();
  ImportJob job = Job(5, file, other);
  int read = 0, written = 0;
  ASSERT_EQ(Import(job, &read, &written), 0);
  EXPECT_EQ(written, 2);
  EXPECT_EQ(Count(FUKURO_PLAN) , 0);  // the source database is untouched
  CSelectTips plans;
  m_obj.FukuroOpen(other, FUKURO_PLAN);
  m_obj.GetTipList(other, FUKURO_PLAN, plans);
  m_obj.FukuroClose(other, FUKURO_PLAN);
  ASSERT_EQ(plans.GetSize(), 2);
  ASSERT_EQ(m_obj.GetTip(other, FUKURO_PLAN, int32_t(plans[0])), 0);
  int32_t folder = 0;
  ASSERT_TRUE(m_obj.GetParentPlanFukuro(&folder));
  CSelectTips children;
  m_obj.FukuroOpen(other, folder);
  m_obj.GetTipList(other, folder, children);
  m_obj.FukuroClose(other, folder);
  ASSERT_EQ(children.GetSize(), 3);  // the plan, the milestone inside its span, the detail plan
  ASSERT_EQ(m_obj.GetTip(other, 0, int32_t(children[2])), 0);
  std::string name;
  int position = -1;
  uint32_t colour = 0;
  EXPECT_TRUE(m_obj.GetMemo(name) && name == Sj("設計"));
  EXPECT_TRUE(m_obj.GetDisplayPosition(&position) && position == 0);  // 11 is out of range: row 1
  EXPECT_TRUE(m_obj.GetColor(&colour) && colour == 65280u);

  // Cancel while a long file is being read: everything the run wrote is
  // gone again, plans with their folders and sub-records.
  std::string many = Sj("\"プラン名\",開始日,終了日,バーの色,表示位置,備考,シークレット\r\n");
  for (int i = 0; i < 100; ++i)
    many += Sj("\"計画\",2024/04/01,2024/06/30,255,2,\"M\x1E審査\x1E" "2024/04/20\x1E" "255\x1E"
               "D\x1E設計\x1E" "2024/04/01\x1E" "2024/04/15\x1E" "65280\x1E" "1\",\r\n");
  WriteBytes(file, many);
  const int32_t third = Other();
  ImportJob again = Job(5, file, third);
  int progress = 0;
  m_page.onNotice = [&](const CNoticePage::Notice& n) {
    if (n.message == 2 && ++progress == 3) m_run.Cancel();  // the header line and two plans are in
  };
  EXPECT_EQ(Import(again, &read, &written), 1);
  EXPECT_GE(written, 1);
  // The page heard that the run was being taken back, and how far, plan by
  // plan.
  std::vector<CNoticePage::Notice> takingBack;
  for (const CNoticePage::Notice& n : m_page.notices)
    if (n.message == 4) takingBack.push_back(n);
  ASSERT_GE(takingBack.size(), 2u);
  EXPECT_EQ(takingBack.front().l, 0);
  EXPECT_EQ(takingBack.back().w, static_cast<WPARAM>(written));
  EXPECT_EQ(takingBack.back().l, written);
  for (int32_t f : {FUKURO_PLAN, FUKURO_MILESTONE, FUKURO_DETAILPLAN}) {
    CSelectTips left;
    m_obj.FukuroOpen(third, f);
    m_obj.GetTipList(third, f, left);
    m_obj.FukuroClose(third, f);
    EXPECT_EQ(left.GetSize(), 0) << std::hex << f;
  }
}

TEST_F(ImportWorkerTest, QuotesInMilestoneAndDetailPlanNamesComeBackOnceInEveryQuotingMode) {
  const CPIMTime limit = T(2024, 4, 20), start = T(2024, 4, 1), end = T(2024, 4, 15);
  const std::string milestone = Sj("審\"査"), detail = Sj("\"設,計\"\"");
  for (int quoting : {CSVQUOTE_STANDARD, CSVQUOTE_ALL, CSVQUOTE_NONE}) {
    // The remarks as the export writes them in this mode; the plan's own
    // values stay bare, since a date in quotes (mode 2) is refused.
    std::string line = Sj("\"プラン名\",開始日,終了日,バーの色,表示位置,備考,シークレット\r\n\"計画\",") +
                       "2024/04/01,2024/06/30,255,1,";
    CCsvEncoder(quoting, CSVBREAK_LF)
        .AppendPlanRemarksField({{milestone, &limit, 255}}, {{detail, &start, &end, 65280, 2}}, line);
    line += "\r\n";
    const std::string file = korvtest::TestDir() + "/remarks" + std::to_string(quoting) + ".csv";
    WriteBytes(file, line);
    const int32_t db = Other();
    ImportJob job = Job(5, file, db);
    int read = 0, written = 0;
    ASSERT_EQ(Import(job, &read, &written), 0) << quoting;
    ASSERT_EQ(written, 1) << quoting;
    std::vector<std::string> names;
    for (int32_t folder : {FUKURO_MILESTONE, FUKURO_DETAILPLAN}) {
      CSelectTips ids;
      m_obj.FukuroOpen(db, folder);
      m_obj.GetTipList(db, folder, ids);
      m_obj.FukuroClose(db, folder);
      ASSERT_EQ(ids.GetSize(), 1) << quoting << " " << std::hex << folder;
      std::string name;
      EXPECT_EQ(m_obj.GetTip(db, folder, int32_t(ids[0])), 0);
      EXPECT_TRUE(m_obj.GetMemo(name));
      names.push_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{milestone, detail})) << quoting;
  }
}

TEST_F(ImportWorkerTest, RecordsAreCheckedAndAHeaderLineIsSkipped) {
  const std::string file = korvtest::TestDir() + "/days.csv";
  WriteBytes(file, Sj("設定日,開始時刻,終了時刻,内容（１）,内容（２）\r\n"
                      "2024/03/05,10:00,11:00,\"朝会\",\"\"\r\n"
                      "2024/03/06,,11:00,\"終了だけ\",\r\n"
                      "2024/03/07,12:00,11:00,\"逆転\",\r\n"));
  ImportJob job = Job(0, file, m_db);
  job.columnMap = {0, 1, 2, 4, 5};
  int read = 0, written = 0;
  EXPECT_EQ(Import(job, &read, &written), IMPORT_REFUSED);  // the last record's answer
  EXPECT_EQ(read, 3);
  EXPECT_EQ(written, 1);
  CSelectTips ids;
  m_obj.FukuroOpen(m_db, FUKURO_DAYSCHEDULE);
  m_obj.GetTipList(m_db, FUKURO_DAYSCHEDULE, ids);
  m_obj.FukuroClose(m_db, FUKURO_DAYSCHEDULE);
  ASSERT_EQ(ids.GetSize(), 1);
  ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_DAYSCHEDULE, int32_t(ids[0])), 0);
  std::string memo;
  EXPECT_TRUE(m_obj.GetMemo(memo) && memo == Sj("朝会"));  // no trailing line break
  ASSERT_NE(m_page.Last(3), nullptr);
  EXPECT_EQ(m_page.Last(3)->w, 3u);
  EXPECT_EQ(m_page.Last(3)->l, 1);
}

// The text that makes a record one (a memo's or a schedule's text, an
// address's name, a plan's name) given as a lone first byte of a two-byte
// character reads back as no text: the record is refused as one without
// that text is, for every kind, and the line after it is still read.
TEST_F(ImportWorkerTest, ARecordWhoseTextIsALoneCutCharacterIsRefused) {
  const std::string cut = "\x88";
  const struct {
    const char* what;
    int kind;
    std::vector<uint16_t> map;
    std::string refused, taken;
    int32_t folder;
  } rows[] = {
      {"memo", 2, {14, 4}, "\"title\",\"" + cut + "\"", "\"title\",\"" + Sj("本文") + "\"", FUKURO_MEMO},
      {"address", 4, {18, 26}, "\"" + cut + "\",\"03-1234\"", "\"" + Sj("山田") + "\",\"03-1234\"", FUKURO_ADDRESS},
      {"one-day schedule", 0, {0, 4}, "2024/03/05,\"" + cut + "\"", "2024/03/05,\"" + Sj("朝会") + "\"",
       FUKURO_DAYSCHEDULE},
      {"period schedule", 1, {12, 13, 4}, "2024/03/05,2024/03/06,\"" + cut + "\"",
       "2024/03/05,2024/03/06,\"" + Sj("出張") + "\"", FUKURO_PERIODSCHEDULE},
      {"action", 3, {12, 4}, "2024/03/05,\"" + cut + "\"", "2024/03/05,\"" + Sj("報告") + "\"", FUKURO_ACTION},
      {"plan", 5, {65, 12, 13}, "\"" + cut + "\",2024/03/05,2024/03/06", "\"" + Sj("計画") + "\",2024/03/05,2024/03/06",
       FUKURO_PLAN},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    const std::string file = korvtest::TestDir() + "/cut.csv";
    WriteBytes(file, r.refused + "\r\n" + r.taken + "\r\n");
    ImportJob job = Job(r.kind, file, m_db);
    job.columnMap = r.map;
    job.firstLineIsData = 1;
    const int before = IdsIn(m_db, r.folder).GetSize();
    int read = 0, written = 0;
    EXPECT_EQ(Import(job, &read, &written), IMPORT_WRITTEN);
    EXPECT_EQ(read, 2);
    EXPECT_EQ(written, 1);
    EXPECT_EQ(IdsIn(m_db, r.folder).GetSize(), before + 1);
  }
}

// A plain run says which record (its place and the line it begins on) it
// refused and why, naming the field and its value, and which values of a
// stored record it could not read and left out: it said only how many it
// refused, and a colour, an alarm, a time, a check date, a birthday, a
// priority or a plan's row it could not read were dropped unsaid.
TEST_F(ImportWorkerTest, APlainRunSaysWhichRecordAndFieldItRefusedOrLeftOut) {
  struct Case {
    const char* what;
    int kind;
    std::vector<uint16_t> map;
    std::string lines;
    int written;
    std::vector<std::string> refusals, leftOuts;
  } cases[] = {
      {"one-day schedules", 0, {0, 1, 2, 4, 7, 8, 10},
       "2024/03/05,10:00,11:00,ok,,,\r\n"
       "2026/12/1 1,,,\"two\r\nlines\",,,\r\n"                       // record 2, lines 2-3
       "2024/03/06,,,colour,,," + Sj("赤") + "\r\n"                  // record 3, line 4
       "2024/03/07,10:00,,alarm,," + Sj("5分前後") + ",\r\n"
       "2024/03/08,9:7x,,time and check,2024/3/8 9:00,,\r\n"
       ",,,no date,,,\r\n"
       "2024/03/10,11:00,10:00,order,,,\r\n",
       4,
       {"2件目（2行目）：「設定日」の「2026/12/1 1」は日付として正しくないか、1901年から2099年の範囲の外です。",
        "6件目（7行目）：「設定日」がありません。",
        "7件目（8行目）：「開始時刻」が「終了時刻」より後です。"},
       {"3件目（4行目）：「バーの色」の「赤」", "4件目（5行目）：「アラーム時刻」の「5分前後」",
        "5件目（6行目）：「開始時刻」の「9:7x」、「チェック日」の「2024/3/8 9:00」"}},
      {"period schedules", 1, {12, 13, 4}, "2024/03/05,2024/03/04 9:00,far\r\n2024/03/06,2024/03/05,back\r\n", 0,
       {"1件目（1行目）：「終了日」の「2024/03/04 9:00」は日付として正しくないか、1901年から2099年の範囲の外です。",
        "2件目（2行目）：「開始日」が「終了日」より後です。"},
       {}},
      {"actions", 3, {12, 4, 16}, "2024/03/05,a," + Sj("優先順位 10") + "\r\n2024/03/05,b,\r\n", 2, {},
       {"1件目（1行目）：「重要度」の「優先順位 10」"}},
      {"addresses", 4, {18, 61}, Sj("山田") + ",1960/7 1/5\r\n" + Sj("田中") + ",1960/7/15\r\n,1960/7/15\r\n", 2,
       {"3件目（3行目）：「名前（１）」がありません。"},
       {"1件目（1行目）：「（個）誕生日」の「1960/7 1/5」"}},
      {"plans", 5, {65, 12, 13, 10, 66}, "p,2024/03/05,2024/03/06,0x10,1 0\r\n", 1, {},
       {"1件目（1行目）：「バーの色」の「0x10」、「表示位置」の「1 0」"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int32_t db = Other();
    const std::string file = korvtest::TestDir() + "/told.csv";
    WriteBytes(file, c.lines);
    ImportJob job = Job(c.kind, file, db);
    job.columnMap = c.map;
    job.firstLineIsData = 1;
    int read = 0, written = 0;
    Import(job, &read, &written);
    EXPECT_EQ(written, c.written);
    std::vector<std::string> refusals, leftOuts;
    for (const std::string& s : job.refusals) refusals.push_back(Cp932ToUtf8(s));
    for (const std::string& s : job.leftOuts) leftOuts.push_back(Cp932ToUtf8(s));
    EXPECT_EQ(refusals, c.refusals);
    EXPECT_EQ(leftOuts, c.leftOuts);
    EXPECT_EQ(job.refused, int(c.refusals.size()));
    EXPECT_EQ(job.leftOut, int(c.leftOuts.size()));
    m_obj.Delete(db, 0);
  }
}

// A value left out is stored as a record without it: a colour that is no
// colour gives the default bar colour, an empty one too (it gave 0,
// black), and an alarm or a check date that cannot be read is none.
TEST_F(ImportWorkerTest, AValueLeftOutIsStoredAsNoValueGiven) {
  const std::string file = korvtest::TestDir() + "/left.csv";
  WriteBytes(file, "2024/03/06,a," + Sj("赤") + ",,\r\n2024/03/06,b,,,\r\n2024/03/06,c,255," +
                       Sj("5分前後") + ",2024/3/8 9:00\r\n");
  const int32_t db = Other();
  ImportJob job = Job(0, file, db);
  job.columnMap = {0, 4, 10, 8, 7};
  job.firstLineIsData = 1;
  int read = 0, written = 0;
  ASSERT_EQ(Import(job, &read, &written), 0);
  ASSERT_EQ(written, 3);
  CULDAObj other;  // as another connection reads them
  ASSERT_TRUE(other.Init(nullptr));
  CSelectTips ids;
  other.FukuroOpen(db, FUKURO_DAYSCHEDULE);
  other.GetTipList(db, FUKURO_DAYSCHEDULE, ids);
  other.FukuroClose(db, FUKURO_DAYSCHEDULE);
  std::map<std::string, std::vector<int>> stored;
  for (uint32_t id : ids) {
    ASSERT_EQ(other.GetTip(db, FUKURO_DAYSCHEDULE, int32_t(id)), 0);
    std::string memo;
    uint32_t colour = 0;
    int alarm = -1, check = -1;
    other.GetMemo(memo);
    other.GetColor(&colour);
    other.GetAlarm(&alarm);
    other.GetCheck(&check);
    stored[memo] = {int(colour), alarm, check};
  }
  other.End();
  EXPECT_EQ(stored["a"], (std::vector<int>{0xFF0000, 0, 0}));
  EXPECT_EQ(stored["b"], (std::vector<int>{0xFF0000, 0, 0}));
  EXPECT_EQ(stored["c"], (std::vector<int>{255, 0, 0}));
}

// The count a suite run reports is the reader's (what landed), never the
// lines it read: a kind whose close failed was read but is not stored.
TEST_F(ImportWorkerTest, SuiteCsvHandsTheFileToTheConversionAndCountsWhatItStored) {
  const std::string file = korvtest::TestDir() + "/in.kcf";
  WriteBytes(file, std::string("text\0after", 10));
  ImportJob job = Job(0, file, m_db);
  job.way = 2;
  std::string given;
  int calls = 0, linksSaved = 0, landed = 0;
  job.suiteStored = [&] { return landed; };
  job.suiteAdd = [&](const unsigned char* b, unsigned long n) {
    given.assign(reinterpret_cast<const char*>(b), n);
    return 0;
  };
  job.suiteStart = [] { return 0; };
  job.suiteRead = [&](int* end, int32_t* used, int* links, int32_t* summary) {
    ++calls;
    *used = 1;
    *end = calls == 4;
    *links = 1;
    *summary = 77;
    landed += calls == 2 || calls == 4 ? 0 : 1;
    return calls == 2 ? -14 : 0;
  };
  job.suiteSaveLinks = [&] { return ++linksSaved, 0; };
  int stored = 0;
  EXPECT_EQ(Import(job, &stored, nullptr), 0);
  EXPECT_EQ(given, "text");
  EXPECT_EQ(stored, 2);
  EXPECT_EQ(linksSaved, 1);
  EXPECT_EQ(job.recordToOpen, 77);
  job.suiteRead = [](int*, int32_t*, int*, int32_t*) { return -7; };
  EXPECT_EQ(Import(job, &stored, nullptr), 1);
  // A failure after some lines (-3, a write failed): the run says why and
  // how much was stored; a text refused whole (-7, cut short) stores none.
  calls = 0;
  landed = 0;
  job.suiteRead = [&](int* end, int32_t* used, int*, int32_t*) {
    *end = 0;
    *used = 1;
    if (++calls <= 3) return 0;
    landed = 2;  // the third line's kind did not land at its close
    return -3;
  };
  EXPECT_EQ(Import(job, &stored, nullptr), 1);
  EXPECT_EQ(stored, 2);
  EXPECT_EQ(job.failure, -3);
  job.suiteStart = [] { return -7; };
  landed = 0;
  EXPECT_EQ(Import(job, &stored, nullptr), 1);
  EXPECT_EQ(stored, 0);
  EXPECT_EQ(job.failure, -7);
}

TEST_F(ImportWorkerTest, APlanWithoutAFreeRowIsRefusedNotStoredOutOfSight) {
  std::string rows;
  for (int i = 0; i < 101; ++i) rows += Sj("\"重なり\",2024/04/01,2024/04/30,255,,,\r\n");
  const std::string file = korvtest::TestDir() + "/full.csv";
  WriteBytes(file, rows);
  ImportJob job = Job(5, file, m_db);
  job.firstLineIsData = 1;
  int read = 0, written = 0;
  EXPECT_EQ(Import(job, &read, &written), IMPORT_DBFAILED);  // the last one found no row
  EXPECT_EQ(read, 101);
  EXPECT_EQ(written, 100);
  CSelectTips plans;
  m_obj.FukuroOpen(m_db, FUKURO_PLAN);
  m_obj.GetTipList(m_db, FUKURO_PLAN, plans);
  m_obj.FukuroClose(m_db, FUKURO_PLAN);
  ASSERT_EQ(plans.GetSize(), 100);
  std::vector<bool> seen(100, false);
  for (uint32_t id : plans) {
    int row = -1;
    ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_PLAN, int32_t(id)), 0);
    ASSERT_TRUE(m_obj.GetDisplayPosition(&row));
    ASSERT_GE(row, 0);
    ASSERT_LT(row, 100);
    EXPECT_FALSE(seen[size_t(row)]);
    seen[size_t(row)] = true;
  }
}

// A plan placed while a stored plan of the same period cannot be read is
// refused, never put on the row that plan may hold: whichever statement of
// the second import fails, what it said it stored is stored, and the two
// plans never share a row.
TEST_F(ImportWorkerTest, APlanIsRefusedRatherThanPlacedBesidePlansThatCannotBeRead) {
  const std::string first = korvtest::TestDir() + "/first.csv";
  const std::string second = korvtest::TestDir() + "/second.csv";
  WriteBytes(first, Sj("\"先\",2024/04/01,2024/04/30,255,,,\r\n"));
  WriteBytes(second, Sj("\"後\",2024/04/10,2024/05/10,255,,,\r\n"));
  for (int64_t n = 1;; ++n) {
    ASSERT_LT(n, 1000) << "no end to the statements";
    SCOPED_TRACE("statement " + std::to_string(n));
    std::string name = "rows" + std::to_string(n);
    int32_t db = 0;
    ASSERT_EQ(m_obj.Create(name, &db), 0);
    int read = 0, written = 0;
    ImportJob one = Job(5, first, db);
    one.firstLineIsData = 1;
    ASSERT_EQ(Import(one, &read, &written), 0);
    ImportJob two = Job(5, second, db);
    two.firstLineIsData = 1;
    SqlFaults::Clear();
    SqlFaults::FailStatement(n);
    Import(two, &read, &written);
    const int64_t ran = SqlFaults::Statements();
    SqlFaults::Clear();
    const auto rows = korvtest::PlanRowsOf(db);
    ASSERT_EQ(rows.at(Sj("先")), std::vector<int>{0});
    if (written == 1) {
      EXPECT_EQ(rows.at(Sj("後")), std::vector<int>{1}) << "placed on the row of a plan it could not read";
    } else {
      EXPECT_EQ(rows.count(Sj("後")), 0u) << "said not stored, and stored";
    }
    if (ran < n) {
      EXPECT_EQ(written, 1);
      break;
    }
    if (HasFailure()) return;
  }
}

// An import reads the stored plans once, not once a plan: doubling the
// plans at most doubles the statements run (reading every plan again for
// each would add the square). Each plan gets the row it always got: the
// lowest free over its period, April's and June's plans counted apart.
TEST_F(ImportWorkerTest, APlanImportReadsThePlansOnceAndPlacesEachOnTheLowestFreeRow) {
  const auto importOf = [&](int count, int64_t* statements) {
    std::string text;
    for (int i = 0; i < count; ++i)
      text += i % 2 ? "\"June" + std::to_string(i) + "\",2024/06/01,2024/06/30,255,,,\r\n"
                    : "\"April" + std::to_string(i) + "\",2024/04/01,2024/04/30,255,,,\r\n";
    const std::string file = korvtest::TestDir() + "/plans" + std::to_string(count) + ".csv";
    WriteBytes(file, text);
    std::string name = "count" + std::to_string(count);
    int32_t db = 0;
    EXPECT_EQ(m_obj.Create(name, &db), 0);
    ImportJob job = Job(5, file, db);
    job.firstLineIsData = 1;
    int read = 0, written = 0;
    SqlFaults::Clear();
    EXPECT_EQ(Import(job, &read, &written), 0);
    *statements = SqlFaults::Statements();
    SqlFaults::Clear();
    EXPECT_EQ(written, count);
    return db;
  };
  int64_t few = 0, many = 0;
  importOf(30, &few);
  const int32_t db = importOf(60, &many);
  EXPECT_LE(many, 2 * few) << few << " statements for 30 plans, " << many << " for 60";
  const auto rows = korvtest::PlanRowsOf(db);
  ASSERT_EQ(rows.size(), 60u);
  for (int i = 0; i < 60; ++i) {
    const std::string name = (i % 2 ? "June" : "April") + std::to_string(i);
    EXPECT_EQ(rows.at(name), std::vector<int>{i / 2}) << name;
  }
}

// A cancelled run's undo, after another database object deleted one of the
// run's five memos, with the storage failing at each of the undo's
// statements in turn: it answers done only when none of the run is stored,
// and otherwise a failure that counts what stayed, as another database
// object finds it; the memo from before the run stays.
TEST_F(ImportWorkerTest, AnUndoFailingAtAnyStatementSaysDoneOnlyWhenNothingStayedAndCountsWhatDid) {
  const int32_t before = PutMemo(Sj("もとから"));
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  for (int64_t n = 1;; ++n) {
    ASSERT_LT(n, 200) << "no end to the statements";
    SCOPED_TRACE("statement " + std::to_string(n));
    CSelectTips run;
    for (int i = 0; i < 5; ++i) run.Add(static_cast<uint32_t>(PutMemo(Sj("取込") + std::to_string(i))));
    ASSERT_EQ(other.FukuroLockOpen(m_db, FUKURO_MEMO), 0);
    ASSERT_EQ(other.RemoveTip(m_db, FUKURO_MEMO, CSelectTips{run[2]}), 0);
    ASSERT_EQ(other.FukuroClose(m_db, FUKURO_MEMO), 0);
    int left = 0;
    int64_t ran = 0;
    const int why = UndoFailingAt(n, FUKURO_MEMO, run, &left, &ran);
    const int stayed = static_cast<int>(StoredOf(other, run).size());
    if (why == 0) {
      EXPECT_EQ(stayed, 0) << "done said with records of the run stored";
    } else {
      EXPECT_EQ(left, stayed);
      EXPECT_GT(stayed, 0) << "a failure said with nothing of the run left";
    }
    EXPECT_EQ(StoredOf(other, CSelectTips{static_cast<uint32_t>(before)}).size(), 1u);
    // The next statement starts from the memo that was there before.
    const std::vector<int32_t> rest = StoredOf(other, run);
    if (!rest.empty()) {
      CSelectTips ids;
      for (int32_t id : rest) ids.Add(static_cast<uint32_t>(id));
      ASSERT_EQ(other.FukuroLockOpen(m_db, FUKURO_MEMO), 0);
      ASSERT_EQ(other.RemoveTip(m_db, FUKURO_MEMO, ids), 0);
      ASSERT_EQ(other.FukuroClose(m_db, FUKURO_MEMO), 0);
    }
    if (ran < n) {
      EXPECT_EQ(why, 0);
      break;
    }
    if (HasFailure()) return;
  }
  other.End();
}

// An undo whose removal fails and whose look at what stayed fails too says
// that it could not count, never a number it did not see.
TEST_F(ImportWorkerTest, AnUndoThatCannotLookAtWhatStayedSaysSo) {
  CSelectTips run;
  for (int i = 0; i < 5; ++i) run.Add(static_cast<uint32_t>(PutMemo(Sj("取込") + std::to_string(i))));
  // The removal fails at its commit; the look after it is the undo's last
  // statement (counted on a second such run: the first also reads what is
  // kept for the runs after it).
  int left = -2;
  int64_t look = 0;
  for (int time = 0; time < 2; ++time) {
    SqlFaults::Clear();
    SqlFaults::FailCommit(1);
    ASSERT_NE(UndoImport(m_obj, m_db, FUKURO_MEMO, run, &left), 0);
    EXPECT_EQ(left, 5);
    look = SqlFaults::Statements();
  }
  SqlFaults::Clear();
  SqlFaults::FailCommit(1);
  SqlFaults::FailStatement(look);
  EXPECT_NE(UndoImport(m_obj, m_db, FUKURO_MEMO, run, &left), 0);
  SqlFaults::Clear();
  EXPECT_EQ(left, -1);
  EXPECT_EQ(Count(FUKURO_MEMO), 5);
}

// The same for plans, each with its own folder, a milestone and a detail
// plan: a plan goes whole or stays whole, its folder with it, whichever
// statement fails; what stayed is counted, the milestones and detail plans
// once their plans are gone.
TEST_F(ImportWorkerTest, APlanUndoFailingAtAnyStatementLeavesNoPlanWithoutItsFolder) {
  const std::string file = korvtest::TestDir() + "/plans.csv";
  std::string text = Sj("\"プラン名\",開始日,終了日,バーの色,表示位置,備考,シークレット\r\n");
  for (int i = 0; i < 5; ++i)
    text += Sj("\"計画\",2024/04/01,2024/06/30,255,2,\"M\x1E審査\x1E" "2024/04/20\x1E" "255\x1E"
               "D\x1E設計\x1E" "2024/04/01\x1E" "2024/04/15\x1E" "65280\x1E" "1\",\r\n");
  WriteBytes(file, text);
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  for (int64_t n = 1;; ++n) {
    ASSERT_LT(n, 1000) << "no end to the statements";
    SCOPED_TRACE("statement " + std::to_string(n));
    ImportJob job = Job(5, file, m_db);
    int read = 0, written = 0;
    ASSERT_EQ(Import(job, &read, &written), 0);
    CSelectTips plans, subRecords, gone;
    std::map<uint32_t, int32_t> folderOf;
    {
      CFukuroScope open(other, m_db, FUKURO_PLAN);
      ASSERT_EQ(other.GetTipList(m_db, FUKURO_PLAN, plans), 0);
    }
    ASSERT_EQ(plans.GetSize(), 5);
    for (uint32_t plan : plans) {
      ASSERT_EQ(other.GetTip(m_db, FUKURO_PLAN, static_cast<int32_t>(plan)), 0);
      ASSERT_TRUE(other.GetParentPlanFukuro(&folderOf[plan]));
      CSelectTips children;
      CFukuroScope open(other, m_db, folderOf[plan]);
      ASSERT_EQ(other.GetTipList(m_db, folderOf[plan], children), 0);
      for (uint32_t child : children)
        if (child != plan) (plan == plans[1] ? gone : subRecords).Add(child);
    }
    ASSERT_EQ(subRecords.GetSize(), 8);
    // Another window deleted one plan meanwhile, whole: its folder and
    // sub-records with it.
    gone.Add(plans[1]);
    ASSERT_EQ(other.FukuroLockOpen(m_db, FUKURO_PLAN), 0);
    ASSERT_EQ(other.FukuroDelete(m_db, folderOf[plans[1]]), 0);
    ASSERT_EQ(other.RemoveTip(m_db, 0, gone), 0);
    ASSERT_EQ(other.FukuroClose(m_db, FUKURO_PLAN), 0);
    int left = 0;
    int64_t ran = 0;
    const int why = UndoFailingAt(n, FUKURO_PLAN, plans, &left, &ran);
    const std::vector<int32_t> plansLeft = StoredOf(other, plans), subLeft = StoredOf(other, subRecords);
    for (int32_t plan : plansLeft) {
      CFukuroScope open(other, m_db, folderOf[static_cast<uint32_t>(plan)]);
      EXPECT_EQ(open.Status(), 0) << "plan " << plan << " stayed without its folder";
    }
    if (why == 0) {
      EXPECT_TRUE(plansLeft.empty() && subLeft.empty()) << "done said with records of the run stored";
    } else {
      EXPECT_EQ(left, static_cast<int>(plansLeft.empty() ? subLeft.size() : plansLeft.size()));
      EXPECT_GT(left, 0);
    }
    // The next statement starts from an empty database.
    for (const auto& [folder, ids] :
         {std::pair{FUKURO_PLAN, StoredOf(other, plans)}, {FUKURO_MILESTONE, StoredOf(other, subRecords)}}) {
      if (ids.empty()) continue;
      CSelectTips list;
      for (int32_t id : ids) list.Add(static_cast<uint32_t>(id));
      ASSERT_EQ(other.RemoveTip(m_db, 0, list), 0) << std::hex << folder;
    }
    if (ran < n) {
      EXPECT_EQ(why, 0);
      break;
    }
    if (HasFailure()) return;
  }
  other.End();
}

// A plan import with the storage failing at each of its statements in turn:
// the run counts a plan as written only when it is stored whole (its own
// folder holding it, its milestone and detail plan), as another database
// object finds it; a plan counted as not written leaves nothing behind, no
// folder of its own either.
TEST_F(ImportWorkerTest, APlanImportFailingAtAnyStatementCountsOnlyAPlanStoredWhole) {
  const std::string file = korvtest::TestDir() + "/plan.csv";
  WriteBytes(file, Sj("\"計画\",2024/04/01,2024/06/30,255,2,\"M\x1E審査\x1E" "2024/04/20\x1E" "255\x1E"
                      "D\x1E設計\x1E" "2024/04/01\x1E" "2024/04/15\x1E" "65280\x1E" "1\",\r\n"));
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  const auto listOf = [&](int32_t db, int32_t folder) {
    CSelectTips ids;
    CFukuroScope open(other, db, folder);
    EXPECT_EQ(open.Status(), 0) << std::hex << folder;
    if (open.IsOpen()) {
      EXPECT_EQ(other.GetTipList(db, folder, ids), 0);
    }
    return ids;
  };
  const auto folderCount = [&](int32_t db) {
    CDWordArray folders;
    EXPECT_EQ(other.GetAllFukuroID(db, folders), 0);
    return folders.GetSize();
  };
  for (int64_t n = 1;; ++n) {
    ASSERT_LT(n, 1000) << "no end to the statements";
    SCOPED_TRACE("statement " + std::to_string(n));
    std::string name = "plans" + std::to_string(n);
    int32_t db = 0;
    ASSERT_EQ(m_obj.Create(name, &db), 0);
    const int before = folderCount(db);
    ImportJob job = Job(5, file, db);
    job.firstLineIsData = 1;
    int read = 0, written = 0;
    SqlFaults::Clear();
    SqlFaults::FailStatement(n);
    Import(job, &read, &written);
    const int64_t ran = SqlFaults::Statements();
    SqlFaults::Clear();
    const CSelectTips plans = listOf(db, FUKURO_PLAN);
    ASSERT_EQ(plans.GetSize(), written) << "the count said is not what is stored";
    if (written == 1) {
      int32_t own = 0;
      ASSERT_EQ(other.GetTip(db, FUKURO_PLAN, static_cast<int32_t>(plans[0])), 0);
      ASSERT_TRUE(other.GetParentPlanFukuro(&own));
      const CSelectTips held = listOf(db, own);
      EXPECT_EQ(held.GetSize(), 3) << "a plan counted as written is not whole in its own folder";
      EXPECT_TRUE(std::find(held.begin(), held.end(), plans[0]) != held.end()) << "the plan is not in its folder";
    } else {
      EXPECT_EQ(listOf(db, FUKURO_MILESTONE).GetSize(), 0);
      EXPECT_EQ(listOf(db, FUKURO_DETAILPLAN).GetSize(), 0);
      EXPECT_EQ(folderCount(db), before) << "a plan not written left a folder";
    }
    if (ran < n) {
      EXPECT_EQ(written, 1);
      break;
    }
    if (HasFailure()) return;
  }
  other.End();
}
