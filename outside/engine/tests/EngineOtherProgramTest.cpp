// Another program's commits reach what this one keeps of a folder (its
// count, the positions in it, the walk's read-ahead and filtered list) at
// this program's next call, also while it keeps the folder open; only rows
// read ahead may stand their short while (FolderCursor.h), and a new seek
// drops them.
//
// The other program is a forked child with an engine of its own, made after
// the fork (no connection crosses it). It does one step of its script each
// time the test tells it to through a pipe, and answers once the step has
// committed: the test's order comes from the pipes alone.
#include "EngineStatus.h"
#include "EngineTestRecord.h"
#include "ULDAEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr int32_t kBoxOfAll = 0x3003;
constexpr int32_t kPeriodFolder = 0x3004;
constexpr int32_t kDayFolder = 0x3005;

using COtherStep = std::function<bool(CULDAEngine&, int32_t db)>;

class COtherProgram {
 public:
  COtherProgram(int32_t db, std::vector<COtherStep> steps) {
    if (::pipe(m_go) != 0 || ::pipe(m_done) != 0) return;
    std::fflush(nullptr);
    m_pid = ::fork();
    if (m_pid != 0) return;
    CULDAEngine engine;
    for (const COtherStep& step : steps) {
      char c = 0;
      if (::read(m_go[0], &c, 1) != 1) _exit(2);
      c = step(engine, db) ? 1 : 0;
      if (::write(m_done[1], &c, 1) != 1) _exit(2);
    }
    _exit(0);
  }
  ~COtherProgram() {
    if (m_pid > 0) {
      ::close(m_go[1]);  // a child still waiting for a step reads the end
      int status = 0;
      ::waitpid(m_pid, &status, 0);
    }
    for (int fd : {m_go[0], m_done[0], m_done[1]}) ::close(fd);
  }
  bool Started() const { return m_pid > 0; }
  // Its next step, done and committed when this returns true.
  bool Step() {
    char c = 1;
    return ::write(m_go[1], &c, 1) == 1 && ::read(m_done[0], &c, 1) == 1 && c == 1;
  }

 private:
  int m_go[2] = {-1, -1};
  int m_done[2] = {-1, -1};
  pid_t m_pid = -1;
};

std::string DayOf(int i) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02d", 2026 + i / 336, 1 + (i / 28) % 12, 1 + i % 28);
  return text;
}

// Writes n one-day schedules, one a day from the i-th, in one batch.
std::vector<int32_t> WriteDays(CULDAEngine& engine, int32_t db, int from, int n) {
  std::vector<int32_t> ids;
  if (engine.FukuroLockOpen(db, kDayFolder) != ENG_OK) return ids;
  for (int i = from; i < from + n; ++i)
    ids.push_back(Store(engine, db, kDayFolder, Schedule("day " + std::to_string(i), DayOf(i) + "090000", DayOf(i) + "100000")));
  engine.FukuroClose(db, kDayFolder);
  return ids;
}

bool Remove(CULDAEngine& engine, int32_t db, int32_t folder, std::vector<int32_t> ids) {
  ids.push_back(0);
  return engine.RemoveTip(db, folder, ids.data()) == ENG_OK;
}

std::vector<std::string> MemosOf(CULDAEngine& engine, int32_t db, const std::vector<int32_t>& ids) {
  std::vector<std::string> memos;
  for (int32_t id : ids) {
    const auto record = ReadById(engine, db, id);
    memos.push_back(record ? ValueOf(*record, "MEMO").c_str() : "?");
  }
  return memos;
}

struct CFolderSeen {
  int32_t size = -1;
  int32_t fromTheEnd = -1;  // the position FukuroSeek(0, from the end) reached
  std::vector<int32_t> list;  // GetTipList
  std::vector<int32_t> walk;  // a walk from the start
};

// What the open folder shows now, asked the ways a window asks.
CFolderSeen Look(CULDAEngine& engine, int32_t db, int32_t folder) {
  CFolderSeen seen;
  EXPECT_EQ(engine.GetFukuroSize(db, folder, &seen.size), ENG_OK);
  EXPECT_EQ(engine.FukuroSeek(db, folder, 0, 2, &seen.fromTheEnd), ENG_OK);
  int32_t n = 0;
  EXPECT_EQ(engine.GetTipList(db, folder, nullptr, &n), ENG_OK);
  seen.list.resize(static_cast<size_t>(n) + 1);
  EXPECT_EQ(engine.GetTipList(db, folder, seen.list.data(), &n), ENG_OK);
  seen.list.resize(static_cast<size_t>(n));
  int32_t at = -1;
  EXPECT_EQ(engine.FukuroSeek(db, folder, 0, 0, &at), ENG_OK);
  seen.walk = ReadAll(engine, db, folder);
  return seen;
}

class EngineOtherProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    CULDAEngine maker;  // let go before the fork
    ASSERT_EQ(maker.Create("shared", &m_db), ENG_OK);
    m_days = WriteDays(maker, m_db, 0, 1000);
    ASSERT_EQ(m_days.size(), 1000u);
  }

  int32_t m_db = 0;
  std::vector<int32_t> m_days;
};

TEST_F(EngineOtherProgram, CountsPositionsAndWalksOfAFolderKeptOpenFollowItsWrites) {
  const std::vector<int32_t> removed = {m_days[0], m_days[500], m_days[999]};
  COtherProgram other(m_db, {
      [&](CULDAEngine& e, int32_t db) {
        // Ten more at either end of the order, three gone from its start,
        // middle and end.
        return WriteDays(e, db, 0, 5).size() == 5 && WriteDays(e, db, 1000, 5).size() == 5 &&
               Remove(e, db, kDayFolder, removed);
      },
      [](CULDAEngine& e, int32_t db) { return WriteDays(e, db, 300, 1).size() == 1; },
  });
  ASSERT_TRUE(other.Started());

  CULDAEngine engine;
  ASSERT_EQ(engine.FukuroOpen(m_db, kDayFolder), ENG_OK);
  const CFolderSeen before = Look(engine, m_db, kDayFolder);
  EXPECT_EQ(before.size, 1000);
  EXPECT_EQ(before.fromTheEnd, 1000);
  EXPECT_EQ(before.walk, m_days);
  // Rows read ahead from the middle, as a list shows a screen.
  int32_t at = 0;
  ASSERT_EQ(engine.FukuroSeek(m_db, kDayFolder, 400, 0, &at), ENG_OK);
  const std::vector<int32_t> screen = [&] {
    std::vector<int32_t> ids;
    for (int i = 0; i < 20; ++i) {
      int32_t id = 0;
      TIPRECORD r = nullptr;
      if (engine.ReadTip(m_db, kDayFolder, 1, &id, &r) == ENG_OK && id != 0) {
        ids.push_back(id);
        engine.ReleaseTip(m_db, r);
      }
    }
    return ids;
  }();
  EXPECT_EQ(screen.front(), m_days[400]);

  ASSERT_TRUE(other.Step());
  const CFolderSeen after = Look(engine, m_db, kDayFolder);
  EXPECT_EQ(after.size, 1007);
  EXPECT_EQ(after.fromTheEnd, 1007);
  ASSERT_EQ(after.list.size(), 1007u);
  EXPECT_EQ(after.walk, after.list);
  for (int32_t id : removed) EXPECT_EQ(std::count(after.list.begin(), after.list.end(), id), 0) << id;
  std::vector<int32_t> sorted = after.list;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "an id listed twice";
  EXPECT_EQ(std::count_if(sorted.begin(), sorted.end(),
                          [&](int32_t id) { return !std::binary_search(m_days.begin(), m_days.end(), id); }),
            10);
  // A position in the middle is the record the list has there.
  ASSERT_EQ(engine.FukuroSeek(m_db, kDayFolder, 600, 0, &at), ENG_OK);
  EXPECT_EQ(at, 600);
  int32_t id = 0;
  TIPRECORD r = nullptr;
  ASSERT_EQ(engine.ReadTip(m_db, kDayFolder, 1, &id, &r), ENG_OK);
  engine.ReleaseTip(m_db, r);
  EXPECT_EQ(id, after.list[600]);
  ASSERT_EQ(engine.FukuroClose(m_db, kDayFolder), ENG_OK);

  // With no folder open, the next write is counted too.
  ASSERT_TRUE(other.Step());
  int32_t size = 0;
  EXPECT_EQ(engine.GetFukuroSize(m_db, kDayFolder, &size), ENG_OK);
  EXPECT_EQ(size, 1008);
}

// The schedule list's way: the list keeps the schedule box open, its user
// deletes every schedule, another program writes three, and a refresh
// (count, then a walk; or the list's filter) shows them.
TEST_F(EngineOtherProgram, TheScheduleBoxEmptiedHereShowsWhatAnotherProgramWrites) {
  COtherProgram other(m_db, {[](CULDAEngine& e, int32_t db) {
    return Store(e, db, kDayFolder, Schedule("a", "20270301090000", "20270301100000")) != 0 &&
           Store(e, db, kPeriodFolder, Schedule("b", "20270305", "20270310", 0x202)) != 0 &&
           Store(e, db, kDayFolder, Schedule("c", "20270401090000", "20270401100000")) != 0;
  }});
  ASSERT_TRUE(other.Started());

  CULDAEngine engine;
  ASSERT_EQ(engine.FukuroOpen(m_db, kBoxOfAll), ENG_OK);
  ASSERT_TRUE(Remove(engine, m_db, kDayFolder, m_days));
  int32_t size = -1;
  ASSERT_EQ(engine.GetFukuroSize(m_db, kBoxOfAll, &size), ENG_OK);
  ASSERT_EQ(size, 0);
  EXPECT_TRUE(ReadAll(engine, m_db, kBoxOfAll).empty());
  // A filter that takes the few records ending in March, looked for once.
  const char* march = R"(((TIME ACSPeriodEnd ((>= "20270301") && (<= "20270331235959")))))";
  ASSERT_EQ(engine.FukuroOpen(m_db, kDayFolder), ENG_OK);
  ASSERT_EQ(engine.TipSearch(m_db, kDayFolder, march, 1), ENG_OK);
  EXPECT_TRUE(ReadAll(engine, m_db, kDayFolder).empty());

  ASSERT_TRUE(other.Step());
  ASSERT_EQ(engine.GetFukuroSize(m_db, kBoxOfAll, &size), ENG_OK);
  EXPECT_EQ(size, 3);
  int32_t at = -1;
  ASSERT_EQ(engine.FukuroSeek(m_db, kBoxOfAll, 0, 0, &at), ENG_OK);
  std::vector<std::string> memos = MemosOf(engine, m_db, ReadAll(engine, m_db, kBoxOfAll));
  std::sort(memos.begin(), memos.end());
  EXPECT_EQ(memos, (std::vector<std::string>{"a", "b", "c"}));
  ASSERT_EQ(engine.FukuroSeek(m_db, kDayFolder, 0, 0, &at), ENG_OK);
  EXPECT_EQ(MemosOf(engine, m_db, ReadAll(engine, m_db, kDayFolder)), std::vector<std::string>{"a"});
  engine.FukuroClose(m_db, kDayFolder);
  engine.FukuroClose(m_db, kBoxOfAll);
}

}  // namespace

namespace {

// A folder another program deleted is no folder at this program's next
// call that asks what others committed, though this connection saw it
// before: it used to be counted (empty) and opened for as long as the
// program ran, so a window of it never learnt it was gone.
TEST_F(EngineOtherProgram, AFolderAnotherProgramDeletedIsUnknownAtTheNextCall) {
  int32_t box = 0;
  {
    CULDAEngine maker;
    ASSERT_EQ(maker.FukuroCreate(m_db, &box, "box", 0), ENG_OK);
  }
  COtherProgram other(m_db, {[box](CULDAEngine& e, int32_t db) { return e.FukuroDelete(db, box) == ENG_OK; }});
  ASSERT_TRUE(other.Started());
  CULDAEngine engine;
  int32_t size = -1;
  ASSERT_EQ(engine.GetFukuroSize(m_db, box, &size), ENG_OK);
  EXPECT_EQ(size, 0);
  ASSERT_TRUE(other.Step());
  EXPECT_EQ(engine.GetFukuroSize(m_db, box, &size), ENGERR_NOFOLDER);
  EXPECT_EQ(engine.FukuroOpen(m_db, box), ENGERR_NOTOPENED);
  // The folders it knows of still answer.
  EXPECT_EQ(engine.GetFukuroSize(m_db, kDayFolder, &size), ENG_OK);
  EXPECT_EQ(size, 1000);
}

}  // namespace
