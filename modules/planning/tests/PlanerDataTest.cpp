// The planning window's own reads on a real database: the plan choices of
// the plan selection and the records each send gathers.
#include "PlanerData.h"
#include "PlanningTestDb.h"
#include "Sql.h"
#include "ULDAEngine.h"

#include <gmock/gmock.h>

namespace planningtest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// Records are written through the fixture's m_obj and read back through a second CULDAObj, so what
// the reads return comes from the database and not from the record m_obj still holds.
class PlanerData : public PlanningDb {
 protected:
  // Loads the stored record into m_obj, sets the flag there and writes it back under the same id
  // while the folder is locked. Returns void because the ASSERT macros need it; Choices and Gather
  // return values and so use EXPECT.
  void MakeSecret(int32_t folder, int32_t id) {
    ASSERT_EQ(m_obj.GetTip(m_db, folder, id), KIT_OK);
    ASSERT_TRUE(m_obj.SetSecret(1));
    CFukuroScope lock(m_obj, m_db, folder, CFukuroScope::kLock);
    int32_t same = id;
    ASSERT_EQ(m_obj.PutTip(m_db, folder, &same), KIT_OK);
    // Closed by hand rather than left to the end of the scope, so that its status can be checked.
    ASSERT_EQ(lock.Close(), KIT_OK);
  }
  static std::vector<planer::CPlanChoice> Choices(CULDAObj& obj, int32_t db, int secretMode) {
    std::vector<planer::CPlanChoice> out;
    EXPECT_EQ(planer::ReadPlanChoices(obj, db, secretMode, &out), KIT_OK);
    return out;
  }
  // The day picks the span and startDay the weekday a week begins on: 1 for Sunday, 2 for Monday.
  // Callers compare without order where several records come back.
  std::vector<uint32_t> Gather(int kind, int secretMode, const CPIMTime& day, int startDay = 1) {
    CULDAObj other;
    EXPECT_TRUE(other.Init(nullptr));
    const planer::CSendResult r = planer::GatherSendRecords(other, m_db, kind, secretMode, day, startDay);
    EXPECT_EQ(r.error, 0);
    return std::vector<uint32_t>(r.ids.begin(), r.ids.end());
  }
  static uint32_t U(int32_t id) { return static_cast<uint32_t>(id); }
};

TEST_F(PlanerData, WeekSendsRunFromTheFirstWeekdayForSevenDays) {
  // Stored out of date order: the one-day folder still reads by start.
  const int32_t saturday = PutSchedule(D(2026, 5, 9, 23, 0), nullptr);
  const int32_t sunday = PutSchedule(D(2026, 5, 3, 0, 0), nullptr);
  // One minute before the week begins; the record below starts at the midnight just after it ends.
  // Together they pin both edges of 3 to 9 May.
  const int32_t before = PutSchedule(D(2026, 5, 2, 23, 59), nullptr);
  const int32_t after = PutSchedule(D(2026, 5, 10), nullptr);
  const int32_t wednesday = PutSchedule(D(2026, 5, 6, 12, 0), nullptr);
  (void)before;
  (void)after;
  // 2026-05-06 is a Wednesday; the week starts on Sunday.
  EXPECT_THAT(Gather(0x21, 0, D(2026, 5, 6)), UnorderedElementsAre(U(sunday), U(wednesday), U(saturday)));
  // With Monday first the Sunday of the 3rd falls out and the 10th comes in.
  EXPECT_THAT(Gather(0x21, 0, D(2026, 5, 6), 2), UnorderedElementsAre(U(wednesday), U(saturday), U(after)));
}

// 2028 has a 29 February, so a month end fixed at 28 would lose the second record. The other two
// lie just outside, on 1 March and in the last minute of January.
TEST_F(PlanerData, MonthSendsEndOnTheLastDayOfALeapFebruary) {
  const int32_t first = PutSchedule(D(2028, 2, 1), nullptr);
  const int32_t last = PutSchedule(D(2028, 2, 29, 23, 30), nullptr);
  PutSchedule(D(2028, 3, 1), nullptr);
  PutSchedule(D(2028, 1, 31, 23, 59), nullptr);
  EXPECT_THAT(Gather(0x31, 0, D(2028, 2, 14)), UnorderedElementsAre(U(first), U(last)));
}

TEST_F(PlanerData, PeriodSendsTakeWhatOverlapsAndSecretModeLeavesSecretsOut) {
  // Against the week of 3 to 9 May, e1 ends a period inside it, e2 ends one after it, and e3 ends
  // one before it begins, which must not be gathered.
  const CPIMTime e1 = D(2026, 5, 4), e2 = D(2026, 5, 20), e3 = D(2026, 4, 30);
  const int32_t across = PutSchedule(D(2026, 4, 28), &e1);
  const int32_t later = PutSchedule(D(2026, 5, 6), &e2);
  PutSchedule(D(2026, 4, 1), &e3);
  const int32_t day = PutSchedule(D(2026, 5, 5, 9, 0), nullptr);
  const int32_t secretDay = PutSchedule(D(2026, 5, 5, 10, 0), nullptr);
  MakeSecret(FUKURO_DAYSCHEDULE, secretDay);
  MakeSecret(FUKURO_PERIODSCHEDULE, later);
  // The week of Tuesday the 5th: Sunday the 3rd to Saturday the 9th.
  EXPECT_THAT(Gather(0x22, 0, D(2026, 5, 5)), UnorderedElementsAre(U(across), U(later)));
  EXPECT_THAT(Gather(0x23, 0, D(2026, 5, 5)), UnorderedElementsAre(U(across), U(later), U(day), U(secretDay)));
  EXPECT_THAT(Gather(0x23, 1, D(2026, 5, 5)), UnorderedElementsAre(U(across), U(day)));
  EXPECT_THAT(Gather(0x11, 1, D(2026, 5, 5)), ElementsAre(U(day)));
  // The period schedule from the 6th to the 20th covers this day, but this kind gathers one-day
  // schedules only, so nothing comes back.
  EXPECT_THAT(Gather(0x11, 0, D(2026, 5, 6)), IsEmpty());
}

TEST_F(PlanerData, AllPlansLeaveSecretPlansOutInSecretMode) {
  int32_t f1 = 0, f2 = 0;
  const int32_t open = PutPlan(D(2026, 5, 1), D(2026, 5, 9), 0, &f1);
  const int32_t secret = PutPlan(D(2026, 6, 1), D(2026, 6, 9), 1, &f2);
  MakeSecret(FUKURO_PLAN, secret);
  // The day passed lies in May, yet the June plan is returned too: this kind is not limited by
  // date.
  EXPECT_THAT(Gather(256, 0, D(2026, 5, 5)), UnorderedElementsAre(U(open), U(secret)));
  EXPECT_THAT(Gather(256, 1, D(2026, 5, 5)), ElementsAre(U(open)));
}

TEST_F(PlanerData, PlanChoicesListDatesAndTitlesAndPassOverBrokenPlans) {
  int32_t f1 = 0, f2 = 0, f3 = 0, f4 = 0;
  const int32_t first = PutPlan(D(2026, 5, 1), D(2026, 5, 9), 0, &f1);
  const int32_t broken = PutPlan(D(2026, 6, 1), D(2026, 6, 9), 1, &f2);
  const int32_t secret = PutPlan(D(2026, 7, 1), D(2026, 7, 9), 2, &f3);
  const int32_t untitled = PutPlan(D(2026, 8, 1), D(2026, 8, 9), 3, &f4);
  MakeSecret(FUKURO_PLAN, secret);
  // One plan loses its end date; one its title.
  for (int32_t id : {broken, untitled}) {
    ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_PLAN, id), KIT_OK);
    if (id == broken) {
      ASSERT_TRUE(m_obj.SetEndTime());
    } else {
      ASSERT_TRUE(m_obj.SetMemo(""));
    }
    CFukuroScope lock(m_obj, m_db, FUKURO_PLAN, CFukuroScope::kLock);
    int32_t same = id;
    ASSERT_EQ(m_obj.PutTip(m_db, FUKURO_PLAN, &same), KIT_OK);
  }
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  std::vector<int32_t> ids;
  std::vector<std::string> lines;
  for (const auto& c : Choices(other, m_db, 1)) {
    ids.push_back(c.id);
    lines.push_back(c.line);
  }
  // Secret mode drops the secret plan and the missing end date drops the broken one; a missing
  // title alone does not keep a plan off the list.
  EXPECT_THAT(ids, ElementsAre(first, untitled));
  ASSERT_EQ(lines.size(), 2u);
  const std::string s1 = D(2026, 5, 1).Format("%PIMDATESHORT"), e1 = D(2026, 5, 9).Format("%PIMDATESHORT");
  EXPECT_EQ(lines[0], " " + s1 + "-" + e1 + "  plan");
  // With no title, the line ends in the two spaces that otherwise part the dates from it.
  EXPECT_EQ(lines[1].substr(lines[1].size() - 2), "  ");
  // Outside secret mode the secret plan returns, making three; the broken one stays out in either
  // mode.
  EXPECT_EQ(Choices(other, m_db, 0).size(), 3u);

  int32_t folder = 0;
  EXPECT_EQ(planer::CheckPlanChoice(other, m_db, first, &folder), 0);
  EXPECT_EQ(folder, f1);
  long start = 0, end = 0;
  EXPECT_TRUE(planer::PlanDates(other, m_db, first, &start, &end));
  EXPECT_EQ(start, 20260501);
  EXPECT_EQ(end, 20260509);
  EXPECT_FALSE(planer::PlanDates(other, m_db, broken, &start, &end));
}

// The choices of a folder of many plans are read asking all the way: goOn is asked before each record, a
// no stops the read where it is (cancelled, the part read no list), and a read that fails answers its status.
TEST_F(PlanerData, PlanChoicesAskAsTheyReadAndAStopOrAFailureIsNoList) {
  constexpr int kPlans = 3000;
  ASSERT_NO_FATAL_FAILURE(FillPlans(m_obj, m_db, kPlans, 2026, 1, 12));
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  std::vector<planer::CPlanChoice> out;
  int asks = 0;
  ASSERT_EQ(planer::ReadPlanChoices(other, m_db, 0, &out, [&asks] { return ++asks > 0; }), KIT_OK);
  EXPECT_EQ(out.size(), static_cast<size_t>(kPlans));
  EXPECT_GE(asks, kPlans);

  asks = 0;
  const uint64_t before = CULDAEngine::MembersLooked();
  EXPECT_EQ(planer::ReadPlanChoices(other, m_db, 0, &out, [&asks] { return ++asks <= 100; }), KITERR_CANCELLED);
  // The counter belongs to the engine and keeps running, so only the difference counts. A read
  // stopped at the 101st ask must have looked at fewer than 1500 members; reading everything first
  // and asking afterwards would exceed that.
  EXPECT_LT(CULDAEngine::MembersLooked() - before, static_cast<uint64_t>(kPlans) / 2);

  asks = 0;
  // The fault is set at the 100th ask, when the read is already under way. The callback still
  // answers yes, so the error cannot come from a stop.
  const int32_t failed = planer::ReadPlanChoices(other, m_db, 0, &out, [&asks] {
    if (++asks == 100) SqlFaults::FailStatement(1);
    return true;
  });
  // Cleared before the checks, so the fault cannot reach later database work.
  SqlFaults::Clear();
  EXPECT_NE(failed, KIT_OK);
  EXPECT_NE(failed, KITERR_CANCELLED);
}

}  // namespace
}  // namespace planningtest
