// The file-box list's database work without a window: the receive box's
// order, the drop limit and the failures of a drop from another database.
#include "Fukuro.h"
#include "HarnelListData.h"
#include "HarnelRules.h"
#include "HarnelTestDb.h"
#include "EngineStatus.h"
#include "KitStatus.h"
#include "Sql.h"
#include "SortCnd.h"

#include <algorithm>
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

// A milestone dropped alone from another database brings its plan and the
// plan's other members. With the storage failing at each statement of the
// drop in turn: either all of them are in the box, or one failure is
// reported with the status that made it (never a bad argument the drop
// did not have) and the box gains no reference.
TEST_F(HarnelData, AMemberDroppedAloneReportsWhyItsPlanCouldNotComeAlong) {
  const int32_t box = NewBox(m_db, "箱");
  const int32_t otherDb = OtherDatabase("other");
  int32_t planFolder = 0;
  PutPlan(otherDb, "計画", 0, &planFolder);
  const int32_t milestone = PutMilestone(otherDb, planFolder, "審査");
  PutRecord(otherDb, FUKURO_DETAILPLAN, TIPFLAG_DETAILPLAN, "設計", 0, planFolder);
  bool failed = false;
  for (int64_t n = 1;; ++n) {
    ASSERT_LT(n, 2000) << "no end to the statements";
    SCOPED_TRACE("statement " + std::to_string(n));
    errors.clear();
    CSelectTips added;
    SqlFaults::Clear();
    SqlFaults::FailStatement(n);
    const int taken = Data(box)->TakeDrop(otherDb, CSelectTips{static_cast<uint32_t>(milestone)}, added);
    const int64_t ran = SqlFaults::Statements();
    SqlFaults::Clear();
    const std::vector<uint32_t> inBox = FolderIn(m_db, box);
    if (taken == 1) {
      EXPECT_TRUE(errors.empty());
      ASSERT_EQ(inBox.size(), 3u);
      std::vector<uint16_t> kinds;
      for (uint32_t id : inBox) kinds.push_back(KindOf(m_db, static_cast<int32_t>(id)));
      std::sort(kinds.begin(), kinds.end());
      EXPECT_EQ(kinds, (std::vector<uint16_t>{TIPFLAG_PLAN, TIPFLAG_MILESTONE, TIPFLAG_DETAILPLAN}));
      CSelectTips all;
      for (uint32_t id : inBox) all.Add(id);
      CFukuroScope lock(m_obj, m_db, box, CFukuroScope::kLock);
      ASSERT_EQ(m_obj.RemoveTipFromFukuro(m_db, box, all), KIT_OK);
    } else {
      failed = true;
      EXPECT_EQ(taken, 0);
      ASSERT_EQ(errors.size(), 1u);
      // The storage failed: the failure says so (an open that failed as such).
      EXPECT_TRUE(errors[0].status == ENGERR_IO || errors[0].status == KITERR_NOTOPENED)
          << "reported as " << errors[0].status;
      EXPECT_TRUE(inBox.empty());
    }
    if (ran < n) break;  // nothing failed
  }
  EXPECT_TRUE(failed);
}

}  // namespace
}  // namespace harneltest
