// A folder read in an order of its own, against a real engine: the folder's
// kept order is the database's, and no read leaves its own behind, also
// when two suites read at once.
#include "FolderRead.h"
#include "RecordsTestDb.h"
#include "SecondSuite.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using namespace rectest;
using ::testing::ElementsAre;

const SortCnd kByMemo{{"MEMO", SORTTYPE_TEXT, SORTDIR_ASCENDING}};
const SortCnd kByLimit{{"LTDY", SORTTYPE_DATE, SORTDIR_ASCENDING}};
const SortCnd kByLimitDown{{"LTDY", SORTTYPE_DATE, SORTDIR_DESCENDING}};

// The memos of the rest of an open read, in its order.
std::vector<std::string> Memos(CFolderRead& read) {
  std::vector<std::string> memos;
  while (read.Next(1) != 0) {
    std::string memo;
    read.Obj().GetMemo(memo);
    memos.push_back(memo);
  }
  return memos;
}

// The folder's kept order, as another database object reads it.
SortCnd KeptOrder(int32_t db, int32_t folder) {
  CULDAObj other;
  EXPECT_TRUE(other.Init(nullptr));
  SortCnd kept;
  EXPECT_EQ(other.GetFukuroSortCnd(db, folder, &kept), KIT_OK);
  return kept;
}

class FolderReads : public RecordsDb {
 protected:
  void SetUp() override {
    RecordsDb::SetUp();
    PutAction("c", T(2026, 8, 10));
    PutAction("a", T(2026, 8, 12));
    PutAction("b", T(2026, 8, 11));
    ASSERT_EQ(m_obj.FukuroSort(m_db, FUKURO_ACTION, &kByMemo), KIT_OK);
  }
};

// This suite reads in one order of its own while a second suite begins a
// read in another and ends it after this one: each reads in its own order,
// and the folder keeps the order it had.
TEST_F(FolderReads, TwoOverlappingReadsInOrdersOfTheirOwnLeaveTheKeptOrder) {
  const int32_t db = m_db;
  korvtest::CSecondSuite second([db](CULDAObj& obj, korvtest::CChildProcess& self) {
    CFolderRead read(obj, db, FUKURO_ACTION, &kByLimitDown);
    if (!read.IsOpen() || Memos(read) != std::vector<std::string>{"a", "b", "c"}) return false;
    self.Tell('o');
    self.AwaitGo();
    read.End();
    return true;
  });
  ASSERT_TRUE(second.Started());
  {
    CFolderRead first(m_obj, m_db, FUKURO_ACTION, &kByLimit);
    ASSERT_TRUE(first.IsOpen());
    EXPECT_THAT(Memos(first), ElementsAre("c", "b", "a"));
    char heard = second.Start();  // open beside this read, or waiting for it
    first.End();
    if (heard == 'w') heard = second.Next();
    EXPECT_EQ(heard, 'o');
    second.Go();
  }
  EXPECT_TRUE(second.Done());
  EXPECT_TRUE(KeptOrder(m_db, FUKURO_ACTION) == kByMemo);
  CFolderRead kept(m_obj, m_db, FUKURO_ACTION);
  EXPECT_THAT(Memos(kept), ElementsAre("a", "b", "c"));
}

}  // namespace
