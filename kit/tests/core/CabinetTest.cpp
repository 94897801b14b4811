// Cabinets and file boxes through the database object, against a real engine.
#include "CabinetData.h"
#include "FukuroScope.h"
#include "KitTestDb.h"
#include "SecondSuite.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace kittest;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;


// Fails the list write numbered failAt (1 = the first after arming); the
// writes after it go through, so the operation's own repair can run.
class CFaultyObj : public CULDAObj {
 public:
  int failAt = 0;
  int writes = 0;
  void Arm(int n) { failAt = n, writes = 0; }

  // Writes the cabinet buffer over the record it holds, past every check:
  // how a test makes a full list without creating a hundred folders.
  int32_t WriteRaw(int32_t db, int32_t folder, int mode) { return CULDAObj::WriteListRecord(db, folder, mode); }

 protected:
  int32_t WriteListRecord(int32_t db, int32_t folder, int mode) override {
    return ++writes == failAt ? ENGERR_IO : CULDAObj::WriteListRecord(db, folder, mode);
  }
  int32_t WriteNewListRecord(int32_t db, int32_t folder, int mode) override {
    return ++writes == failAt ? ENGERR_IO : CULDAObj::WriteNewListRecord(db, folder, mode);
  }
};

// Everything the cabinet operations can change: the folders of the database,
// the cabinets in display order with the display position, and each cabinet's
// boxes with its display position.
struct CCabinetPicture {
  std::vector<uint32_t> folders;
  std::vector<int32_t> cabinets;
  int cabinetDsp = 0;
  std::vector<std::vector<int32_t>> boxes;
  std::vector<int> boxDsp;
  bool operator==(const CCabinetPicture&) const = default;
};

inline std::vector<int32_t> CabinetIds(CULDAObj& obj, int32_t db) {
  std::vector<int32_t> ids;
  EXPECT_EQ(obj.LoadCabCData(db), KIT_OK);
  for (int p = 0; p < obj.GetCabCount(); ++p) ids.push_back(obj.GetCabFID(p));
  return ids;
}

inline std::vector<int32_t> BoxIds(CULDAObj& obj, int32_t db, int cab) {
  std::vector<int32_t> ids;
  EXPECT_EQ(obj.LoadCabCData(db), KIT_OK);
  EXPECT_EQ(obj.LoadKFlCData(db, cab), KIT_OK);
  for (int p = 0; p < obj.GetKFlCount(); ++p) ids.push_back(obj.GetKFIFID(p));
  return ids;
}

inline CCabinetPicture Picture(CULDAObj& obj, int32_t db) {
  CCabinetPicture pic;
  CDWordArray all;
  EXPECT_EQ(obj.GetAllFukuroID(db, all), KIT_OK);
  for (int i = 0; i < all.GetSize(); ++i) pic.folders.push_back(all.GetAt(i));
  pic.cabinets = CabinetIds(obj, db);
  pic.cabinetDsp = obj.GetCabDspP();
  for (size_t c = 0; c < pic.cabinets.size(); ++c) {
    pic.boxes.push_back(BoxIds(obj, db, static_cast<int>(c)));
    pic.boxDsp.push_back(obj.GetKFlDspP());
  }
  return pic;
}

// Stores the cabinet list's display position the way a caller must: the
// list read and written back under one batch.
inline void StoreCabinetDsp(CULDAObj& obj, int32_t db, int pos) {
  CFukuroScope batch(obj, db, FUKURO_CABINETLIST, CFukuroScope::kLock);
  ASSERT_TRUE(batch.IsOpen());
  ASSERT_EQ(obj.LoadCabCData(db), KIT_OK);
  obj.SetCabDspP(pos);
  ASSERT_EQ(obj.ModifyCabCData(db), KIT_OK);
  ASSERT_EQ(batch.Close(), KIT_OK);
}

// A seeded database (cabinet 0x3012 with six boxes) plus two more cabinets.
class Cabinets : public KitDb {
 protected:
  void SetUp() override {
    KitDb::SetUp();
    ASSERT_EQ(m_obj.PutCab(m_db, "second", &m_second), KIT_OK);
    ASSERT_EQ(m_obj.PutCab(m_db, "third", &m_third), KIT_OK);
  }

  // Writes a list of count made-up folder ids over the list record of the
  // cabinet at cab (cab < 0: the cabinet list).
  void Fill(int cab, int count) {
    ASSERT_EQ(m_faulty.Init(nullptr), true);
    CFukuroScope batch(m_faulty, m_db, FUKURO_CABINETLIST, CFukuroScope::kLock);
    ASSERT_TRUE(batch.IsOpen());
    ASSERT_EQ(m_faulty.LoadCabCData(m_db), KIT_OK);
    if (cab >= 0) {
      ASSERT_EQ(m_faulty.LoadKFlCData(m_db, cab), KIT_OK);
    }
    CCabinetData& buffer = CCabinetData::Current();
    const int entries = cab < 0 ? CCabinetData::kCabinetEntries : CCabinetData::kBoxEntries;
    std::vector<int32_t> ids(static_cast<size_t>(entries), 0), order(static_cast<size_t>(entries), -1);
    for (int i = 0; i < count; ++i) ids[static_cast<size_t>(i)] = 0x7000 + i, order[static_cast<size_t>(i)] = i;
    buffer.SetCount(count);
    buffer.SetIDTable(ids);
    buffer.SetOrderTable(order);
    ASSERT_EQ(m_faulty.WriteRaw(m_db, buffer.GetFukuroID(), cab < 0 ? 1 : 2), KIT_OK);
    ASSERT_EQ(batch.Close(), KIT_OK);
  }

  int32_t m_second = 0, m_third = 0;
  CFaultyObj m_faulty;
};

TEST_F(Cabinets, NewCabinetIsAppendedWithAnEmptyBoxList) {
  EXPECT_THAT(CabinetIds(m_obj, m_db), ElementsAre(FUKURO_DEFAULTCABINET, m_second, m_third));
  EXPECT_THAT(BoxIds(m_obj, m_db, 2), ::testing::IsEmpty());
  EXPECT_EQ(m_obj.GetKFlDspP(), 0);
  std::string name;
  ASSERT_EQ(m_obj.GetFukuroName(m_db, m_third, name), KIT_OK);
  EXPECT_EQ(name, "third");
}

TEST_F(Cabinets, MoveCabReordersOrRefusesPositionsPastTheList) {
  const int32_t A = FUKURO_DEFAULTCABINET, B = m_second, C = m_third;
  struct Case {
    int from, to;
    int32_t status;
    std::vector<int32_t> order;
  } cases[] = {
      {2, 2, KIT_OK, {A, B, C}},         // same place
      {2, 3, KIT_OK, {A, B, C}},         // the gap after itself
      {2, -1, KIT_OK, {A, B, C}},        // already last
      {0, -1, KIT_OK, {B, C, A}},        // to the end
      {0, 2, KIT_OK, {B, A, C}},         // later
      {2, 0, KIT_OK, {C, A, B}},         // earlier
      {1, 0, KIT_OK, {B, A, C}},
      {0, 3, KITERR_BADARG, {A, B, C}},  // past the end
      {3, 0, KITERR_BADARG, {A, B, C}},
      {-1, 1, KITERR_BADARG, {A, B, C}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to);
    EXPECT_EQ(m_obj.MoveCab(m_db, c.from, c.to), c.status);
    EXPECT_EQ(CabinetIds(m_obj, m_db), c.order);
    // Put the original order back for the next case.
    for (int i = 0; i < 3; ++i) {
      const std::vector<int32_t> now = CabinetIds(m_obj, m_db);
      const auto at = std::find(now.begin(), now.end(), std::vector<int32_t>{A, B, C}[static_cast<size_t>(i)]);
      ASSERT_EQ(m_obj.MoveCab(m_db, static_cast<int>(at - now.begin()), i), KIT_OK);
    }
  }
}

TEST_F(Cabinets, NoMoveReadsNothing) {
  // An unknown database would fail any read: these answer done without one.
  EXPECT_EQ(m_obj.MoveCab(9999, 2, 3), KIT_OK);
  EXPECT_EQ(m_obj.MoveCab(9999, 2, 2), KIT_OK);
  EXPECT_NE(m_obj.MoveCab(9999, 0, 2), KIT_OK);
}

TEST_F(Cabinets, MoveKeepsTheDisplayPosition) {
  StoreCabinetDsp(m_obj, m_db, 1);
  ASSERT_EQ(m_obj.MoveCab(m_db, 1, -1), KIT_OK);
  ASSERT_EQ(m_obj.LoadCabCData(m_db), KIT_OK);
  EXPECT_EQ(m_obj.GetCabDspP(), 1);
}

TEST_F(Cabinets, DisplayPositionIsClampedIntoTheList) {
  struct Case {
    int count, pos, expected;
  } cases[] = {{3, 99, 2}, {3, -5, 0}, {3, 1, 1}, {0, 4, 0}, {0, -1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.count << " entries, " << c.pos);
    CCabinetData::Current().SetCount(c.count);
    EXPECT_TRUE(m_obj.SetCabDspP(c.pos));
    EXPECT_EQ(m_obj.GetCabDspP(), c.expected);
  }
}

TEST_F(Cabinets, RemovingTheLastEntriesLeavesEmptyListsWithTheirPositions) {
  // The only box of a cabinet: position 0.
  int32_t box = 0;
  ASSERT_EQ(m_obj.LoadCabCData(m_db), KIT_OK);
  ASSERT_EQ(m_obj.PutKFl(m_db, 1, "only", &box), KIT_OK);
  ASSERT_EQ(m_obj.DelKFl(m_db, 1, 0), KIT_OK);
  EXPECT_THAT(BoxIds(m_obj, m_db, 1), ::testing::IsEmpty());
  EXPECT_EQ(m_obj.GetKFlDspP(), 0);
  // Every cabinet: position -1; the folders stay.
  StoreCabinetDsp(m_obj, m_db, 2);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(m_obj.DelCab(m_db, 0), KIT_OK);
  EXPECT_THAT(CabinetIds(m_obj, m_db), ::testing::IsEmpty());
  EXPECT_EQ(m_obj.GetCabDspP(), -1);
  std::string name;
  EXPECT_EQ(m_obj.GetFukuroName(m_db, m_third, name), KIT_OK);
  EXPECT_EQ(m_obj.DelCab(m_db, 0), KITERR_BADARG);
}

TEST_F(Cabinets, RemovedBoxFreesItsIdEntryForTheNextBox) {
  int32_t a = 0, b = 0, c = 0, d = 0;
  ASSERT_EQ(m_obj.LoadCabCData(m_db), KIT_OK);
  for (auto [name, id] : {std::pair{"A", &a}, std::pair{"B", &b}, std::pair{"C", &c}})
    ASSERT_EQ(m_obj.PutKFl(m_db, 1, name, id), KIT_OK);
  ASSERT_EQ(m_obj.DelKFl(m_db, 1, 1), KIT_OK);
  EXPECT_THAT(BoxIds(m_obj, m_db, 1), ElementsAre(a, c));
  std::vector<int32_t> ids;
  ASSERT_TRUE(CCabinetData::Current().GetIDTable(ids));
  EXPECT_EQ(ids[1], 0);
  ASSERT_EQ(m_obj.PutKFl(m_db, 1, "D", &d), KIT_OK);
  EXPECT_THAT(BoxIds(m_obj, m_db, 1), ElementsAre(a, c, d));
  ASSERT_TRUE(CCabinetData::Current().GetIDTable(ids));
  EXPECT_EQ(ids[1], d);
}

TEST_F(Cabinets, FullListsAnswer708AndStayAsTheyWere) {
  Fill(-1, CCabinetData::kCabinetEntries);
  CDWordArray before, after;
  ASSERT_EQ(m_obj.GetAllFukuroID(m_db, before), KIT_OK);
  const std::vector<int32_t> full = CabinetIds(m_obj, m_db);
  ASSERT_EQ(full.size(), 40u);
  int32_t id = 0;
  EXPECT_EQ(m_obj.PutCab(m_db, "one too many", &id), KITERR_FULL);
  EXPECT_EQ(CabinetIds(m_obj, m_db), full);
  ASSERT_EQ(m_obj.GetAllFukuroID(m_db, after), KIT_OK);
  EXPECT_EQ(after.GetSize(), before.GetSize());
}

TEST_F(Cabinets, FullCabinetRefusesABoxAndAMoveInto) {
  Fill(2, CCabinetData::kBoxEntries);
  const CCabinetPicture full = Picture(m_obj, m_db);
  int32_t id = 0;
  ASSERT_EQ(m_obj.LoadCabCData(m_db), KIT_OK);
  EXPECT_EQ(m_obj.PutKFl(m_db, 2, "one too many", &id), KITERR_FULL);
  EXPECT_EQ(m_obj.MoveKFl(m_db, 0, 0, 2, 0, &id), KITERR_FULL);
  EXPECT_EQ(Picture(m_obj, m_db), full);
}

TEST_F(Cabinets, BoxMovesWithinAndBetweenCabinets) {
  const std::vector<int32_t> seeded = BoxIds(m_obj, m_db, 0);
  ASSERT_EQ(seeded.size(), 6u);
  int32_t x = 0, y = 0;
  ASSERT_EQ(m_obj.PutKFl(m_db, 1, "x", &x), KIT_OK);
  ASSERT_EQ(m_obj.PutKFl(m_db, 1, "y", &y), KIT_OK);

  // Within a cabinet: the id is not touched.
  int32_t id = -7;
  ASSERT_EQ(m_obj.MoveKFl(m_db, 0, 5, 0, 0, &id), KIT_OK);
  EXPECT_EQ(id, -7);
  EXPECT_THAT(BoxIds(m_obj, m_db, 0),
              ElementsAre(seeded[5], seeded[0], seeded[1], seeded[2], seeded[3], seeded[4]));

  // Between cabinets: into a gap, to the end, and to the gap after the new last box.
  struct Case {
    int pos1, pos2;
    int32_t moved;
    std::vector<int32_t> target;
  } cases[] = {
      {0, 1, seeded[5], {x, seeded[5], y}},
      {0, -1, seeded[0], {x, seeded[5], y, seeded[0]}},
      {0, 5, seeded[1], {x, seeded[5], y, seeded[0], seeded[1]}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pos2);
    ASSERT_EQ(m_obj.MoveKFl(m_db, 0, c.pos1, 1, c.pos2, &id), KIT_OK);
    EXPECT_EQ(id, c.moved);
    EXPECT_EQ(BoxIds(m_obj, m_db, 1), c.target);
  }
  EXPECT_THAT(BoxIds(m_obj, m_db, 0), ElementsAre(seeded[2], seeded[3], seeded[4]));
}

TEST_F(Cabinets, RefusedBoxMovesChangeNothing) {
  const CCabinetPicture before = Picture(m_obj, m_db);
  int32_t id = 0;
  struct Case {
    int cab1, pos1, cab2, pos2;
  } cases[] = {
      {0, 6, 1, 0},   // no such box
      {0, 0, 1, 2},   // past the end of the (empty) target
      {0, 0, 3, 0},   // no such cabinet
      {3, 0, 0, 0},
      {-1, 0, 0, 0},
      {0, -1, 1, 0},
      {0, 6, 0, 0},   // within a cabinet
      {0, 0, 0, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.cab1 << "/" << c.pos1 << " -> " << c.cab2 << "/" << c.pos2);
    EXPECT_EQ(m_obj.MoveKFl(m_db, c.cab1, c.pos1, c.cab2, c.pos2, &id), KITERR_BADARG);
    EXPECT_EQ(Picture(m_obj, m_db), before);
  }
}

TEST_F(Cabinets, PositionsOutsideTheTablesAnswerBadArg) {
  CULDAObj fresh;
  ASSERT_TRUE(fresh.Init(nullptr));
  int32_t id = 0;
  EXPECT_EQ(fresh.LoadKFlCData(m_db, 0), KITERR_NOCABLIST);
  EXPECT_EQ(fresh.ModifyKFlCData(m_db, 0), KITERR_NOCABLIST);
  EXPECT_EQ(fresh.PutKFl(m_db, 0, "box", &id), KITERR_NOCABLIST);
  ASSERT_EQ(fresh.LoadCabCData(m_db), KIT_OK);
  for (int pos : {-1, 3, 40}) {
    SCOPED_TRACE(pos);
    EXPECT_EQ(fresh.GetCabFID(pos), KITERR_BADARG);
    EXPECT_EQ(fresh.LoadKFlCData(m_db, pos), KITERR_BADARG);
    EXPECT_EQ(fresh.PutKFl(m_db, pos, "box", &id), KITERR_BADARG);
    EXPECT_EQ(fresh.DelKFl(m_db, pos, 0), KITERR_BADARG);
    EXPECT_EQ(fresh.DelCab(m_db, pos), KITERR_BADARG);
  }
  ASSERT_EQ(fresh.LoadKFlCData(m_db, 0), KIT_OK);
  for (int pos : {-1, 6, 100}) EXPECT_EQ(fresh.GetKFIFID(pos), KITERR_BADARG) << pos;
}

TEST_F(Cabinets, WritingTheCabinetListNeedsItInTheBuffer) {
  ASSERT_EQ(m_obj.LoadCabCData(m_db), KIT_OK);
  EXPECT_EQ(m_obj.ModifyCabCData(m_db + 1), KITERR_OTHERDB);
  // A file-box list in the buffer is not written over the cabinet list.
  ASSERT_EQ(m_obj.LoadKFlCData(m_db, 0), KIT_OK);
  const CCabinetPicture before = Picture(m_obj, m_db);
  ASSERT_EQ(m_obj.LoadKFlCData(m_db, 0), KIT_OK);
  EXPECT_EQ(m_obj.ModifyCabCData(m_db), KITERR_BADARG);
  EXPECT_EQ(m_obj.ModifyKFlCData(m_db, 1), KITERR_BADARG);
  EXPECT_EQ(Picture(m_obj, m_db), before);
}

// Operations that write more than once, each failing at every one of its
// writes and at a folder another writer holds: the database stays as it was.
TEST_F(Cabinets, MultiWriteOperationsLandWholeOrNotAtAll) {
  int32_t box = 0;
  ASSERT_EQ(m_obj.LoadCabCData(m_db), KIT_OK);
  ASSERT_EQ(m_obj.PutKFl(m_db, 1, "in second", &box), KIT_OK);
  ASSERT_TRUE(m_faulty.Init(nullptr));
  ASSERT_EQ(m_faulty.LoadCabCData(m_db), KIT_OK);
  int32_t id = 0;
  struct Case {
    const char* name;
    int writes;                     // the operation's list writes
    std::vector<int32_t> held;      // folders whose lock another writer holds
    std::function<int32_t()> run;
  } cases[] = {
      {"add cabinet", 2, {FUKURO_CABINETLIST}, [&] { return m_faulty.PutCab(m_db, "new", &id); }},
      {"add box", 1, {m_second}, [&] { return m_faulty.PutKFl(m_db, 1, "new", &id); }},
      {"move box", 3, {m_second}, [&] { return m_faulty.MoveKFl(m_db, 0, 2, 1, 0, &id); }},
      {"move box back", 3, {FUKURO_DEFAULTCABINET}, [&] { return m_faulty.MoveKFl(m_db, 1, 0, 0, 3, &id); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CCabinetPicture before = Picture(m_obj, m_db);
    for (int failing = 1; failing <= c.writes; ++failing) {
      SCOPED_TRACE(failing);
      m_faulty.Arm(failing);
      EXPECT_EQ(c.run(), ENGERR_IO);
      EXPECT_EQ(Picture(m_obj, m_db), before);
    }
    CULDAObj other;
    ASSERT_TRUE(other.Init(nullptr));
    for (int32_t folder : c.held) ASSERT_EQ(other.FukuroLockOpen(m_db, folder), KIT_OK);
    m_faulty.Arm(0);
    EXPECT_EQ(c.run(), ENGERR_BUSY);
    for (int32_t folder : c.held) ASSERT_EQ(other.FukuroClose(m_db, folder), KIT_OK);
    EXPECT_EQ(Picture(m_obj, m_db), before);
    // Unhindered, it lands.
    EXPECT_EQ(c.run(), KIT_OK);
    EXPECT_NE(Picture(m_obj, m_db), before);
  }
}

// ---- two suites on one database

// The names of the listed cabinets ("<gone>" for one whose folder is gone),
// and of the boxes of the cabinet at cab.
std::vector<std::string> CabinetNames(CULDAObj& obj, int32_t db) {
  std::vector<std::string> names;
  for (int32_t id : CabinetIds(obj, db)) {
    std::string name;
    names.push_back(obj.GetFukuroName(db, id, name) == KIT_OK ? name : "<gone>");
  }
  return names;
}

std::vector<std::string> BoxNames(CULDAObj& obj, int32_t db, int cab) {
  std::vector<std::string> names;
  for (int32_t id : BoxIds(obj, db, cab)) {
    std::string name;
    names.push_back(obj.GetFukuroName(db, id, name) == KIT_OK ? name : "<gone>");
  }
  return names;
}

// The position of the cabinet named name, read under the caller's batch.
int CabinetAt(CULDAObj& obj, int32_t db, const std::string& name) {
  const std::vector<std::string> names = CabinetNames(obj, db);
  return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
}

// A list is written back only from a read taken under the batch it is
// written in; any other write is refused (408) and writes nothing.
TEST_F(Cabinets, AListReadOutsideTheBatchItIsWrittenInIsRefused) {
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  const CCabinetPicture before = Picture(m_obj, m_db);
  struct Case {
    const char* name;
    std::function<int32_t()> write;
  } cases[] = {
      {"read and written outside any batch",
       [&] {
         EXPECT_EQ(m_obj.LoadCabCData(m_db), KIT_OK);
         m_obj.SetCabDspP(2);
         return m_obj.ModifyCabCData(m_db);
       }},
      {"read outside the batch it is written in",
       [&] {
         EXPECT_EQ(m_obj.LoadCabCData(m_db), KIT_OK);
         m_obj.SetCabDspP(2);
         CFukuroScope batch(m_obj, m_db, FUKURO_CABINETLIST, CFukuroScope::kLock);
         return m_obj.ModifyCabCData(m_db);
       }},
      {"read under an earlier batch",
       [&] {
         {
           CFukuroScope earlier(m_obj, m_db, FUKURO_CABINETLIST, CFukuroScope::kLock);
           EXPECT_EQ(m_obj.LoadCabCData(m_db), KIT_OK);
         }
         m_obj.SetCabDspP(2);
         CFukuroScope batch(m_obj, m_db, FUKURO_CABINETLIST, CFukuroScope::kLock);
         return m_obj.ModifyCabCData(m_db);
       }},
      {"read into the thread's buffer by another object under its batch",
       [&] {
         EXPECT_EQ(m_obj.LoadCabCData(m_db), KIT_OK);
         {
           CFukuroScope theirs(other, m_db, FUKURO_CABINETLIST, CFukuroScope::kLock);
           EXPECT_EQ(other.LoadCabCData(m_db), KIT_OK);
         }
         m_obj.SetCabDspP(2);
         CFukuroScope batch(m_obj, m_db, FUKURO_CABINETLIST, CFukuroScope::kLock);
         return m_obj.ModifyCabCData(m_db);
       }},
      {"a box list read outside the batch",
       [&] {
         EXPECT_EQ(m_obj.LoadCabCData(m_db), KIT_OK);
         EXPECT_EQ(m_obj.LoadKFlCData(m_db, 0), KIT_OK);
         m_obj.SetKFlDspP(3);
         CFukuroScope batch(m_obj, m_db, FUKURO_CABINETLIST, CFukuroScope::kLock);
         return m_obj.ModifyKFlCData(m_db, 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.write(), KITERR_UNHELDREAD);
    EXPECT_EQ(Picture(m_obj, m_db), before);
  }
  // Read and written under one batch, it lands.
  StoreCabinetDsp(m_obj, m_db, 2);
  ASSERT_EQ(m_obj.LoadCabCData(m_db), KIT_OK);
  EXPECT_EQ(m_obj.GetCabDspP(), 2);
}

// This suite changes a list and is held between its read and its write
// while a second suite changes the same list: neither change is lost, and
// a cabinet the second suite deleted is not listed again.
TEST_F(Cabinets, AListChangedWhileASecondSuiteChangesItLosesNeitherChange) {
  using Names = std::vector<std::string>;
  const Names boxes = {"b0", "b1", "b2", "b3", "b4", "b5"};
  struct Case {
    const char* name;
    std::function<int32_t(CULDAObj&, int32_t db)> change;  // this suite's
    std::function<bool(CULDAObj&, int32_t db)> second;
    int box;  // the cabinet whose boxes are compared; -1: the cabinets
    Names expected;
  } cases[] = {
      {"a cabinet moved while one is added", [](CULDAObj& o, int32_t db) { return o.MoveCab(db, 0, -1); },
       [](CULDAObj& o, int32_t db) { return o.PutCab(db, "new", nullptr) == KIT_OK; }, -1,
       {"second", "third", "first", "new"}},
      {"a cabinet removed while one is added", [](CULDAObj& o, int32_t db) { return o.DelCab(db, 1); },
       [](CULDAObj& o, int32_t db) { return o.PutCab(db, "new", nullptr) == KIT_OK; }, -1,
       {"first", "third", "new"}},
      {"a cabinet moved while another is deleted in a batch",
       [](CULDAObj& o, int32_t db) { return o.MoveCab(db, 0, -1); },
       [](CULDAObj& o, int32_t db) {
         CFukuroScope batch(o, db, FUKURO_CABINETLIST, CFukuroScope::kLock);
         int32_t id = 0;
         const int at = CabinetAt(o, db, "third");
         return batch.IsOpen() && (id = o.GetCabFID(at)) > 0 && o.DelCab(db, at) == KIT_OK &&
                o.FukuroDelete(db, id) == KIT_OK && batch.Close() == KIT_OK;
       },
       -1, {"second", "first"}},
      {"a box moved within its cabinet while one is added",
       [](CULDAObj& o, int32_t db) {
         int32_t id = 0;
         return o.MoveKFl(db, 0, 0, 0, -1, &id);
       },
       [](CULDAObj& o, int32_t db) { return o.LoadCabCData(db) == KIT_OK && o.PutKFl(db, 0, "new", nullptr) == KIT_OK; },
       0, {"b1", "b2", "b3", "b4", "b5", "b0", "new"}},
      {"a box removed while one is added", [](CULDAObj& o, int32_t db) { return o.DelKFl(db, 0, 0); },
       [](CULDAObj& o, int32_t db) { return o.LoadCabCData(db) == KIT_OK && o.PutKFl(db, 0, "new", nullptr) == KIT_OK; },
       0, {"b1", "b2", "b3", "b4", "b5", "new"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t db = MakeDatabase(c.name);
    ASSERT_EQ(m_obj.PutCab(db, "second", nullptr), KIT_OK);
    ASSERT_EQ(m_obj.PutCab(db, "third", nullptr), KIT_OK);
    ASSERT_EQ(m_obj.SetFukuroName(db, FUKURO_DEFAULTCABINET, "first"), KIT_OK);
    const std::vector<int32_t> seeded = BoxIds(m_obj, db, 0);
    ASSERT_EQ(seeded.size(), boxes.size());
    for (size_t i = 0; i < seeded.size(); ++i) ASSERT_EQ(m_obj.SetFukuroName(db, seeded[i], boxes[i]), KIT_OK);

    korvtest::CSecondSuite second([&c, db](CULDAObj& obj, korvtest::CChildProcess&) { return c.second(obj, db); });
    ASSERT_TRUE(second.Started());
    ASSERT_EQ(m_obj.LoadCabCData(db), KIT_OK);  // the tables the box operations start from
    {
      // Held after its read of the list it changes.
      korvtest::CAtListRead held([&] { EXPECT_NE(second.Start(), 'f'); },
                                 c.box < 0 ? FUKURO_CABINETLIST : FUKURO_DEFAULTCABINET);
      EXPECT_EQ(c.change(m_obj, db), KIT_OK);
      EXPECT_TRUE(held.Reached());
    }
    EXPECT_TRUE(second.Done());
    EXPECT_EQ(c.box < 0 ? CabinetNames(m_obj, db) : BoxNames(m_obj, db, c.box), c.expected);
  }
}

}  // namespace
