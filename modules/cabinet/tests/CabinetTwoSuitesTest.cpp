// Two suites on one database, every change of the cabinet window against
// every other. The second suite (a forked process with a model of its own)
// shows the cabinet, takes its change's batch and is held there; this suite,
// whose window showed the cabinet before, then makes its own change: what it
// reads before its batch is the cabinet before the other's change, and the
// moment it begins to wait for its batch the other lands (CBatchAhead). So
// each pair holds open the interleaving where a change that decides from a
// read taken before its batch goes wrong.
//
// After each pair: every change either suite was told done is stored as if
// made on the cabinet it found inside its batch, by the ids the person chose
// (a small model of the cabinet says what that is), or that suite was told
// in words why not; no box is listed without its folder or on two shelves;
// each window shows the list as stored when its change landed.
#include "CabinetFailure.h"
#include "CabinetTestDb.h"
#include "FukuroScope.h"
#include "SecondSuite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace sarnettest {
namespace {

// ---- the cabinet, as a person sees it

// A box's records: stored ids (negative for copies the model makes, whose
// ids it cannot know) with the memo each carries.
struct CabBox {
  int32_t id = 0;
  std::string name;
  std::map<int64_t, std::string> records;
};
struct CabShelf {
  int32_t id = 0;
  std::string name;
  std::vector<CabBox> boxes;
};
struct Cabinet {
  std::vector<CabShelf> shelves;
  bool boxWithoutFolder = false;
  bool boxOnTwoShelves = false;
};

// A cabinet by names and memos alone: copies compare equal to what they copy.
std::string Named(const Cabinet& c) {
  std::ostringstream out;
  for (const CabShelf& s : c.shelves) {
    out << s.name << "[";
    for (const CabBox& b : s.boxes) {
      std::multiset<std::string> memos;
      for (const auto& [id, memo] : b.records) memos.insert(memo);
      out << b.name << "{";
      for (const std::string& m : memos) out << m << ",";
      out << "}";
    }
    out << "] ";
  }
  return out.str();
}

// The shelves and box names a model shows, in the same form (records not shown).
std::string NamesOf(const Cabinet& c) {
  std::ostringstream out;
  for (const CabShelf& s : c.shelves) {
    out << s.name << "[";
    for (const CabBox& b : s.boxes) out << b.name << ",";
    out << "] ";
  }
  return out.str();
}

std::string Shows(CCabinetModel& model) {
  std::ostringstream out;
  for (int i = 0; i < model.GetShelfCount(); ++i) {
    std::string name;
    model.GetShelfName(i, name);
    out << Cp932ToUtf8(name) << "[";
    for (int k = 0; k < model.GetBoxCount(i); ++k) {
      model.GetBoxName(i, k, name);
      out << Cp932ToUtf8(name) << ",";
    }
    out << "] ";
  }
  return out.str();
}

// The cabinet of db as stored, read through a database object of its own.
Cabinet Read(int32_t db) {
  Cabinet c;
  CULDAObj obj;
  if (!obj.Init(nullptr) || obj.LoadCabCData(db) != KIT_OK) return c;
  std::vector<int32_t> shelves;
  for (int i = 1; i < obj.GetCabCount(); ++i) shelves.push_back(obj.GetCabFID(i));
  std::set<int32_t> seen;
  for (size_t i = 0; i < shelves.size(); ++i) {
    CabShelf s;
    s.id = shelves[i];
    obj.GetFukuroName(db, s.id, s.name);
    s.name = Cp932ToUtf8(s.name);
    std::vector<int32_t> boxes;
    if (obj.LoadCabCData(db) == KIT_OK && obj.LoadKFlCData(db, static_cast<int>(i) + 1) == KIT_OK)
      for (int k = 0; k < obj.GetKFlCount(); ++k) boxes.push_back(obj.GetKFIFID(k));
    for (int32_t id : boxes) {
      CabBox b;
      b.id = id;
      if (!seen.insert(id).second) c.boxOnTwoShelves = true;
      if (obj.GetFukuroName(db, id, b.name) != KIT_OK) c.boxWithoutFolder = true;
      b.name = Cp932ToUtf8(b.name);
      CSelectTips tips;
      obj.GetTipList(db, id, tips);
      for (uint32_t tip : tips) {
        std::string memo;
        if (obj.GetTip(db, 0, static_cast<int32_t>(tip)) == KIT_OK) obj.GetMemo(memo);
        b.records[tip] = Cp932ToUtf8(memo);
      }
      s.boxes.push_back(std::move(b));
    }
    c.shelves.push_back(std::move(s));
  }
  return c;
}

// ---- what each change does, by the ids the person chose

struct Ids {
  int32_t db = 0, s1 = 0, s2 = 0, s3 = 0, x = 0, y = 0, z = 0;
  uint32_t m5 = 0;
  int32_t otherDb = 0, otherShelf = 0, otherBox = 0;
  uint32_t o1 = 0;
  CabShelf other;  // the other database's shelf, as stored
};

int ShelfOf(const Cabinet& c, int32_t id) {
  for (size_t i = 0; i < c.shelves.size(); ++i)
    if (c.shelves[i].id == id) return static_cast<int>(i);
  return -1;
}

std::pair<int, int> BoxOf(const Cabinet& c, int32_t id) {
  for (size_t i = 0; i < c.shelves.size(); ++i)
    for (size_t k = 0; k < c.shelves[i].boxes.size(); ++k)
      if (c.shelves[i].boxes[k].id == id) return {static_cast<int>(i), static_cast<int>(k)};
  return {-1, -1};
}

// A copy made now: a new box (id 0) of the same name; records of another
// database come as new records of their own.
int64_t g_nextCopy = -1;
CabBox CopyOf(const CabBox& b, bool records) {
  CabBox copy{0, b.name, {}};
  for (const auto& [id, memo] : b.records) copy.records[records ? g_nextCopy-- : id] = memo;
  return copy;
}

struct Change {
  const char* id;  // the table's row name
  const char* name;
  // As the window calls the model, with the rows and places it showed.
  std::function<bool(CCabinetModel&, const Ids&)> run;
  // What it does to the cabinet as stored; false: refused (nothing changes).
  std::function<bool(Cabinet&, const Ids&)> does;
};

const std::vector<Change>& Changes() {
  static const std::vector<Change> changes = {
      {"MakeShelf", "make a shelf",
       [](CCabinetModel& m, const Ids&) { return m.CreateShelf(Sj("新棚"), 1); },
       [](Cabinet& c, const Ids&) {
         c.shelves.push_back({0, "新棚", {}});
         return true;
       }},
      {"RenameShelf", "rename shelf 二",
       [](CCabinetModel& m, const Ids&) { return m.RenameShelf(1, Sj("弐")); },
       [](Cabinet& c, const Ids& i) {
         const int s = ShelfOf(c, i.s2);
         if (s < 0) return false;
         c.shelves[static_cast<size_t>(s)].name = "弐";
         return true;
       }},
      {"DeleteShelf", "delete shelf 一",
       [](CCabinetModel& m, const Ids&) { return m.DeleteShelf(0, 0, 1) == CabDeleteOutcome::Done; },
       [](Cabinet& c, const Ids& i) {
         const int s = ShelfOf(c, i.s1);
         if (s < 0) return false;
         c.shelves.erase(c.shelves.begin() + s);
         return true;
       }},
      {"MoveShelf", "move shelf 三 before 一",
       [](CCabinetModel& m, const Ids& i) { return m.MoveShelf(0, i.db, i.s3); },
       [](Cabinet& c, const Ids& i) {
         const int s = ShelfOf(c, i.s3);
         if (s < 0 || ShelfOf(c, i.s1) < 0) return false;
         const CabShelf moving = c.shelves[static_cast<size_t>(s)];
         c.shelves.erase(c.shelves.begin() + s);
         c.shelves.insert(c.shelves.begin() + ShelfOf(c, i.s1), moving);
         return true;
       }},
      {"CopyShelfIn", "copy a shelf of another database in before 二",
       [](CCabinetModel& m, const Ids& i) { return m.CopyShelf(1, i.otherDb, i.otherShelf); },
       [](Cabinet& c, const Ids& i) {
         const int s = ShelfOf(c, i.s2);
         if (s < 0) return false;
         CabShelf copy{0, i.other.name, {}};
         for (const CabBox& b : i.other.boxes) copy.boxes.push_back(CopyOf(b, true));
         c.shelves.insert(c.shelves.begin() + s, copy);
         return true;
       }},
      {"MergeShelfDeleting", "merge shelf 一 into 二, deleting 一",
       [](CCabinetModel& m, const Ids& i) { return m.MergeShelf(1, i.db, i.s1, 0); },
       [](Cabinet& c, const Ids& i) {
         const int from = ShelfOf(c, i.s1), to = ShelfOf(c, i.s2);
         if (from < 0 || to < 0) return false;
         for (const CabBox& b : c.shelves[static_cast<size_t>(from)].boxes)
           c.shelves[static_cast<size_t>(to)].boxes.push_back(CopyOf(b, false));
         c.shelves.erase(c.shelves.begin() + from);
         return true;
       }},
      {"MergeShelfKeeping", "merge shelf 二 into 三, keeping 二",
       [](CCabinetModel& m, const Ids& i) { return m.MergeShelf(2, i.db, i.s2, 1); },
       [](Cabinet& c, const Ids& i) {
         const int from = ShelfOf(c, i.s2), to = ShelfOf(c, i.s3);
         if (from < 0 || to < 0) return false;
         const std::vector<CabBox> boxes = c.shelves[static_cast<size_t>(from)].boxes;
         for (const CabBox& b : boxes) c.shelves[static_cast<size_t>(to)].boxes.push_back(CopyOf(b, false));
         return true;
       }},
      {"MakeBox", "make a box on 一",
       [](CCabinetModel& m, const Ids&) { return m.CreateBox(0, Sj("新箱")); },
       [](Cabinet& c, const Ids& i) {
         const int s = ShelfOf(c, i.s1);
         if (s < 0) return false;
         c.shelves[static_cast<size_t>(s)].boxes.push_back({0, "新箱", {}});
         return true;
       }},
      {"RenameBox", "rename box 乙",
       [](CCabinetModel& m, const Ids&) { return m.RenameBox(0, 1, Sj("乙二")); },
       [](Cabinet& c, const Ids& i) {
         const auto [s, b] = BoxOf(c, i.y);
         if (s < 0) return false;
         c.shelves[static_cast<size_t>(s)].boxes[static_cast<size_t>(b)].name = "乙二";
         return true;
       }},
      {"DeleteBox", "delete box 甲",
       [](CCabinetModel& m, const Ids&) { return m.DeleteBox(0, 0, 0) == CabDeleteOutcome::Done; },
       [](Cabinet& c, const Ids& i) {
         const auto [s, b] = BoxOf(c, i.x);
         if (s < 0) return false;
         c.shelves[static_cast<size_t>(s)].boxes.erase(c.shelves[static_cast<size_t>(s)].boxes.begin() + b);
         return true;
       }},
      {"MoveBoxToOwnFreeSlot", "move box 甲 to the free slot of 一",
       [](CCabinetModel& m, const Ids& i) { return m.MoveBox(0, -1, i.db, i.x); },
       [](Cabinet& c, const Ids& i) {
         const auto [s, b] = BoxOf(c, i.x);
         if (s < 0 || ShelfOf(c, i.s1) < 0) return false;
         auto& from = c.shelves[static_cast<size_t>(s)].boxes;
         const CabBox moving = from[static_cast<size_t>(b)];
         from.erase(from.begin() + b);
         c.shelves[static_cast<size_t>(ShelfOf(c, i.s1))].boxes.push_back(moving);
         return true;
       }},
      {"MoveBoxOntoAnotherShelf", "move box 丙 onto 一 before 甲",
       [](CCabinetModel& m, const Ids& i) { return m.MoveBox(0, 0, i.db, i.z); },
       [](Cabinet& c, const Ids& i) {
         const auto [s, b] = BoxOf(c, i.z);
         const int t = ShelfOf(c, i.s1);
         if (s < 0 || t < 0 || BoxOf(c, i.x).first != t) return false;
         auto& from = c.shelves[static_cast<size_t>(s)].boxes;
         const CabBox moving = from[static_cast<size_t>(b)];
         from.erase(from.begin() + b);
         auto& to = c.shelves[static_cast<size_t>(t)].boxes;
         to.insert(to.begin() + BoxOf(c, i.x).second, moving);
         return true;
       }},
      {"CopyBox", "copy box 乙 to the free slot of 三",
       [](CCabinetModel& m, const Ids& i) { return m.CopyBox(2, -1, i.db, i.y); },
       [](Cabinet& c, const Ids& i) {
         const auto [s, b] = BoxOf(c, i.y);
         const int t = ShelfOf(c, i.s3);
         if (s < 0 || t < 0) return false;
         const CabBox copy = CopyOf(c.shelves[static_cast<size_t>(s)].boxes[static_cast<size_t>(b)], false);
         c.shelves[static_cast<size_t>(t)].boxes.push_back(copy);
         return true;
       }},
      {"CopyBoxIn", "copy a box of another database in before 丙",
       [](CCabinetModel& m, const Ids& i) { return m.CopyBox(1, 0, i.otherDb, i.otherBox); },
       [](Cabinet& c, const Ids& i) {
         const auto [s, b] = BoxOf(c, i.z);
         if (s < 0 || s != ShelfOf(c, i.s2)) return false;
         auto& to = c.shelves[static_cast<size_t>(s)].boxes;
         to.insert(to.begin() + b, CopyOf(i.other.boxes.front(), true));
         return true;
       }},
      {"MergeBoxDeleting", "merge box 甲 into 丙, deleting 甲",
       [](CCabinetModel& m, const Ids& i) { return m.MergeBox(1, 0, i.db, i.x, 0); },
       [](Cabinet& c, const Ids& i) {
         const auto [s, b] = BoxOf(c, i.x);
         const auto [t, q] = BoxOf(c, i.z);
         if (s < 0 || t < 0) return false;
         auto& from = c.shelves[static_cast<size_t>(s)].boxes;
         for (const auto& record : from[static_cast<size_t>(b)].records)
           c.shelves[static_cast<size_t>(t)].boxes[static_cast<size_t>(q)].records.insert(record);
         from.erase(from.begin() + b);
         return true;
       }},
      {"DropRecords", "drop a record on 甲",
       [](CCabinetModel& m, const Ids& i) {
         CSelectTips ids;
         ids.Add(i.m5);
         return m.DropRecords(0, 0, i.db, ids);
       },
       [](Cabinet& c, const Ids& i) {
         const auto [s, b] = BoxOf(c, i.x);
         if (s < 0) return false;
         auto& records = c.shelves[static_cast<size_t>(s)].boxes[static_cast<size_t>(b)].records;
         return records.emplace(i.m5, "m5").second;  // one there already is refused (755)
       }},
      {"DropRecordsIn", "drop a record of another database on 丙",
       [](CCabinetModel& m, const Ids& i) {
         CSelectTips ids;
         ids.Add(i.o1);
         return m.DropRecords(1, 0, i.otherDb, ids);
       },
       [](Cabinet& c, const Ids& i) {
         const auto [s, b] = BoxOf(c, i.z);
         if (s < 0) return false;
         c.shelves[static_cast<size_t>(s)].boxes[static_cast<size_t>(b)].records[g_nextCopy--] = "o1";
         return true;
       }},
  };
  return changes;
}

// What a model's answer tells: done, refused in words, or refused unsaid.
char Outcome(CCabinetModel& model, bool done) {
  if (done) return 'D';
  return model.Told() || !CabinetFailureCause(model.Failed()).empty() ? 'T' : 'S';
}

// ---- the table

class CabinetTwoSuites : public CabinetDb, public ::testing::WithParamInterface<size_t> {
 protected:
  // The other database, whose shelf and box are copied in.
  void SetUpOther() {
    m_ids.otherDb = NewDatabase("other");
    Seed(m_ids.otherDb, {{"外棚", {"外箱"}}});
    const Cabinet other = Read(m_ids.otherDb);
    m_ids.otherShelf = other.shelves[0].id;
    m_ids.otherBox = other.shelves[0].boxes[0].id;
    m_ids.o1 = static_cast<uint32_t>(PutRecord(m_ids.otherDb, FUKURO_MEMO, TIPFLAG_MEMO, "o1"));
    File(m_ids.otherDb, m_ids.otherBox, {m_ids.o1});
    m_ids.other = Read(m_ids.otherDb).shelves[0];
  }

  // 一 [甲 {m1 m2}, 乙 {m3}], 二 [丙 {m4}], 三 [], and m5 in no box, made
  // in one batch.
  void Build(const std::string& name) {
    m_ids.db = NewDatabase(name);
    const int32_t db = m_ids.db;
    CULDAObj obj;
    ASSERT_TRUE(obj.Init(nullptr));
    CFukuroScope batch(obj, db, FUKURO_CABINETLIST, CFukuroScope::kLock);
    ASSERT_TRUE(batch.IsOpen());
    int32_t* shelves[] = {&m_ids.s1, &m_ids.s2, &m_ids.s3};
    for (int i = 0; i < 3; ++i) ASSERT_EQ(obj.PutCab(db, Utf8ToCp932(i == 0 ? "一" : i == 1 ? "二" : "三"), shelves[i]), KIT_OK);
    const auto box = [&](int cab, const char* boxName, int32_t* id) {
      ASSERT_EQ(obj.LoadCabCData(db), KIT_OK);
      ASSERT_EQ(obj.PutKFl(db, cab, Utf8ToCp932(boxName), id), KIT_OK);
    };
    box(1, "甲", &m_ids.x);
    box(1, "乙", &m_ids.y);
    box(2, "丙", &m_ids.z);
    std::vector<uint32_t> m;
    for (const char* memo : {"m1", "m2", "m3", "m4", "m5"}) {
      std::vector<int32_t> made;
      const auto record = [memo](CULDAObj& o, int) { return o.SetTipFlag(TIPFLAG_MEMO) && o.SetMemo(memo); };
      ASSERT_EQ(korvfill::FillRecords(obj, db, FUKURO_MEMO, 1, record, &made), KIT_OK);
      m.push_back(static_cast<uint32_t>(korvfill::Only(made)));
    }
    const auto file = [&](int32_t into, std::vector<uint32_t> ids) {
      CSelectTips tips;
      for (uint32_t id : ids) tips.Add(id);
      ASSERT_EQ(obj.PutTipToFukuro(db, into, tips), KIT_OK);
    };
    file(m_ids.x, {m[0], m[1]});
    file(m_ids.y, {m[2]});
    file(m_ids.z, {m[3]});
    m_ids.m5 = m[4];
    ASSERT_EQ(batch.Close(), KIT_OK);
  }

  void File(int32_t db, int32_t box, const std::vector<uint32_t>& ids) {
    CSelectTips tips;
    for (uint32_t id : ids) tips.Add(id);
    CULDAObj obj;
    ASSERT_TRUE(obj.Init(nullptr));
    ASSERT_EQ(obj.PutTipToFukuro(db, box, tips), KIT_OK);
  }

  Ids m_ids;
};

TEST_P(CabinetTwoSuites, EachChangeAgainstEveryChangeOfAnotherSuiteLosesNothingUnsaid) {
  const Change& mine = Changes()[GetParam()];
  SetUpOther();
  size_t n = 0;
  for (const Change& theirs : Changes()) {
    SCOPED_TRACE(std::string("this suite: ") + mine.name + "; the other suite first: " + theirs.name);
    Build("pair" + std::to_string(n++));
    const Ids ids = m_ids;
    const Cabinet before = Read(ids.db);

    // What each is to do: the other on the cabinet as its window showed it,
    // this one on the cabinet as the other left it.
    Cabinet afterTheirs = before;
    const bool theirsStands = theirs.does(afterTheirs, ids);
    Cabinet afterMine = theirsStands ? afterTheirs : before;
    const bool mineStands = mine.does(afterMine, ids);
    if (!mineStands) afterMine = theirsStands ? afterTheirs : before;

    // This suite's window shows the cabinet first.
    CCabinetModel& model = Model(ids.db);
    ASSERT_EQ(Shows(model), NamesOf(before));

    // The other suite's window shows it too; its change is held in its batch.
    const Change* other = &theirs;
    korvtest::CBatchAhead second([&ids, other, before, afterTheirs, theirsStands](korvtest::CChildProcess& self) {
      CCabinetModel theirModel;
      int32_t error = 0;
      if (!theirModel.Init(nullptr, ids.db, &error)) return std::string("I");
      Shows(theirModel);
      korvtest::CBatchAhead::HoldNextBatch(self);
      const bool done = other->run(theirModel, ids);
      std::string told(1, Outcome(theirModel, done));
      const Cabinet stored = Read(ids.db);
      told += Named(stored) == Named(theirsStands ? afterTheirs : before) ? 'o' : 'x';
      told += Shows(theirModel) == NamesOf(stored) ? '=' : '!';
      return told;
    });
    const bool held = second.Start();

    const bool done = mine.run(model, ids);
    const std::string told = second.Finish();
    if (held) {
      EXPECT_TRUE(second.WentFirst()) << "this suite's change took no batch while the other held one";
    }

    // The other suite: done as asked, stored as it expected, shown as stored.
    EXPECT_EQ(told, std::string(theirsStands ? "D" : "T") + "o=")
        << "the other suite (D done, T refused in words, S refused unsaid; o stored as expected; = shown as stored)";
    // This suite.
    const Cabinet stored = Read(ids.db);
    EXPECT_EQ(Outcome(model, done), mineStands ? 'D' : 'T');
    EXPECT_EQ(Named(stored), Named(afterMine));
    EXPECT_FALSE(stored.boxWithoutFolder);
    EXPECT_FALSE(stored.boxOnTwoShelves);
    EXPECT_EQ(Shows(model), NamesOf(stored));
    m_boxes.clear();
  }
}

std::string RowName(const ::testing::TestParamInfo<size_t>& info) { return Changes()[info.param].id; }

INSTANTIATE_TEST_SUITE_P(EveryChange, CabinetTwoSuites, ::testing::Range<size_t>(0, Changes().size()), RowName);

}  // namespace
}  // namespace sarnettest
