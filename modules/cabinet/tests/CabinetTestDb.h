/*
 * Lets a test change a cabinet through a model and then compare three things: the stored shelves,
 * the shelves the model shows, and the notices it sent. Model() builds the model and attaches the
 * two recorders, which append what they receive until a test clears them. Stored() and Shown()
 * bring database and cache into the same StoredShelf form, so the two can be compared directly.
 * Seed() writes through a separate database object, so a model that is already open is not told by
 * it.
 */
#pragma once
// The cabinet tests' database: the shared module test host with a model on
// its database, a sink that records every notice in order, a host that
// records the box notices, and the cabinet read back through another
// database object.
#include "CabinetModel.h"
#include "CodePage.h"
#include "Fukuro.h"
#include "ModuleTestHost.h"
#include "RecordFill.h"
#include "Sql.h"
#include "TipFlag.h"

#include <memory>
#include <utility>

namespace sarnettest {

struct Notice {
  int message;
  intptr_t w, l;
  bool operator==(const Notice&) const = default;
};

class CRecordingSink : public ICabinetSink {
 public:
  // For WM_CAB_SELCHANGED, w carries the address of at least four ints. They are copied during the
  // call, and w is then zeroed so that the notice compares equal whatever the address was.
  void CabinetNotify(int message, intptr_t w, intptr_t l) override {
    if (message == WM_CAB_SELCHANGED) {
      const int* s = reinterpret_cast<const int*>(w);
      selections.push_back({s[0], s[1], s[2], s[3]});
      w = 0;
    }
    notices.push_back({message, w, l});
  }
  std::vector<Notice> notices;
  // Holds one entry for each WM_CAB_SELCHANGED in notices, in the same relative order.
  std::vector<std::array<int, 4>> selections;
};

class CRecordingHost : public ICabinetHost {
 public:
  // Box notices and UI states go to separate lists, so the order between the two kinds is not
  // kept.
  void NotifyBox(int32_t code, int32_t id) override { boxNotices.emplace_back(code, id); }
  void ChangeUIState(int32_t state) override { uiStates.push_back(state); }
  std::vector<std::pair<int32_t, int32_t>> boxNotices;
  std::vector<int32_t> uiStates;
};

// A shelf as stored: its name and its boxes' names, in order.
struct StoredShelf {
  std::string name;
  std::vector<std::string> boxes;
  bool operator==(const StoredShelf&) const = default;
};

using Shelves = std::vector<StoredShelf>;

// A shelf A with boxes b and c prints as A[b,c,].
inline std::ostream& operator<<(std::ostream& os, const StoredShelf& s) {
  os << s.name << "[";
  for (const auto& b : s.boxes) os << b << ",";
  return os << "]";
}

class CabinetDb : public korvtest::ModuleTest {
 protected:
  CabinetDb() : ModuleTest("cabinet") {}
  // The fault settings go back to 0 before the model and the base class are torn down, so that
  // teardown runs with those values.
  void TearDown() override {
    SqlFaults::FailStatement(0);
    SqlFaults::FailCommit(0);
    m_model.reset();
    ModuleTest::TearDown();
  }

  // Each call destroys the previous model, so references to it become invalid. The recorders are
  // attached after Init and therefore miss anything sent during it.
  CCabinetModel& Model(int32_t db = 0) {
    m_model = std::make_unique<CCabinetModel>();
    int32_t error = 0;
    EXPECT_TRUE(m_model->Init(nullptr, db ? db : m_db, &error));
    m_model->SetNotifyWindow(&m_sink);
    m_model->SetHostControl(&m_host);
    return *m_model;
  }

  // The user shelves of db read through a database object of their own.
  std::vector<StoredShelf> Stored(int32_t db = 0) {
    db = db ? db : m_db;
    CULDAObj other;
    EXPECT_TRUE(other.Init(nullptr));
    std::vector<StoredShelf> out;
    EXPECT_EQ(other.LoadCabCData(db), KIT_OK);
    const int count = other.GetCabCount();
    // Position 0 is skipped: a count of 3 yields the shelves at 1 and 2.
    for (int i = 1; i < count; ++i) {
      EXPECT_EQ(other.LoadCabCData(db), KIT_OK);
      StoredShelf s;
      std::string name;
      other.GetFukuroName(db, other.GetCabFID(i), name);
      s.name = Cp932ToUtf8(name);
      EXPECT_EQ(other.LoadKFlCData(db, i), KIT_OK);
      // The ids are copied out before the same object is used for name lookups.
      std::vector<int32_t> ids;
      for (int k = 0; k < other.GetKFlCount(); ++k) ids.push_back(other.GetKFIFID(k));
      for (int32_t id : ids) {
        std::string box;
        EXPECT_EQ(other.GetFukuroName(db, id, box), KIT_OK) << "a listed box without its folder";
        s.boxes.push_back(Cp932ToUtf8(box));
      }
      out.push_back(std::move(s));
    }
    return out;
  }
  // What the model's cache shows, in the same form.
  static std::vector<StoredShelf> Shown(CCabinetModel& model) {
    // The model counts user shelves from 0, so its shelf 0 is position 1 in Stored().
    std::vector<StoredShelf> out;
    for (int i = 0; i < model.GetShelfCount(); ++i) {
      StoredShelf s;
      std::string name;
      model.GetShelfName(i, name);
      s.name = Cp932ToUtf8(name);
      for (int k = 0; k < model.GetBoxCount(i); ++k) {
        model.GetBoxName(i, k, name);
        s.boxes.push_back(Cp932ToUtf8(name));
      }
      out.push_back(std::move(s));
    }
    return out;
  }
  // Shelves and boxes written straight through the kit, as another window would.
  void Seed(int32_t db, const std::vector<StoredShelf>& shelves) {
    CULDAObj other;
    ASSERT_TRUE(other.Init(nullptr));
    ASSERT_EQ(other.LoadCabCData(db), KIT_OK);
    // New shelves are expected after those present: with a count of 1, shelves[1] is addressed at
    // position 2.
    const int base = other.GetCabCount();
    for (size_t i = 0; i < shelves.size(); ++i) {
      int32_t id = 0;
      ASSERT_EQ(other.PutCab(db, Utf8ToCp932(shelves[i].name), &id), KIT_OK);
      for (const auto& box : shelves[i].boxes) {
        // Boxes are placed by shelf position, so the list is loaded again to include the shelf
        // just added.
        ASSERT_EQ(other.LoadCabCData(db), KIT_OK);
        ASSERT_EQ(other.PutKFl(db, base + static_cast<int>(i), Utf8ToCp932(box), &id), KIT_OK);
      }
    }
  }
  int32_t NewDatabase(const std::string& name) {
    std::string n = name;
    int32_t db = 0;
    EXPECT_EQ(m_obj.Create(n, &db), KIT_OK);
    return db;
  }
  int32_t PutRecord(int32_t db, int32_t folder, uint16_t kind, const std::string& memo) {
    std::vector<int32_t> ids;
    const auto record = [&](CULDAObj& o, int) {
      // An empty memo skips SetMemo and still counts as success.
      return o.SetTipFlag(kind) && (memo.empty() || o.SetMemo(Utf8ToCp932(memo)));
    };
    EXPECT_EQ(korvfill::FillRecords(m_obj, db, folder, 1, record, &ids), KIT_OK);
    return korvfill::Only(ids);
  }
  std::vector<uint32_t> FolderOf(int32_t db, int32_t folder) {
    CULDAObj other;
    EXPECT_TRUE(other.Init(nullptr));
    CSelectTips ids;
    other.GetTipList(db, folder, ids);
    return {ids.begin(), ids.end()};
  }
  int FolderCount(int32_t db = 0) {
    CULDAObj other;
    EXPECT_TRUE(other.Init(nullptr));
    CDWordArray ids;
    other.GetAllFukuroID(db ? db : m_db, ids);
    return ids.GetSize();
  }

  // Declared before the recorders it points to, the model would outlive them at destruction, so
  // TearDown must reset it first.
  std::unique_ptr<CCabinetModel> m_model;
  CRecordingSink m_sink;
  CRecordingHost m_host;
};

}  // namespace sarnettest
