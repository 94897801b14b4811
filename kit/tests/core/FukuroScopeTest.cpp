// Folder scopes: what each way out of a scope leaves open, seen from another
// database object (a database that anyone still holds open cannot be deleted),
// and the kit's calls that open through them when the open is refused.
#include "KitTestDb.h"

#include "FukuroScope.h"

#include <functional>

namespace {

using namespace kittest;

class FukuroScope : public KitDb {
 protected:
  void SetUp() override {
    KitDb::SetUp();
    ASSERT_TRUE(m_other.Init(nullptr));
  }
  // Whether another object can delete the database now (and does).
  bool Deletable(int32_t db) { return m_other.Delete(db, 0) == KIT_OK; }

  CULDAObj m_other;
};

TEST_F(FukuroScope, OpensClosesAndAnswersTheClose) {
  for (auto mode : {CFukuroScope::kRead, CFukuroScope::kLock}) {
    const int32_t db = MakeDatabase("scoped");
    {
      CFukuroScope scope(m_obj, db, FUKURO_MEMO, mode);
      EXPECT_EQ(scope.Status(), KIT_OK);
      EXPECT_TRUE(scope.IsOpen());
      EXPECT_EQ(m_other.Delete(db, 0), ENGERR_BUSY);  // held
    }
    EXPECT_TRUE(Deletable(db));
  }
  const int32_t db = MakeDatabase("closed by hand");
  CFukuroScope scope(m_obj, db, FUKURO_MEMO, CFukuroScope::kLock);
  ASSERT_TRUE(scope.IsOpen());
  EXPECT_EQ(m_obj.PutTip(db, FUKURO_MEMO, nullptr), KIT_OK);
  EXPECT_EQ(scope.Close(), KIT_OK);  // the batch's commit
  EXPECT_EQ(scope.Close(), KIT_OK);  // nothing left to close
  int32_t count = -1;
  ASSERT_EQ(m_other.GetFukuroSize(db, FUKURO_MEMO, &count), KIT_OK);
  EXPECT_EQ(count, 1);
  EXPECT_TRUE(Deletable(db));
}

TEST_F(FukuroScope, RefusedOpenIsClosedAndLeavesTheDatabaseFree) {
  ASSERT_EQ(m_other.FukuroLockOpen(m_db, FUKURO_MEMO), KIT_OK);
  {
    CFukuroScope scope(m_obj, m_db, FUKURO_MEMO, CFukuroScope::kLock);
    EXPECT_EQ(scope.Status(), ENGERR_BUSY);
    EXPECT_FALSE(scope.IsOpen());
  }
  ASSERT_EQ(m_other.FukuroClose(m_db, FUKURO_MEMO), KIT_OK);
  EXPECT_TRUE(Deletable(m_db));
}

TEST_F(FukuroScope, NestedScopesEndOnlyTheirOwnOpen) {
  CULDAObj third;
  ASSERT_TRUE(third.Init(nullptr));
  int32_t folder = 0;
  ASSERT_EQ(m_obj.FukuroCreate(m_db, &folder, "box", 0), KIT_OK);
  {
    CFukuroScope outer(m_obj, m_db, FUKURO_MEMO, CFukuroScope::kLock);
    ASSERT_TRUE(outer.IsOpen());
    {
      CFukuroScope inner(m_obj, m_db, FUKURO_MEMO, CFukuroScope::kLock);
      ASSERT_TRUE(inner.IsOpen());
      EXPECT_EQ(inner.Close(), KIT_OK);
    }
    // The outer open still holds the folder against another writer.
    CFukuroScope refused(third, m_db, FUKURO_MEMO, CFukuroScope::kLock);
    EXPECT_EQ(refused.Status(), ENGERR_BUSY);
  }
  CFukuroScope later(third, m_db, FUKURO_MEMO, CFukuroScope::kLock);
  EXPECT_TRUE(later.IsOpen());
}

TEST_F(FukuroScope, OpenThatAnswered701IsNotClosed) {
  // The folder goes while it is open; opening it again answers 701, and a
  // close after that would end the enclosing open in its place.
  int32_t folder = 0;
  ASSERT_EQ(m_obj.FukuroCreate(m_db, &folder, "going", 0), KIT_OK);
  CFukuroScope outer(m_obj, m_db, folder, CFukuroScope::kRead);
  ASSERT_TRUE(outer.IsOpen());
  ASSERT_EQ(m_obj.FukuroDelete(m_db, folder), KIT_OK);
  {
    CFukuroScope inner(m_obj, m_db, folder, CFukuroScope::kRead);
    EXPECT_EQ(inner.Status(), KITERR_NOTOPENED);
    EXPECT_EQ(inner.Close(), KIT_OK);
  }
  EXPECT_EQ(m_other.Delete(m_db, 0), ENGERR_BUSY);  // the outer open still counts
  EXPECT_EQ(outer.Close(), KIT_OK);
  EXPECT_TRUE(Deletable(m_db));
}

// Abandoned from a nested scope, the whole batch goes, the enclosing scope's
// writes included: meanwhile the object's writes are refused and another
// writer is not held up; the outermost close answers the abandon, never
// success; and the next batch is an ordinary one.
TEST_F(FukuroScope, AbandonThrowsAwayTheWholeBatch) {
  auto memos = [&] {
    int32_t count = -1;
    EXPECT_EQ(m_other.GetFukuroSize(m_db, FUKURO_MEMO, &count), KIT_OK);
    return count;
  };
  auto put = [&](CULDAObj& obj, int32_t folder) {
    EXPECT_TRUE(obj.SetTipFlag(folder == FUKURO_MEMO ? TIPFLAG_MEMO : TIPFLAG_ACTION));
    int32_t id = 0;
    return obj.PutTip(m_db, folder, &id);
  };
  {
    CFukuroScope outer(m_obj, m_db, FUKURO_MEMO, CFukuroScope::kLock);
    ASSERT_TRUE(outer.IsOpen());
    EXPECT_EQ(put(m_obj, FUKURO_MEMO), KIT_OK);
    {
      CFukuroScope inner(m_obj, m_db, FUKURO_MEMO, CFukuroScope::kLock);
      ASSERT_TRUE(inner.IsOpen());
      EXPECT_EQ(put(m_obj, FUKURO_MEMO), KIT_OK);
      EXPECT_EQ(inner.Abandon(), KIT_OK);
      EXPECT_EQ(inner.Close(), KIT_OK);  // closed already
    }
    EXPECT_EQ(put(m_obj, FUKURO_MEMO), ENGERR_ABANDONED);
    EXPECT_EQ(memos(), 0);
    CFukuroScope elsewhere(m_other, m_db, FUKURO_ACTION, CFukuroScope::kLock);
    ASSERT_TRUE(elsewhere.IsOpen());
    EXPECT_EQ(put(m_other, FUKURO_ACTION), KIT_OK);
    EXPECT_EQ(elsewhere.Close(), KIT_OK);
    EXPECT_EQ(outer.Close(), ENGERR_ABANDONED);
  }
  EXPECT_EQ(memos(), 0);
  {
    CFukuroScope again(m_obj, m_db, FUKURO_MEMO, CFukuroScope::kLock);
    EXPECT_EQ(put(m_obj, FUKURO_MEMO), KIT_OK);
    EXPECT_EQ(again.Close(), KIT_OK);
  }
  EXPECT_EQ(memos(), 1);
  // Only an open lock-open has a batch to abandon; the outermost one
  // answers its own abandon.
  CFukuroScope read(m_obj, m_db, FUKURO_MEMO);
  EXPECT_EQ(read.Abandon(), KITERR_BADARG);
  CFukuroScope only(m_obj, m_db, FUKURO_MEMO, CFukuroScope::kLock);
  EXPECT_EQ(put(m_obj, FUKURO_MEMO), KIT_OK);
  EXPECT_EQ(only.Abandon(), KIT_OK);
  EXPECT_EQ(memos(), 1);
}

// Calls that lock-open a folder of the database they write leave nothing
// open when the lock-open is refused.
TEST_F(FukuroScope, RefusedWritesLeaveTheDatabaseDeletable) {
  const int32_t memo = PutNew(m_db, FUKURO_MEMO, TIPFLAG_MEMO, "to copy");
  struct Case {
    const char* name;
    int32_t held;
    std::function<int32_t(CULDAObj&, int32_t dst, int32_t record)> call;
  };
  const Case cases[] = {
      {"CopyTip", FUKURO_MEMO,
       [&](CULDAObj& o, int32_t dst, int32_t) {
         int32_t id = 0;
         return o.CopyTip(dst, &id, m_db, memo);
       }},
      {"NotePut", FUKURO_BOARD, [](CULDAObj& o, int32_t dst, int32_t record) { return o.NotePut(dst, record); }},
      {"PutCab", FUKURO_CABINETLIST,
       [](CULDAObj& o, int32_t dst, int32_t) {
         int32_t id = 0;
         return o.PutCab(dst, "cab", &id);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t dst = MakeDatabase("destination");
    int32_t record = 0;  // a record of the destination, for the board
    ASSERT_EQ(m_obj.CopyTip(dst, &record, m_db, memo), KIT_OK);
    CULDAObj writer;
    ASSERT_TRUE(writer.Init(nullptr));
    ASSERT_EQ(m_other.FukuroLockOpen(dst, c.held), KIT_OK);
    EXPECT_EQ(c.call(writer, dst, record), ENGERR_BUSY);
    ASSERT_EQ(m_other.FukuroClose(dst, c.held), KIT_OK);
    // The writer lives on: what it left open would keep the database.
    EXPECT_EQ(m_other.Delete(dst, 0), KIT_OK);
  }
}

}  // namespace
