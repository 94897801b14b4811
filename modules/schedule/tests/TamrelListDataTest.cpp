// The list's deletes under storage failures: whatever step fails, an entry
// that is still stored keeps its alarm reference.
#include "Sql.h"
#include "TamrelListData.h"
#include "TamrelTestHost.h"

#include <algorithm>

namespace tamreltest {
namespace {

class TamrelListDataFaults : public TamrelDb {
 protected:
  void TearDown() override {
    SqlFaults::Clear();
    TamrelDb::TearDown();
  }
};

TEST_F(TamrelListDataFaults, AStoredEntryNeverLosesItsAlarmReference) {
  // How many statements a delete of two entries runs.
  int64_t statements = 0;
  {
    const int32_t a = PutDay(CPIMTime(2030, 1, 1, 9, 0, 0), "a", 0, 1);
    const int32_t b = PutDay(CPIMTime(2030, 1, 2, 9, 0, 0), "b", 0, 1);
    CTamrelListData data(m_obj, m_db);
    SqlFaults::Clear();
    ASSERT_TRUE(data.DeleteEntries(CSelectTips{static_cast<uint32_t>(a), static_cast<uint32_t>(b)}));
    statements = SqlFaults::Statements();
    ASSERT_GT(statements, 0);
  }
  for (int64_t n = 1; n <= statements; ++n) {
    SCOPED_TRACE(n);
    const int32_t a = PutDay(CPIMTime(2030, 1, 1, 9, 0, 0), "a", 0, 1);
    const int32_t b = PutDay(CPIMTime(2030, 1, 2, 9, 0, 0), "b", 0, 1);
    CTamrelListData data(m_obj, m_db);
    std::vector<int> reported;
    data.SetErrorSink([&reported](int message, int, int32_t) { reported.push_back(message); });
    SqlFaults::Clear();
    SqlFaults::FailStatement(n);
    const bool done = data.DeleteEntries(CSelectTips{static_cast<uint32_t>(a), static_cast<uint32_t>(b)});
    SqlFaults::Clear();
    EXPECT_EQ(done, reported.empty());
    const auto alarms = Folder(FUKURO_ALARM);
    for (const int32_t id : {a, b}) {
      if (Exists(id)) {
        EXPECT_NE(std::find(alarms.begin(), alarms.end(), static_cast<uint32_t>(id)), alarms.end()) << id;
      }
    }
    // Clean up for the next case.
    CSelectTips rest;
    for (const int32_t id : {a, b})
      if (Exists(id)) rest.Add(static_cast<uint32_t>(id));
    if (!rest.IsEmpty()) {
      ASSERT_EQ(m_obj.RemoveTip(m_db, FUKURO_DAYSCHEDULE, rest), KIT_OK);
      m_obj.RemoveTipFromFukuro(m_db, FUKURO_ALARM, rest);
    }
  }
}

}  // namespace
}  // namespace tamreltest
