// The action list's commands over many items, each failed at every
// statement in turn (the engine's fault seam, as a busy or full database
// fails it): a command said done stored all of its change, one said failed
// stored none of it, as another database object finds them. And a
// selection some of whose items another program removed: what is still
// stored is done, and the gone are counted.
#include "DovrelListData.h"
#include "DovrelTestDb.h"
#include "StoredWholeOrNothing.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace dovreltest {
namespace {

struct CItems {
  int32_t a = 0;  // not done
  int32_t b = 0;  // done
  int32_t c = 0;  // not done
};

// A row of the table: runs the command on the items; whether it answered done.
using CListCommand = korvtest::NamedCommand<bool(CDovrelListData&, const CItems&)>;

CSelectTips All(const CItems& i) {
  return CSelectTips{static_cast<uint32_t>(i.a), static_cast<uint32_t>(i.b), static_cast<uint32_t>(i.c)};
}

std::vector<std::pair<int32_t, int>> Rows(const CItems& i) { return {{i.a, 0}, {i.b, 1}, {i.c, 0}}; }

class DovrelListCommands : public DovrelDb, public testing::WithParamInterface<CListCommand> {
 protected:
  void TearDown() override {
    SqlFaults::Clear();
    DovrelDb::TearDown();
  }
  CItems Make() {
    RemoveAll({FUKURO_ACTION, FUKURO_BOARD});
    CItems i;
    i.a = PutItem("a");
    CItemFields done;
    done.memo = "b";
    done.done = 1;
    i.b = PutItem(done);
    i.c = PutItem("c");
    return i;
  }
  std::string State() { return StoredState({FUKURO_ACTION, FUKURO_BOARD}); }
};

TEST_P(DovrelListCommands, SaidDoneIsStoredWholeAndSaidFailedStoresNothing) {
  const CListCommand& command = GetParam();
  korvtest::SaidDoneIsStoredWholeAndSaidFailedStoresNothing<CDovrelListData, CItems>(
      [&] { return Make(); }, [&] { return CDovrelListData(m_obj, m_db); }, command.run, [&] { return State(); });
}

INSTANTIATE_TEST_SUITE_P(
    Action, DovrelListCommands,
    testing::Values(
        CListCommand{"CheckOn",
                     [](CDovrelListData& d, const CItems& i) {
                       CSelectTips changed;
                       return d.CheckRows(Rows(i), 1, changed);
                     }},
        CListCommand{"CheckOff",
                     [](CDovrelListData& d, const CItems& i) {
                       CSelectTips changed;
                       return d.CheckRows(Rows(i), 0, changed);
                     }},
        CListCommand{"Copy", [](CDovrelListData& d, const CItems& i) { return d.Duplicate(All(i)).GetSize() == 3; }},
        CListCommand{"Delete",
                     [](CDovrelListData& d, const CItems& i) {
                       return d.Delete(CSelectTips{static_cast<uint32_t>(i.a), static_cast<uint32_t>(i.c)});
                     }},
        CListCommand{"DeleteAll",
                     [](CDovrelListData& d, const CItems&) {
                       CSelectTips removed;
                       return d.DeleteAll(0, removed);
                     }},
        CListCommand{"Board", [](CDovrelListData& d, const CItems& i) { return d.PutOnBoard(All(i)) == 3; }}),
    [](const testing::TestParamInfo<CListCommand>& info) { return std::string(info.param.name); });

// Another program removed b after the list showed it: the delete and the
// copy of the selection do what is still stored and count b as gone, and a
// mark passes it over the same way.
TEST_F(DovrelListCommands, ASelectionWithAnItemAnotherProgramRemovedDoesTheRest) {
  const auto removeB = [&](const CItems& i) {
    CULDAObj other;
    ASSERT_TRUE(other.Init(nullptr));
    ASSERT_EQ(other.RemoveTip(m_db, FUKURO_ACTION, CSelectTips{static_cast<uint32_t>(i.b)}), KIT_OK);
  };
  CItems items = Make();
  removeB(items);
  CDovrelListData data(m_obj, m_db);
  std::vector<int> reported;
  data.SetErrorSink([&reported](int message, int, int32_t) { reported.push_back(message); });
  int gone = -1;
  EXPECT_TRUE(data.Delete(All(items), {}, &gone));
  EXPECT_EQ(gone, 1);
  EXPECT_TRUE(Folder(FUKURO_ACTION).empty());

  items = Make();
  removeB(items);
  gone = -1;
  EXPECT_EQ(data.Duplicate(All(items), {}, &gone).GetSize(), 2);
  EXPECT_EQ(gone, 1);
  EXPECT_EQ(Folder(FUKURO_ACTION).size(), 4u);
  CSelectTips changed, goneRows;
  EXPECT_TRUE(data.CheckRows({{items.a, 0}, {items.b, 0}, {items.c, 0}}, 1, changed, {}, &goneRows));
  EXPECT_EQ(std::vector<uint32_t>(goneRows.begin(), goneRows.end()),
            std::vector<uint32_t>{static_cast<uint32_t>(items.b)});
  EXPECT_EQ(changed.GetSize(), 2);
  EXPECT_TRUE(reported.empty());
}

// A delete all whose walk meets the folder's end before the count it read
// (another program removed items meanwhile) removes what is there; a count
// that cannot be read is a failure said, never an empty folder.
TEST_F(DovrelListCommands, DeleteAllTakesAFailedCountForAFailureAndWalksToTheEnd) {
  Make();
  CDovrelListData data(m_obj, m_db);
  std::vector<int> reported;
  data.SetErrorSink([&reported](int message, int, int32_t) { reported.push_back(message); });
  CSelectTips removed;
  SqlFaults::Clear();
  SqlFaults::FailStatement(1);  // the count
  EXPECT_FALSE(data.DeleteAll(0, removed));
  SqlFaults::Clear();
  EXPECT_EQ(reported, std::vector<int>{784});
  EXPECT_EQ(Folder(FUKURO_ACTION).size(), 3u);

  // Another program removes b after the count was read, before the walk.
  reported.clear();
  CItems items = Make();
  int reads = 0;
  CSelectTips ids;
  EXPECT_TRUE(data.CollectAllIds(false, 0, ids, [&](int64_t done, int64_t) {
    if (done == 0 && reads++ == 0) {
      CULDAObj other;
      EXPECT_TRUE(other.Init(nullptr));
      EXPECT_EQ(other.RemoveTip(m_db, FUKURO_ACTION, CSelectTips{static_cast<uint32_t>(items.b)}), KIT_OK);
    }
    return true;
  }));
  EXPECT_EQ(ids.GetSize(), 2);
  EXPECT_TRUE(reported.empty());
}

}  // namespace
}  // namespace dovreltest
