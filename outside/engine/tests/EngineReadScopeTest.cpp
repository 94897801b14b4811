// Read scopes: reads that belong together share one snapshot, and nothing
// outside the scope ever reads an older state than the last commit. Records
// handed out to keep outlive the instance that read them.
#include "EngineStatus.h"
#include "EngineTestRecord.h"
#include "ULDAEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int32_t kDays = 0x3005;

class EngineReadScopeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(reader.Create("db", &db), ENG_OK);
    for (const char* start : {"20260101090000", "20260103090000", "20260105090000"})
      ids.push_back(Store(reader, db, kDays, Schedule(std::string("memo ") + start, start, start)));
  }
  std::string MemoOf(CULDAEngine& engine, int32_t id) {
    const auto record = ReadById(engine, db, id);
    return record ? ValueOf(*record, "MEMO") : std::string("(none)");
  }
  // Rewrites a record's memo through an instance.
  void Rewrite(CULDAEngine& engine, int32_t id, const std::string& memo) {
    int32_t at = id;
    CTestRecord r = Schedule(memo, "20260103090000", "20260103090000");
    ASSERT_EQ(engine.PutTip(db, kDays, &at, r.Fields()), ENG_OK);
  }
  std::vector<int32_t> Walk() {
    EXPECT_EQ(reader.FukuroOpen(db, kDays), ENG_OK);
    auto all = ReadAll(reader, db, kDays);
    EXPECT_EQ(reader.FukuroClose(db, kDays), ENG_OK);
    return all;
  }

  CULDAEngine reader, writer;
  int32_t db = 0;
  std::vector<int32_t> ids;
};

std::string Text(const std::string& text) { return text + std::string(1, '\0'); }

// Inside a scope the reads keep their snapshot; once it ends, the very next
// call sees what another connection committed meanwhile, and so does every
// call outside a scope.
TEST_F(EngineReadScopeTest, AnotherConnectionsCommitIsSeenOnceTheScopeEnds) {
  ASSERT_EQ(reader.BeginRead(db), ENG_OK);
  EXPECT_EQ(MemoOf(reader, ids[1]), Text("memo 20260103090000"));
  Rewrite(writer, ids[1], "changed");
  EXPECT_EQ(MemoOf(reader, ids[1]), Text("memo 20260103090000"));  // one snapshot for the scope
  ASSERT_EQ(reader.EndRead(db), ENG_OK);
  EXPECT_EQ(MemoOf(reader, ids[1]), Text("changed"));

  Rewrite(writer, ids[1], "again");  // no scope: every call reads the file as it is
  EXPECT_EQ(MemoOf(reader, ids[1]), Text("again"));
  // A nested scope does not end the outer one's snapshot; the outer end does.
  ASSERT_EQ(reader.BeginRead(db), ENG_OK);
  ASSERT_EQ(reader.BeginRead(db), ENG_OK);
  EXPECT_EQ(MemoOf(reader, ids[1]), Text("again"));
  ASSERT_EQ(reader.EndRead(db), ENG_OK);
  Rewrite(writer, ids[1], "third");
  EXPECT_EQ(MemoOf(reader, ids[1]), Text("again"));
  ASSERT_EQ(reader.EndRead(db), ENG_OK);
  EXPECT_EQ(MemoOf(reader, ids[1]), Text("third"));
}

// A write inside a scope lands when its call answers (another connection
// sees it), even when the scope's snapshot is older than another
// connection's commit, and the scope's reads after it see both.
TEST_F(EngineReadScopeTest, WritesInsideAScopeLandAtOnceAndAreSeenByItsLaterReads) {
  ASSERT_EQ(reader.BeginRead(db), ENG_OK);
  EXPECT_EQ(MemoOf(reader, ids[0]), Text("memo 20260101090000"));
  Rewrite(writer, ids[1], "by the writer");  // the scope's snapshot is now old
  int32_t added = 0;
  CTestRecord r = Schedule("added", "20260102090000", "20260102090000");
  ASSERT_EQ(reader.PutTip(db, kDays, &added, r.Fields()), ENG_OK);
  Rewrite(reader, ids[2], "by the reader");
  EXPECT_EQ(MemoOf(writer, added), Text("added"));
  EXPECT_EQ(MemoOf(writer, ids[2]), Text("by the reader"));
  EXPECT_EQ(MemoOf(reader, ids[1]), Text("by the writer"));
  EXPECT_EQ(Walk(), (std::vector<int32_t>{ids[0], added, ids[1], ids[2]}));
  // A batch begun inside a scope commits at its close as always.
  ASSERT_EQ(reader.FukuroLockOpen(db, kDays), ENG_OK);
  Rewrite(reader, ids[0], "in a batch");
  ASSERT_EQ(reader.FukuroClose(db, kDays), ENG_OK);
  EXPECT_EQ(MemoOf(writer, ids[0]), Text("in a batch"));
  ASSERT_EQ(reader.EndRead(db), ENG_OK);
  EXPECT_EQ(MemoOf(writer, ids[0]), Text("in a batch"));
}

// A walk inside a scope reads its records ahead; it hands out the same
// records, in the same order, both ways, as a walk outside one, and a
// record another connection changes in the middle of the walk is read as
// the snapshot has it until the scope ends.
TEST_F(EngineReadScopeTest, WalksInAScopeReadTheSameRecordsFromOneSnapshot) {
  for (int i = 0; i < 150; ++i) {  // more than one read-ahead of records
    char start[32];
    std::snprintf(start, sizeof start, "2026%02d%02d100000", 2 + i / 26, 1 + i % 26);
    ids.push_back(Store(reader, db, kDays, Schedule("m" + std::to_string(i), start, start)));
  }
  const std::vector<int32_t> outside = Walk();
  ASSERT_EQ(outside.size(), ids.size());
  ASSERT_EQ(reader.BeginRead(db), ENG_OK);
  EXPECT_EQ(Walk(), outside);
  ASSERT_EQ(reader.FukuroOpen(db, kDays), ENG_OK);
  int32_t reached = 0;
  ASSERT_EQ(reader.FukuroSeek(db, kDays, 0, 2, &reached), ENG_OK);
  std::vector<int32_t> backwards = ReadAll(reader, db, kDays, -1);
  ASSERT_EQ(reader.FukuroClose(db, kDays), ENG_OK);
  std::reverse(backwards.begin(), backwards.end());
  EXPECT_EQ(backwards, outside);

  ASSERT_EQ(reader.FukuroOpen(db, kDays), ENG_OK);
  int32_t id = 0;
  TIPRECORD record = nullptr;
  ASSERT_EQ(reader.ReadTip(db, kDays, 1, &id, &record), ENG_OK);
  reader.ReleaseTip(db, record);
  Rewrite(writer, ids[1], "changed meanwhile");
  std::string seen;
  while (reader.ReadTip(db, kDays, 1, &id, &record) == ENG_OK && id != 0) {
    if (id == ids[1]) seen = ValueOf(FromEngine(record), "MEMO");
    reader.ReleaseTip(db, record);
  }
  ASSERT_EQ(reader.FukuroClose(db, kDays), ENG_OK);
  EXPECT_EQ(seen, Text("memo 20260103090000"));
  ASSERT_EQ(reader.EndRead(db), ENG_OK);
  EXPECT_EQ(MemoOf(reader, ids[1]), Text("changed meanwhile"));
}

// The first positioning after another program's write, in a scope or not,
// finds the new record in its place in the order the instance kept.
TEST_F(EngineReadScopeTest, FirstSeekAfterAnotherProgramsWriteFindsTheNewRecord) {
  ASSERT_EQ(Walk(), ids);  // the order is kept from here
  std::fflush(nullptr);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    CULDAEngine program;
    _exit(Store(program, db, kDays, Schedule("other", "20260102090000", "20260102090000")) == 4 ? 0 : 1);
  }
  int status = -1;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  for (bool scoped : {true, false}) {
    SCOPED_TRACE(scoped ? "in a scope" : "no scope");
    if (scoped) {
      ASSERT_EQ(reader.BeginRead(db), ENG_OK);
    }
    ASSERT_EQ(reader.FukuroOpen(db, kDays), ENG_OK);
    int32_t reached = 0, id = 0, size = 0;
    ASSERT_EQ(reader.GetFukuroSize(db, kDays, &size), ENG_OK);
    EXPECT_EQ(size, 4);
    ASSERT_EQ(reader.FukuroSeek(db, kDays, 1, 0, &reached), ENG_OK);
    EXPECT_EQ(reached, 1);
    TIPRECORD record = nullptr;
    ASSERT_EQ(reader.ReadTip(db, kDays, 1, &id, &record), ENG_OK);
    EXPECT_EQ(id, 4);
    reader.ReleaseTip(db, record);
    ASSERT_EQ(reader.FukuroClose(db, kDays), ENG_OK);
    if (scoped) {
      ASSERT_EQ(reader.EndRead(db), ENG_OK);
    }
  }
}

// A record handed out to keep stays whole after the instance that read it
// is gone, and records handed out one after another never share memory
// while they are held.
TEST_F(EngineReadScopeTest, KeptRecordsOutliveTheirInstance) {
  CSharedTip first, second;
  {
    CULDAEngine passing;
    ASSERT_EQ(passing.GetTipShared(db, kDays, ids[0], &first), ENG_OK);
    ASSERT_EQ(passing.FukuroOpen(db, kDays), ENG_OK);
    int32_t id = 0;
    for (int i = 0; i < 3; ++i) ASSERT_EQ(passing.ReadTipShared(db, kDays, 1, &id, &second), ENG_OK);
    EXPECT_EQ(id, ids[2]);
    EXPECT_EQ(passing.GetTipShared(db, kDays, 999, &second), ENGERR_NOTIP);
    EXPECT_FALSE(second);
    ASSERT_EQ(passing.ReadTipShared(db, kDays, -1, &id, &second), ENG_OK);  // the last one again
    EXPECT_EQ(id, ids[2]);
  }
  auto memo = [](const CSharedTip& tip) {
    return ValueOf(FromEngine(const_cast<TIPRECORD>(tip.get())), "MEMO");
  };
  EXPECT_EQ(memo(first), Text("memo 20260101090000"));
  EXPECT_EQ(memo(second), Text("memo 20260105090000"));
}

}  // namespace
