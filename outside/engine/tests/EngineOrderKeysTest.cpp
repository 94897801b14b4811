// Folder orders kept in the file: after every kind of write, each kept
// order of each folder holds exactly the folder's members under the keys
// their records make, its tallies count them, and walking, counting and
// positioning through it agree with the same order made in memory. Filtered
// walks take the index range, the few candidates or the whole order as the
// filter allows, and find the same records; a walk with a budget stops and
// goes on without losing its place.
#include "DatabaseFile.h"
#include "EngineStatus.h"
#include "EngineTestRecord.h"
#include "FolderView.h"
#include "Sql.h"
#include "ULDAEngine.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

namespace {

using namespace std::string_literals;

std::string Cnd(std::initializer_list<std::string> keys) {
  std::string cnd(29, '\0');
  cnd[0] = '1';
  size_t off = 1;
  for (const std::string& k : keys) {  // "CODE" + type + direction
    std::memcpy(&cnd[off], k.data(), 4);
    cnd[off + 5] = k[4];
    cnd[off + 6] = k[5];
    off += 7;
  }
  return cnd;
}

// Rows of one statement on the file, through a connection of the test's own.
std::vector<std::pair<std::string, int64_t>> Query(const std::string& file, const std::string& sql, int64_t arg) {
  std::vector<std::pair<std::string, int64_t>> rows;
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sql;
  sqlite3_bind_int64(st, 1, arg);
  while (sqlite3_step(st) == SQLITE_ROW) {
    const auto* p = static_cast<const char*>(sqlite3_column_blob(st, 0));
    rows.emplace_back(std::string(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(st, 0))),
                      sqlite3_column_int64(st, 1));
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return rows;
}

// A folder's members as the records and memberships hold them, read with
// plain SQL: what every kept order of the folder must hold.
struct CMember {
  int32_t rec;
  int64_t seq, sub;
  std::optional<std::string> begin;
  std::string body;
};
std::vector<CMember> MembersOf(const std::string& file, int32_t folder) {
  std::vector<CMember> members;
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  std::vector<int32_t> homes = DerivedSources(folder);
  homes.push_back(folder);
  auto read = [&](const char* sql, int32_t key, bool reference) {
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &st, nullptr), SQLITE_OK) << sql;
    sqlite3_bind_int(st, 1, key);
    while (sqlite3_step(st) == SQLITE_ROW) {
      CMember m;
      m.rec = sqlite3_column_int(st, 0);
      m.seq = reference ? sqlite3_column_int64(st, 1) : m.rec;
      m.sub = reference ? sqlite3_column_int64(st, 2) : 0;
      if (sqlite3_column_type(st, 3) != SQLITE_NULL)
        m.begin = std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
      m.body.assign(static_cast<const char*>(sqlite3_column_blob(st, 4)), static_cast<size_t>(sqlite3_column_bytes(st, 4)));
      members.push_back(std::move(m));
    }
    sqlite3_finalize(st);
  };
  for (int32_t home : homes) read("SELECT id, 0, 0, tbegin, body FROM records WHERE home=?1", home, false);
  read("SELECT m.rec, m.seq, m.rowid, r.tbegin, r.body FROM members m JOIN records r ON r.id=m.rec WHERE m.folder=?1",
       folder, true);
  sqlite3_close(db);
  return members;
}

// Every kept order of every folder of the file against the order made in
// memory from the folder's members as they are.
void ExpectKeptOrdersSound(const std::string& path) {
  SCOPED_TRACE("kept orders of " + path);
  CDatabaseFile file;
  std::lock_guard lock(file.Mutex());
  ASSERT_EQ(file.Open(path, false), ENG_OK);
  ASSERT_TRUE(file.Keys().Kept());
  for (int32_t folder : file.FolderIds()) {
    SCOPED_TRACE(folder);
    const auto* rows = file.Keys().Orders(folder);
    ASSERT_NE(rows, nullptr);
    ASSERT_FALSE(rows->empty()) << "every folder keeps its current order";
    ASSERT_NE(file.KeptOrder(folder), nullptr);
    for (const CFolderKeys::COrderRow& row : std::vector<CFolderKeys::COrderRow>(*rows)) {
      SCOPED_TRACE(OrderShape(row.order));
      std::vector<std::pair<std::string, int64_t>> expected;
      for (const CMember& m : MembersOf(path, folder)) {
        std::optional<std::string_view> begin;
        if (m.begin) begin = *m.begin;
        expected.emplace_back(OrderKey(row.order, {m.rec, m.seq, m.sub, begin, m.body}), m.rec);
      }
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(Query(path, "SELECT key, rec FROM entries WHERE ord=?1 ORDER BY key, rec", row.id), expected);
      std::map<std::string, int64_t> buckets;
      for (const auto& e : expected) ++buckets[e.first.substr(0, BucketLength(row.order))];
      std::map<std::string, int64_t> tallied;
      for (const auto& [bucket, n] : Query(path, "SELECT bucket, n FROM tallies WHERE ord=?1", row.id))
        if (n != 0) tallied[bucket] = n;
      EXPECT_EQ(tallied, buckets);
    }
    // The current order walked, counted and positioned in, as in memory.
    CFolderView kept;
    ASSERT_TRUE(kept.Open(file, folder));
    ASSERT_FALSE(kept.InMemory());
    std::vector<int32_t> keptIds, memoryIds;
    ASSERT_TRUE(kept.Ids(file, &keptIds));
    file.Keys().SetKept(false);
    CFolderView memory;
    ASSERT_TRUE(memory.Open(file, folder));
    ASSERT_TRUE(memory.Ids(file, &memoryIds));
    file.Keys().SetKept(true);
    EXPECT_EQ(keptIds, memoryIds);
    EXPECT_EQ(kept.Count(file), static_cast<int64_t>(memoryIds.size()));
    for (size_t i = 0; i < memoryIds.size(); ++i) {
      CEntryKey at;
      bool found = false;
      ASSERT_TRUE(kept.At(file, static_cast<int64_t>(i), &at, &found));
      ASSERT_TRUE(found) << i;
      EXPECT_EQ(at.rec, memoryIds[i]) << i;
      EXPECT_EQ(kept.Rank(file, at, false), static_cast<int64_t>(i));
      EXPECT_EQ(kept.Rank(file, at, true), static_cast<int64_t>(i + 1));
    }
  }
}

class EngineOrderKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(engine.Create("keys", &db), ENG_OK);
    ASSERT_TRUE(engine.GetDBLocation(db, 1, path));
  }
  void TearDown() override { SqlFaults::Clear(); }
  int32_t Sort(int32_t folder, const std::string& cnd) {
    return engine.FukuroSort(db, folder, reinterpret_cast<const uint8_t*>(cnd.data()));
  }
  std::vector<int32_t> Read(int32_t folder, const char* filter = nullptr, int32_t step = 1) {
    EXPECT_EQ(engine.FukuroOpen(db, folder), ENG_OK);
    if (filter) {
      EXPECT_EQ(engine.TipSearch(db, folder, filter, 1), ENG_OK);
    }
    if (step < 0) {
      EXPECT_EQ(engine.FukuroSeek(db, folder, 0, 2, nullptr), ENG_OK);
    }
    auto ids = ReadAll(engine, db, folder, step);
    engine.FukuroClose(db, folder);
    return ids;
  }
  CULDAEngine engine;
  int32_t db = 0;
  std::string path;
};

// Writes of every kind, each followed by the check of every kept order.
TEST_F(EngineOrderKeysTest, EveryWriteKeepsEveryOrderOfEveryFolder) {
  auto person = [&](const char* reading, const char* entry) {
    return Store(engine, db, 0x300A,
                 CTestRecord().Kind(0x401).Add("NAME", std::string("n") + '\0' + reading + '\0', 2).Text("FNDY", entry)
                     .Stamp());
  };
  auto action = [&](const char* limit, const char* priority) {
    return Store(engine, db, 0x300C, CTestRecord().Kind(0x300).Text("LTDY", limit).Text("PRTY", priority).Stamp());
  };
  std::vector<int32_t> days;
  for (const char* start : {"20260105", "", "20260101120000", "20260101", "20251231235959", "20260105"})
    days.push_back(Store(engine, db, 0x3005, Schedule(start, start, "")));
  const int32_t period = Store(engine, db, 0x3004, Schedule("p", "20251230", "20260102", 0x202));
  const int32_t ka = person("\x82\xa9", "20260101"), a = person("abc", ""), sa = person("\x82\xb3", "20250101");
  const int32_t act1 = action("20260110", "2"), act2 = action("", "1"), act3 = action("20260101", "10");
  for (int32_t id : {period, ka, a, sa, act1, act2, act3}) ASSERT_NE(id, 0);
  ExpectKeptOrdersSound(path);

  int32_t box = 0;
  ASSERT_EQ(engine.PutKFl(db, &box, "box"), ENG_OK);
  const int32_t refs[] = {days[3], act2, ka, period, 0};
  ASSERT_EQ(engine.PutTipToFukuro(db, box, refs), ENG_OK);
  ASSERT_EQ(Sort(box, Cnd({"TIME7A", "IDID;D"})), ENG_OK);
  // The action folder sorted one way and another, past the orders kept.
  for (const auto& cnd : {Cnd({"LTDY7A", "PRTY;A"}), Cnd({"PRTY;D"}), Cnd({"LTDY7D"}), Cnd({"LTDY7A", "PRTY;A"}),
                          Cnd({"IDID;D"})})
    ASSERT_EQ(Sort(0x300C, cnd), ENG_OK);
  ExpectKeptOrdersSound(path);

  // Records change: a start moves, a text that no order looks at does not.
  int32_t at = days[0];
  ASSERT_EQ(engine.PutTip(db, 0x3005, &at, Schedule("moved", "20251201", "").Fields()), ENG_OK);
  at = days[3];
  ASSERT_EQ(engine.PutTip(db, 0x3005, &at, Schedule("same start", "20260101", "20260101").Fields()), ENG_OK);
  at = act1;
  ASSERT_EQ(engine.PutTip(db, 0x300C, &at, CTestRecord().Kind(0x300).Text("LTDY", "20240101").Stamp().Fields()),
            ENG_OK);
  at = sa;
  ASSERT_EQ(engine.PutTip(db, 0x300A, &at, CTestRecord().Kind(0x401).Add("NAME", "n\0\x82\xa0\0"s, 2).Stamp().Fields()),
            ENG_OK);
  int32_t copy = 0;
  ASSERT_EQ(engine.DupTip(db, box, &copy, days[3]), ENG_OK);
  ExpectKeptOrdersSound(path);

  // Removed with its references, put back, taken out of a box.
  const int32_t gone[] = {days[3], ka, 0};
  ASSERT_EQ(engine.RemoveTip(db, 0, gone), ENG_OK);
  ExpectKeptOrdersSound(path);
  ASSERT_EQ(engine.UndoTip(db, gone), ENG_OK);
  const int32_t out[] = {act2, 0};
  ASSERT_EQ(engine.RemoveTipFromFukuro(db, box, out), ENG_OK);
  ExpectKeptOrdersSound(path);

  // A batch that lands, one that is abandoned, another instance's writes.
  ASSERT_EQ(engine.FukuroLockOpen(db, 0x3005), ENG_OK);
  for (int i = 0; i < 20; ++i) {
    char start[15];
    std::snprintf(start, sizeof start, "202602%02d090000", 1 + i % 9);
    ASSERT_NE(Store(engine, db, 0x3005, Schedule("batch", start, "")), 0);
  }
  ASSERT_EQ(engine.FukuroClose(db, 0x3005), ENG_OK);
  ASSERT_EQ(engine.FukuroLockOpen(db, 0x3005), ENG_OK);
  ASSERT_NE(Store(engine, db, 0x3005, Schedule("abandoned", "20260301", "")), 0);
  at = days[1];
  ASSERT_EQ(engine.PutTip(db, 0x3005, &at, Schedule("abandoned", "20260302", "").Fields()), ENG_OK);
  ASSERT_EQ(engine.AbandonBatch(db), ENG_OK);
  engine.FukuroClose(db, 0x3005);
  {
    CULDAEngine other;
    ASSERT_NE(Store(other, db, 0x3005, Schedule("other", "20260103", "")), 0);
    ASSERT_EQ(other.FukuroSort(db, 0x300C, reinterpret_cast<const uint8_t*>(Cnd({"PRTY;D"}).data())), ENG_OK);
  }
  ExpectKeptOrdersSound(path);

  // Emptied of its references in one call, in a batch that lands and in
  // one abandoned; a storage folder's own records stay in every order.
  const int32_t more[] = {act1, sa, days[2], 0};
  ASSERT_EQ(engine.PutTipToFukuro(db, box, more), ENG_OK);
  ASSERT_EQ(engine.FukuroLockOpen(db, box), ENG_OK);
  ASSERT_EQ(engine.EmptyFukuro(db, box), ENG_OK);
  ASSERT_EQ(engine.AbandonBatch(db), ENG_OK);
  engine.FukuroClose(db, box);
  ExpectKeptOrdersSound(path);
  ASSERT_EQ(engine.FukuroLockOpen(db, box), ENG_OK);
  ASSERT_EQ(engine.PutTipToFukuro(db, box, out), ENG_OK);
  ASSERT_EQ(engine.EmptyFukuro(db, box), ENG_OK);
  ASSERT_EQ(engine.FukuroClose(db, box), ENG_OK);
  ExpectKeptOrdersSound(path);
  EXPECT_TRUE(MembersOf(path, box).empty());
  const size_t actions = MembersOf(path, 0x300C).size();
  const int32_t strangers[] = {days[2], sa, 0};
  ASSERT_EQ(engine.PutTipToFukuro(db, 0x300C, strangers), ENG_OK);
  ASSERT_EQ(engine.EmptyFukuro(db, 0x300C), ENG_OK);
  ExpectKeptOrdersSound(path);
  EXPECT_EQ(MembersOf(path, 0x300C).size(), actions);

  // A box deleted takes its orders along; its references' records stay.
  ASSERT_EQ(engine.FukuroDelete(db, box), ENG_OK);
  ExpectKeptOrdersSound(path);
  EXPECT_TRUE(Query(path, "SELECT folder, id FROM orders WHERE folder=?1", box).empty());
}

// Positions sought from the last back to the first, each with no place
// known after it: those in the later half of their key prefix's entries are
// found from its end, the others from its start, and every one is the
// record the walk finds there. Memos in their stored order share a prefix
// per 256; the action folder sorted by a day that most items share keeps
// them under one.
TEST_F(EngineOrderKeysTest, EveryPositionSoughtBackwardsIsTheWalksRecordThere) {
  ASSERT_EQ(engine.FukuroLockOpen(db, 0x300B), ENG_OK);
  for (int i = 0; i < 700; ++i) ASSERT_NE(Store(engine, db, 0x300B, CTestRecord().Kind(0x501).Text("MEMO", "m").Stamp()), 0);
  ASSERT_EQ(engine.FukuroClose(db, 0x300B), ENG_OK);
  ASSERT_EQ(engine.FukuroLockOpen(db, 0x300C), ENG_OK);
  for (int i = 0; i < 300; ++i) {
    const char* day = i % 50 == 0 ? "20260201" : "20260115";
    ASSERT_NE(Store(engine, db, 0x300C, CTestRecord().Kind(0x300).Text("LTDY", day).Stamp()), 0);
  }
  ASSERT_EQ(engine.FukuroClose(db, 0x300C), ENG_OK);
  ASSERT_EQ(Sort(0x300C, Cnd({"LTDY7A"})), ENG_OK);
  for (int32_t folder : {0x300B, 0x300C}) {
    SCOPED_TRACE(folder);
    const std::vector<int32_t> walked = Read(folder);
    ASSERT_EQ(engine.FukuroOpen(db, folder), ENG_OK);
    for (int32_t i = static_cast<int32_t>(walked.size()) - 1; i >= 0; --i) {
      int32_t reached = -1, id = 0;
      ASSERT_EQ(engine.FukuroSeek(db, folder, i, 0, &reached), ENG_OK);
      ASSERT_EQ(reached, i);
      TIPRECORD record = nullptr;
      ASSERT_EQ(engine.ReadTip(db, folder, 1, &id, &record), ENG_OK);
      if (record) engine.ReleaseTip(db, record);
      ASSERT_EQ(id, walked[static_cast<size_t>(i)]) << i;
    }
    engine.FukuroClose(db, folder);
  }
}

// A filtered read finds the same records in the same order whichever way it
// walks: through the part of the index the start bounds (0x3005 in start
// order), through the few records the ends' index holds (0x3003 sorted by
// id, an order that does not lead with the start; a narrow range of ends),
// or through the whole order (a range of starts there, or one of ends wider
// than a few thousand records), both ways.
TEST_F(EngineOrderKeysTest, FilteredReadsAgreeOnEveryWay) {
  constexpr int kRecords = 6000;
  struct CWritten {
    int32_t id;
    std::string start;
  };
  std::vector<CWritten> written;
  ASSERT_EQ(engine.FukuroLockOpen(db, 0x3005), ENG_OK);
  for (int i = 0; i < kRecords; ++i) {
    // Hours from 2026-01-01 in a scrambled order; every seventh without an end.
    const int hour = (i * 37) % kRecords;
    char start[32];
    std::snprintf(start, sizeof start, "2026%02d%02d%02d0000", 1 + hour / 24 / 28, 1 + hour / 24 % 28, hour % 24);
    const int32_t id = Store(engine, db, 0x3005, Schedule("s", start, i % 7 == 0 ? "" : start));
    ASSERT_NE(id, 0);
    written.push_back({id, start});
  }
  ASSERT_EQ(engine.FukuroClose(db, 0x3005), ENG_OK);
  ASSERT_EQ(Sort(0x3003, Cnd({"IDID;A"})), ENG_OK);
  auto expect = [&](int32_t folder, const std::string& lo, const std::string& hi) {
    std::vector<CWritten> in;
    for (const CWritten& w : written)
      if (w.start >= lo && w.start <= hi) in.push_back(w);
    if (folder == 0x3005)
      std::stable_sort(in.begin(), in.end(), [](const CWritten& a, const CWritten& b) {
        return a.start != b.start ? a.start < b.start : a.id < b.id;
      });
    std::vector<int32_t> ids;
    for (const CWritten& w : in) ids.push_back(w.id);
    return ids;
  };
  struct Case {
    const char* filter;
    std::string lo, hi;
  } cases[] = {
      {R"(((TIME ACSPeriodBegin ((>= "20260205") && (<= "20260206235959")))))", "20260205", "20260206235959"},
      {R"(((TIME ACSPeriodBegin ((>= "20260301")))))", "20260301", "99999999"},
      {R"(((TIME ACSPeriodBegin ((<= "20260110235959")))))", "", "20260110235959"},
      // Ends: a record without an end ends on its start.
      {R"(((TIME ACSPeriodEnd ((>= "20260205") && (<= "20260206235959")))))", "20260205", "20260206235959"},
      {R"(((TIME ACSPeriodEnd ((>= "20260110")))))", "20260110", "99999999"},
  };
  for (const Case& c : cases) {
    for (int32_t folder : {0x3005, 0x3003}) {
      SCOPED_TRACE(std::string(c.filter) + (folder == 0x3005 ? " in start order" : " in id order"));
      const std::vector<int32_t> forward = expect(folder, c.lo, c.hi);
      ASSERT_FALSE(forward.empty());
      EXPECT_EQ(Read(folder, c.filter), forward);
      EXPECT_EQ(Read(folder, c.filter, -1), std::vector<int32_t>(forward.rbegin(), forward.rend()));
    }
  }
}

// A read with a budget answers "not yet" while it finds nothing, keeps its
// place, and in the end hands out what a read without one does, in order.
TEST_F(EngineOrderKeysTest, BudgetedReadsStopAndGoOn) {
  std::vector<int32_t> hits;
  ASSERT_EQ(engine.FukuroLockOpen(db, 0x300B), ENG_OK);
  for (int i = 0; i < 3000; ++i) {
    const bool hit = i % 700 == 5;
    const int32_t id = Store(engine, db, 0x300B, CTestRecord().Kind(0x501).Text("MEMO", hit ? "a needle" : "hay")
                                                     .Text("TCDY", "20260101000000").Stamp());
    ASSERT_NE(id, 0);
    if (hit) hits.push_back(id);
  }
  ASSERT_EQ(engine.FukuroClose(db, 0x300B), ENG_OK);
  const char* filter = R"((MEMO ACSStringBinary ((?="needle"))))";
  const std::vector<int32_t> plain = Read(0x300B, filter);
  ASSERT_EQ(plain, hits);  // one entry day: ties go by id
  for (bool scoped : {false, true}) {
    SCOPED_TRACE(scoped ? "in a read scope" : "no scope");
    if (scoped) {
      ASSERT_EQ(engine.BeginRead(db), ENG_OK);
    }
    ASSERT_EQ(engine.FukuroOpen(db, 0x300B), ENG_OK);
    ASSERT_EQ(engine.TipSearch(db, 0x300B, filter, 1), ENG_OK);
    std::vector<int32_t> got;
    int notYet = 0;
    for (int calls = 0; calls < 10000; ++calls) {
      int32_t id = -1;
      CSharedTip record;
      const int32_t status = engine.ReadTipWithin(db, 0x300B, 1, CReadBudget{100, 0}, &id, &record);
      if (status == ENG_NOTYET) {
        EXPECT_EQ(id, 0);
        EXPECT_FALSE(record);
        ++notYet;
        continue;
      }
      ASSERT_EQ(status, ENG_OK);
      if (id == 0) break;
      got.push_back(id);
    }
    EXPECT_EQ(got, plain);
    EXPECT_GE(notYet, 3000 / 100 - 5);  // no read looked at more than a hundred
    engine.FukuroClose(db, 0x300B);
    if (scoped) {
      ASSERT_EQ(engine.EndRead(db), ENG_OK);
    }
  }
}

}  // namespace
