#include "KitDatabases.h"

#include "ChildProcess.h"
#include "EngineFolderLock.h"
#include "EngineStatus.h"
#include "Sql.h"
#include "StartingSuites.h"

#include "TestEnv.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace {

using Point = EngineSeams::CPoint;

// The databases listed; the list must read.
std::vector<int32_t> Listed(CKitDatabases& dbs) {
  std::vector<int32_t> ids;
  EXPECT_EQ(dbs.AllIds(&ids), 0);
  return ids;
}

// Lets the suites finish; every one started on the one database made.
void ExpectEverySuiteStarted(CStartingSuites& suites) {
  suites.Finish();
  const std::string verdict = suites.Verdict();
  EXPECT_TRUE(verdict.empty()) << verdict;
}

}  // namespace

TEST(KitDatabases, FirstStartMakesTheDefaultDatabaseOnceAndKeepsIt) {
  int32_t db = 0;
  {
    CKitDatabases dbs;
    ASSERT_TRUE(dbs.Ready());
    ASSERT_TRUE(Listed(dbs).empty());
    std::string error;
    db = dbs.EnsureDefault(&error);
    EXPECT_TRUE(error.empty()) << error;
    ASSERT_NE(db, 0);
    EXPECT_EQ(Listed(dbs), std::vector<int32_t>{db});
    EXPECT_EQ(dbs.Name(db), CKitDatabases::DefaultName());
  }
  // The next start in the same data folder finds it and makes no other.
  CKitDatabases again;
  std::string error;
  EXPECT_EQ(again.EnsureDefault(&error), db);
  EXPECT_TRUE(error.empty()) << error;
  EXPECT_EQ(Listed(again).size(), 1u);
}

// A first start whose first id's lock file another program holds (a stray
// "ulda/KRV0000000001.new" it keeps open and locked): the start makes its
// database under the next id and starts on it, and so does the one after;
// the other's file stays as it was, still held.
TEST(KitDatabases, AFirstStartPastALockFileAnotherProgramHoldsStartsUnderTheNextId) {
  const std::string engineFolder = korvtest::DataDir() + "/ulda";
  ASSERT_TRUE(std::filesystem::create_directories(engineFolder));
  const std::string stray = engineFolder + "/KRV0000000001.new";
  std::ofstream(stray) << "another program's";
  korvtest::CChildProcess holder([&](korvtest::CChildProcess& self) {
    const int fd = ::open(stray.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0) return false;
    self.Tell('l');
    self.AwaitGo();
    ::close(fd);
    return true;
  });
  ASSERT_EQ(holder.Heard(), 'l');
  int32_t db = 0;
  {
    CKitDatabases dbs;
    std::string error;
    db = dbs.EnsureDefault(&error);
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_EQ(db, 2);
    EXPECT_EQ(Listed(dbs), std::vector<int32_t>{db});
  }
  CKitDatabases again;
  std::string error;
  EXPECT_EQ(again.EnsureDefault(&error), db);
  EXPECT_TRUE(error.empty()) << error;
  std::ifstream in(stray);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "another program's");
  const int probe = ::open(stray.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(probe, 0);
  EXPECT_NE(::flock(probe, LOCK_EX | LOCK_NB), 0);  // still the other's
  ::close(probe);
  holder.Go();
  EXPECT_EQ(holder.Wait(), 0);
}

// A first start whose turn cannot be taken makes no database: a lock file
// that is a folder, a link (one to nothing too: nothing is made where it
// points), the user's read-only file, another account's. It says which file
// and why. Four suites starting together used to make four databases.
TEST(KitDatabases, AFirstStartWithoutATurnMakesNoDatabaseAndSaysWhy) {
  const std::string target = korvtest::TestDir() + "/elsewhere.lock";
  const struct Case {
    const char* what;
    bool needsRoot;
    void (*make)(const std::string& lock, const std::string& target);
  } cases[] = {
      {"a folder", false, [](const std::string& lock, const std::string&) { std::filesystem::create_directory(lock); }},
      {"a link to a file", false,
       [](const std::string& lock, const std::string& target) {
         std::ofstream(target) << "";
         std::filesystem::create_symlink(target, lock);
       }},
      {"a link to nothing", false,
       [](const std::string& lock, const std::string& target) { std::filesystem::create_symlink(target, lock); }},
      {"the user's read-only file", false,
       [](const std::string& lock, const std::string&) {
         std::ofstream(lock) << "";
         std::filesystem::permissions(lock, std::filesystem::perms::owner_read);
       }},
      {"another account's file", true,
       [](const std::string& lock, const std::string&) {
         std::ofstream(lock) << "";
         std::filesystem::permissions(lock, std::filesystem::perms::all);
         EXPECT_EQ(::chown(lock.c_str(), 65534, 65534), 0);
       }},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsRoot && ::geteuid() != 0) continue;  // no other account to give it to
    const std::string data = korvtest::TestDir() + "/data" + std::to_string(++n);
    ASSERT_TRUE(std::filesystem::create_directories(data + "/ulda"));
    ::setenv(korvtest::kDataDirEnv, data.c_str(), 1);
    const std::string lock = data + "/ulda/first-start.lock";
    std::filesystem::remove_all(target);
    c.make(lock, target);
    CKitDatabases dbs;
    ASSERT_TRUE(dbs.Ready());
    std::string error;
    EXPECT_EQ(dbs.EnsureDefault(&error), 0);
    EXPECT_TRUE(Listed(dbs).empty());
    EXPECT_EQ(error.rfind("最初のデータベースを作れませんでした。", 0), 0u) << error;
    EXPECT_NE(error.find("「" + lock + "」"), std::string::npos) << error;
    if (std::string(c.what) == "a link to nothing") {
      EXPECT_FALSE(std::filesystem::exists(target));
    }
  }
}

// A program holding the first start's turn past the wait's bound: the
// start makes nothing and says that another program holds that file, where
// it used to wait for good with no window. Once a database is there, a
// start does not wait for that turn at all.
TEST(KitDatabases, AFirstStartBehindAHeldTurnSaysSoAndLaterStartsDoNotWaitForIt) {
  const std::string engineFolder = korvtest::DataDir() + "/ulda";
  ASSERT_TRUE(std::filesystem::create_directories(engineFolder));
  const std::string lock = engineFolder + "/first-start.lock";
  const auto hold = [&lock](korvtest::CChildProcess& self) {
    const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0) return false;
    self.Tell('l');
    self.AwaitGo();
    ::close(fd);
    return true;
  };
  CEngineFolderLock::SetWaitForTests(std::chrono::milliseconds(1));
  {
    korvtest::CChildProcess holder(hold);
    ASSERT_EQ(holder.Heard(), 'l');
    CKitDatabases dbs;
    std::string error;
    EXPECT_EQ(dbs.EnsureDefault(&error), 0);
    EXPECT_TRUE(Listed(dbs).empty());
    EXPECT_NE(error.find("ほかのプログラムがファイル「" + lock + "」を使っています"), std::string::npos) << error;
    holder.Go();
    EXPECT_EQ(holder.Wait(), 0);
  }
  int32_t db = 0;
  {
    CKitDatabases dbs;
    std::string error;
    db = dbs.EnsureDefault(&error);
    ASSERT_NE(db, 0) << error;
  }
  korvtest::CChildProcess holder(hold);
  ASSERT_EQ(holder.Heard(), 'l');
  CKitDatabases dbs;
  std::string error;
  EXPECT_EQ(dbs.EnsureDefault(&error), db);
  EXPECT_TRUE(error.empty()) << error;
  CEngineFolderLock::SetWaitForTests(kFirstStartWait);
  holder.Go();
  EXPECT_EQ(holder.Wait(), 0);
}

// A catalogue another program holds at the start. One that writes in it
// keeps no start from reading the list: the start goes on as ever (it used
// to fail after the wait, as if the data folder could not be written). One
// that keeps everybody out: the start says which file another program
// holds, and the list's look answers busy, not a memory fault.
TEST(KitDatabases, AStartBehindACatalogueAnotherProgramHoldsGoesOnOrSaysWhoHoldsIt) {
  int32_t db = 0;
  {
    CKitDatabases first;
    std::string error;
    db = first.EnsureDefault(&error);
    ASSERT_NE(db, 0) << error;
  }
  const std::string catalogue = korvtest::DataDir() + "/ulda/catalogue.db";
  const auto holding = [&catalogue](bool everybodyOut) {
    return [&catalogue, everybodyOut](korvtest::CChildProcess& self) {
      sqlite3* sql = nullptr;
      if (sqlite3_open_v2(catalogue.c_str(), &sql, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return false;
      const auto exec = [sql](const char* statement) {
        return sqlite3_exec(sql, statement, nullptr, nullptr, nullptr) == SQLITE_OK;
      };
      bool held = (!everybodyOut || exec("PRAGMA locking_mode=EXCLUSIVE")) && exec("BEGIN IMMEDIATE") &&
                  exec("UPDATE dbs SET colour=colour");
      if (held) {
        self.Tell('h');
        self.AwaitGo();
        held = exec("COMMIT");
      }
      sqlite3_close(sql);
      return held;
    };
  };
  CSqlConnection::SetBusyTimeout(50);  // the test's order comes from the child
  {
    korvtest::CChildProcess writer(holding(false));
    ASSERT_EQ(writer.Heard(), 'h');
    CKitDatabases dbs;
    EXPECT_TRUE(dbs.Ready());
    std::string error;
    EXPECT_EQ(dbs.EnsureDefault(&error), db);
    EXPECT_TRUE(error.empty()) << error;
    writer.Go();
    EXPECT_EQ(writer.Wait(), 0);
  }
  {
    korvtest::CChildProcess keeper(holding(true));
    ASSERT_EQ(keeper.Heard(), 'h');
    CKitDatabases dbs;
    EXPECT_FALSE(dbs.Ready());
    std::string error;
    EXPECT_EQ(dbs.EnsureDefault(&error), 0);
    EXPECT_NE(error.find("ほかのプログラムがデータベースの一覧のファイル「" + catalogue + "」を使っています"),
              std::string::npos)
        << error;
    std::vector<int32_t> ids;
    EXPECT_EQ(dbs.AllIds(&ids), ENGERR_BUSY);
    keeper.Go();
    EXPECT_EQ(keeper.Wait(), 0);
  }
  CSqlConnection::SetBusyTimeout(5000);
}

// A catalogue name that is a link to nothing: the engine makes nothing
// where it points (it used to make its catalogue there), and starts not.
TEST(KitDatabases, ACatalogueLinkToNothingIsRefusedAndNothingIsMadeWhereItPoints) {
  const std::string engineFolder = korvtest::DataDir() + "/ulda";
  ASSERT_TRUE(std::filesystem::create_directories(engineFolder));
  const std::string target = korvtest::TestDir() + "/elsewhere.db";
  std::filesystem::create_symlink(target, engineFolder + "/catalogue.db");
  CKitDatabases dbs;
  EXPECT_FALSE(dbs.Ready());
  EXPECT_FALSE(std::filesystem::exists(target));
}

// A start whose look at the database list fails, at each of its statements
// in turn, makes no other database: it starts on the one there, or says
// that the list cannot be read.
TEST(KitDatabases, AStartThatCannotReadTheListMakesNoOtherDatabase) {
  int32_t db = 0;
  {
    CKitDatabases first;
    std::string error;
    db = first.EnsureDefault(&error);
    ASSERT_NE(db, 0) << error;
  }
  for (int64_t n = 1;; ++n) {
    ASSERT_LT(n, 200) << "no end to the statements";
    SCOPED_TRACE("statement " + std::to_string(n));
    CKitDatabases dbs;
    ASSERT_TRUE(dbs.Ready());
    SqlFaults::Clear();
    SqlFaults::FailStatement(n);
    std::string error;
    const int32_t started = dbs.EnsureDefault(&error);
    const int64_t ran = SqlFaults::Statements();
    SqlFaults::Clear();
    EXPECT_EQ(Listed(dbs), std::vector<int32_t>{db});
    if (started == 0) EXPECT_EQ(error.rfind("データベースの一覧を読めません。", 0), 0u) << error;
    else EXPECT_EQ(started, db);
    if (ran < n) break;
    if (HasFailure()) return;
  }
}

// Suites started together on an empty data folder, released at one
// moment: exactly one of them makes the first database, and all start on it.
TEST(KitDatabases, SuitesStartingTogetherMakeOneDatabase) {
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    CStartingSuites suites(korvtest::TestDir() + "/round" + std::to_string(round));
    for (int n = 0; n < 3; ++n) {
      suites.Start("started with the others", {Point::kAbandonedLookStarts});
      ASSERT_TRUE(suites.Await(n, {Point::kAbandonedLookStarts}));
    }
    ExpectEverySuiteStarted(suites);
  }
}

// The same through each moment where one suite's start-up and another's
// creation of the first database meet, held open on purpose (the engine's
// seam), with two suites and with three.

// A start-up looks for abandoned creations while a creator's lock file is
// already there and its entry not yet committed.
TEST(KitDatabases, AStartUpLeavesALockFileWhoseEntryIsNotCommittedYet) {
  for (const int count : {2, 3}) {
    SCOPED_TRACE(std::to_string(count) + " suites");
    CStartingSuites suites(korvtest::TestDir() + "/suites" + std::to_string(count));
    std::vector<int> starting;
    for (int n = 1; n < count; ++n) {
      starting.push_back(suites.Start("starting while the first database is made",
                                      {Point::kAbandonedLookStarts, Point::kAbandonedLockWon}));
      ASSERT_TRUE(suites.Await(starting.back(), {Point::kAbandonedLookStarts}));
    }
    const int creator = suites.Start("making the first database", {Point::kPendingLockMade});
    ASSERT_TRUE(suites.Await(creator, {Point::kPendingLockMade}));
    // Each start-up goes as far as it can while the creator stands still.
    for (int n : starting) {
      suites.Release(n);
      suites.Await(n, {Point::kAbandonedLockWon, Point::kLockWait, Point::kAbandonedLookEnds});
    }
    suites.Release(creator);
    ExpectEverySuiteStarted(suites);
  }
}

// A start-up looks while the creator seeds its new database; with three
// suites, after another start-up has met the creator's lock file as above.
TEST(KitDatabases, AStartUpLeavesADatabaseItsCreatorSeeds) {
  for (const int count : {2, 3}) {
    SCOPED_TRACE(std::to_string(count) + " suites");
    CStartingSuites suites(korvtest::TestDir() + "/suites" + std::to_string(count));
    int early = -1;
    if (count == 3) {
      early = suites.Start("starting before the entry is committed", {Point::kAbandonedLookStarts});
      ASSERT_TRUE(suites.Await(early, {Point::kAbandonedLookStarts}));
    }
    const int creator = suites.Start("making the first database", {Point::kPendingLockMade, Point::kPendingMade});
    ASSERT_TRUE(suites.Await(creator, {Point::kPendingLockMade}));
    if (early >= 0) {
      suites.Release(early);
      suites.Await(early, {Point::kLockWait, Point::kAbandonedLookEnds});
    }
    suites.Release(creator);
    ASSERT_TRUE(suites.Await(creator, {Point::kPendingMade}));
    const int late = suites.Start("starting while the database is seeded");
    suites.Await(late, {Point::kAbandonedLookEnds});
    suites.Release(creator);
    ExpectEverySuiteStarted(suites);
  }
}

// A start-up has read that the creation is pending; the creator lists the
// database and lets go of its lock file before the start-up opens it.
TEST(KitDatabases, AStartUpLeavesADatabaseListedAfterItLooked) {
  for (const int count : {2, 3}) {
    SCOPED_TRACE(std::to_string(count) + " suites");
    CStartingSuites suites(korvtest::TestDir() + "/suites" + std::to_string(count));
    const int creator = suites.Start("making the first database", {Point::kPendingMade});
    ASSERT_TRUE(suites.Await(creator, {Point::kPendingMade}));
    std::vector<int> starting;
    for (int n = 1; n < count; ++n) {
      starting.push_back(suites.Start("starting while the database is seeded", {Point::kAbandonedPendingRead}));
      suites.Await(starting.back(), {Point::kAbandonedPendingRead, Point::kLockWait});
    }
    suites.Release(creator);
    suites.Await(creator, {Point::kLockWait, CStartingSuites::kEnded});
    for (int n : starting) suites.Release(n);
    ExpectEverySuiteStarted(suites);
  }
}
