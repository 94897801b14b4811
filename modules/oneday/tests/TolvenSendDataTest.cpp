// Which records a send by day, week or month collects, read from a database
// of the test's own.
#include "QuenbyApp.h"
#include "Sql.h"
#include "TolvenSendData.h"
#include "TolvenViewTestDb.h"

#include <algorithm>

namespace tolventest {
namespace {

class TolvenSend : public TolvenDb {
 protected:
  void TearDown() override {
    SqlFaults::Clear();
    TolvenDb::TearDown();
  }
  std::vector<int32_t> Collect(int code, int secretMode, int startDay = 1, int32_t* status = nullptr) {
    CSelectTips ids;
    const int32_t s = CollectTolvenSend(m_obj, m_db, code, m_day, startDay, secretMode, ids);
    if (status) *status = s;
    else EXPECT_EQ(s, KIT_OK);
    std::vector<int32_t> out(ids.begin(), ids.end());
    std::sort(out.begin(), out.end());
    return out;
  }
  static std::vector<int32_t> Sorted(std::vector<int32_t> v) {
    std::sort(v.begin(), v.end());
    return v;
  }
  CPIMTime m_day = CPIMTime(2025, 6, 15, 0, 0, 0);  // a Sunday
};

TEST_F(TolvenSend, EachPeriodAndFolderCollectsWhatMeetsItsRange) {
  const int32_t before = PutDay(CPIMTime(2025, 6, 14, 9, 0, 0), CPIMTime(2025, 6, 14, 10, 0, 0), "前日");
  const int32_t morning = PutDay(CPIMTime(2025, 6, 15, 9, 0, 0), CPIMTime(2025, 6, 15, 10, 0, 0), "朝");
  const int32_t hidden = PutDay(CPIMTime(2025, 6, 15, 12, 0, 0), CPIMTime(2025, 6, 15, 13, 0, 0), "秘密", 1);
  const int32_t night = PutDay(CPIMTime(2025, 6, 15, 23, 0, 0), CPIMTime(2025, 6, 15, 23, 30, 0), "夜");
  const int32_t after = PutDay(CPIMTime(2025, 6, 16, 9, 0, 0), CPIMTime(2025, 6, 16, 10, 0, 0), "翌日");
  const int32_t nextMonth = PutDay(CPIMTime(2025, 7, 1, 9, 0, 0), CPIMTime(2025, 7, 1, 10, 0, 0), "来月");
  // A period that began before the range and still runs is sent; one that
  // ended before it, or starts after it, is not.
  const int32_t running = PutPeriod(CPIMTime(2025, 6, 1, 0, 0, 0), CPIMTime(2025, 6, 20, 0, 0, 0), "出張");
  const int32_t ended = PutPeriod(CPIMTime(2025, 5, 1, 0, 0, 0), CPIMTime(2025, 5, 3, 0, 0, 0), "終了");
  const int32_t later = PutPeriod(CPIMTime(2025, 6, 16, 0, 0, 0), CPIMTime(2025, 6, 18, 0, 0, 0), "後日");
  (void)ended;

  EXPECT_EQ(Collect(0x11, 0), Sorted({morning, hidden, night}));
  EXPECT_EQ(Collect(0x11, 1), Sorted({morning, night})) << "secret mode 1 skips and goes on";
  EXPECT_EQ(Collect(0x12, 0), Sorted({running}));
  EXPECT_EQ(Collect(0x13, 1), Sorted({morning, night, running}));
  // Sunday first: the week is the 15th to the 21st. Monday first: the 9th to the 15th.
  EXPECT_EQ(Collect(0x21, 0, 1), Sorted({morning, hidden, night, after}));
  EXPECT_EQ(Collect(0x21, 0, 2), Sorted({before, morning, hidden, night}));
  EXPECT_EQ(Collect(0x22, 0, 1), Sorted({running, later}));
  EXPECT_EQ(Collect(0x31, 1), Sorted({before, morning, night, after}));
  EXPECT_EQ(Collect(0x33, 0), Sorted({before, morning, hidden, night, after, running, later}));
  const std::vector<int32_t> month = Collect(0x31, 0);
  EXPECT_EQ(std::count(month.begin(), month.end(), nextMonth), 0);
}

// A one-day schedule entered without times, or with a start time alone,
// has no end: it ends on its start, so the send of its day (or of a week
// that holds it) takes it, and the send of the next day does not.
TEST_F(TolvenSend, AScheduleWithoutAnEndIsSentOnTheDayItStarts) {
  auto noEnd = [&](const CPIMTime& start, int mode, const char* memo) {
    CFukuroScope lock(m_obj, m_db, FUKURO_DAYSCHEDULE, CFukuroScope::kLock);
    EXPECT_TRUE(m_obj.SetTipID(0));
    EXPECT_TRUE(m_obj.SetTipFlag(TIPFLAG_DAYSCHEDULE));
    EXPECT_TRUE(m_obj.SetStartTime(start, mode));
    EXPECT_TRUE(m_obj.SetEndTime());
    EXPECT_TRUE(m_obj.SetMemo(Utf8ToCp932(memo)));
    int32_t id = 0;
    EXPECT_EQ(m_obj.PutTip(m_db, FUKURO_DAYSCHEDULE, &id), KIT_OK);
    return id;
  };
  const int32_t dayBefore = noEnd(CPIMTime(2025, 6, 14, 0, 0, 0), 1, "前日の予定");
  const int32_t wholeDay = noEnd(CPIMTime(2025, 6, 15, 0, 0, 0), 1, "時刻なし");
  const int32_t startOnly = noEnd(CPIMTime(2025, 6, 15, 18, 0, 0), 2, "開始だけ");
  EXPECT_EQ(Collect(0x11, 0), Sorted({wholeDay, startOnly}));
  EXPECT_EQ(Collect(0x21, 0, 2), Sorted({dayBefore, wholeDay, startOnly}));  // Monday first: the 9th to the 15th
  m_day = CPIMTime(2025, 6, 16, 0, 0, 0);
  EXPECT_EQ(Collect(0x11, 0), std::vector<int32_t>{});
}

TEST_F(TolvenSend, AFailedReadSendsNothingRatherThanPartOfTheRange) {
  for (int i = 0; i < 5; ++i)
    PutDay(CPIMTime(2025, 6, 15, 8 + i, 0, 0), CPIMTime(2025, 6, 15, 8 + i, 30, 0), "予定");
  SqlFaults::Clear();
  const std::vector<int32_t> all = Collect(0x11, 0);
  ASSERT_EQ(all.size(), 5u);
  const int64_t statements = SqlFaults::Statements();
  ASSERT_GT(statements, 0);
  for (int64_t n = 1; n <= statements; ++n) {
    SCOPED_TRACE(n);
    SqlFaults::Clear();
    SqlFaults::FailStatement(n);
    int32_t status = KIT_OK;
    const std::vector<int32_t> got = Collect(0x11, 0, 1, &status);
    SqlFaults::Clear();
    if (status == KIT_OK)
      EXPECT_EQ(got, all);
    else
      EXPECT_TRUE(got.empty());
  }
  // An unknown code or database: an error, nothing collected.
  CSelectTips ids{1};
  EXPECT_NE(CollectTolvenSend(m_obj, m_db, 0x14, m_day, 1, 0, ids), KIT_OK);
  EXPECT_TRUE(ids.IsEmpty());
  EXPECT_NE(CollectTolvenSend(m_obj, m_db + 999, 0x11, m_day, 1, 0, ids), KIT_OK);
}

}  // namespace
}  // namespace tolventest
