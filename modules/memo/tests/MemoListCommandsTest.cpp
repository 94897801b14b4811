// The memo list's commands over many memos, each failed at every statement
// in turn (the engine's fault seam, as a busy or full database fails it): a
// command said done stored all of its change, one said failed stored none
// of it, as another database object finds them. And a selection some of
// whose memos another program removed: what is still stored is done, and
// the gone are counted.
#include "MemoListData.h"
#include "MemoTestDb.h"
#include "StoredWholeOrNothing.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace memotest {
namespace {

struct CMemos {
  int32_t a = 0;  // unchecked
  int32_t b = 0;  // checked
  int32_t c = 0;  // unchecked
};

// A row of the table: runs the command on the memos; whether it answered done.
using CListCommand = korvtest::NamedCommand<bool(CMemoListData&, const CMemos&)>;

CSelectTips All(const CMemos& m) {
  return CSelectTips{static_cast<uint32_t>(m.a), static_cast<uint32_t>(m.b), static_cast<uint32_t>(m.c)};
}

class MemoListCommands : public MemoDb, public testing::WithParamInterface<CListCommand> {
 protected:
  void TearDown() override {
    SqlFaults::Clear();
    MemoDb::TearDown();
  }
  CMemos Make() {
    RemoveAll({FUKURO_MEMO, FUKURO_BOARD});
    return CMemos{PutText("a"), PutText("b", 1), PutText("c")};
  }
  std::string State() { return StoredState({FUKURO_MEMO, FUKURO_BOARD}); }
};

TEST_P(MemoListCommands, SaidDoneIsStoredWholeAndSaidFailedStoresNothing) {
  const CListCommand& command = GetParam();
  korvtest::SaidDoneIsStoredWholeAndSaidFailedStoresNothing<CMemoListData, CMemos>(
      [&] { return Make(); }, [&] { return CMemoListData(m_obj, m_db); }, command.run, [&] { return State(); });
}

INSTANTIATE_TEST_SUITE_P(
    Memo, MemoListCommands,
    testing::Values(
        CListCommand{"CheckOn",
                     [](CMemoListData& d, const CMemos& m) {
                       CSelectTips marked;
                       return d.WriteChecks({m.a, m.c}, 1, marked);
                     }},
        CListCommand{"Copy",
                     [](CMemoListData& d, const CMemos& m) {
                       CSelectTips made;
                       return d.Duplicate(All(m), made);
                     }},
        CListCommand{"Delete",
                     [](CMemoListData& d, const CMemos& m) {
                       return d.Delete(CSelectTips{static_cast<uint32_t>(m.a), static_cast<uint32_t>(m.c)});
                     }},
        CListCommand{"DeleteAll", [](CMemoListData& d, const CMemos&) { return d.DeleteAll(0); }},
        CListCommand{"DeleteAllOfSecretMode",
                     [](CMemoListData& d, const CMemos&) {
                       CSelectTips ids;
                       return d.DeleteAllIds(1, ids) && d.DeleteAll(ids);
                     }},
        CListCommand{"Board", [](CMemoListData& d, const CMemos& m) { return d.PutOnBoard(All(m)) == 3; }}),
    [](const testing::TestParamInfo<CListCommand>& info) { return std::string(info.param.name); });

// Another program removed b after the list showed it: the delete, the copy
// and the check of the selection do what is still stored and count b as
// gone.
TEST_F(MemoListCommands, ASelectionWithAMemoAnotherProgramRemovedDoesTheRest) {
  const auto removeB = [&](const CMemos& m) {
    CULDAObj other;
    ASSERT_TRUE(other.Init(nullptr));
    ASSERT_EQ(other.RemoveTip(m_db, FUKURO_MEMO, CSelectTips{static_cast<uint32_t>(m.b)}), KIT_OK);
  };
  CMemos memos = Make();
  removeB(memos);
  CMemoListData data(m_obj, m_db);
  std::vector<int> reported;
  data.SetErrorSink([&reported](int message, int, int32_t) { reported.push_back(message); });
  int gone = -1;
  EXPECT_TRUE(data.Delete(All(memos), {}, &gone));
  EXPECT_EQ(gone, 1);
  EXPECT_TRUE(Folder(FUKURO_MEMO).empty());

  memos = Make();
  removeB(memos);
  gone = -1;
  CSelectTips made;
  EXPECT_TRUE(data.Duplicate(All(memos), made, {}, &gone));
  EXPECT_EQ(gone, 1);
  EXPECT_EQ(made.GetSize(), 2);
  EXPECT_EQ(Folder(FUKURO_MEMO).size(), 4u);
  CSelectTips marked, goneRows;
  EXPECT_TRUE(data.WriteChecks({memos.a, memos.b, memos.c}, 1, marked, {}, &goneRows));
  EXPECT_EQ(std::vector<uint32_t>(goneRows.begin(), goneRows.end()),
            std::vector<uint32_t>{static_cast<uint32_t>(memos.b)});
  EXPECT_EQ(marked.GetSize(), 2);
  EXPECT_TRUE(reported.empty());
}

}  // namespace
}  // namespace memotest
