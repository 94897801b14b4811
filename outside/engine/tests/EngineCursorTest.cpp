// Opens, locks, the read position, sorting and searching.
#include "EngineStatus.h"
#include "EngineTestRecord.h"
#include "FolderOrder.h"
#include "Sql.h"
#include "ULDAEngine.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class EngineCursorTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(engine.Create("db", &db), ENG_OK); }
  // Memos with entry days; returns their ids in the order given.
  std::vector<int32_t> Memos(const std::vector<std::string>& entryDays) {
    std::vector<int32_t> ids;
    for (const std::string& day : entryDays)
      ids.push_back(Store(engine, db, 0x300B, CTestRecord().Kind(0x501).Text("TCDY", day).Stamp()));
    return ids;
  }
  std::vector<int32_t> Read(int32_t folder, int32_t step = 1) { return ReadAll(engine, db, folder, step); }
  static std::string Cnd(std::initializer_list<std::string> keys) {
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
  int32_t Sort(int32_t folder, const std::string& cnd) {
    return engine.FukuroSort(db, folder, reinterpret_cast<const uint8_t*>(cnd.data()));
  }
  CULDAEngine engine;
  int32_t db = 0;
};

TEST_F(EngineCursorTest, ReadsNeedAnOpenAndFailedOpensSay701) {
  int32_t id = 0;
  TIPRECORD r = nullptr;
  EXPECT_EQ(engine.ReadTip(db, 0x3005, 1, &id, &r), ENGERR_NOTOPEN);
  EXPECT_EQ(engine.FukuroOpen(db, 0x7777), ENGERR_NOTOPENED);
  EXPECT_EQ(engine.FukuroOpen(db + 50, 0x3005), ENGERR_NOTOPENED);
  EXPECT_EQ(engine.FukuroClose(db, 0x3005), ENG_OK);  // not open: harmless
  ASSERT_EQ(engine.FukuroOpen(db, 0x3005), ENG_OK);
  EXPECT_EQ(engine.ReadTip(db, 0x3005, 1, &id, &r), ENG_OK);  // empty folder
  EXPECT_EQ(id, 0);
  EXPECT_EQ(r, nullptr);
  EXPECT_EQ(engine.ReadTip(db, 0x3005, 2, &id, &r), ENGERR_BADARG);
  EXPECT_EQ(engine.FukuroClose(db, 0x3005), ENG_OK);
}

TEST_F(EngineCursorTest, InsertionOrderBothWaysAndSeeksFromEitherEnd) {
  int32_t box = 0;
  ASSERT_EQ(engine.PutKFl(db, &box, "box"), ENG_OK);
  const auto ids = Memos({"20260103000000", "20260101000000", "20260102000000"});
  const int32_t list[] = {ids[2], ids[0], ids[1], 0};
  ASSERT_EQ(engine.PutTipToFukuro(db, box, list), ENG_OK);
  ASSERT_EQ(engine.FukuroOpen(db, box), ENG_OK);
  EXPECT_EQ(Read(box), (std::vector<int32_t>{ids[2], ids[0], ids[1]}));
  EXPECT_EQ(Read(box, 1), std::vector<int32_t>{});  // at the end
  EXPECT_EQ(Read(box, -1), (std::vector<int32_t>{ids[1], ids[0], ids[2]}));

  struct Case {
    int32_t position, origin, reached;
    int32_t nextForward, nextBackward;
  } cases[] = {
      {0, 0, 0, ids[2], 0},      {1, 0, 1, ids[0], ids[2]}, {3, 0, 3, 0, ids[1]},
      {99, 0, 3, 0, ids[1]},     {0, 2, 3, 0, ids[1]},      {1, 2, 2, ids[1], ids[0]},
      {9, 2, 0, ids[2], 0},
  };
  for (const Case& c : cases) {
    for (int32_t step : {1, -1}) {
      int32_t reached = -1;
      ASSERT_EQ(engine.FukuroSeek(db, box, c.position, c.origin, &reached), ENG_OK);
      EXPECT_EQ(reached, c.reached);
      int32_t id = -1;
      TIPRECORD r = nullptr;
      ASSERT_EQ(engine.ReadTip(db, box, step, &id, &r), ENG_OK);
      EXPECT_EQ(id, step == 1 ? c.nextForward : c.nextBackward) << c.position << "/" << c.origin << " step " << step;
      if (r) engine.ReleaseTip(db, r);
    }
  }
  EXPECT_EQ(engine.FukuroSeek(db, box, 0, 0, nullptr), ENG_OK);  // result may be null
  engine.FukuroClose(db, box);
}

TEST_F(EngineCursorTest, StoredRecordsAndReferencesKeepTheOrderTheyJoinedIn) {
  int32_t box = 0;
  ASSERT_EQ(engine.PutKFl(db, &box, "box"), ENG_OK);
  const auto older = Memos({"20260101000000"});
  const int32_t first = Store(engine, db, box, CTestRecord().Kind(0x300).Stamp());
  const int32_t ref[] = {older[0], 0};
  ASSERT_EQ(engine.PutTipToFukuro(db, box, ref), ENG_OK);
  const int32_t second = Store(engine, db, box, CTestRecord().Kind(0x300).Stamp());
  int32_t count = 3;
  std::vector<int32_t> ids(4, -1);
  ASSERT_EQ(engine.GetTipList(db, box, ids.data(), &count), ENG_OK);
  EXPECT_EQ(ids, (std::vector<int32_t>{first, older[0], second, 0}));
}

TEST_F(EngineCursorTest, NestedOpenKeepsThePosition) {
  const auto ids = Memos({"20260101000000", "20260102000000", "20260103000000"});
  ASSERT_EQ(engine.FukuroOpen(db, 0x300B), ENG_OK);
  int32_t id = 0;
  TIPRECORD r = nullptr;
  ASSERT_EQ(engine.ReadTip(db, 0x300B, 1, &id, &r), ENG_OK);
  engine.ReleaseTip(db, r);
  EXPECT_EQ(id, ids[2]);  // newest first
  ASSERT_EQ(engine.FukuroOpen(db, 0x300B), ENG_OK);
  ASSERT_EQ(engine.FukuroClose(db, 0x300B), ENG_OK);
  EXPECT_EQ(Read(0x300B), (std::vector<int32_t>{ids[1], ids[0]}));
  ASSERT_EQ(engine.FukuroClose(db, 0x300B), ENG_OK);
  ASSERT_EQ(engine.FukuroOpen(db, 0x300B), ENG_OK);  // a new open starts at the start
  EXPECT_EQ(Read(0x300B).size(), 3u);
  engine.FukuroClose(db, 0x300B);
}

TEST_F(EngineCursorTest, LockOpenExcludesOtherWritersOnly) {
  CULDAEngine other;
  const int32_t id = Store(engine, db, 0x3005, Schedule("x", "20260101", "20260101"));
  ASSERT_EQ(engine.FukuroLockOpen(db, 0x3005), ENG_OK);
  ASSERT_EQ(engine.FukuroLockOpen(db, 0x3005), ENG_OK);  // nested in the same instance
  EXPECT_EQ(other.FukuroLockOpen(db, 0x3005), ENGERR_BUSY);
  CTestRecord r = Schedule("y", "20260101", "20260101");
  int32_t newId = 0;
  EXPECT_EQ(other.PutTip(db, 0x3005, &newId, r.Fields()), ENGERR_BUSY);
  EXPECT_EQ(other.FukuroOpen(db, 0x3005), ENG_OK);  // readers are welcome
  EXPECT_EQ(other.FukuroLockOpen(db, 0x3005), ENGERR_BUSY);
  EXPECT_EQ(other.FukuroClose(db, 0x3005), ENG_OK);  // the caller's close after a busy open
  int32_t seen = -1;
  EXPECT_EQ(other.FukuroSeek(db, 0x3005, 0, 0, &seen), ENG_OK);  // the enclosing read open stays
  EXPECT_EQ(other.FukuroClose(db, 0x3005), ENG_OK);
  // Another folder is not locked, but the database's write lock is the
  // batch's: on the batch's own thread waiting could never end, so the
  // answer is busy at once (EngineDurabilityTest has the other threads).
  EXPECT_EQ(other.FukuroLockOpen(db, 0x300B), ENGERR_BUSY);
  EXPECT_EQ(other.FukuroClose(db, 0x300B), ENG_OK);
  EXPECT_TRUE(ReadById(other, db, id));
  engine.FukuroClose(db, 0x3005);
  EXPECT_EQ(other.FukuroLockOpen(db, 0x3005), ENGERR_BUSY);  // the outer lock-open still holds
  engine.FukuroClose(db, 0x3005);
  EXPECT_EQ(other.FukuroLockOpen(db, 0x3005), ENG_OK);
  other.FukuroClose(db, 0x3005);
  other.FukuroClose(db, 0x3005);
}

TEST_F(EngineCursorTest, DefaultOrdersPerFolder) {
  const int32_t late = Store(engine, db, 0x3005, Schedule("late", "20260105", "20260105"));
  const int32_t none = Store(engine, db, 0x3005, Schedule("none", "", ""));
  const int32_t early = Store(engine, db, 0x3005, Schedule("early", "20260101120000", "20260101130000"));
  const int32_t sameDay = Store(engine, db, 0x3005, Schedule("same", "20260101", "20260101"));
  ASSERT_EQ(engine.FukuroOpen(db, 0x3005), ENG_OK);
  EXPECT_EQ(Read(0x3005), (std::vector<int32_t>{none, sameDay, early, late}));
  ASSERT_EQ(engine.FukuroOpen(db, 0x3003), ENG_OK);  // the schedule box as its two folders
  EXPECT_EQ(Read(0x3003), (std::vector<int32_t>{none, sameDay, early, late}));
  int32_t count = 0;
  ASSERT_EQ(engine.GetTipList(db, 0x3005, nullptr, &count), ENG_OK);
  ASSERT_EQ(count, 4);
  std::vector<int32_t> list(count + 1, -1);
  ASSERT_EQ(engine.GetTipList(db, 0x3005, list.data(), &count), ENG_OK);
  EXPECT_EQ(list, (std::vector<int32_t>{none, sameDay, early, late, 0}));
  count = 2;  // less room than records: never written past it
  ASSERT_EQ(engine.GetTipList(db, 0x3005, list.data(), &count), ENG_OK);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(list[2], 0);
}

// Schedules entered at 12:30, 12:00, 0:30 and 0:00 of a day, and a trip
// over it, list in the schedule box by their start, one-day and period
// schedules together; a schedule moved to another time moves there too.
TEST_F(EngineCursorTest, TheScheduleBoxListsSchedulesByTheirStart) {
  const int32_t half12 = Store(engine, db, 0x3005, Schedule("12:30", "20260110123000", "20260110130000"));
  const int32_t twelve = Store(engine, db, 0x3005, Schedule("12:00", "20260110120000", "20260110123000"));
  const int32_t trip = Store(engine, db, 0x3004, Schedule("trip", "20260109", "20260111", 0x202));
  const int32_t half0 = Store(engine, db, 0x3005, Schedule("0:30", "20260110003000", "20260110010000"));
  const int32_t zero = Store(engine, db, 0x3005, Schedule("0:00", "20260110000000", "20260110003000"));
  auto box = [&] {
    EXPECT_EQ(engine.FukuroOpen(db, 0x3003), ENG_OK);
    const auto ids = Read(0x3003);
    engine.FukuroClose(db, 0x3003);
    return ids;
  };
  EXPECT_EQ(box(), (std::vector<int32_t>{trip, zero, half0, twelve, half12}));
  int32_t id = twelve;
  CTestRecord moved = Schedule("12:00 to 23:00", "20260110230000", "20260110233000");
  ASSERT_EQ(engine.PutTip(db, 0x3005, &id, moved.Fields()), ENG_OK);
  EXPECT_EQ(box(), (std::vector<int32_t>{trip, zero, half0, half12, twelve}));
}

TEST_F(EngineCursorTest, TheAddressBookReadsInReadingOrder) {
  auto person = [&](const char* reading) {
    return Store(engine, db, 0x300A,
                 CTestRecord().Kind(0x401).Add("NAME", std::string("n") + '\0' + reading + '\0', 2).Stamp());
  };
  // Stored scrambled: ｶﾞｯｺｳ, かつこう and ガッコウ fold alike (ties by id),
  // ABC sorts before kana, the empty reading first.
  const int32_t sa = person("\x82\xb3");                      // さ
  const int32_t gakkou = person("\xb6\xde\xaf\xba\xb3");  // ｶﾞｯｺｳ
  const int32_t abc = person("abc");
  const int32_t katsukou = person("\x82\xa9\x82\xc2\x82\xb1\x82\xa4");  // かつこう
  const int32_t empty = person("");
  const int32_t a = person("\x83\x41");  // ア
  ASSERT_EQ(engine.FukuroOpen(db, 0x3009), ENG_OK);
  EXPECT_EQ(Read(0x3009), (std::vector<int32_t>{empty, abc, a, gakkou, katsukou, sa}));
  engine.FukuroClose(db, 0x3009);
  ASSERT_EQ(engine.FukuroOpen(db, 0x300A), ENG_OK);  // the storage keeps stored order
  EXPECT_EQ(Read(0x300A), (std::vector<int32_t>{sa, gakkou, abc, katsukou, empty, a}));
  engine.FukuroClose(db, 0x300A);
}

TEST_F(EngineCursorTest, StoredSortConditionsOrderTheFolder) {
  auto memo = [&](const std::string& tcdy, const std::string& prty, const std::string& name) {
    return Store(engine, db, 0x300C,
                 CTestRecord().Kind(0x300).Text("TCDY", tcdy).Text("PRTY", prty).Text("NAME", name).Stamp());
  };
  const int32_t a = memo("20260102", "10", "b");
  const int32_t b = memo("", "9", "\x82\xa0");  // empty date, two-byte name
  const int32_t c = memo("20260101", "9", "a");
  const int32_t e = memo("20260101000000", "", "a");
  struct Case {
    std::string cnd;
    std::vector<int32_t> order;
  } cases[] = {
      {Cnd({"TCDY7A"}), {b, c, e, a}},            // empty first; 8 and 14 digits alike; ties by id
      {Cnd({"TCDY7D"}), {a, c, e, b}},
      {Cnd({"PRTY;A", "IDID;D"}), {e, c, b, a}},  // 9 before 10: numbers, not text
      {Cnd({"NAME1A", "IDID;A"}), {c, e, a, b}},  // bytes compare unsigned
      {Cnd({"IDID;D"}), {e, c, b, a}},
  };
  ASSERT_EQ(engine.FukuroOpen(db, 0x300C), ENG_OK);
  for (const Case& k : cases) {
    ASSERT_EQ(Sort(0x300C, k.cnd), ENG_OK);
    std::string back(29, 'x');
    ASSERT_EQ(engine.GetFukuroSortCnd(db, 0x300C, reinterpret_cast<uint8_t*>(back.data())), ENG_OK);
    EXPECT_EQ(back, k.cnd);
    ASSERT_EQ(engine.FukuroSeek(db, 0x300C, 0, 0, nullptr), ENG_OK);
    EXPECT_EQ(Read(0x300C), k.order) << k.cnd.substr(1, 4);
  }
  std::string odd = Cnd({"TCDY7A"});
  odd[0] = 'Z';  // byte 0 is the caller's; it comes back as given
  ASSERT_EQ(Sort(0x300C, odd), ENG_OK);
  std::string back(29, '\0');
  engine.GetFukuroSortCnd(db, 0x300C, reinterpret_cast<uint8_t*>(back.data()));
  EXPECT_EQ(back, odd);
  for (const std::string& bad : {Cnd({"TCDY9A"}), Cnd({"TCDY7X"})}) EXPECT_EQ(Sort(0x300C, bad), ENGERR_BADARG);
  EXPECT_EQ(engine.FukuroSort(db, 0x300C, nullptr), ENGERR_BADARG);
  engine.FukuroClose(db, 0x300C);
}

TEST_F(EngineCursorTest, KeyTypesPlugIn) {
  // A key type of our own: the reading part of a name ("name\0reading\0"),
  // byte by byte.
  const bool added = RegisterKeyType('R', {[](std::string_view, std::string_view value) -> std::optional<std::string> {
                                       const size_t nul = value.find('\0');
                                       if (nul == std::string_view::npos) return std::nullopt;
                                       std::string reading(TextPart(value.substr(nul + 1)));
                                       if (reading.empty()) return std::nullopt;
                                       return reading;
                                     }});
  EXPECT_TRUE(added);
  EXPECT_FALSE(RegisterKeyType('1', {}));  // the built-in types stay
  auto person = [&](const std::string& name, const std::string& reading) {
    return Store(engine, db, 0x300A, CTestRecord().Kind(0x401).Add("NAME", name + '\0' + reading + '\0', 2).Stamp());
  };
  const int32_t b = person("a", "b");
  const int32_t a = person("b", "a");
  ASSERT_EQ(Sort(0x300A, Cnd({"NAMERA"})), ENG_OK);
  ASSERT_EQ(engine.FukuroOpen(db, 0x300A), ENG_OK);
  EXPECT_EQ(Read(0x300A), (std::vector<int32_t>{a, b}));
  engine.FukuroClose(db, 0x300A);
}

TEST_F(EngineCursorTest, SortAfterOpenAppliesAtOnceFromThePosition) {
  const auto ids = Memos({"20260101000000", "20260103000000", "20260102000000"});
  ASSERT_EQ(engine.FukuroOpen(db, 0x300B), ENG_OK);
  EXPECT_EQ(Read(0x300B).front(), ids[1]);
  ASSERT_EQ(engine.FukuroSeek(db, 0x300B, 0, 0, nullptr), ENG_OK);
  int32_t id = 0;
  TIPRECORD r = nullptr;
  ASSERT_EQ(engine.ReadTip(db, 0x300B, 1, &id, &r), ENG_OK);  // passed ids[1]
  engine.ReleaseTip(db, r);
  ASSERT_EQ(Sort(0x300B, Cnd({"TCDY7A"})), ENG_OK);
  EXPECT_EQ(Read(0x300B), std::vector<int32_t>{});  // ids[1] is now the last one
  EXPECT_EQ(Read(0x300B, -1), (std::vector<int32_t>{ids[1], ids[2], ids[0]}));
  engine.FukuroClose(db, 0x300B);
}

TEST_F(EngineCursorTest, PuttingBackAnEmptyConditionRestoresTheDefaultOrder) {
  const auto ids = Memos({"20260101000000", "20260102000000"});
  std::string saved(29, 'x');
  ASSERT_EQ(engine.GetFukuroSortCnd(db, 0x300B, reinterpret_cast<uint8_t*>(saved.data())), ENG_OK);
  EXPECT_EQ(saved, std::string(29, '\0'));  // none stored yet
  ASSERT_EQ(Sort(0x300B, Cnd({"TCDY7A"})), ENG_OK);
  ASSERT_EQ(Sort(0x300B, saved), ENG_OK);
  ASSERT_EQ(engine.FukuroOpen(db, 0x300B), ENG_OK);
  EXPECT_EQ(Read(0x300B), (std::vector<int32_t>{ids[1], ids[0]}));  // newest first again
  engine.FukuroClose(db, 0x300B);
}

TEST_F(EngineCursorTest, RecordsDeletedOrAddedDuringAReadAreSeenByThePosition) {
  const auto ids = Memos({"20260104000000", "20260103000000", "20260102000000"});
  ASSERT_EQ(engine.FukuroOpen(db, 0x300B), ENG_OK);
  int32_t id = 0;
  TIPRECORD r = nullptr;
  ASSERT_EQ(engine.ReadTip(db, 0x300B, 1, &id, &r), ENG_OK);
  engine.ReleaseTip(db, r);
  const int32_t gone[] = {ids[1], 0};
  ASSERT_EQ(engine.RemoveTip(db, 0x300B, gone), ENG_OK);
  const auto added = Memos({"20260101000000"});
  EXPECT_EQ(Read(0x300B), (std::vector<int32_t>{ids[2], added[0]}));
  engine.FukuroClose(db, 0x300B);
}

// The folder's order is kept between opens until something is written; a
// write by anyone, a new condition and a restore each show at the next open.
TEST_F(EngineCursorTest, KeptOrderFollowsEveryChange) {
  const auto ids = Memos({"20260101000000", "20260103000000", "20260105000000"});
  auto middle = [&] {
    int32_t reached = -1, id = 0;
    TIPRECORD r = nullptr;
    EXPECT_EQ(engine.FukuroOpen(db, 0x300B), ENG_OK);
    EXPECT_EQ(engine.FukuroSeek(db, 0x300B, 1, 0, &reached), ENG_OK);
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(engine.ReadTip(db, 0x300B, 1, &id, &r), ENG_OK);
    if (r) engine.ReleaseTip(db, r);
    EXPECT_EQ(engine.FukuroClose(db, 0x300B), ENG_OK);
    return id;
  };
  EXPECT_EQ(middle(), ids[1]);  // newest first: 05, 03, 01
  ASSERT_EQ(engine.DBBackup(db), ENG_OK);
  EXPECT_EQ(middle(), ids[1]);  // kept
  {
    CULDAEngine other;  // another instance's write
    ASSERT_EQ(Store(other, db, 0x300B, CTestRecord().Kind(0x501).Text("TCDY", "20260104000000").Stamp()) != 0,
              true);
  }
  EXPECT_EQ(middle(), 4);  // 05, 04, 03, 01: the new record's id is 4
  ASSERT_EQ(Sort(0x300B, Cnd({"TCDY7A"})), ENG_OK);
  EXPECT_EQ(middle(), ids[1]);  // 01, 03, 04, 05
  const int32_t gone[] = {ids[1], 0};
  ASSERT_EQ(engine.RemoveTip(db, 0x300B, gone), ENG_OK);
  EXPECT_EQ(middle(), 4);  // 01, 04, 05
  ASSERT_EQ(engine.DBRestore(db), ENG_OK);  // back to the three, newest first
  EXPECT_EQ(middle(), ids[1]);
}

// Each instance reads through its own connection: a kept order sees another
// instance's batch once it commits, not before, and the batch's own orders
// hold after its commit and go with a failed one.
TEST_F(EngineCursorTest, KeptOrdersMeetBatchesOfOtherInstances) {
  const auto ids = Memos({"20260101000000", "20260103000000"});
  CULDAEngine other;
  // Every record read in order, and the record a seek to each position
  // finds (a seek goes by the kept order alone).
  auto read = [&](CULDAEngine& e) {
    EXPECT_EQ(e.FukuroOpen(db, 0x300B), ENG_OK);
    const auto all = ReadAll(e, db, 0x300B);
    int32_t size = -1;
    EXPECT_EQ(e.GetFukuroSize(db, 0x300B, &size), ENG_OK);
    EXPECT_EQ(size, static_cast<int32_t>(all.size()));
    for (int32_t i = 0; i < static_cast<int32_t>(all.size()) + 1; ++i) {
      int32_t reached = -1, id = 0;
      TIPRECORD r = nullptr;
      EXPECT_EQ(e.FukuroSeek(db, 0x300B, i, 0, &reached), ENG_OK);
      EXPECT_EQ(reached, std::min<int32_t>(i, static_cast<int32_t>(all.size())));
      const int32_t status = e.ReadTip(db, 0x300B, 1, &id, &r);
      if (r) e.ReleaseTip(db, r);
      if (i < static_cast<int32_t>(all.size())) {
        EXPECT_TRUE(status == ENG_OK && id == all[static_cast<size_t>(i)]) << i;
      }
    }
    EXPECT_EQ(e.FukuroClose(db, 0x300B), ENG_OK);
    return all;
  };
  const std::vector<int32_t> before{ids[1], ids[0]};  // newest first
  ASSERT_EQ(read(engine), before);
  ASSERT_EQ(read(other), before);

  ASSERT_EQ(other.FukuroLockOpen(db, 0x300B), ENG_OK);
  const int32_t added = Store(other, db, 0x300B, CTestRecord().Kind(0x501).Text("TCDY", "20260102000000").Stamp());
  ASSERT_NE(added, 0);
  const std::vector<int32_t> after{ids[1], added, ids[0]};
  EXPECT_EQ(read(other), after);   // the batch sees itself
  EXPECT_EQ(read(engine), before);  // not committed yet
  ASSERT_EQ(other.FukuroClose(db, 0x300B), ENG_OK);
  EXPECT_EQ(read(engine), after);
  EXPECT_EQ(read(other), after);

  ASSERT_EQ(other.FukuroLockOpen(db, 0x300B), ENG_OK);
  ASSERT_NE(Store(other, db, 0x300B, CTestRecord().Kind(0x501).Text("TCDY", "20260104000000").Stamp()), 0);
  EXPECT_EQ(read(other).size(), 4u);
  SqlFaults::FailCommit(1);
  EXPECT_NE(other.FukuroClose(db, 0x300B), ENG_OK);
  SqlFaults::Clear();
  EXPECT_EQ(read(other), after);  // rolled back: the order that had it is gone
  EXPECT_EQ(read(engine), after);
}

// Another program's commit moves no generation of this process: the kept
// order goes when the connection sees that someone else committed.
TEST_F(EngineCursorTest, KeptOrderSeesAnotherProgramsWrite) {
  const auto ids = Memos({"20260101000000", "20260103000000"});
  auto read = [&] {
    EXPECT_EQ(engine.FukuroOpen(db, 0x300B), ENG_OK);
    const auto all = ReadAll(engine, db, 0x300B);
    EXPECT_EQ(engine.FukuroClose(db, 0x300B), ENG_OK);
    return all;
  };
  ASSERT_EQ(read(), (std::vector<int32_t>{ids[1], ids[0]}));
  std::fflush(nullptr);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    CULDAEngine program;
    const int32_t id = Store(program, db, 0x300B, CTestRecord().Kind(0x501).Text("TCDY", "20260102000000").Stamp());
    _exit(id == 3 ? 0 : 1);
  }
  int status = -1;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(read(), (std::vector<int32_t>{ids[1], 3, ids[0]}));
}

// A record the instance itself writes takes its place in the orders it keeps:
// its storage folder, the derived box, and a box that refers to it.
TEST_F(EngineCursorTest, KeptOrderTakesTheInstancesOwnWritesInPlace) {
  auto all = [&](int32_t folder) {
    EXPECT_EQ(engine.FukuroOpen(db, folder), ENG_OK);
    const auto ids = Read(folder);
    EXPECT_EQ(engine.FukuroClose(db, folder), ENG_OK);
    return ids;
  };
  auto put = [&](int32_t id, const std::string& day) {
    EXPECT_EQ(engine.PutTip(db, 0x3005, &id, Schedule("x", day, day).Fields()), ENG_OK);
    return id;
  };
  const int32_t a = put(0, "20260110"), b = put(0, "20260120"), c = put(0, "20260130");
  int32_t box = 0;
  ASSERT_EQ(engine.PutKFl(db, &box, "box"), ENG_OK);
  const int32_t refs[] = {c, a, 0};
  ASSERT_EQ(engine.PutTipToFukuro(db, box, refs), ENG_OK);
  ASSERT_EQ(Sort(box, Cnd({"TIME7A"})), ENG_OK);
  // Kept now: each read below positions in the order kept since.
  EXPECT_EQ(all(0x3005), (std::vector<int32_t>{a, b, c}));
  EXPECT_EQ(all(0x3003), (std::vector<int32_t>{a, b, c}));
  EXPECT_EQ(all(box), (std::vector<int32_t>{a, c}));

  const int32_t d = put(0, "20260115");  // a new record between a and b
  EXPECT_EQ(all(0x3005), (std::vector<int32_t>{a, d, b, c}));
  EXPECT_EQ(all(0x3003), (std::vector<int32_t>{a, d, b, c}));
  EXPECT_EQ(all(box), (std::vector<int32_t>{a, c}));

  put(c, "20260105");  // c moves to the front
  EXPECT_EQ(all(0x3005), (std::vector<int32_t>{c, a, d, b}));
  EXPECT_EQ(all(0x3003), (std::vector<int32_t>{c, a, d, b}));
  EXPECT_EQ(all(box), (std::vector<int32_t>{c, a}));
  put(c, "20260105");  // the same start again: nothing moves
  EXPECT_EQ(all(0x3005), (std::vector<int32_t>{c, a, d, b}));

  // A seek lands by position in the order as it now is.
  ASSERT_EQ(engine.FukuroOpen(db, 0x3005), ENG_OK);
  int32_t reached = 0, id = 0;
  TIPRECORD r = nullptr;
  ASSERT_EQ(engine.FukuroSeek(db, 0x3005, 2, 0, &reached), ENG_OK);
  ASSERT_EQ(engine.ReadTip(db, 0x3005, 1, &id, &r), ENG_OK);
  engine.ReleaseTip(db, r);
  EXPECT_EQ(id, d);
  put(a, "20260201");  // while the folder is open: a goes to the end, the position stays after d
  EXPECT_EQ(Read(0x3005), (std::vector<int32_t>{b, a}));
  EXPECT_EQ(engine.FukuroClose(db, 0x3005), ENG_OK);
}

// Applying the condition a folder already has writes nothing: another
// connection sees no commit (the caches apply theirs before every search).
TEST_F(EngineCursorTest, SameSortConditionAgainIsNoWrite) {
  std::string file;
  ASSERT_TRUE(engine.GetDBLocation(db, 1, file));
  sqlite3* watcher = nullptr;
  ASSERT_EQ(sqlite3_open_v2(file.c_str(), &watcher, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  auto dataVersion = [&] {
    sqlite3_stmt* st = nullptr;
    int64_t v = -1;
    if (sqlite3_prepare_v2(watcher, "PRAGMA data_version", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      v = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return v;
  };
  const int64_t before = dataVersion();
  ASSERT_EQ(Sort(0x300B, Cnd({"TCDY7A"})), ENG_OK);
  const int64_t sorted = dataVersion();
  EXPECT_NE(sorted, before);
  ASSERT_EQ(Sort(0x300B, Cnd({"TCDY7A"})), ENG_OK);
  EXPECT_EQ(dataVersion(), sorted);
  ASSERT_EQ(Sort(0x300B, Cnd({"TCDY7D"})), ENG_OK);
  EXPECT_NE(dataVersion(), sorted);
  sqlite3_close(watcher);
}

// Every filter form the suite builds, on a small set of records.
TEST_F(EngineCursorTest, FiltersSelectWhileStepping) {
  auto sched = [&](const std::string& start, const std::string& end) {
    return Store(engine, db, 0x3004, Schedule("s", start, end, 0x202));
  };
  const int32_t dec = sched("20261201", "20261205");
  const int32_t decTimed = sched("20261214090000", "20261214100000");
  const int32_t jan = sched("20270102", "20270110");
  const int32_t noDate = sched("", "");
  (void)noDate;
  struct Case {
    const char* filter;
    std::vector<int32_t> ids;
  } cases[] = {
      {"((TIME ACSPeriodBegin ((>= \"20261214\"))))", {decTimed, jan}},
      {"((TIME ACSPeriodEnd ((>= \"20261206\"))))", {decTimed, jan}},
      {"((TIME ACSPeriodBegin ((<= \"20261214235959\"))) &&(TIME ACSPeriodEnd ((> \"20261214235959\"))))", {}},
      {"((TIME ACSPeriodBegin ((<= \"20261203235959\"))) &&(TIME ACSPeriodEnd ((> \"20261203235959\"))))", {dec}},
      {"((TIME ACSPeriodBegin ((>= \"20261201\") && (<= \"20261231235959\"))))", {dec, decTimed}},
      {"((TIME ACSPeriodBegin ((>= \"20270101\"))) || (TIME ACSPeriodEnd ((<= \"20261205\"))))", {dec, jan}},
  };
  ASSERT_EQ(engine.FukuroOpen(db, 0x3004), ENG_OK);
  for (const Case& c : cases) {
    ASSERT_EQ(engine.TipSearch(db, 0x3004, c.filter, 1), ENG_OK) << c.filter;
    ASSERT_EQ(engine.FukuroSeek(db, 0x3004, 0, 0, nullptr), ENG_OK);
    EXPECT_EQ(Read(0x3004), c.ids) << c.filter;
    ASSERT_EQ(engine.FukuroSeek(db, 0x3004, 0, 2, nullptr), ENG_OK);
    EXPECT_EQ(Read(0x3004, -1), std::vector<int32_t>(c.ids.rbegin(), c.ids.rend())) << c.filter;
  }
  engine.FukuroClose(db, 0x3004);

  // The same search through the schedule box and through a box of references.
  int32_t box = 0;
  ASSERT_EQ(engine.PutKFl(db, &box, "box"), ENG_OK);
  const int32_t refs[] = {jan, dec, 0};
  ASSERT_EQ(engine.PutTipToFukuro(db, box, refs), ENG_OK);
  const char* fromMid = "((TIME ACSPeriodBegin ((>= \"20261214\"))))";
  for (auto [folder, expected] : {std::pair<int32_t, std::vector<int32_t>>{0x3003, {decTimed, jan}}, {box, {jan}}}) {
    ASSERT_EQ(engine.FukuroOpen(db, folder), ENG_OK);
    ASSERT_EQ(engine.TipSearch(db, folder, fromMid, 1), ENG_OK);
    EXPECT_EQ(Read(folder), expected) << std::hex << folder;
    engine.FukuroClose(db, folder);
  }
  ASSERT_EQ(engine.FukuroOpen(db, 0x3004), ENG_OK);
  for (const char* bad : {"", "((TIME ACSPeriodBegin ((>= \"2026", "(TIME ACSNothing ((== \"1\")))", "x'; DROP"})
    EXPECT_EQ(engine.TipSearch(db, 0x3004, bad, 1), ENGERR_BADFILTER) << bad;
  EXPECT_EQ(engine.TipSearch(db, 0x3005, "(MARK ACSBit ((==\"1\")))", 1), ENGERR_NOTOPEN);
  engine.FukuroClose(db, 0x3004);
}

TEST_F(EngineCursorTest, AnotherFilterDuringAReadKeepsThePosition) {
  auto memo = [&](const std::string& day, const std::string& mark) {
    return Store(engine, db, 0x300B, CTestRecord().Kind(0x501).Text("TCDY", day).Text("MARK", mark).Stamp());
  };
  const int32_t m4 = memo("20260104000000", "1");
  const int32_t m3 = memo("20260103000000", "0");
  const int32_t m2 = memo("20260102000000", "1");
  const int32_t m1 = memo("20260101000000", "0");
  ASSERT_EQ(engine.FukuroOpen(db, 0x300B), ENG_OK);
  ASSERT_EQ(engine.TipSearch(db, 0x300B, "(MARK ACSBit ((==\"1\")))", 1), ENG_OK);
  int32_t id = 0;
  TIPRECORD r = nullptr;
  ASSERT_EQ(engine.ReadTip(db, 0x300B, 1, &id, &r), ENG_OK);
  engine.ReleaseTip(db, r);
  EXPECT_EQ(id, m4);
  ASSERT_EQ(engine.TipSearch(db, 0x300B, "(MARK ACSBit ((==\"0\")))", 1), ENG_OK);
  EXPECT_EQ(Read(0x300B), (std::vector<int32_t>{m3, m1}));
  ASSERT_EQ(engine.TipSearch(db, 0x300B, "(TCDY ACSStringBinary ((>=\"20260102000000\")))", 1), ENG_OK);
  EXPECT_EQ(Read(0x300B, -1), (std::vector<int32_t>{m2, m3, m4}));
  engine.FukuroClose(db, 0x300B);
}

TEST_F(EngineCursorTest, LayoutAndSynchronisationAnswerNo) {
  EXPECT_FALSE(engine.IsSummaryLayout());
  EXPECT_FALSE(engine.IsSyncFukuro(db));
}

}  // namespace
