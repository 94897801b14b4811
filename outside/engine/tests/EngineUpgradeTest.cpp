// A database written before folder orders were kept in the file (schema 1;
// tests/data/schema1.udb was written by the engine of that time) is
// upgraded once, with progress, whole or not at all, and reads as it did
// (the schedule box in its start order); while it cannot be upgraded it is
// read as it is.
//
// The fixture's records, in the order they were written (ids 1 to 15):
//   1 "late"  0x3005 20260105090000-20260105100000 (its alarm on: in 0x3016)
//   2 "no end" 0x3005 from 20260103, no end
//   3 "early" 0x3005 20260101-20260101
//   4 "no time" 0x3005 with an empty period
//   5 "timed, no end" 0x3005 from 20260102180000
//   6 "trip" 0x3004 20251230-20260104
//   7, 8 memos of 20260101 and 20260102
//   9, 10, 11 addresses read さ, ｶﾞ and abc
//   12, 13, 14 action items due 20260110 (priority 2), 20260105 (1), none (3);
//      the action folder sorted by due day, then priority
//   the box 0x00100000 referring to 1, 8 and 3, sorted by start
//   15 removed from 0x3005 (in the trash)
#include "EngineStatus.h"
#include "EngineTestRecord.h"
#include "Sql.h"
#include "ULDAEngine.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int32_t kBox = 0x00100000;

class EngineUpgradeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A listed database whose file is the fixture.
    {
      CULDAEngine maker;
      ASSERT_EQ(maker.Create("old", &db), ENG_OK);
      ASSERT_TRUE(maker.GetDBLocation(db, 1, path));
    }
    std::filesystem::copy_file(std::string(KORV_TEST_DATA_DIR) + "/schema1.udb", path,
                               std::filesystem::copy_options::overwrite_existing);
    for (const char* journal : {"-wal", "-shm"}) std::filesystem::remove(path + journal);
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  }
  void TearDown() override {
    SqlFaults::Clear();
    CSqlConnection::SetBusyTimeout(5000);
  }

  static std::vector<int32_t> Read(CULDAEngine& engine, int32_t db, int32_t folder, const char* filter = nullptr) {
    EXPECT_EQ(engine.FukuroOpen(db, folder), ENG_OK);
    if (filter) {
      EXPECT_EQ(engine.TipSearch(db, folder, filter, 1), ENG_OK);
    }
    auto ids = ReadAll(engine, db, folder);
    engine.FukuroClose(db, folder);
    return ids;
  }

  // What the fixture reads as, in every folder's order.
  void ExpectTheFixturesOrders(CULDAEngine& engine) {
    EXPECT_EQ(Read(engine, db, 0x3005), (std::vector<int32_t>{4, 3, 5, 2, 1}));
    EXPECT_EQ(Read(engine, db, 0x3003), (std::vector<int32_t>{4, 6, 3, 5, 2, 1}));
    EXPECT_EQ(Read(engine, db, 0x300B), (std::vector<int32_t>{8, 7}));
    EXPECT_EQ(Read(engine, db, 0x3009), (std::vector<int32_t>{11, 10, 9}));
    EXPECT_EQ(Read(engine, db, 0x300A), (std::vector<int32_t>{9, 10, 11}));
    EXPECT_EQ(Read(engine, db, 0x300C), (std::vector<int32_t>{14, 13, 12}));
    EXPECT_EQ(Read(engine, db, kBox), (std::vector<int32_t>{8, 3, 1}));
    EXPECT_EQ(Read(engine, db, 0x3016), (std::vector<int32_t>{1}));
    // A schedule without an end ends on its start.
    EXPECT_EQ(Read(engine, db, 0x3003, R"(((TIME ACSPeriodEnd ((>= "20260103")))))"),
              (std::vector<int32_t>{6, 2, 1}));
    int32_t size = -1;
    EXPECT_EQ(engine.GetFukuroSize(db, 0x3003, &size), ENG_OK);
    EXPECT_EQ(size, 6);
    // The middle of the start order by position.
    EXPECT_EQ(engine.FukuroOpen(db, 0x3005), ENG_OK);
    int32_t reached = 0, id = 0;
    TIPRECORD r = nullptr;
    EXPECT_EQ(engine.FukuroSeek(db, 0x3005, 2, 0, &reached), ENG_OK);
    EXPECT_EQ(engine.ReadTip(db, 0x3005, 1, &id, &r), ENG_OK);
    if (r) engine.ReleaseTip(db, r);
    EXPECT_EQ(id, 5);
    engine.FukuroClose(db, 0x3005);
  }

  bool Needs(CULDAEngine& engine) {
    bool needed = false;
    EXPECT_EQ(engine.NeedsUpgrade(db, &needed), ENG_OK);
    return needed;
  }

  int32_t db = 0;
  std::string path;
};

TEST_F(EngineUpgradeTest, UpgradesOnceWithProgressAndReadsAsBefore) {
  CULDAEngine engine;
  ASSERT_TRUE(Needs(engine));
  std::vector<std::pair<int64_t, int64_t>> told;
  ASSERT_EQ(engine.UpgradeDatabase(db, [&](int64_t done, int64_t total) { told.emplace_back(done, total); }), ENG_OK);
  ASSERT_FALSE(told.empty());
  for (size_t i = 0; i < told.size(); ++i) {
    EXPECT_LE(told[i].first, told[i].second);
    if (i > 0) {
      EXPECT_GE(told[i].first, told[i - 1].first);
    }
  }
  EXPECT_EQ(told.back().first, told.back().second);
  EXPECT_GT(told.back().second, 14);
  EXPECT_FALSE(Needs(engine));
  ExpectTheFixturesOrders(engine);

  // Another instance reads it as upgraded; the record in the trash comes
  // back in its place; writes keep the orders.
  CULDAEngine other;
  EXPECT_FALSE(Needs(other));
  const int32_t removed[] = {15, 0};
  ASSERT_EQ(other.UndoTip(db, removed), ENG_OK);
  EXPECT_EQ(Read(other, db, 0x3005), (std::vector<int32_t>{4, 3, 5, 2, 15, 1}));
  EXPECT_EQ(Read(engine, db, 0x3005), (std::vector<int32_t>{4, 3, 5, 2, 15, 1}));
  const int32_t added = Store(other, db, 0x3005, Schedule("new", "20251231", ""));
  EXPECT_EQ(Read(engine, db, 0x3005), (std::vector<int32_t>{4, added, 3, 5, 2, 15, 1}));
  // Upgrading again is nothing to do.
  told.clear();
  EXPECT_EQ(engine.UpgradeDatabase(db, [&](int64_t done, int64_t total) { told.emplace_back(done, total); }), ENG_OK);
  EXPECT_TRUE(told.empty());
}

// The first use upgrades it (no one asked first). Whole or not at all: an
// upgrade failing at any of its statements leaves the file as it was, read
// as before, and the next one goes through.
TEST_F(EngineUpgradeTest, AFailedUpgradeLeavesTheFileReadableAndTheNextOneWorks) {
  for (int64_t n = 1;; ++n) {
    SCOPED_TRACE(n);
    ASSERT_LT(n, 2000) << "no end to the statements";
    CULDAEngine engine;
    ASSERT_TRUE(Needs(engine));
    SqlFaults::Clear();
    SqlFaults::FailStatement(n);
    const int32_t status = engine.UpgradeDatabase(db, {});
    const bool reached = SqlFaults::Statements() >= n;
    SqlFaults::Clear();
    if (!reached) {
      ASSERT_EQ(status, ENG_OK);
      break;
    }
    EXPECT_NE(status, ENG_OK);
    EXPECT_TRUE(Needs(engine));
    if (n % 16 == 1) ExpectTheFixturesOrders(engine);  // read as it is
    if (HasFailure()) return;
  }
  CULDAEngine reader;
  EXPECT_FALSE(Needs(reader));
  ExpectTheFixturesOrders(reader);
}

// While another program holds the file's write lock the upgrade cannot run:
// the file is read as it is, each folder's order made in memory, and is
// upgraded at the next chance.
TEST_F(EngineUpgradeTest, WhileItCannotBeUpgradedItIsReadAsItIs) {
  CSqlConnection::SetBusyTimeout(50);
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &holder, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "PRAGMA journal_mode=WAL; BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    CULDAEngine engine;
    ExpectTheFixturesOrders(engine);
    EXPECT_TRUE(Needs(engine));
  }
  sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  CULDAEngine engine;
  int32_t size = -1;
  ASSERT_EQ(engine.GetFukuroSize(db, 0x3005, &size), ENG_OK);  // its first use
  EXPECT_FALSE(Needs(engine));
  ExpectTheFixturesOrders(engine);
}

// A file whose pages are damaged where the upgrade reads them is told as
// damaged, not as a disk that cannot be written: it is read as it is, as
// far as it can be, and the user is sent to the backup.
TEST_F(EngineUpgradeTest, ADamagedFileIsToldAsDamaged) {
  int64_t root = 0, pageSize = 0;
  {
    sqlite3* look = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &look, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(look, "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_schema"
                                       " WHERE name='records'", -1, &st, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    root = sqlite3_column_int64(st, 0);
    pageSize = sqlite3_column_int64(st, 1);
    sqlite3_finalize(st);
    sqlite3_close(look);
  }
  ASSERT_GT(root, 1);
  {
    // The records' page: its kind byte and cell count made nonsense.
    std::FILE* file = std::fopen(path.c_str(), "r+b");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fseek(file, static_cast<long>((root - 1) * pageSize), SEEK_SET), 0);
    const unsigned char garbage[] = {0x07, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    ASSERT_EQ(std::fwrite(garbage, 1, sizeof garbage, file), sizeof garbage);
    std::fclose(file);
  }
  CULDAEngine engine;
  ASSERT_TRUE(Needs(engine));
  EXPECT_EQ(engine.UpgradeDatabase(db, {}), ENGERR_CORRUPT);
  EXPECT_TRUE(Needs(engine));
  int32_t id = 0;
  TIPRECORD record = nullptr;
  EXPECT_EQ(engine.GetTip(db, 0, 3, &record), ENGERR_CORRUPT);
  ASSERT_EQ(engine.FukuroOpen(db, 0x3005), ENG_OK);
  EXPECT_EQ(engine.ReadTip(db, 0x3005, 1, &id, &record), ENGERR_CORRUPT);
  engine.FukuroClose(db, 0x3005);
}

// While one program upgrades a large file (holding its write lock for as
// long as that takes), another one started meanwhile reads the file as it
// is at once, rather than after the busy time-out, and upgrades nothing;
// once the first has finished, the file reads as upgraded. The upgrade
// holds its lock until the reader is done (a pipe); that the reader never
// waited for the lock as long as the time-out allows is what its
// connections allowed themselves when they met the lock, not a time.
TEST_F(EngineUpgradeTest, AnotherProgramReadsTheOldLayoutWhileOneUpgrades) {
  constexpr int kMore = 6000;  // enough records for the upgrade to tell its progress on the way
  {
    sqlite3* grow = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &grow, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    const std::string sql = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                            std::to_string(kMore) +
                            ") INSERT INTO records(id, home, tbegin, tend, body)"
                            " SELECT 100 + i, home, tbegin, tend, body FROM records, n WHERE id = 3";
    ASSERT_EQ(sqlite3_exec(grow, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(grow);
  }
  int told[2], go[2];
  ASSERT_EQ(::pipe(told), 0);
  ASSERT_EQ(::pipe(go), 0);
  std::fflush(nullptr);
  const pid_t upgrader = ::fork();
  ASSERT_GE(upgrader, 0);
  if (upgrader == 0) {
    CULDAEngine program;
    bool waited = false;
    const int32_t status = program.UpgradeDatabase(db, [&](int64_t, int64_t) {
      if (waited) return;
      waited = true;
      char c = 1;
      // Half-way, with the write lock held: the other program looks now.
      if (::write(told[1], &c, 1) != 1 || ::read(go[0], &c, 1) != 1) _exit(2);
    });
    _exit(status == ENG_OK && waited ? 0 : 1);
  }
  char c = 0;
  ASSERT_EQ(::read(told[0], &c, 1), 1);
  SqlFaults::Clear();
  {
    CULDAEngine reader;
    EXPECT_TRUE(Needs(reader));
    EXPECT_EQ(reader.UpgradeDatabase(db, {}), ENGERR_BUSY);
    int32_t size = 0;
    EXPECT_EQ(reader.GetFukuroSize(db, 0x3005, &size), ENG_OK);
    EXPECT_EQ(size, 5 + kMore);
    EXPECT_EQ(Read(reader, db, 0x300B), (std::vector<int32_t>{8, 7}));
  }
  EXPECT_GT(SqlFaults::LongestWaitAllowed(), 0) << "the reader never met the upgrade's lock";
  EXPECT_LT(SqlFaults::LongestWaitAllowed(), CSqlConnection::BusyTimeout())
      << "the reader waited for the upgrade's lock as long as the busy time-out";
  ASSERT_EQ(::write(go[1], &c, 1), 1);
  int status = -1;
  ASSERT_EQ(::waitpid(upgrader, &status, 0), upgrader);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  for (int fd : {told[0], told[1], go[0], go[1]}) ::close(fd);
  CULDAEngine after;
  EXPECT_FALSE(Needs(after));
  int32_t size = 0;
  EXPECT_EQ(after.GetFukuroSize(db, 0x3005, &size), ENG_OK);
  EXPECT_EQ(size, 5 + kMore);
  EXPECT_EQ(Read(after, db, 0x300B), (std::vector<int32_t>{8, 7}));
}

// A database of schema 2 written while the schedule box kept the order its
// records joined it in (tests/data/schema2-unordered-box.udb, written by
// the engine of that time: schedules entered at 12:30 and 12:00 of
// 2026-01-10, a trip from the 9th to the 11th, then 0:30 and 0:00) gets the
// box's start order once, with progress; the insertion order goes. The
// first use makes it when no one asked first.
class EngineScheduleBoxUpgradeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    {
      CULDAEngine maker;
      ASSERT_EQ(maker.Create("schedules", &db), ENG_OK);
      ASSERT_TRUE(maker.GetDBLocation(db, 1, path));
    }
    std::filesystem::copy_file(std::string(KORV_TEST_DATA_DIR) + "/schema2-unordered-box.udb", path,
                               std::filesystem::copy_options::overwrite_existing);
    for (const char* journal : {"-wal", "-shm"}) std::filesystem::remove(path + journal);
  }

  // The shapes of the orders the file keeps for the box, read from outside.
  std::vector<std::string> BoxShapes() const {
    std::vector<std::string> shapes;
    sqlite3* look = nullptr;
    if (sqlite3_open_v2(path.c_str(), &look, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(look, "SELECT shape FROM orders WHERE folder=12291 ORDER BY id", -1, &st, nullptr) ==
          SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
          shapes.emplace_back(static_cast<const char*>(sqlite3_column_blob(st, 0)), sqlite3_column_bytes(st, 0));
      sqlite3_finalize(st);
    }
    sqlite3_close(look);
    return shapes;
  }

  int32_t db = 0;
  std::string path;
};

TEST_F(EngineScheduleBoxUpgradeTest, TheBoxTakesItsStartOrderOnce) {
  for (const bool asked : {true, false}) {
    SCOPED_TRACE(asked ? "asked, with progress" : "at the first use");
    SetUp();
    ASSERT_EQ(BoxShapes(), std::vector<std::string>{"I"});
    CULDAEngine engine;
    bool needed = false;
    if (asked) {
      ASSERT_EQ(engine.NeedsUpgrade(db, &needed), ENG_OK);
      EXPECT_TRUE(needed);
      std::vector<std::pair<int64_t, int64_t>> told;
      ASSERT_EQ(engine.UpgradeDatabase(db, [&](int64_t done, int64_t total) { told.emplace_back(done, total); }),
                ENG_OK);
      EXPECT_EQ(told, (std::vector<std::pair<int64_t, int64_t>>{{5, 5}}));
    }
    ASSERT_EQ(engine.FukuroOpen(db, 0x3003), ENG_OK);
    EXPECT_EQ(ReadAll(engine, db, 0x3003), (std::vector<int32_t>{3, 5, 4, 2, 1}));
    engine.FukuroClose(db, 0x3003);
    EXPECT_EQ(BoxShapes(), std::vector<std::string>{"TIME7A"});
    ASSERT_EQ(engine.NeedsUpgrade(db, &needed), ENG_OK);
    EXPECT_FALSE(needed);
    // Kept from now on: a new schedule takes its place.
    const int32_t added = Store(engine, db, 0x3005, Schedule("6:00", "20260110060000", "20260110070000"));
    CULDAEngine other;
    ASSERT_EQ(other.FukuroOpen(db, 0x3003), ENG_OK);
    EXPECT_EQ(ReadAll(other, db, 0x3003), (std::vector<int32_t>{3, 5, 4, added, 2, 1}));
    other.FukuroClose(db, 0x3003);
  }
}

}  // namespace
