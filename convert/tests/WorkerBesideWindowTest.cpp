// The import and export workers beside the window's thread. A worker runs on
// the window's database object while the window's thread goes on reading
// the same folder on its own (a list's rows come on timers, whatever wizard
// is up). The kit's buffer seam parks the worker at the very moment another
// thread's read could once spoil its work, between laying a record out and
// writing it, or between reading a record and taking its fields, and the
// window's thread reads the folder right then: the interleaving is held open
// on purpose at every record of the run, never hoped for.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <map>
#include <memory>
#include <set>
#include <thread>

#include "ConvertRun.h"
#include "CsvFieldNames.h"
#include "CsvLineFile.h"
#include "ExportWorker.h"
#include "FukuroScope.h"
#include "ImportWorker.h"
#include "TestEnv.h"
#include "WorkerGate.h"
#include "WorkerTestDb.h"

using namespace csvtest;

namespace {

// Runs work on a thread while this thread handles the page's notices and,
// each time the worker stands at the gate, reads as a window would.
void RunBesideWindow(const std::function<void()>& work, CWorkerGate& gate, const std::function<void()>& windowRead) {
  std::atomic<bool> done{false};
  std::thread worker([&] {
    work();
    done = true;
  });
  while (!done) {
    gate.TakeTurn(windowRead);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  worker.join();
  QCoreApplication::processEvents();
}

// Every record of the database as the file holds it, read by a connection
// of its own: id to stored bytes.
std::map<int32_t, std::string> StoredBodies(CULDAObj& obj, int32_t db) {
  std::map<int32_t, std::string> bodies;
  std::string file;
  if (!obj.GetDBLocation(db, 1, file)) return bodies;
  sqlite3* conn = nullptr;
  if (sqlite3_open_v2(file.c_str(), &conn, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(conn, "SELECT id, body FROM records", -1, &st, nullptr) == SQLITE_OK) {
      while (sqlite3_step(st) == SQLITE_ROW)
        bodies[sqlite3_column_int(st, 0)] = std::string(static_cast<const char*>(sqlite3_column_blob(st, 1)),
                                                        static_cast<size_t>(sqlite3_column_bytes(st, 1)));
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(conn);
  return bodies;
}

// The ids a folder lists, read by a database object of its own.
std::vector<int32_t> FolderIds(int32_t db, int32_t folder) {
  CULDAObj look;
  std::vector<int32_t> ids;
  CSelectTips list;
  if (!look.Init(nullptr)) return ids;
  CFukuroScope open(look, db, folder);
  if (open.IsOpen() && look.GetTipList(db, folder, list) == 0)
    for (uint32_t id : list) ids.push_back(static_cast<int32_t>(id));
  return ids;
}

// How after differs from before: each record of before gone or written
// over, and (with added) each record after holds that before did not.
std::vector<std::string> Differences(const std::map<int32_t, std::string>& before,
                                     const std::map<int32_t, std::string>& after, bool added) {
  std::vector<std::string> found;
  for (const auto& [id, body] : before) {
    const auto now = after.find(id);
    if (now == after.end())
      found.push_back("record " + std::to_string(id) + " is gone");
    else if (now->second != body)
      found.push_back("record " + std::to_string(id) + " was written over");
  }
  if (added)
    for (const auto& [id, body] : after)
      if (!before.count(id)) found.push_back("record " + std::to_string(id) + " was added");
  return found;
}

std::string MemoOf(CULDAObj& obj, int32_t db, int32_t id) {
  std::string text;
  if (obj.GetTip(db, FUKURO_MEMO, id) != 0 || !obj.GetMemo(text)) return "(unreadable)";
  return text;
}

}  // namespace

class WorkerBesideWindow : public WorkerDb {
 protected:
  void SetUp() override {
    WorkerDb::SetUp();
    ASSERT_TRUE(m_window.Init(nullptr));
  }
  // Memos stored before the run, each with its own text.
  void StoreMemos(int n) {
    for (int i = 0; i < n; ++i) {
      const std::string text = Sj("既存のメモ ") + std::to_string(i);
      m_before[PutMemo(text)] = text;
    }
  }
  // The window's walk of the memo folder, as a list reads its rows: a run
  // of rows a turn, on from where the last turn stopped, from the top again
  // once the end is reached. Each row's id and text as the window read them.
  void ReadMemoRows() {
    if (!m_walk) {
      m_walk = std::make_unique<CFukuroScope>(m_window, m_db, FUKURO_MEMO);
      ASSERT_TRUE(m_walk->IsOpen());
      int32_t at = 0;
      ASSERT_EQ(m_window.FukuroSeek(m_db, FUKURO_MEMO, 0, 0, &at), 0);
    }
    for (int n = 0; n < 5; ++n) {
      ASSERT_EQ(m_window.ReadTip(m_db, FUKURO_MEMO, 1), 0);
      int32_t id = 0;
      ASSERT_TRUE(m_window.GetTipID(&id));
      if (id == 0) {
        m_walk.reset();
        return;
      }
      std::string text;
      ASSERT_TRUE(m_window.GetMemo(text));
      m_rows.emplace_back(id, text);
    }
  }
  // Every row the window read is a record whole: an earlier memo with its
  // own text, or one of the run's with the text of one of its lines.
  void ExpectRowsWhole(const std::set<std::string>& runTexts) {
    for (const auto& [id, text] : m_rows) {
      const auto before = m_before.find(id);
      if (before != m_before.end())
        EXPECT_EQ(text, before->second) << "row " << id;
      else
        EXPECT_EQ(runTexts.count(text), 1u) << "row " << id;
    }
  }

  // A plain export of every memo stored before, on the worker's object.
  ExportJob MemoExport() {
    ExportJob job;
    job.page = &m_page;
    job.database = &m_obj;
    job.databaseId = m_db;
    for (const auto& [id, text] : m_before) job.recordIds.Add(static_cast<uint32_t>(id));
    job.fileName = korvtest::TestDir() + "/memos.csv";
    job.way = 1;
    job.attribute = CSVKIND_MEMO;
    job.run = &m_run;
    return job;
  }

  CULDAObj m_window;  // the window's own database object, on this thread
  std::unique_ptr<CFukuroScope> m_walk;  // the window's walk of the memo folder, between turns
  std::map<int32_t, std::string> m_before;
  std::vector<std::pair<int32_t, std::string>> m_rows;
  CNoticePage m_page;
  CConvertRun m_run;
};

TEST_F(WorkerBesideWindow, AnImportWhileTheWindowReadsTheFolderWritesEveryLineOnceAndNothingElse) {
  StoreMemos(12);
  const std::map<int32_t, std::string> stored = StoredBodies(m_obj, m_db);
  std::string csv = Sj("題名,メモ\r\n");
  std::multiset<std::string> lines;
  for (int i = 0; i < 16; ++i) {
    const std::string text = Sj("取り込むメモ ") + std::to_string(i);
    csv += Sj("題,") + text + "\r\n";
    lines.insert(text);
  }
  const std::string file = korvtest::TestDir() + "/memos.csv";
  WriteBytes(file, csv);
  ImportJob job;
  job.page = &m_page;
  job.database = &m_obj;
  job.databaseId = m_db;
  job.fileName = file;
  job.attribute = CSVKIND_MEMO;
  job.columnMap = {14, 4};
  job.run = &m_run;

  int result = -1, read = 0, written = 0;
  CWorkerGate gate(EBufferStep::kWriting);
  RunBesideWindow([&] { result = ImportThreadProc(&job, &read, &written); }, gate, [&] { ReadMemoRows(); });

  EXPECT_EQ(result, 0);
  EXPECT_EQ(gate.Turns(), 16);  // the window read between every layout and its write
  m_walk.reset();
  // Every record there before, byte for byte.
  EXPECT_EQ(Differences(stored, StoredBodies(m_obj, m_db), false), std::vector<std::string>{});
  // Every line once, and the count said is what is stored.
  std::multiset<std::string> imported;
  CULDAObj look;
  ASSERT_TRUE(look.Init(nullptr));
  for (int32_t id : FolderIds(m_db, FUKURO_MEMO))
    if (!m_before.count(id)) imported.insert(MemoOf(look, m_db, id));
  EXPECT_EQ(imported, lines);
  EXPECT_EQ(written, static_cast<int>(imported.size()));
  ASSERT_NE(m_page.Last(3), nullptr);
  EXPECT_EQ(m_page.Last(3)->l, written);  // the registered count the page shows
  EXPECT_FALSE(m_rows.empty());
  ExpectRowsWhole({lines.begin(), lines.end()});
}

TEST_F(WorkerBesideWindow, AnExportWhileTheWindowReadsTheFolderWritesEachRecordAsStored) {
  StoreMemos(12);
  ExportJob job = MemoExport();

  int result = -1, count = 0;
  CWorkerGate gate(EBufferStep::kLoaded);
  RunBesideWindow([&] { result = ExportThreadProc(&job, &count); }, gate, [&] { ReadMemoRows(); });

  m_walk.reset();
  ASSERT_EQ(result, EXPORT_DONE);
  EXPECT_EQ(gate.Turns(), 12);  // the window read between every read of the worker and its line
  EXPECT_EQ(count, 12);
  // Each line is its record's: the memo column holds the text stored.
  const std::vector<int>& columns = CsvKindColumns(CSVKIND_MEMO);
  const auto memoColumn = static_cast<size_t>(std::find(columns.begin(), columns.end(), 3) - columns.begin());
  ASSERT_LT(memoColumn, columns.size());
  CCsvLineFile csv;
  ASSERT_TRUE(csv.Open(job.fileName));
  std::vector<std::string> fields;
  DWORD bytes = 0;
  int last = csv.ReadRecord(fields, &bytes);  // the field names
  std::vector<std::string> texts;
  while (!last) {
    last = csv.ReadRecord(fields, &bytes);
    if (fields.size() <= memoColumn) continue;
    std::string text = fields[memoColumn];
    CCsvLineFile::Unquote(text);
    texts.push_back(text);
  }
  std::vector<std::string> expected;
  for (const auto& [id, text] : m_before) expected.push_back(text);
  EXPECT_EQ(texts, expected);
  EXPECT_FALSE(m_rows.empty());
  ExpectRowsWhole({});
}

TEST_F(WorkerBesideWindow, APlanImportsUndoWhileTheWindowReadsPlansTakesBackOnlyTheRun) {
  // Plans of an earlier import, with their folders and sub-records.
  const std::string header = Sj("\"プラン名\",開始日,終了日,バーの色,表示位置,備考,シークレット\r\n");
  const std::string line = Sj("\"計画\",2024/04/01,2024/06/30,255,2,\"M\x1E審査\x1E" "2024/04/20\x1E" "255\x1E"
                              "D\x1E設計\x1E" "2024/04/01\x1E" "2024/04/15\x1E" "65280\x1E" "1\",\r\n");
  const std::string file = korvtest::TestDir() + "/plans.csv";
  WriteBytes(file, header + line + line + line);
  ImportJob earlier;
  earlier.page = &m_page;
  earlier.database = &m_obj;
  earlier.databaseId = m_db;
  earlier.fileName = file;
  earlier.attribute = CSVKIND_PLAN;
  earlier.columnMap = ImportMapOfExport(CSVKIND_PLAN);
  int read = 0, written = 0;
  RunOnWorker([&] { ASSERT_EQ(ImportThreadProc(&earlier, &read, &written), 0); });
  ASSERT_EQ(written, 3);
  const std::vector<int32_t> earlierPlans = FolderIds(m_db, FUKURO_PLAN);
  std::map<int32_t, std::vector<int32_t>> earlierFolders;
  for (int32_t plan : earlierPlans) {
    int32_t folder = 0;
    ASSERT_EQ(m_window.GetTip(m_db, FUKURO_PLAN, plan), 0);
    ASSERT_TRUE(m_window.GetParentPlanFukuro(&folder));
    earlierFolders[folder] = FolderIds(m_db, folder);
    ASSERT_EQ(earlierFolders[folder].size(), 3u);  // the plan, its milestone and its detail plan
  }
  const std::map<int32_t, std::string> stored = StoredBodies(m_obj, m_db);

  // A run cancelled once its last line is in: its undo reads each of its
  // plans for the plan's folder while the window reads the plans too, the
  // last of them an earlier one (a view reading its rows from the bottom).
  WriteBytes(file, header + line + line + line + line);
  ImportJob job = earlier;
  job.run = &m_run;
  int progress = 0;
  m_page.onNotice = [&](const CNoticePage::Notice& n) {
    if (n.message == 2 && ++progress == 5) m_run.Cancel();  // the field names and four plans are in
  };
  int result = -1;
  CWorkerGate gate(EBufferStep::kLoaded);
  RunBesideWindow([&] { result = ImportThreadProc(&job, &read, &written); }, gate, [&] {
    std::vector<int32_t> plans = FolderIds(m_db, FUKURO_PLAN);
    for (auto it = plans.rbegin(); it != plans.rend(); ++it) {
      int32_t folder = 0;
      ASSERT_EQ(m_window.GetTip(m_db, FUKURO_PLAN, *it), 0);
      ASSERT_TRUE(m_window.GetParentPlanFukuro(&folder));
    }
  });

  EXPECT_EQ(result, 1);  // taken back whole
  EXPECT_EQ(written, 4);
  EXPECT_GE(gate.Turns(), 4);  // at least once for each of the run's plans
  // Exactly the earlier records are stored, byte for byte, and the earlier
  // plans' folders still hold what they held.
  EXPECT_EQ(Differences(stored, StoredBodies(m_obj, m_db), true), std::vector<std::string>{});
  EXPECT_EQ(FolderIds(m_db, FUKURO_PLAN), earlierPlans);
  for (const auto& [folder, members] : earlierFolders) EXPECT_EQ(FolderIds(m_db, folder), members) << folder;
}
