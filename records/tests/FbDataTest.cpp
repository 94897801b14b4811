// The file-box cache against a real engine: the storage-folder table, the
// placement of each kind, and change lists.
#include "PIMFbData.h"
#include "RecordsTestDb.h"
#include "Sql.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace rectest;
using ::testing::ElementsAre;

// Kinds without a storage folder give 0. The high byte alone does not decide: 0x401 and 0x404
// share 0x3009 while 0x405 gives 0, so both sides of such a limit are listed.
TEST(FileBox, StorageFolderOfEachKind) {
  const std::pair<uint16_t, int32_t> cases[] = {
      {0x101, 0x3000}, {0x102, 0x3002}, {0x103, 0x3001}, {0x201, 0x3005}, {0x202, 0x3004}, {0x203, 0},
      {0x204, 0},      {0x300, 0x300C}, {0x401, 0x3009}, {0x404, 0x3009}, {0x405, 0},      {0x501, 0x300B},
      {0x506, 0x300B}, {0x507, 0},      {0x800, 0},      {0xF00, 0x300D},
  };
  for (auto [kind, folder] : cases) EXPECT_EQ(CPIMFbData::GetFukuroFlag(kind), folder) << std::hex << kind;
}

// Each test gets an empty box of its own. Records are stored in the folder of their kind first and
// then put into the box by id, so one can leave the box and still be stored.
class FileBoxCache : public RecordsDb {
 protected:
  void SetUp() override {
    RecordsDb::SetUp();
    ASSERT_EQ(m_obj.FukuroCreate(m_db, &m_box, "box", 0), KIT_OK);
  }
  // The box must be locked open before the ids are put in and closed afterwards. A failed ASSERT
  // here ends only this function, not the test that called it.
  void Add(std::vector<int32_t> ids) {
    CSelectTips tips;
    for (int32_t id : ids) tips.Add(static_cast<uint32_t>(id));
    ASSERT_EQ(m_obj.FukuroLockOpen(m_db, m_box), KIT_OK);
    ASSERT_EQ(m_obj.PutTipToFukuro(m_db, m_box, tips), KIT_OK);
    ASSERT_EQ(m_obj.FukuroClose(m_db, m_box), KIT_OK);
  }
  // Fills the current record of m_obj and stores it; the modified time is what places a document
  // on a day. EXPECT is used because ASSERT cannot stand in a function that returns a value.
  int32_t PutDocument(const std::string& name, CPIMTime modified) {
    EXPECT_TRUE(m_obj.SetTipFlag(TIPFLAG_DOCUMENT));
    EXPECT_TRUE(m_obj.SetFilename(name));
    EXPECT_TRUE(m_obj.SetFileModifiedTime(modified));
    return Write(FUKURO_DOCUMENT);
  }
  struct Day {
    std::vector<uint32_t> ids, folders, secrets;
    std::vector<QImage> icons;
  };
  // A day for which GetData answers 0 comes back with no ids, so callers can compare it with an
  // empty list. The texts are fetched but dropped.
  Day Get(CPIMFbData& cache, CPIMTime day) {
    Day d;
    int count = 0;
    std::vector<std::string> texts;
    CDWordArray ids;
    if (!cache.GetData(day, count, texts, ids, d.secrets, d.folders, d.icons)) return d;
    d.ids.assign(ids.begin(), ids.end());
    EXPECT_EQ(static_cast<size_t>(count), d.ids.size());
    return d;
  }
  int32_t m_box = 0;
};

TEST_F(FileBoxCache, RecordsOfEveryKindOnTheirDays) {
  // The memo is stored and boxed first although its time is later than the address's, so the box's
  // order can be told from the order of time.
  const int32_t memo = PutMemo("memo", T(2026, 8, 3, 10, 0));
  const int32_t address = PutAddress("Alpha", "alpha", T(2026, 8, 3, 9, 0));
  const int32_t action = PutAction("due", T(2026, 8, 5), T(2026, 8, 1));
  const int32_t noStart = PutAction("no display start", T(2026, 8, 5));
  const int32_t period = PutPeriod("trip", T(2026, 8, 1), T(2026, 8, 4));
  std::string folder;
  ASSERT_TRUE(m_obj.GetDBLocation(m_db, 2, folder));
  std::filesystem::create_directories(folder);
  // One letter is not a picture, yet an icon is expected for both files below: icons here do not
  // depend on readable picture contents.
  std::ofstream(folder + "/a.jpg") << "x";
  std::ofstream(folder + "/b.LNK") << "x";
  const int32_t doc = PutDocument("a.jpg", T(2026, 8, 6, 12, 0));
  const int32_t link = PutDocument("b.LNK", T(2026, 8, 6, 13, 0));
  Add({memo, address, action, noStart, period, doc, link});

  CPIMFbData cache;
  EXPECT_EQ(cache.Create(nullptr), 0);
  ASSERT_EQ(cache.Create(&m_obj), 1);
  ASSERT_EQ(cache.DataInit(m_db, m_box), 1);
  // DataInit is given no date; the window has these fixed bounds whatever the box holds.
  EXPECT_EQ(cache.GetWindowStart(), T(1901, 1, 1));
  EXPECT_EQ(cache.GetWindowEnd(), T(2099, 12, 31, 23, 59, 59));
  Day d3 = Get(cache, T(2026, 8, 3));
  EXPECT_THAT(d3.ids, ElementsAre(memo, address));  // the box's order
  // Each record reports the folder it is stored in, not the box it was read through.
  EXPECT_THAT(d3.folders, ElementsAre(0x300B, 0x3009));
  EXPECT_TRUE(d3.icons[0].isNull() && d3.icons[1].isNull());
  EXPECT_THAT(Get(cache, T(2026, 8, 4)).ids, ElementsAre(period));  // on its end date
  EXPECT_THAT(Get(cache, T(2026, 8, 5)).ids, ElementsAre(action));  // without a display start: left out
  Day d6 = Get(cache, T(2026, 8, 6));
  EXPECT_THAT(d6.ids, ElementsAre(doc, link));
  EXPECT_THAT(d6.secrets, ElementsAre(0u, 0u));
  ASSERT_EQ(d6.icons.size(), 2u);
  EXPECT_FALSE(d6.icons[0].isNull());
  EXPECT_NE(d6.icons[0], d6.icons[1]);  // the link arrow

  // A move anywhere inside 1901 .. 2099 reads nothing but starts the walk again.
  EXPECT_EQ(cache.DataAdd(T(1990, 1, 1), T(2050, 1, 1)), 1);
  EXPECT_THAT(Get(cache, T(2026, 8, 3)).ids, ElementsAre(memo, address));
}

// A load of the box whose read fails at any statement answers done only when it holds what a fresh load
// holds; once the fault is gone, the next move reads the box again. (A read that failed half-way answered
// done, and no move read the box again: the records it missed never showed.)
TEST_F(FileBoxCache, AFailedLoadIsReadAgainByTheNextMove) {
  std::vector<int32_t> ids;
  for (int i = 0; i < 12; ++i) ids.push_back(PutMemo("memo " + std::to_string(i), T(2026, 1 + i, 3, 9, 0)));
  Add(ids);
  // Gives one line per record, date and id, in rising order of days. It does not restart the walk
  // itself, so the cache must have been loaded or moved just before.
  auto dump = [&](CPIMFbData& c) {
    std::vector<std::string> out;
    for (CPIMTime d = T(2026, 1, 1); d <= T(2026, 12, 31); d = d.CalculateDate(1))
      for (uint32_t id : Get(c, d).ids) out.push_back(d.Format("%Y%m%d ") + std::to_string(id));
    return out;
  };
  CPIMFbData fresh;
  fresh.Create(&m_obj);
  SqlFaults::Clear();
  ASSERT_EQ(fresh.DataInit(m_db, m_box), 1);
  // Taken right after one load without faults and before dump, so it is the number of statements a
  // load needs and the upper bound for the loop.
  const int64_t statements = SqlFaults::Statements();
  const std::vector<std::string> whole = dump(fresh);
  ASSERT_EQ(whole.size(), ids.size());
  // Each round makes a different statement fail, from the first to the last, on a new cache.
  for (int64_t n = 1; n <= statements; ++n) {
    SCOPED_TRACE(n);
    CPIMFbData cache;
    cache.Create(&m_obj);
    // Set after Create and cleared straight after DataInit, so the fault can only strike the load
    // and the later move runs undisturbed.
    SqlFaults::FailStatement(n);
    const int done = cache.DataInit(m_db, m_box);
    SqlFaults::Clear();
    // Answering 1 in spite of the fault is allowed if nothing is missing. Any other answer
    // promises nothing about the contents, so they are not checked.
    if (done == 1) {
      EXPECT_EQ(dump(cache), whole);
    }
    // The same move must repair a failed load and leave a complete one as it was.
    EXPECT_EQ(cache.DataAdd(T(2026, 1, 1), T(2026, 12, 31)), 1);
    EXPECT_EQ(dump(cache), whole);
  }
}

// Fed with change lists, day by day (a box of 24) or by a full reload (11
// changes), the cache equals one loaded afresh.
TEST_F(FileBoxCache, ChangeListsLeaveTheCacheAsAFreshLoadWould) {
  std::vector<int32_t> ids;
  for (int i = 0; i < 22; ++i) ids.push_back(PutMemo("memo " + std::to_string(i), T(2026, 1 + i % 12, 3, 9 + i, 0)));
  const int32_t moving = PutAction("moving", T(2026, 8, 5), T(2026, 8, 1));
  const int32_t leaving = PutAction("leaving", T(2026, 8, 5), T(2026, 8, 1));
  ids.push_back(moving);
  ids.push_back(leaving);
  Add(ids);
  CPIMFbData cache, fresh;
  cache.Create(&m_obj);
  fresh.Create(&m_obj);
  ASSERT_EQ(cache.DataInit(m_db, m_box), 1);
  // Two changes against a box of 24 are few enough for the day-by-day way, which is the answer 0.
  EXPECT_EQ(cache.InitMethodJudgement(2), 0);

  // Reads the stored action, moves its limit day from 5 August to 9 September and writes it back;
  // the box itself is not touched.
  ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_ACTION, moving), KIT_OK);
  ASSERT_TRUE(m_obj.SetLimitDay(T(2026, 9, 9)));
  Write(FUKURO_ACTION);
  ASSERT_EQ(m_obj.FukuroLockOpen(m_db, m_box), KIT_OK);
  ASSERT_EQ(m_obj.RemoveTipFromFukuro(m_db, m_box, CSelectTips{uint32_t(leaving)}), KIT_OK);
  ASSERT_EQ(m_obj.FukuroClose(m_db, m_box), KIT_OK);
  // The items name the box as their folder, not the folder of actions. The record taken out goes
  // through UpDate as well, so the cache must find out for itself that it has left.
  std::vector<CChkItem> items{{m_db, m_box, moving}, {m_db, m_box, leaving}};
  CTipIDList list = ListOf(items);
  EXPECT_EQ(cache.UpDate(&list), 1);
  // Loaded after both changes, so it serves as the reference for this comparison and for the one
  // after the second list.
  ASSERT_EQ(fresh.DataInit(m_db, m_box), 1);
  auto dump = [&](CPIMFbData& c) {
    std::vector<std::string> out;
    c.DataAdd(T(2026, 1, 1), T(2026, 1, 1));  // the walk starts again
    for (CPIMTime d = T(2026, 1, 1); d <= T(2026, 12, 31); d = d.CalculateDate(1)) {
      Day day = Get(c, d);
      // Empty days are skipped, and the ids of a day share one line, so their order within the day
      // is compared too.
      if (day.ids.empty()) continue;
      std::string line = d.Format("%Y%m%d");
      for (uint32_t id : day.ids) line += " " + std::to_string(id);
      out.push_back(line);
    }
    return out;
  };
  EXPECT_EQ(dump(cache), dump(fresh));
  EXPECT_THAT(Get(cache, T(2026, 8, 5)).ids, ElementsAre());

  std::vector<CChkItem> many;
  // These are the first eleven memos, which have not changed, so the reload must give the same
  // result and fresh needs no new load.
  for (int i = 0; i < 11; ++i) many.emplace_back(m_db, m_box, ids[static_cast<size_t>(i)]);
  CTipIDList manyList = ListOf(many);
  EXPECT_EQ(cache.UpDate(&manyList), 1);
  EXPECT_EQ(dump(cache), dump(fresh));
}

}  // namespace
