// A walk through a folder while others write: records read ahead never
// hide a write, and no record is handed out twice when a writer moves it
// ahead of the walk's place.
#include "EngineStatus.h"
#include "EngineTestRecord.h"
#include "ULDAEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <set>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int32_t kWalked = 0x3005;

std::string HourOf(int hour) {
  char text[32];
  std::snprintf(text, sizeof text, "202601%02d%02d0000", 1 + hour / 24, hour % 24);
  return text;
}

std::string Terminated(const std::string& text) { return text + std::string(1, '\0'); }

class EngineWalkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(reader.Create("db", &db), ENG_OK);
    for (int i = 0; i < 120; ++i)
      ids.push_back(Store(writer, db, kWalked, Schedule((i % 2 ? "miss " : "hit ") + std::to_string(i), HourOf(i), HourOf(i))));
  }
  // Writes record id again with a new memo and start through engine.
  void Rewrite(CULDAEngine& engine, int32_t id, const std::string& memo, const std::string& start) {
    int32_t at = id;
    CTestRecord r = Schedule(memo, start, start);
    ASSERT_EQ(engine.PutTip(db, kWalked, &at, r.Fields()), ENG_OK);
  }
  // The next record of the reader's walk: its id and memo (id 0 at the end).
  std::pair<int32_t, std::string> Next() {
    int32_t id = 0;
    TIPRECORD record = nullptr;
    EXPECT_EQ(reader.ReadTip(db, kWalked, 1, &id, &record), ENG_OK);
    std::string memo;
    if (record) {
      memo = ValueOf(FromEngine(record), "MEMO");
      reader.ReleaseTip(db, record);
    }
    return {id, memo};
  }

  CULDAEngine reader, writer;
  int32_t db = 0;
  std::vector<int32_t> ids;
};

// A filtered walk within a budget, as a list reads between events, while
// another connection moves every record the walk hands out a month ahead
// (still one the filter takes): each comes once, and none is missed.
TEST_F(EngineWalkTest, ABudgetedWalkHandsOutEachRecordOnceWhileAnotherConnectionMovesThem) {
  ASSERT_EQ(reader.FukuroOpen(db, kWalked), ENG_OK);
  ASSERT_EQ(reader.TipSearch(db, kWalked, "(MEMO ACSStringBinary ((?=\"hit\")))", 1), ENG_OK);
  std::vector<int32_t> handed;
  int turns = 0;
  for (;;) {
    ASSERT_LT(++turns, 2000) << "the walk does not end";
    int32_t id = 0;
    CSharedTip record;
    const int32_t status = reader.ReadTipWithin(db, kWalked, 1, CReadBudget{3, 0}, &id, &record);
    if (status == ENG_NOTYET) continue;
    ASSERT_EQ(status, ENG_OK);
    if (id == 0) break;
    handed.push_back(id);
    Rewrite(writer, id, "hit moved", "20260301090000");
  }
  ASSERT_EQ(reader.FukuroClose(db, kWalked), ENG_OK);
  std::vector<int32_t> hits;
  for (size_t i = 0; i < ids.size(); i += 2) hits.push_back(ids[i]);
  std::vector<int32_t> sorted = handed;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a record came twice";
  EXPECT_EQ(sorted, hits);
}

// A walk back hands out again what the walk forth did, and a seek begins a
// walk afresh.
TEST_F(EngineWalkTest, ATurnOrASeekBeginsANewWalk) {
  ASSERT_EQ(reader.FukuroOpen(db, kWalked), ENG_OK);
  EXPECT_EQ(Next().first, ids[0]);
  EXPECT_EQ(Next().first, ids[1]);
  int32_t id = 0;
  TIPRECORD record = nullptr;
  ASSERT_EQ(reader.ReadTip(db, kWalked, -1, &id, &record), ENG_OK);
  reader.ReleaseTip(db, record);
  EXPECT_EQ(id, ids[1]);
  ASSERT_EQ(reader.FukuroSeek(db, kWalked, 0, 0, nullptr), ENG_OK);
  EXPECT_EQ(Next().first, ids[0]);
  ASSERT_EQ(reader.FukuroClose(db, kWalked), ENG_OK);
}

// Outside a read scope the walk reads records ahead, several in one
// statement: a write of another connection of this program after that read
// is seen by the very next step, and another program's is seen once the
// rows read ahead have stood their time (FolderCursor.h: 20 ms).
TEST_F(EngineWalkTest, RecordsReadAheadNeverHideAWrite) {
  ASSERT_EQ(reader.FukuroOpen(db, kWalked), ENG_OK);
  EXPECT_EQ(Next().first, ids[0]);
  EXPECT_EQ(Next().first, ids[1]);  // reads ids[1] to ids[4] at once
  Rewrite(writer, ids[3], "changed here", HourOf(3));
  EXPECT_EQ(Next().first, ids[2]);
  EXPECT_EQ(Next(), std::make_pair(ids[3], Terminated("changed here")));
  EXPECT_EQ(Next().first, ids[4]);  // read ahead with ids[5] and ids[6]

  std::fflush(nullptr);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    CULDAEngine program;
    int32_t at = ids[6];
    CTestRecord r = Schedule("changed there", HourOf(6), HourOf(6));
    _exit(program.PutTip(db, kWalked, &at, r.Fields()) == ENG_OK ? 0 : 1);
  }
  int status = -1;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(40));
  EXPECT_EQ(Next().first, ids[5]);
  EXPECT_EQ(Next(), std::make_pair(ids[6], Terminated("changed there")));
  ASSERT_EQ(reader.FukuroClose(db, kWalked), ENG_OK);
}

}  // namespace
