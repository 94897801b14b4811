// The schedule list's commands over many entries, each failed at every
// statement in turn (the engine's fault seam, as a busy or full database
// fails it): a command said done stored all of its change, one said failed
// stored none of it, as another database object finds them, the entries'
// alarm references included. And a selection some of whose entries another
// program removed: what is still stored is done, and the gone are counted.
#include "StoredWholeOrNothing.h"
#include "TamrelListData.h"
#include "TamrelTestHost.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace tamreltest {
namespace {

struct CEntries {
  int32_t a = 0;  // one-day, alarm on
  int32_t b = 0;  // one-day, checked
  int32_t p = 0;  // period
};

// A row of the table: runs the command on the entries; whether it answered done.
using CListCommand = korvtest::NamedCommand<bool(CTamrelListData&, const CEntries&)>;

class TamrelListCommands : public TamrelDb, public testing::WithParamInterface<CListCommand> {
 protected:
  void TearDown() override {
    SqlFaults::Clear();
    TamrelDb::TearDown();
  }
  CEntries Make() {
    RemoveAll({FUKURO_DAYSCHEDULE, FUKURO_PERIODSCHEDULE, FUKURO_BOARD});
    CEntries e;
    e.a = PutDay(CPIMTime(2030, 1, 1, 9, 0, 0), "a", 0, 1);
    e.b = PutDay(CPIMTime(2030, 1, 2, 9, 0, 0), "b", 1);
    korvfill::CScheduleFields f;
    f.kind = TIPFLAG_PERIODSCHEDULE;
    f.start = CPIMTime(2030, 1, 3, 0, 0, 0);
    f.end = CPIMTime(2030, 1, 5, 0, 0, 0);
    f.timeMode = 1;
    f.memo = "p";
    std::vector<int32_t> periods;
    EXPECT_EQ(korvfill::FillSchedules(m_obj, m_db, FUKURO_PERIODSCHEDULE, 1, korvfill::Same(f), &periods), KIT_OK);
    e.p = korvfill::Only(periods);
    return e;
  }
  std::string State() { return StoredState({FUKURO_DAYSCHEDULE, FUKURO_PERIODSCHEDULE, FUKURO_ALARM, FUKURO_BOARD}); }
};

CSelectTips All(const CEntries& e) {
  return CSelectTips{static_cast<uint32_t>(e.a), static_cast<uint32_t>(e.b), static_cast<uint32_t>(e.p)};
}

std::vector<std::pair<int32_t, int>> Rows(const CEntries& e) { return {{e.a, 0}, {e.b, 1}, {e.p, 0}}; }

TEST_P(TamrelListCommands, SaidDoneIsStoredWholeAndSaidFailedStoresNothing) {
  const CListCommand& command = GetParam();
  korvtest::SaidDoneIsStoredWholeAndSaidFailedStoresNothing<CTamrelListData, CEntries>(
      [&] { return Make(); }, [&] { return CTamrelListData(m_obj, m_db); }, command.run, [&] { return State(); },
      /*someSaidDone=*/true);
}

INSTANTIATE_TEST_SUITE_P(
    Schedule, TamrelListCommands,
    testing::Values(
        CListCommand{"CheckOn",
                     [](CTamrelListData& d, const CEntries& e) {
                       CSelectTips changed;
                       return d.CheckRows(Rows(e), 1, changed);
                     }},
        CListCommand{"CheckOff",
                     [](CTamrelListData& d, const CEntries& e) {
                       CSelectTips changed;
                       return d.CheckRows(Rows(e), 0, changed);
                     }},
        CListCommand{"Copy",
                     [](CTamrelListData& d, const CEntries& e) {
                       CSelectTips copies;
                       return d.DuplicateEntries(All(e), copies);
                     }},
        CListCommand{"Delete",
                     [](CTamrelListData& d, const CEntries& e) {
                       return d.DeleteEntries(CSelectTips{static_cast<uint32_t>(e.a), static_cast<uint32_t>(e.p)});
                     }},
        CListCommand{"DeleteAll",
                     [](CTamrelListData& d, const CEntries&) {
                       CSelectTips removed;
                       return d.DeleteAllEntries(removed);
                     }},
        CListCommand{"Board", [](CTamrelListData& d, const CEntries& e) { return d.PutOnBoard(All(e)) == 3; }}),
    [](const testing::TestParamInfo<CListCommand>& info) { return std::string(info.param.name); });

// Another program removed b after the list showed it: the delete and the
// copy of the selection do what is still stored and count b as gone, and a
// check passes it over the same way.
TEST_F(TamrelListCommands, ASelectionWithAnEntryAnotherProgramRemovedDoesTheRest) {
  const auto removeB = [&](const CEntries& e) {
    CULDAObj other;
    ASSERT_TRUE(other.Init(nullptr));
    ASSERT_EQ(other.RemoveTip(m_db, FUKURO_DAYSCHEDULE, CSelectTips{static_cast<uint32_t>(e.b)}), KIT_OK);
  };
  CEntries e = Make();
  removeB(e);
  {
    CTamrelListData data(m_obj, m_db);
    std::vector<int> reported;
    data.SetErrorSink([&reported](int message, int, int32_t) { reported.push_back(message); });
    int gone = -1;
    EXPECT_TRUE(data.DeleteEntries(All(e), {}, &gone));
    EXPECT_EQ(gone, 1);
    EXPECT_TRUE(reported.empty());
    EXPECT_TRUE(Folder(FUKURO_SCHEDULE).empty());
    EXPECT_TRUE(Folder(FUKURO_ALARM).empty());
  }
  e = Make();
  removeB(e);
  const std::string before = State();
  {
    CTamrelListData data(m_obj, m_db);
    std::vector<int> reported;
    data.SetErrorSink([&reported](int message, int, int32_t) { reported.push_back(message); });
    int gone = -1;
    CSelectTips copies;
    EXPECT_TRUE(data.DuplicateEntries(All(e), copies, {}, &gone));
    EXPECT_EQ(gone, 1);
    EXPECT_EQ(copies.GetSize(), 2);
    EXPECT_TRUE(reported.empty());
    CSelectTips changed, goneRows;
    EXPECT_TRUE(data.CheckRows({{e.a, 0}, {e.b, 0}, {e.p, 0}}, 1, changed, {}, &goneRows));
    EXPECT_EQ(std::vector<uint32_t>(goneRows.begin(), goneRows.end()), std::vector<uint32_t>{static_cast<uint32_t>(e.b)});
    EXPECT_EQ(changed.GetSize(), 2);
    EXPECT_TRUE(reported.empty());
  }
  EXPECT_NE(State(), before);
}

}  // namespace
}  // namespace tamreltest
