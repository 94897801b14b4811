// Databases, the catalogue, settings, private blocks, administration and
// where the files live.
#include "EngineStatus.h"
#include "EngineTestRecord.h"
#include "Registry.h"
#include "Sql.h"
#include "TestEnv.h"
#include "ULDAEngine.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <fstream>
#include <sys/stat.h>

namespace {

// Runs database-level engine calls against real files and checks their statuses, their outputs and
// what they leave on disk. Tests on the fixture start with one engine that has created one
// database; a second engine in the same test shows what instances share and what a lock shuts out.
// The two tests without the fixture make their own engines: one must set the data root before a
// database exists, the other needs its first engine gone before it overwrites a file. A path that
// stat cannot reach gives mode 0, which the deletion test reads as the file being gone.
mode_t ModeOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return 0;
  return st.st_mode & 0777;
}

// A path that does not exist gives false, and stat follows links, so a link to a folder counts as
// a folder.
bool IsFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// If Create fails in SetUp, the fatal assertion keeps the test body from running, so the bodies
// can use db without checking it.
class EngineDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(engine.Create("main", &db), ENG_OK); }
  CULDAEngine engine;
  int32_t db = 0;
};

TEST_F(EngineDatabaseTest, CatalogueKeepsNamesColoursAndTheDefault) {
  int32_t second = 0;
  ASSERT_EQ(engine.Create("\x8e\x84\x97\x70", &second), ENG_OK);  // 私用
  // Starts at -1 so that the 0 expected below can only have been written by the refused call.
  int32_t refused = -1;
  EXPECT_EQ(engine.Create("", &refused), ENGERR_NAME);
  EXPECT_EQ(refused, 0);
  int32_t count = 0;
  // A null buffer asks for the count alone; the second call then fills a buffer sized from it.
  ASSERT_TRUE(engine.GetAllDBID(nullptr, &count));
  ASSERT_EQ(count, 2);
  // One slot more than the count, for the 0 that ends the list. The -1 filling shows that this 0
  // was written by the call: two databases give {db, db + 1, 0}.
  std::vector<int32_t> ids(count + 1, -1);
  ASSERT_TRUE(engine.GetAllDBID(ids.data(), &count));
  EXPECT_EQ(ids, (std::vector<int32_t>{db, db + 1, 0}));

  std::string name;
  ASSERT_TRUE(engine.GetDBName(second, name));
  EXPECT_EQ(name, "\x8e\x84\x97\x70");
  EXPECT_FALSE(engine.GetDBName(999, name));
  // The failed lookup must clear the string, which still held the second database's name.
  EXPECT_EQ(name, "");
  EXPECT_FALSE(engine.SetDBName(second, ""));

  int32_t colour = -1;
  EXPECT_EQ(engine.GetDBColor(999, &colour), 0);
  ASSERT_TRUE(engine.SetDBColor(second, 0x123456));
  EXPECT_EQ(engine.GetDBColor(second, &colour), 1);
  EXPECT_EQ(colour, 0x123456);

  int32_t def = 0;
  // Creating databases does not make one of them the default; there is none until it is set.
  EXPECT_FALSE(engine.GetDefaultDBID(&def));
  EXPECT_FALSE(engine.SetDefaultDBID(999));
  ASSERT_TRUE(engine.SetDefaultDBID(second));
  CULDAEngine later;  // another instance sees the same catalogue
  ASSERT_TRUE(later.GetDefaultDBID(&def));
  EXPECT_EQ(def, second);
  int32_t found = 0;
  ASSERT_TRUE(later.SetDBID("\x8e\x84\x97\x70", &found));
  EXPECT_EQ(found, second);
  EXPECT_FALSE(later.SetDBID("nothing", &found));
}

TEST_F(EngineDatabaseTest, FilesLiveUnderTheDataFolderPrivately) {
  std::string file, docs;
  ASSERT_TRUE(engine.GetDBLocation(db, 1, file));
  ASSERT_TRUE(engine.GetDBLocation(db, 2, docs));
  EXPECT_FALSE(engine.GetDBLocation(db, 3, file));
  // Asked again because the refused call above was given the same string and may have changed it.
  ASSERT_TRUE(engine.GetDBLocation(db, 1, file));
  const std::string folder = korvtest::DataDir() + "/ulda";
  EXPECT_EQ(file.substr(0, file.size() - 18), folder);  // the last 18 characters: separator and name
  EXPECT_EQ(docs.substr(0, folder.size()), folder);
  EXPECT_NE(docs.back(), '/');
  EXPECT_TRUE(IsFolder(docs));
  EXPECT_EQ(ModeOf(file), 0600u);
  EXPECT_EQ(ModeOf(folder + "/catalogue.db"), 0600u);
}

TEST(EngineDataFolder, RegistryRootWinsOverTheEnvironment) {
  const std::string root = korvtest::TestDir() + "/suite";
  // The root is stored with a trailing backslash, yet the path below must show a single slash in
  // its place.
  ASSERT_TRUE(Registry::WriteString("Software\\Velto\\KORVSTL", "ROOTDIR", root + "\\"));
  CULDAEngine engine;
  int32_t db = 0;
  ASSERT_EQ(engine.Create("x", &db), ENG_OK);
  std::string file;
  ASSERT_TRUE(engine.GetDBLocation(db, 1, file));
  // The 6 is the length of "/ulda/", so the comparison covers the root and the folder with both
  // separators.
  EXPECT_EQ(file.substr(0, root.size() + 6), root + "/ulda/");
}

TEST_F(EngineDatabaseTest, SettingsPerDatabase) {
  int32_t other = 0;
  ASSERT_EQ(engine.Create("other", &other), ENG_OK);
  ASSERT_TRUE(engine.EstFileWriteLong(db, "View", "Zoom", -3));
  ASSERT_TRUE(engine.EstFileWriteStr(db, "View", "Font", "\x82\x6c\x82\x72"));
  int32_t value = 0;
  EXPECT_TRUE(engine.EstFileReadLong(db, "view", "ZOOM", 7, &value));  // keys without regard to case
  EXPECT_EQ(value, -3);
  // A value not found answers false but still fills in the caller's default, here 7; the -3
  // written to the first database must not show through.
  EXPECT_FALSE(engine.EstFileReadLong(other, "View", "Zoom", 7, &value));
  EXPECT_EQ(value, 7);
  std::string text;
  EXPECT_TRUE(engine.EstFileReadStr(db, "View", "Font", "def", text));
  EXPECT_EQ(text, "\x82\x6c\x82\x72");
  EXPECT_FALSE(engine.EstFileReadStr(db, "View", "Missing", "def", text));
  EXPECT_EQ(text, "def");
  EXPECT_FALSE(engine.EstFileWriteStr(999, "View", "Font", "x"));

  // Pairs each setter with its getter through member pointers, so that one loop puts all three
  // settings through the same steps.
  struct Case {
    bool (CULDAEngine::*set)(int32_t, int32_t);
    bool (CULDAEngine::*get)(int32_t, int32_t*);
    int32_t value;
  } cases[] = {{&CULDAEngine::Set1DayView, &CULDAEngine::Get1DayView, 3},
               {&CULDAEngine::Set1DayMode, &CULDAEngine::Get1DayMode, 100},
               {&CULDAEngine::SetPBMode, &CULDAEngine::GetPBMode, 2}};
  for (const Case& c : cases) {
    int32_t got = -1;
    // Must come before the set. Unlike the reads with a default above, a getter for a value never
    // set leaves its output alone, so got stays -1.
    EXPECT_FALSE((engine.*c.get)(db, &got));
    EXPECT_EQ(got, -1);
    ASSERT_TRUE((engine.*c.set)(db, c.value));
    EXPECT_TRUE((engine.*c.get)(db, &got));
    EXPECT_EQ(got, c.value);
    EXPECT_FALSE((engine.*c.get)(other, &got));
  }
}

TEST_F(EngineDatabaseTest, PasswordBlocksAreKeptWhole) {
  // Three texts at offsets 0, 32 and 64 with zeros between them. The whole 96 bytes must come
  // back, so storage that stopped at the first zero would fail.
  std::string block(96, '\0');
  std::memcpy(&block[0], "first", 5);
  std::memcpy(&block[32], "second", 6);
  std::memcpy(&block[64], "third", 5);
  ASSERT_EQ(engine.SetPasswd(db, block), ENG_OK);
  std::string back(96, 'x');
  ASSERT_EQ(engine.GetPasswd(db, reinterpret_cast<uint8_t*>(back.data())), ENG_OK);
  EXPECT_EQ(back, block);
  EXPECT_EQ(engine.SetPasswd(db, std::string(97, 'a')), ENGERR_TOOLONG);
  // The explicit length 8 carries the zero byte inside the text; without it the string would end
  // after "ac".
  EXPECT_EQ(engine.SetAccount(db, std::string("ac\0count", 8)), ENG_OK);
  EXPECT_EQ(engine.SetAccount(db, std::string(33, 'a')), ENGERR_TOOLONG);
  ASSERT_EQ(engine.SetSecretPasswd(db, std::string("se\0cret", 7)), ENG_OK);
  std::string secret;
  ASSERT_EQ(engine.GetSecretPasswd(db, secret), ENG_OK);
  EXPECT_EQ(secret, std::string("se\0cret", 7));
  EXPECT_EQ(engine.GetPasswd(999, reinterpret_cast<uint8_t*>(back.data())), ENGERR_NODB);
}

TEST_F(EngineDatabaseTest, VersionsAndCallsWithNothingToDo) {
  uint8_t block[148];
  // Filled with 0xFF so that a major version the call did not write would read as -1, not 1.
  std::memset(block, 0xFF, sizeof block);
  ASSERT_EQ(engine.GetDllVersionInfo(block), ENG_OK);
  int32_t major = 0;
  std::memcpy(&major, block + 4, 4);
  EXPECT_EQ(major, 1);
  ASSERT_EQ(engine.GetDBVersionInfo(db, block), ENG_OK);
  EXPECT_EQ(engine.GetDBVersionInfo(999, block), ENGERR_NODB);
  // These calls answer done for a known database, but must still refuse an id that does not exist.
  for (int32_t (CULDAEngine::*call)(int32_t) :
       {&CULDAEngine::CheckAPID, &CULDAEngine::CreateAPID, &CULDAEngine::GarbageAPID, &CULDAEngine::CheckBKFlg,
        &CULDAEngine::CheckRestore, &CULDAEngine::DeleteMode1}) {
    EXPECT_EQ((engine.*call)(db), ENG_OK);
    EXPECT_EQ((engine.*call)(999), ENGERR_NODB);
  }
  EXPECT_TRUE(engine.CancelAllSync(db));
}

TEST_F(EngineDatabaseTest, DatabaseLocksExcludeOtherInstances) {
  CULDAEngine other;
  int16_t scratch = 7;
  ASSERT_EQ(engine.LockOpen(db, &scratch), ENG_OK);
  EXPECT_EQ(other.LockOpen(db, &scratch), ENGERR_BUSY);
  EXPECT_FALSE(other.DBLock(db));
  EXPECT_EQ(other.FukuroLockOpen(db, 0x3005), ENGERR_BUSY);
  // The lock shuts out other lockers, not a plain open, which succeeds while the first engine
  // still holds it.
  EXPECT_EQ(other.Open(db, &scratch), ENG_OK);
  // Closing gives up the lock taken by LockOpen, so the other instance can take it next.
  ASSERT_EQ(engine.Close(db), ENG_OK);
  EXPECT_TRUE(other.DBLock(db));
  EXPECT_TRUE(other.DBUnLock(db));
  EXPECT_EQ(engine.Open(999, &scratch), ENGERR_NODB);
}

// An instance that ends lets go of every database lock it holds, even when
// the catalogue cannot be read at that moment.
TEST_F(EngineDatabaseTest, AnEndingInstanceLetsGoOfItsLocksWhateverTheCatalogueSays) {
  CULDAEngine other;
  {
    CULDAEngine ending;
    ASSERT_TRUE(ending.DBLock(db));
    EXPECT_FALSE(other.DBLock(db));
    SqlFaults::Clear();
    // Armed as the last step of the scope, so that the first statement to fail is one run while
    // the instance is being destroyed.
    SqlFaults::FailStatement(1);
  }
  // Disarmed before the other instance tries, or the planted failure could hit its lock call
  // instead.
  SqlFaults::Clear();
  EXPECT_TRUE(other.DBLock(db));
}

TEST_F(EngineDatabaseTest, CheckBackupRestoreAndDelete) {
  EXPECT_EQ(engine.DBCheck(db), ENG_OK);
  std::string when;
  EXPECT_FALSE(engine.GetBackupDate(db, when));
  EXPECT_EQ(engine.DBRestore(db), ENGERR_NOBACKUP);
  // Stored before the backup and so expected to survive the restore; the record and the box made
  // after it must vanish.
  const int32_t kept = Store(engine, db, 0x3005, Schedule("kept", "20260101", "20260101"));
  ASSERT_EQ(engine.DBBackup(db), ENG_OK);
  ASSERT_TRUE(engine.GetBackupDate(db, when));
  EXPECT_EQ(when.size(), 14u);
  const int32_t later = Store(engine, db, 0x3005, Schedule("later", "20260102", "20260102"));
  int32_t box = 0;
  ASSERT_EQ(engine.FukuroCreate(db, &box, "box", 0), ENG_OK);
  ASSERT_EQ(engine.FukuroOpen(db, box), ENG_OK);  // the engine has now seen the box
  ASSERT_EQ(engine.FukuroClose(db, box), ENG_OK);
  std::string boxName;
  ASSERT_EQ(engine.DBRestore(db), ENG_OK);
  EXPECT_TRUE(ReadById(engine, db, kept));
  EXPECT_FALSE(ReadById(engine, db, later));
  // The box was made after the backup: after the restore it is gone.
  EXPECT_NE(engine.GetFukuroName(db, box, boxName), ENG_OK);
  EXPECT_EQ(engine.FukuroOpen(db, box), ENGERR_NOTOPENED);
  EXPECT_EQ(engine.DBCheck(db), ENG_OK);

  std::string file;
  ASSERT_TRUE(engine.GetDBLocation(db, 1, file));
  ASSERT_EQ(engine.FukuroOpen(db, 0x3005), ENG_OK);
  EXPECT_EQ(engine.Delete(db), ENGERR_BUSY);  // in use
  // The open folder is what made Delete answer busy, so it has to be closed before the second try.
  engine.FukuroClose(db, 0x3005);
  ASSERT_EQ(engine.Delete(db), ENG_OK);
  EXPECT_EQ(ModeOf(file), 0u);
  EXPECT_EQ(engine.Delete(db), ENGERR_NODB);
  EXPECT_EQ(engine.FukuroOpen(db, 0x3005), ENGERR_NOTOPENED);
}

TEST(EngineDamagedFile, ForeignOrDamagedFilesFailToOpen) {
  int32_t good = 0, bad = 0;
  std::string badFile;
  {
    CULDAEngine engine;  // the files are made, then every instance lets go of them
    ASSERT_EQ(engine.Create("good", &good), ENG_OK);
    ASSERT_EQ(engine.Create("bad", &bad), ENG_OK);
    ASSERT_TRUE(engine.GetDBLocation(bad, 1, badFile));
  }
  struct Case {
    const char* what;
    // The length 16 keeps the literal's closing zero byte. With 84 more zeros this makes 100
    // bytes, the size of an SQLite header, holding the signature and nothing else.
    std::string bytes;
  } cases[] = {{"text", "this is not a database at all, just some text"},
               {"bare sqlite header", std::string("SQLite format 3\0", 16) + std::string(84, '\0')},
               {"empty", ""}};
  for (const Case& c : cases) {
    // Side files left from earlier use could otherwise be applied to the planted bytes when the
    // file is opened.
    for (const std::string& p : {badFile + "-wal", badFile + "-shm"}) ::unlink(p.c_str());
    std::ofstream(badFile, std::ios::binary | std::ios::trunc) << c.bytes;
    // A new engine for each case, so that nothing learned about the file in the case before can
    // answer for this one.
    CULDAEngine fresh;
    int16_t scratch = 0;
    EXPECT_EQ(fresh.Open(bad, &scratch), ENGERR_CORRUPT) << c.what;
    EXPECT_EQ(fresh.FukuroOpen(bad, 0x3005), ENGERR_NOTOPENED) << c.what;
    TIPRECORD r = nullptr;
    EXPECT_EQ(fresh.GetTip(bad, 0, 1, &r), ENGERR_CORRUPT) << c.what;
    EXPECT_EQ(fresh.Open(good, &scratch), ENG_OK);  // the other database is untouched
  }
  // Another program's SQLite file is refused and left as it was (not switched to WAL).
  ::unlink(badFile.c_str());
  sqlite3* foreign = nullptr;
  ASSERT_EQ(sqlite3_open(badFile.c_str(), &foreign), SQLITE_OK);
  // SQLite writes nothing to a new file until something is stored, so the table is what makes this
  // a real database on disk.
  ASSERT_EQ(sqlite3_exec(foreign, "CREATE TABLE t(x)", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(foreign);
  CULDAEngine fresh;
  int16_t scratch = 0;
  EXPECT_EQ(fresh.Open(bad, &scratch), ENGERR_CORRUPT);
  std::ifstream in(badFile, std::ios::binary);
  // Twenty bytes are enough to reach byte 18, the header's write version: 1 for a rollback
  // journal, 2 once a file has been switched to WAL.
  std::string header(20, '\0');
  in.read(header.data(), 20);
  EXPECT_EQ(header[18], 1);  // legacy journal, as its owner made it
}

}  // namespace
