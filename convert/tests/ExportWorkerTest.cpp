// The export worker on its own thread: plain CSV lines, the replaced
// target, cancel and pause, and the suite CSV steps.
#include <gtest/gtest.h>

#include <thread>

#include <filesystem>

#include "ConvertRun.h"
#include "ExportWorker.h"
#include "PostedDrain.h"
#include "TestEnv.h"
#include "WorkerTestDb.h"

using namespace csvtest;
namespace fs = std::filesystem;

class ExportWorkerTest : public WorkerDb {
 protected:
  ExportJob MemoJob(const CSelectTips& ids, const std::string& file) {
    ExportJob job;
    job.page = &m_page;
    job.database = &m_obj;
    job.databaseId = m_db;
    job.recordIds = ids;
    job.fileName = file;
    job.way = 1;
    job.attribute = 2;
    job.run = &m_run;
    return job;
  }
  int Run(ExportJob& job, int* count) {
    int result = -1;
    RunOnWorker([&] { result = ExportThreadProc(&job, count); });
    return result;
  }
  CNoticePage m_page;
  CConvertRun m_run;
};

TEST_F(ExportWorkerTest, MemosWithHeaderLeaveOutOtherMemoKindsAndSecretOnesInSecretMode) {
  const CSelectTips ids{uint32_t(PutMemo(Sj("一つ目"))), uint32_t(PutMemo("", 0x504)),
                        uint32_t(PutMemo(Sj("秘密"), TIPFLAG_MEMO, 1))};
  const std::string file = korvtest::TestDir() + "/memo.csv";
  ExportJob job = MemoJob(ids, file);
  int count = -1;
  ASSERT_EQ(Run(job, &count), EXPORT_DONE);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(ReadBytes(file), Sj("\"タイトル\",\"内容\",\"チェック日\",\"シークレット\"\r\n"
                                "\"題\",\"一つ目\",, \r\n"
                                "\"題\",\"秘密\",,*\r\n"));
  ASSERT_NE(m_page.Last(2), nullptr);
  EXPECT_EQ(m_page.Last(2)->w, 4u);
  EXPECT_EQ(m_page.Last(2)->l, 4);
  EXPECT_EQ(m_page.Last(3)->w, 2u);
  EXPECT_EQ(m_page.notices.back().message, 3);  // the end after the last progress

  job.secretMode = 1;
  ASSERT_EQ(Run(job, &count), EXPORT_DONE);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(ReadBytes(file).find(Sj("秘密")), std::string::npos);
}

// The caller's own records (way 3) are written as the first one's kind:
// a selection that another kind joined, or memos that are not text, fail
// the run and leave the old target whole; a selection of one writable kind
// is written whole.
TEST_F(ExportWorkerTest, TheCallersRecordsAreWrittenWholeOrNotAtAll) {
  const auto address = [this](uint16_t kind, const char* name) {
    EXPECT_TRUE(m_obj.SetTipFlag(kind));
    EXPECT_TRUE(m_obj.SetName(Sj(name)));
    return static_cast<uint32_t>(Store(FUKURO_ADDRESS));
  };
  const uint32_t text1 = PutMemo(Sj("一つ目")), text2 = PutMemo(Sj("二つ目"));
  const uint32_t bitmap = PutMemo("", TIPFLAG_MEMO + 1);
  const uint32_t person = address(TIPFLAG_ADDRESS, "阿部"), other = address(TIPFLAG_ADDRESS, "伊藤");
  const uint32_t shop = address(TIPFLAG_ADDRESS + 1, "商店");
  const struct {
    const char* name;
    CSelectTips ids;
    int result;
    int count;
  } cases[] = {
      {"text memos", {text1, text2}, EXPORT_DONE, 2},
      {"a text memo and a bitmap memo", {text1, bitmap}, EXPORT_READFAILED, 0},
      {"a bitmap memo first", {bitmap, text1}, EXPORT_READFAILED, 0},
      {"a bitmap memo alone", {bitmap}, EXPORT_READFAILED, 0},
      {"addresses of one kind", {person, other}, EXPORT_DONE, 2},
      {"two address kinds", {person, shop}, EXPORT_READFAILED, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = korvtest::TestDir() + "/mine.csv";
    WriteBytes(file, "old");
    ExportJob job = MemoJob(c.ids, file);
    job.way = 3;
    CConvertRun run;
    job.run = &run;
    int count = -1;
    EXPECT_EQ(Run(job, &count), c.result);
    if (c.result == EXPORT_DONE) {
      EXPECT_EQ(count, c.count);
      EXPECT_EQ(ReadBytes(file).find("old"), std::string::npos);
    } else {
      EXPECT_EQ(ReadBytes(file), "old");
    }
  }
}

TEST_F(ExportWorkerTest, ACancelledOrFailedRunLeavesTheOldTargetWhole) {
  const CSelectTips ids{uint32_t(PutMemo("a")), uint32_t(PutMemo("b")), uint32_t(PutMemo("c"))};
  const std::string dir = korvtest::TestDir() + "/out";
  fs::create_directory(dir);
  const std::string file = dir + "/old.csv";
  WriteBytes(file, "old");
  ExportJob job = MemoJob(ids, file);
  // Cancel once the second record's progress arrives.
  m_page.onNotice = [&](const CNoticePage::Notice& n) {
    if (n.message == 2 && n.w == 2) m_run.Cancel();
  };
  int count = 0;
  EXPECT_EQ(Run(job, &count), EXPORT_CANCELLED);
  EXPECT_EQ(ReadBytes(file), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 1);

  // The target cannot be replaced (a folder stands there): reported, and
  // nothing is left behind.
  CConvertRun fresh;
  job.run = &fresh;
  m_page.onNotice = nullptr;
  fs::create_directory(dir + "/taken");
  job.fileName = dir + "/taken";
  EXPECT_EQ(Run(job, &count), EXPORT_WRITEFAILED);
  EXPECT_TRUE(fs::is_directory(dir + "/taken"));
  job.fileName = dir + "/no/such/folder.csv";
  EXPECT_EQ(Run(job, &count), EXPORT_WRITEFAILED);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 2);
}

// An export onto a name that is a symbolic link writes the file the link
// names, and the link stays a link to it.
TEST_F(ExportWorkerTest, AnExportOntoALinkWritesTheFileItNames) {
  const std::string dir = korvtest::TestDir() + "/linked";
  fs::create_directories(dir + "/real");
  WriteBytes(dir + "/real/memo.csv", "old");
  fs::create_symlink("real/memo.csv", dir + "/memo.csv");
  ExportJob job = MemoJob(CSelectTips{uint32_t(PutMemo(Sj("一つ目")))}, dir + "/memo.csv");
  int count = -1;
  ASSERT_EQ(Run(job, &count), EXPORT_DONE);
  EXPECT_TRUE(fs::is_symlink(dir + "/memo.csv"));
  EXPECT_EQ(fs::read_symlink(dir + "/memo.csv"), fs::path("real/memo.csv"));
  EXPECT_NE(ReadBytes(dir + "/real/memo.csv").find(Sj("一つ目")), std::string::npos);
}

TEST_F(ExportWorkerTest, PauseHoldsTheWorkerUntilItIsWithdrawn) {
  const CSelectTips ids{uint32_t(PutMemo("a")), uint32_t(PutMemo("b"))};
  ExportJob job = MemoJob(ids, korvtest::TestDir() + "/p.csv");
  m_run.RequestPause(true);
  bool sawPaused = false;
  std::atomic<bool> finished{false};
  int result = -1, count = 0;
  std::thread worker([&] {
    result = ExportThreadProc(&job, &count);
    finished = true;
  });
  sawPaused = korvtest::WaitFor([&] { return m_run.IsPaused(); }, 30000);
  // Whatever the worker posted before it stood still has arrived by now.
  EXPECT_TRUE(korvtest::DrainPosted());
  EXPECT_FALSE(m_run.IsRunning());
  EXPECT_TRUE(m_page.notices.empty());  // no step ran while paused
  m_run.RequestPause(false);
  while (!finished) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  worker.join();
  EXPECT_TRUE(sawPaused);
  EXPECT_TRUE(m_run.IsRunning());
  EXPECT_EQ(result, EXPORT_DONE);
  EXPECT_EQ(count, 2);
}

TEST_F(ExportWorkerTest, SuiteCsvRunsTheConversionStepsAndCountsWhatWasWritten) {
  ExportJob job = MemoJob({}, korvtest::TestDir() + "/s.kcf");
  job.way = 4;
  job.lineCount = 3;
  int calls = 0;
  std::string text = "\"I\",\"SCRT\"\r\n";
  job.suiteStep = [&](int32_t* id) {
    *id = ++calls == 2 ? 0 : 100 + calls;  // the second record is left out
    text += "\"D\",\" \"\r\n";
    return 0;
  };
  job.suiteText = [&] { return text.c_str(); };
  int count = 0;
  ASSERT_EQ(Run(job, &count), EXPORT_DONE);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(ReadBytes(job.fileName), text);

  calls = 0;
  job.suiteStep = [&](int32_t*) { return ++calls == 2 ? -3 : 0; };
  job.fileName = korvtest::TestDir() + "/failed.kcf";
  EXPECT_EQ(Run(job, &count), EXPORT_READFAILED);
  EXPECT_FALSE(fs::exists(job.fileName));
}

// The conversion's preparation reads every record: the worker runs it, not
// the window's thread, and the steps follow the count it gives; a failed
// preparation writes nothing.
TEST_F(ExportWorkerTest, SuiteCsvIsPreparedByTheWorkerBeforeItsSteps) {
  ExportJob job = MemoJob({}, korvtest::TestDir() + "/prepared.kcf");
  job.way = 4;
  std::thread::id preparedOn;
  int steps = 0;
  std::string text = "\"I\"\r\n";
  job.suitePrepare = [&](int* lines) {
    preparedOn = std::this_thread::get_id();
    *lines = 2;
    return 0;
  };
  job.suiteStep = [&](int32_t* id) {
    *id = ++steps;
    text += "\"D\"\r\n";
    return 0;
  };
  job.suiteText = [&] { return text.c_str(); };
  int count = 0;
  ASSERT_EQ(Run(job, &count), EXPORT_DONE);
  EXPECT_NE(preparedOn, std::thread::id());
  EXPECT_NE(preparedOn, std::this_thread::get_id());
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(ReadBytes(job.fileName), text);

  job.suitePrepare = [](int*) { return -1; };
  job.fileName = korvtest::TestDir() + "/unprepared.kcf";
  steps = 0;
  EXPECT_EQ(Run(job, &count), EXPORT_READFAILED);
  EXPECT_EQ(steps, 0);
  EXPECT_FALSE(fs::exists(job.fileName));
}
