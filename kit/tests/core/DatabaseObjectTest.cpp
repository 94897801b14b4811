// The database object's lifecycle, whole-database operations, passwords and
// versions, against a real engine.
#include "KitTestDb.h"

#include "PIMTime.h"
#include "Registry.h"

#include <QObject>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

using namespace kittest;

using DatabaseObject = KitDb;

// A database object whose seeding step is observed.
class SeedProbe : public CULDAObj {
 public:
  // Create hands this value back when it is not KIT_OK, so setting an error here makes the step
  // after the engine's own creation fail.
  int32_t answer = KIT_OK;
  // Ids in call order. A failed Create does not give its id to the caller, so this list is how a
  // test learns which database was dropped.
  std::vector<int32_t> seeded;

 protected:
  // The id is noted before the answer is given, so a refused seeding leaves its id behind as well.
  int32_t SeedNewDatabase(int32_t db) override {
    seeded.push_back(db);
    return answer;
  }
};

TEST_F(DatabaseObject, CreateSeedsTheNewDatabaseAndDropsItWhenSeedingFails) {
  SeedProbe probe;
  ASSERT_TRUE(probe.Init(nullptr));
  std::string name = "seeded";
  int32_t db = 0;
  ASSERT_EQ(probe.Create(name, &db), KIT_OK);
  EXPECT_EQ(probe.seeded, std::vector<int32_t>{db});

  // From here the engine still makes the database but the seeding reports an error, and Create
  // must pass that same error on.
  probe.answer = ENGERR_IO;
  std::string second = "half";
  int32_t db2 = 0;
  EXPECT_EQ(probe.Create(second, &db2), ENGERR_IO);
  EXPECT_EQ(db2, 0);
  ASSERT_EQ(probe.seeded.size(), 2u);
  // db2 stayed 0, so the id of the dropped database comes from the hook's second call.
  const int32_t half = probe.seeded[1];
  std::string back;
  EXPECT_FALSE(probe.GetDBName(half, back));  // not half made: not there at all
  CDWordArray ids;
  ASSERT_TRUE(probe.GetAllDBID(ids));
  for (int i = 0; i < ids.GetSize(); ++i) EXPECT_NE(static_cast<int32_t>(ids.GetAt(i)), half);
  std::string file;
  // Asked through the fixture's object, which shows that the drop holds outside the probe too.
  EXPECT_FALSE(m_obj.GetDBLocation(half, 1, file));
}

TEST_F(DatabaseObject, CreateRefusedByTheEngineSeedsNothing) {
  SeedProbe probe;
  ASSERT_TRUE(probe.Init(nullptr));
  std::string empty;
  int32_t db = 0;
  EXPECT_NE(probe.Create(empty, &db), KIT_OK);
  // Seeding follows a successful creation; with an empty name the engine refuses first and the
  // hook must not run.
  EXPECT_TRUE(probe.seeded.empty());
}

TEST_F(DatabaseObject, DeleteModes) {
  const int32_t victim = MakeDatabase("victim");
  std::string name;
  // Modes 3 and -1 are refused with an argument error before the engine is touched, so the
  // database is still there for the mode 2 delete below.
  EXPECT_EQ(m_obj.Delete(victim, 3), KITERR_BADARG);
  EXPECT_EQ(m_obj.Delete(victim, -1), KITERR_BADARG);
  EXPECT_TRUE(m_obj.GetDBName(victim, name));  // nothing was called
  EXPECT_EQ(m_obj.Delete(victim, 2), KIT_OK);
  EXPECT_FALSE(m_obj.GetDBName(victim, name));
  EXPECT_NE(m_obj.Delete(victim, 2), KIT_OK);  // DeleteMode1 fails: Delete is not reached
  EXPECT_NE(m_obj.Delete(victim, 0), KIT_OK);
}

TEST_F(DatabaseObject, FolderIdsAreAppended) {
  CDWordArray ids;
  ASSERT_EQ(m_obj.GetAllFukuroID(m_db, ids), KIT_OK);
  const int once = ids.GetSize();
  ASSERT_GT(once, 0);
  EXPECT_NE(std::find(ids.begin(), ids.end(), uint32_t(FUKURO_ALARM)), ids.end());
  // The same array goes in again without being cleared: with n folders the second call leaves 2n
  // entries, the second half repeating the first in order.
  ASSERT_EQ(m_obj.GetAllFukuroID(m_db, ids), KIT_OK);
  ASSERT_EQ(ids.GetSize(), 2 * once);
  for (int i = 0; i < once; ++i) EXPECT_EQ(ids[i], ids[once + i]);
  // The 7 shows that a failing call neither clears the caller's array nor adds to it.
  CDWordArray none{7};
  EXPECT_NE(m_obj.GetAllFukuroID(99999, none), KIT_OK);
  EXPECT_EQ(none, CDWordArray{7});
}

TEST_F(DatabaseObject, EveryPasswordOfTheRecordIsKept) {
  PASSWD_INF in;
  std::strcpy(in.passwd[0], "first");
  std::strcpy(in.passwd[1], "second");
  std::strcpy(in.passwd[2], "third");
  ASSERT_EQ(m_obj.SetPasswd(m_db, &in), KIT_OK);
  PASSWD_INF out;
  ASSERT_EQ(m_obj.GetPasswd(m_db, &out), KIT_OK);
  EXPECT_STREQ(out.passwd[0], "first");
  EXPECT_STREQ(out.passwd[1], "second");
  EXPECT_STREQ(out.passwd[2], "third");

  ACCOUNT account;
  // Seven bytes are four letters, the inner zero and two more letters; a string copy would stop at
  // that zero and lose the second part.
  std::memcpy(account.data, "user\0id", 7);
  EXPECT_EQ(m_obj.SetAccount(m_db, &account), KIT_OK);

  ASSERT_EQ(m_obj.SetSecretPasswd(m_db, "secret"), KIT_OK);
  std::string secret;
  ASSERT_EQ(m_obj.GetSecretPasswd(m_db, secret), KIT_OK);
  EXPECT_FALSE(secret.empty());
}

TEST_F(DatabaseObject, VersionRecords) {
  _VERSIONINF v;
  EXPECT_EQ(m_obj.GetKeldraVersionInfo(v), KIT_OK);
  EXPECT_EQ((std::array{v.kind, v.major, v.minor, v.buildHigh, v.buildLow}), (std::array{28, 3, 0, 0, 39}));

  const int32_t dll = m_obj.GetDllVersionInfo(v);
  // Both answers are accepted, and the kind is looked at only after a success.
  EXPECT_TRUE(dll == KIT_OK || dll == KITERR_VERSION);
  if (dll == KIT_OK) {
    EXPECT_EQ(v.kind, 31);
  }
  if (m_obj.GetDBVersionInfo(v, m_db) == KIT_OK) {
    EXPECT_EQ(v.kind, 32);
  }
  EXPECT_EQ(m_obj.GetDBVersionInfo(v, 99999), KITERR_VERSION);

  // Without the suite's folder in the registry the engine file is not looked for.
  v = {1, 2, 3, 4, 5};
  // The record was filled with 1 to 5 beforehand, so kind 27 and the four zeros prove that the
  // failing call still overwrites every field.
  EXPECT_EQ(m_obj.GetULDAVersionInfo(v), KITERR_MEMORY);
  EXPECT_EQ((std::array{v.kind, v.major, v.minor, v.buildHigh, v.buildLow}), (std::array{27, 0, 0, 0, 0}));
}

TEST_F(DatabaseObject, WithoutAnEngineNothingIsReached) {
  // Init is not called yet, so calls that need the engine must give an error or false, and End has
  // nothing to end.
  CULDAObj idle;
  std::string name = "never";
  int32_t db = 0;
  EXPECT_EQ(idle.Create(name, &db), ENGERR_BADARG);
  EXPECT_EQ(idle.FukuroOpen(m_db, FUKURO_ACTION), ENGERR_BADARG);
  EXPECT_FALSE(idle.GetDBName(m_db, name));
  EXPECT_FALSE(idle.End());
  ASSERT_TRUE(idle.Init(nullptr));
  EXPECT_TRUE(idle.End());
  // After End the object is back in its first state: Open gets the same error as an object that
  // was not initialised.
  EXPECT_EQ(idle.Open(m_db), ENGERR_BADARG);
}

TEST_F(DatabaseObject, TheEngineEndsWithItsOwnerWindow) {
  CULDAObj obj;
  {
    // The owner is destroyed at the closing brace while obj lives on, so the later calls meet an
    // object whose engine has already ended.
    QObject owner;
    ASSERT_TRUE(obj.Init(&owner));
    std::string name;
    EXPECT_TRUE(obj.GetDBName(m_db, name));
  }
  std::string name;
  EXPECT_FALSE(obj.GetDBName(m_db, name));
  EXPECT_EQ(obj.FukuroOpen(m_db, FUKURO_ACTION), ENGERR_BADARG);
}

TEST_F(DatabaseObject, BackupDateIsTheLocalTimeOfTheLastBackup) {
  const CPIMTime untouched(2001, 2, 3, 4, 5, 6);
  CPIMTime when = untouched;
  // No backup has been made yet: the answer is false and the caller's time keeps its value.
  EXPECT_FALSE(m_obj.GetBackupDate(m_db, when));
  EXPECT_EQ(when, untouched);

  // Clock readings on both sides of the backup bracket its date. The bounds are inclusive because
  // all three may fall on the same reading.
  const CPIMTime before = CPIMTime::GetTickCount();
  ASSERT_EQ(m_obj.DBBackup(m_db), KIT_OK);
  const CPIMTime after = CPIMTime::GetTickCount();
  ASSERT_TRUE(m_obj.GetBackupDate(m_db, when));
  EXPECT_GE(when.GetTime(), before.GetTime());
  EXPECT_LE(when.GetTime(), after.GetTime());
}

TEST_F(DatabaseObject, OpenCloseAndAdministration) {
  EXPECT_EQ(m_obj.Open(m_db), KIT_OK);
  EXPECT_EQ(m_obj.Close(m_db), KIT_OK);
  // Each open is closed before the next step, so neither the locked open nor the check runs
  // against an open left by this test.
  EXPECT_EQ(m_obj.LockOpen(m_db), KIT_OK);
  EXPECT_EQ(m_obj.Close(m_db), KIT_OK);
  EXPECT_EQ(m_obj.DBCheck(m_db), KIT_OK);
}

}  // namespace
