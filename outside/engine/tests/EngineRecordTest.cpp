// Records: ids, verbatim storage, the last-modified stamp, storage folders,
// references and the derived boxes.
#include "ClockScope.h"
#include "EngineStatus.h"
#include "EngineTestRecord.h"
#include "Sql.h"
#include "ULDAEngine.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Drives the record calls of CULDAEngine and checks the results by reading back. gtest builds a
// new fixture for each test, so engine and db are not carried from one test to the next. Most
// tests build slots with CTestRecord or Schedule, write them with Store or PutTip, then look
// through ReadById, InFolder or GetFukuroSize. StoredStamp goes round the engine and reads the
// file over its own SQLite connection. The last test makes statements fail through SqlFaults and
// clears it around each call.
class EngineRecordTest : public ::testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so the tests can rely on db being a
  // created database.
  void SetUp() override { ASSERT_EQ(engine.Create("db", &db), ENG_OK); }
  // A status other than ENG_OK counts as "not in the folder", so false does not tell an absent
  // record from a failed read. Folder 0 asks by id alone. A record that was got must be released,
  // which is why this does not simply compare the status.
  bool InFolder(int32_t folder, int32_t id) {
    TIPRECORD r = nullptr;
    if (engine.GetTip(db, folder, id, &r) != ENG_OK) return false;
    engine.ReleaseTip(db, r);
    return true;
  }
  CULDAEngine engine;
  int32_t db = 0;
};

TEST_F(EngineRecordTest, IdsAreNonzeroUniqueAndNeverReused) {
  int32_t second = 0;
  ASSERT_EQ(engine.Create("other", &second), ENG_OK);
  EXPECT_NE(db, 0);
  EXPECT_NE(second, db);

  const int32_t a = Store(engine, db, 0x300B, CTestRecord().Kind(0x501).Text("MEMO", "a"));
  const int32_t b = Store(engine, db, 0x300B, CTestRecord().Kind(0x501).Text("MEMO", "b"));
  ASSERT_GT(a, 0);
  ASSERT_GT(b, a);
  // Id lists carry no length: a 0 ends them, which works because 0 is not a record's id.
  const int32_t gone[] = {b, 0};
  ASSERT_EQ(engine.RemoveTip(db, 0x300B, gone), ENG_OK);
  const int32_t c = Store(engine, db, 0x300B, CTestRecord().Kind(0x501).Text("MEMO", "c"));
  // b was the highest id when it was removed, so numbering from the highest record still there
  // would hand out b again. Only a number kept past the removal passes.
  EXPECT_GT(c, b);
  // Text() appends a zero byte to the value, so the expected string needs its explicit length of
  // 2; built from the bare literal it would stop after the "a".
  EXPECT_EQ(ValueOf(*ReadById(engine, db, a), "MEMO"), std::string("a\0", 2));  // folder 0: by id alone
  EXPECT_FALSE(ReadById(engine, db, b));
}

TEST_F(EngineRecordTest, SystemFoldersExistAndMadeFoldersStayOutOfTheirRange) {
  const int32_t* ids = nullptr;
  ASSERT_EQ(engine.GetAllFukuroID(db, &ids), ENG_OK);
  std::vector<int32_t> all;
  for (size_t i = 0; ids[i]; ++i) all.push_back(ids[i]);
  for (int32_t f : {0x3000, 0x3003, 0x3005, 0x300A, 0x3014, 0x3016, 0x3018})
    EXPECT_NE(std::find(all.begin(), all.end(), f), all.end()) << std::hex << f;
  int32_t made = 0, box = 0;
  ASSERT_EQ(engine.FukuroCreate(db, &made, "cabinet", 0), ENG_OK);
  ASSERT_EQ(engine.PutKFl(db, &box, "box"), ENG_OK);
  // Both ends count as reserved: 0x3000 and 0x3018 themselves may not be given to a made folder
  // either.
  for (int32_t f : {made, box}) EXPECT_TRUE(f < 0x3000 || f > 0x3018) << f;
  EXPECT_NE(made, box);
  std::string name;
  ASSERT_EQ(engine.GetFukuroName(db, box, name), ENG_OK);
  EXPECT_EQ(name, "box");
}

TEST_F(EngineRecordTest, SlotsComeBackVerbatimAndContiguous) {
  CTestRecord r;
  // The lengths are given explicitly because these values hold zero bytes, at which a plain
  // literal would be cut off. The 65535 bytes of LONG are the most that the 16-bit length of a
  // TIPFIELD can say.
  r.Add("@CNT", std::string("\x01\x00\x00\x00", 4), 0xA, std::nullopt)  // cabinet slot: null label
      .Add("EMPT", std::string("x\0", 2), 1, std::string())              // empty label stays empty
      .Add("BIN_", std::string("\0\x81\x5C\0\xFF", 5), 0x4005)
      .Add("LONG", std::string(65535, '\x5C'), 0xA)
      .Add("NONE", "", 9);
  int32_t id = 0;
  ASSERT_EQ(engine.PutTip(db, 0x3011, &id, r.Fields()), ENG_OK);  // no kind slot: a cabinet record
  TIPRECORD got = nullptr;
  ASSERT_EQ(engine.GetTip(db, 0x3011, id, &got), ENG_OK);
  EXPECT_EQ(FromEngine(got), r.Stored());
  // The pointers must step through one unbroken array of TIPFIELD. The condition looks one ahead
  // so that the last slot is not compared with the terminating null; it needs a record of at least
  // one slot.
  for (size_t i = 0; got[i + 1]; ++i) EXPECT_EQ(got[i] + 1, got[i + 1]) << "slot " << i;
  EXPECT_EQ(engine.ReleaseTip(db, got), ENG_OK);
  EXPECT_EQ(engine.ReleaseTip(db, got), ENGERR_BADARG);  // released once only
}

TEST_F(EngineRecordTest, BadWritesAreRefusedAndChangeNothing) {
  CTestRecord good = Schedule("x", "20260101", "20260101");
  CTestRecord badCode;
  badCode.Add("TOOLONG", "v");
  // Each row spoils one thing, so the status can be traced to it. Calling Fields() on good
  // repeatedly is fine for the earlier rows: it refills vectors of unchanged size, which keep
  // their storage, so the pointers taken before still hold.
  struct Case {
    int32_t db, folder, id;
    TIPFIELD* const* fields;
    int32_t status;
  } cases[] = {
      {db + 100, 0x3005, 0, good.Fields(), ENGERR_NODB},
      {db, 0x7777, 0, good.Fields(), ENGERR_NOFOLDER},
      {db, 0, 0, good.Fields(), ENGERR_BADARG},  // a new record needs a folder
      {db, 0x3005, 99, good.Fields(), ENGERR_NOTIP},
      {db, 0x3005, 0, badCode.Fields(), ENGERR_BADARG},
      {db, 0x3005, 0, nullptr, ENGERR_BADARG},
  };
  for (const Case& c : cases) {
    // PutTip takes the id by pointer: 0 asks for a new record, another value names the one to
    // overwrite. The copy is needed because c is const.
    int32_t id = c.id;
    EXPECT_EQ(engine.PutTip(c.db, c.folder, &id, c.fields), c.status);
  }
  // Starting from -1 shows up a call that reports success without setting the size.
  int32_t n = -1;
  ASSERT_EQ(engine.GetFukuroSize(db, 0x3005, &n), ENG_OK);
  EXPECT_EQ(n, 0);
}

TEST_F(EngineRecordTest, LastModifiedStampMovesForwardOnEveryWrite) {
  CTestRecord r = Schedule("x", "20260101", "20260101");
  r.Stamp("29991231235958");  // a stamp ahead of the clock: the engine still goes past it
  int32_t id = 0;
  ASSERT_EQ(engine.PutTip(db, 0x3005, &id, r.Fields()), ENG_OK);
  const std::string first = ValueOf(*ReadById(engine, db, id), "LMTM");
  // Fourteen digits and the closing zero byte. The fixed width is what lets plain string
  // comparison stand for comparison in time.
  ASSERT_EQ(first.size(), 15u);
  std::string previous = first;
  for (int i = 0; i < 3; ++i) {  // several writes inside one second
    // The record is written back with the stamp just read, so the engine has to go past its own
    // last value. Three steps on from 23:59:58 on the last day of 2999 do not fit before midnight,
    // so the carry into the next year is met as well, and the width must survive it.
    CTestRecord again(*ReadById(engine, db, id));
    ASSERT_EQ(engine.PutTip(db, 0x3005, &id, again.Fields()), ENG_OK);
    const std::string now = ValueOf(*ReadById(engine, db, id), "LMTM");
    ASSERT_EQ(now.size(), 15u);
    EXPECT_GT(now, previous);
    previous = now;
  }
  int32_t copy = 0;
  ASSERT_EQ(engine.DupTip(db, 0x3005, &copy, id), ENG_OK);
  const std::string copied = ValueOf(*ReadById(engine, db, copy), "LMTM");
  EXPECT_EQ(copied.size(), 15u);
  // A string that begins with "2999" and goes on sorts after "2999" alone, so this holds only for
  // a stamp of an earlier year.
  EXPECT_LT(copied, "2999");  // fresh, not the original's

  // A record without the slot gets none.
  const int32_t plain = Store(engine, db, 0x300B, CTestRecord().Kind(0x501).Text("MEMO", "m"));
  EXPECT_EQ(FindSlot(*ReadById(engine, db, plain), "LMTM"), nullptr);
}

// A record's stored LMTM as another connection reads it from the file.
std::string StoredStamp(CULDAEngine& engine, int32_t db, int32_t id) {
  std::string file, stamp;
  // The marker text makes a missing path stand out in a failed comparison; the later failures all
  // return an empty string.
  if (!engine.GetDBLocation(db, 1, file)) return "no file";
  sqlite3* conn = nullptr;
  // SQLite usually hands out a connection even when opening fails, so the close below is done in
  // either case. Being a second connection, it sees only what the engine has committed.
  if (sqlite3_open_v2(file.c_str(), &conn, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(conn, "SELECT body FROM records WHERE id = ?", -1, &st, nullptr) == SQLITE_OK) {
      sqlite3_bind_int(st, 1, id);
      if (sqlite3_step(st) == SQLITE_ROW) {
        // The blob's memory belongs to the statement and goes when that is finalized, so the bytes
        // are copied out first.
        const std::string body(static_cast<const char*>(sqlite3_column_blob(st, 0)),
                               static_cast<size_t>(sqlite3_column_bytes(st, 0)));
        if (auto value = EncodedValue(body, "LMTM")) stamp = std::string(*value);
      }
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(conn);
  return stamp;
}

TEST_F(EngineRecordTest, StampIsTheWallClockOfTheUsersZone) {
  // The offset in a POSIX zone string counts westward, so "JST-9" is nine hours ahead of UTC and
  // 12:00 becomes 21:00. Sydney has summer time in January, eleven hours ahead, which turns 12:00
  // into 23:00.
  const struct {
    const char* zone;
    int64_t now;
    const char* stamp;
  } cases[] = {
      {"Europe/Berlin", 1784116800, "20260715140000"},  // 2026-07-15 12:00 UTC, summer time
      {"Europe/Berlin", 1768478400, "20260115130000"},  // 2026-01-15 12:00 UTC, winter time
      {"Australia/Sydney", 1768478400, "20260115230000"},
      {"JST-9", 1784116800, "20260715210000"},
      {"UTC0", 1784116800, "20260715120000"},
  };
  for (const auto& c : cases) {
    korvtest::CClockScope clock(c.zone, c.now);
    // Schedule stamps its record in the year 2000, behind every clock in the table, and each round
    // makes a new record. The stored stamp is therefore the clock's own reading and not a step
    // past an older one.
    const int32_t id = Store(engine, db, 0x3005, Schedule("x", "20260101", "20260101"));
    EXPECT_EQ(StoredStamp(engine, db, id), c.stamp + std::string(1, '\0')) << c.zone;
  }
}

TEST_F(EngineRecordTest, StampGoesForwardWhenTheWallClockRepeatsAnHour) {
  int32_t id = 0;
  {
    // The block ends this clock before the second one is set.
    korvtest::CClockScope clock("Europe/Berlin", 1792888200);  // 02:30 summer time, 25 October 2026
    id = Store(engine, db, 0x3005, Schedule("x", "20260101", "20260101"));
    EXPECT_EQ(StoredStamp(engine, db, id), std::string("20261025023000\0", 15));
  }
  korvtest::CClockScope clock("Europe/Berlin", 1792891200);  // 02:20 winter time, 50 minutes later
  CTestRecord again(*ReadById(engine, db, id));
  ASSERT_EQ(engine.PutTip(db, 0x3005, &id, again.Fields()), ENG_OK);
  // The clock alone would give 20261025022000, which sorts before the stored 20261025023000. The
  // engine goes one second past the stored stamp instead, hence 023001.
  EXPECT_EQ(StoredStamp(engine, db, id), std::string("20261025023001\0", 15));
}

TEST_F(EngineRecordTest, WritesInPlaceThroughStorageOrReferenceFolder) {
  int32_t box = 0;
  ASSERT_EQ(engine.PutKFl(db, &box, "box"), ENG_OK);
  const int32_t id = Store(engine, db, 0x300C, CTestRecord().Kind(0x300).Text("MEMO", "act").Stamp());
  const int32_t ids[] = {id, 0};
  ASSERT_EQ(engine.PutTipToFukuro(db, box, ids), ENG_OK);
  ASSERT_EQ(engine.PutTipToFukuro(db, box, ids), ENG_OK);  // twice: still one reference
  int32_t n = 0;
  ASSERT_EQ(engine.GetFukuroSize(db, box, &n), ENG_OK);
  EXPECT_EQ(n, 1);

  CTestRecord changed = CTestRecord().Kind(0x300).Text("MEMO", "through box").Stamp();
  int32_t inPlace = id;
  ASSERT_EQ(engine.PutTip(db, box, &inPlace, changed.Fields()), ENG_OK);
  EXPECT_EQ(inPlace, id);
  // Read through the storage folder to show that the box refers to the one record and has no copy
  // of its own. The length 12 is eleven letters and the zero byte.
  EXPECT_EQ(ValueOf(*ReadById(engine, db, id, 0x300C), "MEMO"), std::string("through box\0", 12));
  int32_t elsewhere = id;
  // Writing by id does not move a record or add it to a folder: one that does not hold it refuses.
  EXPECT_EQ(engine.PutTip(db, 0x300B, &elsewhere, changed.Fields()), ENGERR_NOTIP);
  EXPECT_FALSE(InFolder(0x300B, id));

  ASSERT_EQ(engine.RemoveTipFromFukuro(db, box, ids), ENG_OK);
  EXPECT_EQ(engine.RemoveTipFromFukuro(db, box, ids), ENG_OK);  // not a member: no error
  EXPECT_FALSE(InFolder(box, id));
  EXPECT_TRUE(InFolder(0x300C, id));
}

TEST_F(EngineRecordTest, RemoveTipDeletesFromEveryFolderAndUndoBringsItBack) {
  int32_t box = 0;
  ASSERT_EQ(engine.PutKFl(db, &box, "box"), ENG_OK);
  const int32_t id = Store(engine, db, 0x3005, Schedule("x", "20260101", "20260101"));
  const int32_t ids[] = {id, 0};
  ASSERT_EQ(engine.PutTipToFukuro(db, box, ids), ENG_OK);
  ASSERT_EQ(engine.RemoveTip(db, 0x3005, ids), ENG_OK);
  for (int32_t f : {0, 0x3005, 0x3003, box}) EXPECT_FALSE(InFolder(f, id)) << f;
  EXPECT_EQ(engine.RemoveTip(db, 0x3005, ids), ENGERR_NOTIP);

  // The undo needs only the id: the storage folder, the derived box and the reference in the made
  // box all come back with it.
  ASSERT_EQ(engine.UndoTip(db, ids), ENG_OK);
  for (int32_t f : {0x3005, 0x3003, box}) EXPECT_TRUE(InFolder(f, id)) << f;
  // The record has left the trash with the first undo, so there is nothing to bring back a second
  // time.
  EXPECT_EQ(engine.UndoTip(db, ids), ENGERR_NOTIP);
}

// A removal names the folder it removes from: a record that folder holds
// (stored there, in its derived box, or referred to) goes whole, from every
// folder; one it does not hold refuses the whole call, and nothing goes.
// Folder 0 removes wherever a record is.
TEST_F(EngineRecordTest, RemoveTipRemovesOnlyWhatTheFolderHolds) {
  int32_t box = 0;
  ASSERT_EQ(engine.PutKFl(db, &box, "box"), ENG_OK);
  const int32_t schedule = Store(engine, db, 0x3005, Schedule("x", "20260101", "20260101"));
  const int32_t memo = Store(engine, db, 0x300B, CTestRecord().Kind(0x501).Text("MEMO", "m"));
  const int32_t both[] = {schedule, 0};
  ASSERT_EQ(engine.PutTipToFukuro(db, box, both), ENG_OK);
  const struct {
    const char* name;
    int32_t folder;
    std::vector<int32_t> ids;
    int32_t status;
  } cases[] = {
      {"a schedule through its own folder", 0x3005, {schedule}, ENG_OK},
      {"a schedule through its derived box", 0x3003, {schedule}, ENG_OK},
      {"a schedule through a box that refers to it", box, {schedule}, ENG_OK},
      {"a schedule and a memo through the memo's folder", 0x300B, {memo, schedule}, ENGERR_NOTIP},
      {"a memo through the schedule's folder", 0x3005, {memo}, ENGERR_NOTIP},
      {"a memo through a box that does not refer to it", box, {memo}, ENGERR_NOTIP},
      {"both through folder 0", 0, {schedule, memo}, ENG_OK},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int32_t> list = c.ids;
    list.push_back(0);
    EXPECT_EQ(engine.RemoveTip(db, c.folder, list.data()), c.status);
    // In the mixed list the memo is held by the named folder and comes first, yet it must still be
    // there: the refusal covers the whole call.
    for (int32_t id : c.ids) EXPECT_EQ(InFolder(0, id), c.status != ENG_OK) << id;
    // Back as it was for the next case.
    for (int32_t id : c.ids) {
      const int32_t one[] = {id, 0};
      // Only what was really removed is undone, since UndoTip answers ENGERR_NOTIP for a record
      // that is not in the trash.
      if (!InFolder(0, id)) {
        ASSERT_EQ(engine.UndoTip(db, one), ENG_OK);
      }
    }
    // Later rows remove the schedule through this box, or expect the memo to be the only one
    // missing from it, so the undo must have restored the reference too.
    ASSERT_TRUE(InFolder(box, schedule));
  }
}

// A removal of many records tells how far it has come, takes a record named
// twice once, and leaves each one in the trash with the folders that held
// it; a list naming a record that is not there removes nothing.
TEST_F(EngineRecordTest, RemovingManyTellsHowFarItHasComeAndTakesEachOnce) {
  int32_t box = 0;
  ASSERT_EQ(engine.PutKFl(db, &box, "box"), ENG_OK);
  std::vector<int32_t> ids;
  ASSERT_EQ(engine.FukuroLockOpen(db, 0x3005), ENG_OK);
  for (int i = 0; i < 2500; ++i) ids.push_back(Store(engine, db, 0x3005, Schedule("x", "20260101", "20260101")));
  ASSERT_EQ(engine.FukuroClose(db, 0x3005), ENG_OK);
  // Store gives 0 on failure, and a 0 among the ids would also end the list for RemoveTip too
  // early.
  ASSERT_EQ(std::count(ids.begin(), ids.end(), 0), 0);
  // One from the first 1024 entries and one from the second, so that references are followed in
  // more than one stretch of the removal.
  const int32_t referenced[] = {ids[7], ids[2000], 0};
  ASSERT_EQ(engine.PutTipToFukuro(db, box, referenced), ENG_OK);

  using CHeard = std::vector<std::pair<int64_t, int64_t>>;
  CHeard heard;
  const auto listen = [&heard](int64_t done, int64_t total) { heard.emplace_back(done, total); };
  std::vector<int32_t> all = ids;
  all.push_back(ids[7]);  // named twice
  all.push_back(0);
  ASSERT_EQ(engine.RemoveTip(db, 0x3005, all.data(), listen), ENG_OK);
  // The total counts the entries of the list, not distinct records: 2500 and the repeated one make
  // 2501. Progress is told after every 1024 entries and at the end, where the last stretch is 2501
  // - 2048 = 453.
  EXPECT_EQ(heard, (CHeard{{1024, 2501}, {2048, 2501}, {2501, 2501}}));
  for (int32_t f : {0x3005, 0x3003, box}) {
    int32_t n = -1;
    ASSERT_EQ(engine.GetFukuroSize(db, f, &n), ENG_OK);
    EXPECT_EQ(n, 0) << f;
  }

  const int32_t back[] = {ids[2000], 0};
  ASSERT_EQ(engine.UndoTip(db, back), ENG_OK);
  for (int32_t f : {0x3005, 0x3003, box}) EXPECT_TRUE(InFolder(f, ids[2000])) << f;
  heard.clear();
  // ids[2000] was brought back and ids[5] is still in the trash. The one that exists stands first,
  // so removing while checking would lose it.
  const int32_t missing[] = {ids[2000], ids[5], 0};
  EXPECT_EQ(engine.RemoveTip(db, 0x3005, missing, listen), ENGERR_NOTIP);
  EXPECT_TRUE(heard.empty());
  for (int32_t f : {0x3005, 0x3003, box}) EXPECT_TRUE(InFolder(f, ids[2000])) << f;
}

TEST_F(EngineRecordTest, DeletingAFolderKeepsOtherMemberships) {
  int32_t box = 0;
  ASSERT_EQ(engine.PutKFl(db, &box, "box"), ENG_OK);
  const int32_t referenced = Store(engine, db, 0x300C, CTestRecord().Kind(0x300).Stamp());
  const int32_t storedInBox = Store(engine, db, box, CTestRecord().Kind(0x300).Stamp());
  const int32_t ids[] = {referenced, 0};
  ASSERT_EQ(engine.PutTipToFukuro(db, box, ids), ENG_OK);
  ASSERT_EQ(engine.FukuroDelete(db, box), ENG_OK);
  EXPECT_TRUE(InFolder(0x300C, referenced));
  EXPECT_FALSE(ReadById(engine, db, storedInBox));  // held nowhere else
  // The deleted record had the highest id so far, so a larger one shows that deleting a folder
  // does not free the ids of its records.
  EXPECT_GT(Store(engine, db, 0x300C, CTestRecord().Kind(0x300).Stamp()), storedInBox);  // its id stays used
  int32_t n = 0;
  EXPECT_EQ(engine.GetFukuroSize(db, box, &n), ENGERR_NOFOLDER);
  EXPECT_EQ(engine.FukuroDelete(db, 0x3005), ENGERR_BADARG);  // system folders stay
}

TEST_F(EngineRecordTest, DerivedBoxesHoldWhatIsStoredInTheirFolders) {
  struct Case {
    int32_t storage, box;
    uint16_t kind;
  } cases[] = {{0x3005, 0x3003, 0x201}, {0x3004, 0x3003, 0x202}, {0x300A, 0x3009, 0x401}};
  for (const Case& c : cases) {
    // Only the storage folder is named; no reference is put into the box, so its membership must
    // follow from where the record is stored.
    const int32_t id = Store(engine, db, c.storage, Schedule("x", "20260101", "20260102", c.kind));
    ASSERT_GT(id, 0);
    EXPECT_TRUE(InFolder(c.box, id)) << std::hex << c.storage;
    int32_t copy = 0;
    ASSERT_EQ(engine.DupTip(db, c.storage, &copy, id), ENG_OK);
    EXPECT_TRUE(InFolder(c.storage, copy));
    EXPECT_TRUE(InFolder(c.box, copy));
  }
  const int32_t memo = Store(engine, db, 0x300B, CTestRecord().Kind(0x501).Stamp());
  for (int32_t box : {0x3003, 0x3009}) EXPECT_FALSE(InFolder(box, memo));
}

TEST_F(EngineRecordTest, DupTipThroughABoxCopiesIntoStorageAndTheBox) {
  int32_t box = 0;
  ASSERT_EQ(engine.PutKFl(db, &box, "box"), ENG_OK);
  const int32_t id = Store(engine, db, 0x300B, CTestRecord().Kind(0x501).Text("MEMO", "m").Stamp());
  const int32_t ids[] = {id, 0};
  ASSERT_EQ(engine.PutTipToFukuro(db, box, ids), ENG_OK);
  int32_t copy = 0;
  ASSERT_EQ(engine.DupTip(db, box, &copy, id), ENG_OK);
  EXPECT_TRUE(InFolder(box, copy));
  EXPECT_TRUE(InFolder(0x300B, copy));
  // The refusal must also reset the id: copy still holds the first duplicate's id here, and a
  // caller could take that for a new record.
  EXPECT_EQ(engine.DupTip(db, 0x300C, &copy, id), ENGERR_NOTIP);
  EXPECT_EQ(copy, 0);
}

}  // namespace

namespace {

// Which of many ids are stored, in one pass: the removed, the never made, 0 and repeats answered right, far
// more ids than one statement takes, and a read that fails is no answer.
TEST_F(EngineRecordTest, FindTipsTellsWhichOfManyIdsAreStored) {
  std::vector<int32_t> stored, asked;
  for (int i = 0; i < 150; ++i)
    stored.push_back(Store(engine, db, i % 2 ? 0x300B : 0x3005, CTestRecord().Kind(0x501).Text("MEMO", "m")));
  // Index 3 is odd and 140 even, so one record lies in 0x300B and the other in 0x3005; folder 0
  // removes both in one call.
  const int32_t removed[] = {stored[3], stored[140], 0};
  ASSERT_EQ(engine.RemoveTip(db, 0, removed), ENG_OK);
  for (auto it = stored.rbegin(); it != stored.rend(); ++it) asked.push_back(*it);  // not in id order
  asked.push_back(stored[7]);          // asked twice
  asked.push_back(0);                  // no record
  // Ids only grow, so the last stored one is the highest and fifty past it has not been given out.
  asked.push_back(stored.back() + 50); // never made
  std::vector<int32_t> expected = stored;
  // The higher index goes first: erasing index 3 before it would move the other one to 139. What
  // remains is in ascending id order, although the ids were asked for in descending order.
  expected.erase(expected.begin() + 140);
  expected.erase(expected.begin() + 3);

  // The entry put in beforehand shows that the answer replaces the vector's contents and is not
  // appended to them.
  std::vector<int32_t> found{42};
  ASSERT_EQ(engine.FindTips(db, asked, &found), ENG_OK);
  EXPECT_EQ(found, expected);
  ASSERT_EQ(engine.FindTips(db, {}, &found), ENG_OK);
  EXPECT_TRUE(found.empty());

  found = {42};
  EXPECT_EQ(engine.FindTips(db + 99, asked, &found), ENGERR_NODB);
  EXPECT_TRUE(found.empty());
  // A statement failing anywhere: the whole answer, or none and the failure.
  SqlFaults::Clear();
  ASSERT_EQ(engine.FindTips(db, asked, &found), ENG_OK);
  // A run without faults gives the number of statements, and the loop then fails each of them in
  // turn.
  const int64_t statements = SqlFaults::Statements();
  int failures = 0;
  for (int64_t n = 1; n <= statements; ++n) {
    SqlFaults::Clear();
    SqlFaults::FailStatement(n);
    found = {42};
    const int32_t status = engine.FindTips(db, asked, &found);
    SqlFaults::Clear();
    // Success is allowed despite the fault, but then the answer must be complete; a shortened list
    // with ENG_OK is what this catches.
    if (status == ENG_OK) {
      EXPECT_EQ(found, expected) << n;
    } else {
      ++failures;
      EXPECT_TRUE(found.empty()) << n;
    }
  }
  // Without at least one failed call, the loop would have shown nothing about failures.
  EXPECT_GT(failures, 0);
  EXPECT_EQ(engine.FindTips(db, asked, nullptr), ENGERR_BADARG);
}

}  // namespace
