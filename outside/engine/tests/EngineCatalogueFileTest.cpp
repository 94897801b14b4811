// The catalogue file and the database files under trouble: a file that is
// not ours is never altered, a lost or empty catalogue is rebuilt from the
// database files, and files held by another program read as busy, not as
// damaged or broken.
#include "EngineStatus.h"
#include "EngineTestRecord.h"
#include "Sql.h"
#include "TestEnv.h"
#include "ULDAEngine.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string EngineDir() { return korvtest::DataDir() + "/ulda"; }
std::string CataloguePath() { return EngineDir() + "/catalogue.db"; }

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

bool Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

// Runs SQL through a connection of the test's own (another program).
void RunSql(const std::string& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

std::vector<int32_t> Listed(CULDAEngine& engine) {
  int32_t count = 0;
  if (!engine.GetAllDBID(nullptr, &count)) return {-1};
  std::vector<int32_t> ids(static_cast<size_t>(count) + 1);
  engine.GetAllDBID(ids.data(), &count);
  ids.resize(static_cast<size_t>(count));
  return ids;
}

// A file of another program, or no database at all, where the catalogue
// belongs: left byte for byte as it was, and the engine says it cannot work.
TEST(CatalogueFile, ForeignFileIsNeverAltered) {
  ASSERT_EQ(::mkdir(EngineDir().c_str(), 0700), 0);
  struct CCase {
    const char* name;
    bool sqlite;
  };
  for (const CCase& c : {CCase{"another program's database", true}, CCase{"a text file", false}}) {
    SCOPED_TRACE(c.name);
    ::unlink(CataloguePath().c_str());
    if (c.sqlite) {
      RunSql(CataloguePath(), "CREATE TABLE notes(x TEXT); INSERT INTO notes VALUES('mine')");
    } else {
      std::ofstream(CataloguePath()) << "not a database\n";
    }
    ::chmod(CataloguePath().c_str(), 0644);
    const std::string before = Bytes(CataloguePath());
    {
      CULDAEngine engine;
      EXPECT_EQ(engine.Init(nullptr), ENGERR_CORRUPT);
      int32_t count = 0;
      EXPECT_FALSE(engine.GetAllDBID(nullptr, &count));
      int32_t db = 0;
      EXPECT_EQ(engine.Create("x", &db), ENGERR_CORRUPT);
    }
    EXPECT_EQ(Bytes(CataloguePath()), before);
    EXPECT_FALSE(Exists(CataloguePath() + "-wal"));
    struct stat st {};
    ASSERT_EQ(::stat(CataloguePath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
  }
}

// A catalogue lost or emptied: the databases whose files are there come
// back under their ids and their current names, with their records; a new
// database takes an id none of them had.
TEST(CatalogueFile, LostOrEmptyCatalogueIsRebuiltFromTheFiles) {
  for (const bool truncate : {false, true}) {
    SCOPED_TRACE(truncate ? "emptied" : "removed");
    int32_t alpha = 0, beta = 0, gamma = 0, record = 0;
    {
      CULDAEngine engine;
      ASSERT_EQ(engine.Create("alpha", &alpha), ENG_OK);
      ASSERT_EQ(engine.Create("beta", &beta), ENG_OK);
      ASSERT_EQ(engine.Create("gamma", &gamma), ENG_OK);
      ASSERT_TRUE(engine.SetDBName(beta, "\x8e\x84\x97\x70"));  // renamed since: 私用
      ASSERT_EQ(engine.Delete(gamma), ENG_OK);
      record = Store(engine, alpha, 0x300B, CTestRecord().Kind(0x501).Text("MEMO", "kept").Stamp());
      ASSERT_NE(record, 0);
    }
    for (const char* ext : {"", "-wal", "-shm"}) ::unlink((CataloguePath() + ext).c_str());
    if (truncate) std::ofstream(CataloguePath(), std::ios::trunc);
    CULDAEngine engine;
    ASSERT_EQ(engine.Init(nullptr), ENG_OK);
    EXPECT_EQ(Listed(engine), (std::vector<int32_t>{alpha, beta}));
    std::string name;
    EXPECT_TRUE(engine.GetDBName(alpha, name));
    EXPECT_EQ(name, "alpha");
    EXPECT_TRUE(engine.GetDBName(beta, name));
    EXPECT_EQ(name, "\x8e\x84\x97\x70");
    const auto back = ReadById(engine, alpha, record);
    ASSERT_TRUE(back);
    EXPECT_EQ(ValueOf(*back, "MEMO"), std::string("kept") + '\0');
    int32_t next = 0;
    ASSERT_EQ(engine.Create("next", &next), ENG_OK);
    EXPECT_GT(next, beta);
    for (int32_t db : Listed(engine)) ASSERT_EQ(engine.Delete(db), ENG_OK);
  }
}

// A catalogue from before the catalogue carried its mark is still ours.
TEST(CatalogueFile, CatalogueWithoutTheMarkButWithOurTablesIsKept) {
  ASSERT_EQ(::mkdir(EngineDir().c_str(), 0700), 0);
  RunSql(CataloguePath(),
         "CREATE TABLE dbs(id INTEGER PRIMARY KEY AUTOINCREMENT, name BLOB NOT NULL,"
         " colour INTEGER NOT NULL DEFAULT 0, backup TEXT NOT NULL DEFAULT '');"
         "CREATE TABLE defaults(one INTEGER PRIMARY KEY CHECK(one=1), db INTEGER NOT NULL);"
         "INSERT INTO dbs(id, name) VALUES(5, 'old')");
  CULDAEngine engine;
  ASSERT_EQ(engine.Init(nullptr), ENG_OK);
  EXPECT_EQ(Listed(engine), std::vector<int32_t>{5});
  int32_t next = 0;
  ASSERT_EQ(engine.Create("new", &next), ENG_OK);
  EXPECT_EQ(next, 6);
}

// Another program holds a file locked: the engine answers busy (103), which
// the caller shows as "in use", never "damaged" or a storage failure.
class HeldFiles : public ::testing::Test {
 protected:
  void SetUp() override { CSqlConnection::SetBusyTimeout(200); }
  void TearDown() override {
    if (m_holder) sqlite3_close(m_holder);
    CSqlConnection::SetBusyTimeout(5000);
  }
  // Takes and keeps an exclusive lock on file, as another program may.
  void Hold(const std::string& file) {
    ASSERT_EQ(sqlite3_open(file.c_str(), &m_holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(m_holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(m_holder);
  }
  sqlite3* m_holder = nullptr;
};

TEST_F(HeldFiles, DatabaseHeldByAnotherProgramIsBusyNotDamaged) {
  int32_t db = 0;
  std::string file;
  {
    CULDAEngine maker;
    ASSERT_EQ(maker.Create("held", &db), ENG_OK);
    ASSERT_TRUE(maker.GetDBLocation(db, 1, file));
  }
  int32_t count = -1;
  {
    // Another program writing: a restore, which must write the whole file,
    // gives up after the time-out.
    CULDAEngine opened;
    ASSERT_EQ(opened.DBBackup(db), ENG_OK);
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &writer), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(writer, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(opened.DBRestore(db), ENGERR_BUSY);
    EXPECT_EQ(opened.GetFukuroSize(db, 0x300B, &count), ENG_OK);  // reading goes on
    sqlite3_close(writer);
    EXPECT_EQ(opened.DBRestore(db), ENG_OK);
  }
  // Another program holding the file for itself alone.
  Hold(file);
  CULDAEngine engine;
  EXPECT_EQ(engine.GetFukuroSize(db, 0x300B, &count), ENGERR_BUSY);
  CTestRecord r = CTestRecord().Kind(0x501).Text("MEMO", "x");
  int32_t id = 0;
  EXPECT_EQ(engine.PutTip(db, 0x300B, &id, r.Fields()), ENGERR_BUSY);
  sqlite3_close(m_holder);
  m_holder = nullptr;
  EXPECT_EQ(engine.GetFukuroSize(db, 0x300B, &count), ENG_OK);
  EXPECT_EQ(count, 0);
}

TEST_F(HeldFiles, CatalogueHeldByAnotherProgramIsBusy) {
  { CULDAEngine maker; }  // the catalogue exists
  Hold(CataloguePath());
  {
    CULDAEngine engine;
    EXPECT_EQ(engine.Init(nullptr), ENGERR_BUSY);
    int32_t db = 0;
    EXPECT_EQ(engine.Create("x", &db), ENGERR_BUSY);
  }
  sqlite3_close(m_holder);
  m_holder = nullptr;
  CULDAEngine engine;
  EXPECT_EQ(engine.Init(nullptr), ENG_OK);
  int32_t db = 0;
  EXPECT_EQ(engine.Create("x", &db), ENG_OK);
}

// The next id's lock file held by another process (one that does not play
// by the engine's rules), or files of the next id there already (a lost
// catalogue's database that could not be listed again, a document folder
// left behind): the creation passes the id over and makes the database
// under the next, and the other's files stay as they were. The id passed
// over is not handed out again.
TEST_F(HeldFiles, ACreationPassesOverAnIdWhoseFilesAreNotItsOwn) {
  CULDAEngine engine;
  int32_t first = 0;
  ASSERT_EQ(engine.Create("first", &first), ENG_OK);
  const auto path = [](int32_t id, const char* ext) {
    char name[32];
    std::snprintf(name, sizeof name, "/KRV%010d%s", id, ext);
    return EngineDir() + name;
  };
  const struct {
    const char* what;
    const char* ext;
    bool held;
  } cases[] = {{"a held lock file", ".new", true},
               {"a database file", ".udb", false},
               {"a document folder", ".doc", false}};
  std::vector<int32_t> listed{first};
  int32_t last = first;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string other = path(last + 1, c.ext);  // ids are handed out in order
    int held = -1;
    if (std::string(c.ext) == ".doc") {
      ASSERT_EQ(::mkdir(other.c_str(), 0700), 0);
      std::ofstream(other + "/letter.txt") << "a document";
    } else {
      std::ofstream(other) << "another's";
      held = ::open(other.c_str(), O_RDWR);
      ASSERT_GE(held, 0);
      if (c.held) {
        ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
      }
    }
    int32_t db = 0;
    EXPECT_EQ(engine.Create("second", &db), ENG_OK);
    EXPECT_EQ(db, last + 2);
    listed.push_back(db);
    EXPECT_EQ(Listed(engine), listed);
    if (std::string(c.ext) == ".doc")
      EXPECT_EQ(Bytes(other + "/letter.txt"), "a document");
    else
      EXPECT_EQ(Bytes(other), "another's");
    if (held >= 0) ::close(held);
    last = db;
  }
  // Let go, the lock file's id stays passed over.
  int32_t db = 0;
  EXPECT_EQ(engine.Create("third", &db), ENG_OK);
  EXPECT_EQ(db, last + 1);
}

}  // namespace
