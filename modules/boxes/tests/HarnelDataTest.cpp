// The file-box list's database work without a window: the receive box's
// order, the drop limit and the failures of a drop from another database.
#include "Fukuro.h"
#include "HarnelListData.h"
#include "HarnelRules.h"
#include "HarnelTestDb.h"
#include "KitStatus.h"
#include "SortCnd.h"

#include <cstring>

namespace harneltest {
namespace {

class HarnelData : public HarnelDb {
 protected:
  std::unique_ptr<CHarnelListData> Data(int32_t box) {
    auto data = std::make_unique<CHarnelListData>(m_obj, m_db, box);
    data->SetErrorSink([this](int message, int context, int32_t status) {
      errors.push_back({message, context, status});
    });
    return data;
  }
  SortCnd StoredSort(int32_t box) {
    CULDAObj other;
    EXPECT_TRUE(other.Init(nullptr));
    SortCnd sort;
    EXPECT_EQ(other.GetFukuroSortCnd(m_db, box, &sort), KIT_OK);
    return sort;
  }
  struct Error {
    int message, context;
    int32_t status;
  };
  std::vector<Error> errors;
};

TEST_F(HarnelData, TheReceiveBoxIsKeptNewestFirst) {
  struct Case {
    const char* name;
    SortCnd stored;
    SortCnd after;
  } cases[] = {
      {"by memo: replaced", SortCnd{{{'M', 'E', 'M', 'O', 0}, SORTTYPE_TEXT, SORTDIR_ASCENDING}}, ReceiveBoxSort()},
      {"entry day first: kept",
       SortCnd{{{'T', 'C', 'D', 'Y', 0}, SORTTYPE_DATE, SORTDIR_ASCENDING}},
       SortCnd{{{'T', 'C', 'D', 'Y', 0}, SORTTYPE_DATE, SORTDIR_ASCENDING}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(m_obj.FukuroSort(m_db, FUKURO_RECEIVE, &c.stored), KIT_OK);
    Data(FUKURO_RECEIVE)->KeepReceiveOrder();
    EXPECT_TRUE(StoredSort(FUKURO_RECEIVE) == c.after);
  }
  // Other boxes keep whatever order they have.
  const int32_t box = NewBox(m_db, "箱");
  const SortCnd memo{{{'M', 'E', 'M', 'O', 0}, SORTTYPE_TEXT, SORTDIR_ASCENDING}};
  ASSERT_EQ(m_obj.FukuroSort(m_db, box, &memo), KIT_OK);
  Data(box)->KeepReceiveOrder();
  EXPECT_TRUE(StoredSort(box) == memo);
}

TEST_F(HarnelData, ADropFromAnotherDatabaseThatFailsSaysSoAndAddsNoReference) {
  const int32_t box = NewBox(m_db, "箱");
  const int32_t otherDb = OtherDatabase("other");
  // A document whose file is gone cannot be copied: reported, no reference.
  const int32_t doc = PutRecord(otherDb, FUKURO_DOCUMENT, TIPFLAG_DOCUMENT, "消えた.txt");
  CSelectTips added;
  EXPECT_EQ(Data(box)->TakeDrop(otherDb, CSelectTips{static_cast<uint32_t>(doc)}, added), 0);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].message, 761);
  EXPECT_EQ(errors[0].context, 1312);
  EXPECT_NE(errors[0].status, 0);
  EXPECT_TRUE(FolderIn(m_db, box).empty());
  // A record that is not there.
  errors.clear();
  EXPECT_EQ(Data(box)->TakeDrop(otherDb, CSelectTips{999999u}, added), 0);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].context, 1318);
  EXPECT_TRUE(FolderIn(m_db, box).empty());
}

}  // namespace
}  // namespace harneltest
