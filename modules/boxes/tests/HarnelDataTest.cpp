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

// Many references go into a box, and out of it, a slice at a time within
// one batch: between two of the steps the window answers at, the box
// changes by a slice at most (one write of 200,000 references took 3.4 s
// with no answer), while another program sees nothing of it until the
// end. A removal told to stop takes none out.
TEST_F(HarnelData, ManyReferencesGoInAndOutASliceBetweenStepsAndWhole) {
  constexpr int kMany = 5000;
  std::vector<int32_t> made;
  const auto memo = [](CULDAObj& o, int) { return o.SetTipFlag(TIPFLAG_MEMO); };
  ASSERT_EQ(korvfill::FillRecords(m_obj, m_db, FUKURO_MEMO, kMany, memo, &made), KIT_OK);
  const int32_t from = NewBox(m_db, "元"), to = NewBox(m_db, "先");
  Refer(m_db, from, made);
  CSelectTips ids;
  for (const int32_t id : made) ids.Add(static_cast<uint32_t>(id));

  // What the box holds as this object sees it (its own batch's writes too),
  // at each step, and what another sees.
  struct CWatch {
    size_t last = 0, longest = 0, othersSaw = 0;
    int steps = 0;
  };
  const auto watch = [&](int32_t box, CWatch& w) {
    CSelectTips now;
    EXPECT_EQ(m_obj.GetTipList(m_db, box, now), KIT_OK);
    const size_t held = static_cast<size_t>(now.GetSize());
    w.longest = std::max(w.longest, held > w.last ? held - w.last : w.last - held);
    w.last = held;
    ++w.steps;
    if (w.steps == 5) w.othersSaw = FolderIn(m_db, box).size();
  };
  CWatch in;
  CSelectTips added;
  ASSERT_EQ(Data(to)->TakeDrop(m_db, ids, added, [&](int64_t done, int64_t) {
    if (done >= kMany) watch(to, in);  // the reads of the records' kinds come first
    return true;
  }), 1);
  EXPECT_EQ(added.GetSize(), kMany);
  EXPECT_EQ(FolderIn(m_db, to).size(), static_cast<size_t>(kMany));
  EXPECT_GE(in.steps, kMany / 1000);
  EXPECT_LE(in.longest, 1000u);
  EXPECT_EQ(in.othersSaw, 0u);

  CWatch out{static_cast<size_t>(kMany)};
  EXPECT_FALSE(Data(from)->RemoveReferences(ids, 1300, [&](int64_t, int64_t) {
    watch(from, out);
    return out.steps < 3;
  }));
  EXPECT_EQ(FolderIn(m_db, from).size(), static_cast<size_t>(kMany));
  out = CWatch{static_cast<size_t>(kMany)};
  EXPECT_TRUE(Data(from)->RemoveReferences(ids, 1300, [&](int64_t, int64_t) {
    watch(from, out);
    return true;
  }));
  EXPECT_TRUE(FolderIn(m_db, from).empty());
  EXPECT_GE(out.steps, kMany / 1000);
  EXPECT_LE(out.longest, 1000u);
  EXPECT_EQ(out.othersSaw, static_cast<size_t>(kMany));
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace harneltest
