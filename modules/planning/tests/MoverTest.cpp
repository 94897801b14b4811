// The record movers on a real database, read back through another
// database object: a plan with its children moves whole or not at all, and
// schedules keep their times and alarm lead.
#include "ClockScope.h"
#include "PIMPlanMover.h"
#include "PIMScheduleMover.h"
#include "PlanningTestDb.h"
#include "PlanningTexts.h"
#include "SecondSuite.h"
#include "Sql.h"
#include "VAVARaraze.h"

#include <gmock/gmock.h>

namespace planningtest {
namespace {

using ::testing::ElementsAre;

CPIMTimeSpan Later(int days) { return CPIMTimeSpan(-days, 0, 0, 0); }  // new = old - span

// 2026-05-01 00:00 in Japan.
constexpr int64_t kMayFirst = 1777561200;

// One plan with a milestone and a detail plan in its folder, all in May 2026. The tests move one
// of the three and compare all five dates, so a child that wrongly moved or stayed behind shows
// up.
class PlanMover : public PlanningDb {
 protected:
  void SetUp() override {
    PlanningDb::SetUp();
    // The plan goes in first because PutPlan fills m_folder, and the two children are put into
    // that folder.
    m_plan = PutPlan(D(2026, 5, 1), D(2026, 5, 20), 2, &m_folder);
    m_milestone = PutMilestone(m_folder, D(2026, 5, 10));
    m_detail = PutDetail(m_folder, D(2026, 5, 5), D(2026, 5, 8), 1);
  }
  // Each call makes a new mover, so a test that wants DetailCode() after a move has to keep the
  // mover in a variable.
  CPIMPlanMover Mover() { return CPIMPlanMover(nullptr, m_db, &m_obj, Notices()); }
  // Plan start, plan end, milestone, detail start, detail end, as yyyymmdd.
  std::vector<long> Dates() {
    const CSeen plan = Seen(m_plan), detail = Seen(m_detail);
    return {L(plan.start), L(plan.end), L(Seen(m_milestone).start), L(detail.start), L(detail.end)};
  }
  int32_t m_folder = 0;
  int32_t m_plan = 0;
  int32_t m_milestone = 0;
  int32_t m_detail = 0;
};

TEST_F(PlanMover, PlanTakesItsMilestonesAndDetailPlans) {
  // A row of -1 keeps the stored row: the plan stays on row 2 and its detail plan on row 1 while
  // every date goes three days on.
  EXPECT_TRUE(Mover().Move(m_plan, Later(3), FUKURO_PLAN, -1));
  EXPECT_THAT(Dates(), ElementsAre(20260504, 20260523, 20260513, 20260508, 20260511));
  EXPECT_EQ(Seen(m_plan).row, 2);
  EXPECT_EQ(Seen(m_detail).row, 1);
  // One notice comes per folder touched, the children's before the plan's own.
  ASSERT_EQ(m_notices.size(), 3u);
  EXPECT_EQ(m_notices[0].folder, FUKURO_DETAILPLAN);
  EXPECT_EQ(m_notices[1].folder, FUKURO_MILESTONE);
  EXPECT_EQ(m_notices[2].folder, FUKURO_PLAN);
  EXPECT_THAT(m_notices[2].ids, ElementsAre(static_cast<uint32_t>(m_plan)));
  EXPECT_TRUE(m_boxes.empty());
}

TEST_F(PlanMover, ZeroSpanChangesOnlyTheRow) {
  // The span of 0 leaves the children's dates alone too; only the plan's row is rewritten.
  EXPECT_TRUE(Mover().Move(m_plan, 0, FUKURO_PLAN, 5));
  EXPECT_EQ(Seen(m_plan).row, 5);
  EXPECT_THAT(Dates(), ElementsAre(20260501, 20260520, 20260510, 20260505, 20260508));
}

TEST_F(PlanMover, DetailPlanAndMilestoneMoveAlone) {
  // Later(-2) is a span of plus two days, and old minus span takes the detail plan from 5-8 May
  // back to 3-6 May. The plan around it does not follow.
  EXPECT_TRUE(Mover().Move(m_detail, Later(-2), FUKURO_DETAILPLAN, 4));
  EXPECT_TRUE(Mover().Move(m_milestone, Later(1), FUKURO_MILESTONE, -1));
  EXPECT_THAT(Dates(), ElementsAre(20260501, 20260520, 20260511, 20260503, 20260506));
  EXPECT_EQ(Seen(m_detail).row, 4);
}

TEST_F(PlanMover, MilestoneOnASiblingsDayIsRefusedAndSaid) {
  const int32_t other = PutMilestone(m_folder, D(2026, 5, 12));
  // 10 May plus two days is 12 May, where the other milestone of the folder already stands.
  EXPECT_FALSE(Mover().Move(m_milestone, Later(2), FUKURO_MILESTONE, -1));
  EXPECT_EQ(L(Seen(m_milestone).start), 20260510);
  EXPECT_EQ(L(Seen(other).start), 20260512);
  EXPECT_THAT(m_boxes, ElementsAre("同じ日にほかのマイルストーンがあります。\n別の日を選んでください。"));
  ASSERT_FALSE(m_notices.empty());  // the view re-reads and the mark goes back
}

// Two suites each move a milestone of one plan: the second suite (a process
// of its own, moving through the same mover) is let go at each record read
// of this suite's move in turn, and the moves land one day each. A move
// onto a day the other took is refused in words, never both told done.
TEST_F(PlanMover, MilestoneMovesOfTwoSuitesNeverShareADay) {
  const int32_t second = PutMilestone(m_folder, D(2026, 5, 14));
  struct CCase {
    const char* name;
    int days;        // the other suite moves `second` this many days
    int heldRead;    // at this suite's n-th record read
  };
  std::vector<CCase> cases;
  // The two suites' aims are fixed and only the moment of interference varies: each n lets the
  // second suite in at a different record read of this suite's move.
  for (int n = 1; n <= 10; ++n) {
    cases.push_back({"onto the same day", -2, n});  // 5/14 -> 5/12, as this suite's 5/10 -> 5/12
    cases.push_back({"onto another day", 1, n});
  }
  for (const CCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " at read " + std::to_string(c.heldRead));
    const CPIMTime mine = Seen(m_milestone).start, theirs = Seen(second).start;
    // This body is the second suite's side. It returns whether its move was done, and tells 'r'
    // first when it was turned down with detail code 0, which sets a taken day apart from a failed
    // read or write.
    korvtest::CSecondSuite other([&](CULDAObj& obj, korvtest::CChildProcess& self) {
      CSqlConnection::SetBusyTimeout(10 * 60 * 1000);  // the test's order comes from the pipes
      CPIMPlanMover mover(nullptr, m_db, &obj, {});
      if (mover.Move(second, Later(c.days), FUKURO_MILESTONE, -1)) return true;
      if (mover.DetailCode() == 0) self.Tell('r');  // refused: another milestone on that day
      return false;
    });
    ASSERT_TRUE(other.Started());
    int reads = 0;
    std::string heard;
    // The count equals heldRead just once in a move, so the second suite is started a single time,
    // while this suite's move is standing at that read.
    SetBufferSeam([&](EBufferStep step) {
      if (step == EBufferStep::kLoaded && ++reads == c.heldRead) heard += other.Start();
    });
    m_boxes.clear();
    const bool moved = Mover().Move(m_milestone, Later(2), FUKURO_MILESTONE, -1);
    // The hook holds references to this round's locals and would count the reads made by Seen()
    // below, so it is taken out as soon as the move returns.
    SetBufferSeam({});
    if (heard.empty()) heard += other.Start();  // the move read less: the other suite goes after it
    while (heard.back() != 'd' && heard.back() != 'f' && heard.back() != 0) heard += other.Next();
    const bool theirsMoved = other.Done();
    const long myDay = L(Seen(m_milestone).start), theirDay = L(Seen(second).start);
    EXPECT_NE(myDay, theirDay) << "two milestones of one plan on one day";
    // Each suite's answer is what is stored.
    EXPECT_EQ(myDay, L(moved ? mine + CPIMTimeSpan(2, 0, 0, 0) : mine));
    EXPECT_EQ(theirDay, L(theirsMoved ? theirs + CPIMTimeSpan(c.days, 0, 0, 0) : theirs));
    if (!moved) {
      EXPECT_THAT(m_boxes, ElementsAre(planningtext::kMilestoneTaken));
    }
    if (!theirsMoved) {
      // A second suite that did not move must have been refused for the taken day. Being locked
      // out or failing to write would not have sent 'r'.
      EXPECT_NE(heard.find('r'), std::string::npos) << heard;
    }
    if (c.days == 1) {
      // Going from 14 to 15 May can't collide with going from 10 to 12 May, so neither suite may
      // be turned away, whatever the timing.
      EXPECT_TRUE(moved && theirsMoved);
    } else {
      // Both aim at 12 May: exactly one may get it. Both succeeding would share the day, and both
      // failing would lose a move that had room.
      EXPECT_NE(moved, theirsMoved);
    }
    // Back as they were for the next case.
    for (const auto& [id, day] : {std::pair{m_milestone, mine}, std::pair{second, theirs}}) {
      // The days are put back straight through the database object: under the folder lock the
      // record is loaded, its day replaced and the same id written. The code from Close() is
      // checked as well, since the next round depends on these days being stored.
      CFukuroScope lock(m_obj, m_db, FUKURO_MILESTONE, CFukuroScope::kLock);
      ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_MILESTONE, id), KIT_OK);
      ASSERT_TRUE(m_obj.SetLimitDay(day));
      int32_t written = id;
      ASSERT_EQ(m_obj.PutTip(m_db, FUKURO_MILESTONE, &written), KIT_OK);
      ASSERT_EQ(lock.Close(), KIT_OK);
    }
  }
}

TEST_F(PlanMover, SetDatesLeavesChildrenAlone) {
  // SetDates takes the new days themselves, not a span. The plan now ends on 9 May and its
  // milestone stays on 10 May, so children are neither moved nor clipped to the plan.
  EXPECT_TRUE(Mover().SetDates(m_plan, D(2026, 4, 28), D(2026, 5, 9), FUKURO_PLAN));
  EXPECT_TRUE(Mover().SetDates(m_detail, D(2026, 5, 6), D(2026, 5, 6), FUKURO_DETAILPLAN));
  EXPECT_THAT(Dates(), ElementsAre(20260428, 20260509, 20260510, 20260506, 20260506));
  EXPECT_EQ(Seen(m_plan).row, 2);
}

TEST_F(PlanMover, ChildExtentWidensThePlansDates) {
  // Both values go in as well as out. latest starts at the plan's start and earliest at its end,
  // so any child can push them: the milestone raises latest from 1 to 10 May, and the detail plan
  // lowers earliest from 20 to 5 May.
  CPIMTime latest = D(2026, 5, 1), earliest = D(2026, 5, 20);
  EXPECT_TRUE(Mover().GetChildExtent(m_folder, &latest, &earliest));
  EXPECT_EQ(L(latest), 20260510);
  EXPECT_EQ(L(earliest), 20260505);
  int32_t alone = 0;
  PutPlan(D(2026, 6, 1), D(2026, 6, 9), 0, &alone);
  // For a plan without children the call still succeeds and hands the starting values back
  // unchanged; a folder id of 0 fails.
  latest = D(2026, 6, 1), earliest = D(2026, 6, 9);
  EXPECT_TRUE(Mover().GetChildExtent(alone, &latest, &earliest));
  EXPECT_EQ(L(latest), 20260601);
  EXPECT_EQ(L(earliest), 20260609);
  EXPECT_FALSE(Mover().GetChildExtent(0, &latest, &earliest));
}

// A failure at any step of a plan move leaves the plan and every child as
// they were, says so (758) and still sends a notice.
TEST_F(PlanMover, FailureAtAnyStepLeavesEverythingAsItWas) {
  const std::vector<long> before = Dates();
  int64_t statements = 0;
  {
    // A move without faults is run first to learn how many statements it takes, then undone. The
    // count is read before the move back so that it covers one move alone.
    SqlFaults::Clear();
    ASSERT_TRUE(Mover().Move(m_plan, Later(3), FUKURO_PLAN, -1));
    statements = SqlFaults::Statements();
    ASSERT_TRUE(Mover().Move(m_plan, Later(-3), FUKURO_PLAN, -1));
    ASSERT_EQ(Dates(), before);
  }
  int failures = 0;
  // Rounds 1 to statements break one statement each; the extra round lets them all through and
  // breaks the commit.
  for (int64_t n = 1; n <= statements + 1; ++n) {
    SCOPED_TRACE(n);
    m_boxes.clear();
    m_notices.clear();
    SqlFaults::Clear();
    if (n <= statements) {
      SqlFaults::FailStatement(n);
    } else {
      SqlFaults::FailCommit(1);
    }
    CPIMPlanMover mover = Mover();
    const bool moved = mover.Move(m_plan, Later(3), FUKURO_PLAN, -1);
    // The faults are cleared before anything is read back, or the checks themselves could run into
    // them.
    SqlFaults::Clear();
    EXPECT_FALSE(m_notices.empty());
    // A broken statement need not stop the move. If the mover reports success, the plan and all
    // its children must have moved; they are then put back so that the next round starts from the
    // same dates.
    if (moved) {
      EXPECT_THAT(Dates(), ElementsAre(20260504, 20260523, 20260513, 20260508, 20260511));
      ASSERT_TRUE(Mover().Move(m_plan, Later(-3), FUKURO_PLAN, -1));
    } else {
      ++failures;
      EXPECT_EQ(Dates(), before);
      EXPECT_THAT(m_boxes, ElementsAre("758"));
      EXPECT_THAT(mover.DetailCode(), ::testing::AnyOf(371, 372, 374));
    }
  }
  // Without this the loop would also pass if no fault ever reached the mover.
  EXPECT_GT(failures, 0);
}

TEST_F(PlanMover, FolderHeldByAnotherWindowRefusesTheWholeMove) {
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  // Only the detail plans' folder is held, not the plan's own. The plan still may not move, since
  // it would leave its detail plan behind.
  CFukuroScope held(other, m_db, FUKURO_DETAILPLAN, CFukuroScope::kLock);
  ASSERT_TRUE(held.IsOpen());
  CPIMPlanMover mover = Mover();
  EXPECT_FALSE(mover.Move(m_plan, Later(3), FUKURO_PLAN, -1));
  // The lock is let go before the dates are read back.
  held.Close();
  EXPECT_THAT(mover.DetailCode(), ::testing::AnyOf(371, 374));
  EXPECT_THAT(Dates(), ElementsAre(20260501, 20260520, 20260510, 20260505, 20260508));
  // A move another writer keeps out is said as such, not as a bare failed
  // write.
  EXPECT_THAT(m_boxes, ElementsAre(std::to_string(kBoxSaveBusy)));
}

TEST_F(PlanMover, DeletedRecordIsReported) {
  // The id kept in m_detail now names no record, so the move ends at reading it, with 371.
  ASSERT_EQ(m_obj.RemoveTip(m_db, FUKURO_DETAILPLAN, CSelectTips{static_cast<uint32_t>(m_detail)}), KIT_OK);
  CPIMPlanMover mover = Mover();
  EXPECT_FALSE(mover.Move(m_detail, Later(1), FUKURO_DETAILPLAN, -1));
  EXPECT_EQ(mover.DetailCode(), 371);
  EXPECT_THAT(m_boxes, ElementsAre("758"));
}

class ScheduleMover : public PlanningDb {
 protected:
  CPIMScheduleMover Mover() { return CPIMScheduleMover(nullptr, m_db, &m_obj, Notices()); }
  // Whether an alarm is past depends on the present time, so the clock stands at 1 May 2026, 00:00
  // in Japan. In a POSIX zone string the sign is reversed: JST-9 is nine hours ahead of UTC.
  korvtest::CClockScope m_clock{"JST-9", kMayFirst};
};

TEST_F(ScheduleMover, PeriodKeepsItsTimesAndAlarmLead) {
  const CPIMTime end = D(2026, 6, 5, 12, 0);
  const int32_t id = PutSchedule(D(2026, 6, 3, 10, 0), &end, 30);
  // The new days come in without times. The times are those of the record, 10:00 and 12:00, and
  // the alarm keeps its 30 minutes before the start: 09:30 on 5 June.
  EXPECT_TRUE(Mover().SetDates(id, D(2026, 6, 5), D(2026, 6, 7)));
  const CSeen s = Seen(id);
  EXPECT_EQ(s.start, D(2026, 6, 5, 10, 0));
  EXPECT_EQ(s.end, D(2026, 6, 7, 12, 0));
  EXPECT_EQ(s.startMode, 2);
  EXPECT_EQ(s.alarm, 1);
  EXPECT_EQ(s.alarmTime, D(2026, 6, 5, 9, 30));
  ASSERT_EQ(m_notices.size(), 1u);
  EXPECT_EQ(m_notices[0].folder, FUKURO_PERIODSCHEDULE);
}

TEST_F(ScheduleMover, FlagsAndLinksStay) {
  const CPIMTime end = D(2026, 6, 5, 12, 0);
  const int32_t id = PutSchedule(D(2026, 6, 3, 10, 0), &end);
  {
    // The flag and the links are written onto the record directly, because SetDates has to carry
    // over fields it does not deal with when it stores the record again.
    CFukuroScope lock(m_obj, m_db, FUKURO_PERIODSCHEDULE, CFukuroScope::kLock);
    ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_PERIODSCHEDULE, id), KIT_OK);
    ASSERT_TRUE(m_obj.SetSecret(1));
    ASSERT_TRUE(m_obj.SetLinkData(CSelectTips{7, 9}));
    int32_t written = id;
    ASSERT_EQ(m_obj.PutTip(m_db, FUKURO_PERIODSCHEDULE, &written), KIT_OK);
  }
  EXPECT_TRUE(Mover().SetDates(id, D(2026, 7, 1), D(2026, 7, 3)));
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  ASSERT_EQ(other.GetTip(m_db, 0, id), KIT_OK);
  int secret = 0;
  CSelectTips links;
  EXPECT_TRUE(other.GetSecret(&secret));
  EXPECT_EQ(secret, 1);
  EXPECT_TRUE(other.GetLinkData(links));
  EXPECT_EQ(links, (CSelectTips{7, 9}));
  EXPECT_EQ(Seen(id).start, D(2026, 7, 1, 10, 0));
}

TEST_F(ScheduleMover, PastAlarmIsSwitchedOffUnlessPending) {
  const CPIMTime end = D(2026, 5, 10, 12, 0);
  const int32_t plain = PutSchedule(D(2026, 5, 8, 10, 0), &end, 30);
  const int32_t pending = PutSchedule(D(2026, 5, 8, 10, 0), &end, 30, 1);
  // On 20 April the alarm would fall at 09:30, before the fixed clock's 1 May. The plain schedule
  // loses its alarm; the one put with the last argument 1 keeps it, moved to the new day.
  for (int32_t id : {plain, pending}) EXPECT_TRUE(Mover().SetDates(id, D(2026, 4, 20), D(2026, 4, 22)));
  EXPECT_EQ(Seen(plain).alarm, 0);
  EXPECT_EQ(Seen(pending).alarm, 1);
  EXPECT_EQ(Seen(pending).alarmTime, D(2026, 4, 20, 9, 30));
}

TEST_F(ScheduleMover, StartAfterEndIsRefusedOnAnyDays) {
  const CPIMTime end = D(2026, 6, 5, 12, 0);
  const int32_t id = PutSchedule(D(2026, 6, 3, 14, 0), &end);
  struct Case {
    const char* name;
    CPIMTime start, end;
  };
  // The times travel with the days: both ends on 5 June give a start at 14:00 after an end at
  // 12:00, although the days alone are in order. In the second case the days themselves are
  // reversed.
  const Case cases[] = {{"squeezed to one day", D(2026, 6, 5), D(2026, 6, 5)},
                        {"start on a later day", D(2026, 6, 9), D(2026, 6, 5)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_boxes.clear();
    m_notices.clear();
    CPIMScheduleMover mover = Mover();
    EXPECT_FALSE(mover.SetDates(id, c.start, c.end));
    EXPECT_EQ(mover.ErrorCode(), -2);
    EXPECT_THAT(m_boxes, ElementsAre("開始時間が終了時間より後にあります"));
    // A refusal still sends one notice, though the record is unchanged.
    EXPECT_EQ(m_notices.size(), 1u);
    EXPECT_EQ(Seen(id).start, D(2026, 6, 3, 14, 0));
    EXPECT_EQ(Seen(id).end, D(2026, 6, 5, 12, 0));
  }
}

TEST_F(ScheduleMover, OneDayScheduleWithoutEndKeepsNoEnd) {
  const int32_t id = PutSchedule(D(2026, 6, 3, 10, 15), nullptr, 10);
  // A default CPIMTime stands for no end. The start keeps 10:15 on its new day and the alarm its
  // lead of 10 minutes, and the notice names the one-day folder instead of the period one.
  EXPECT_TRUE(Mover().SetDates(id, D(2026, 6, 8), CPIMTime()));
  const CSeen s = Seen(id);
  EXPECT_EQ(s.start, D(2026, 6, 8, 10, 15));
  EXPECT_FALSE(s.hasEnd);
  EXPECT_EQ(s.alarmTime, D(2026, 6, 8, 10, 5));
  ASSERT_EQ(m_notices.size(), 1u);
  EXPECT_EQ(m_notices[0].folder, FUKURO_DAYSCHEDULE);
}

// A failed store, wherever it fails, is said with 758 and changes nothing.
TEST_F(ScheduleMover, FailedStoreIsSaid) {
  const CPIMTime end = D(2026, 6, 5, 12, 0);
  const int32_t id = PutSchedule(D(2026, 6, 3, 10, 0), &end, 30);
  SqlFaults::Clear();
  // Setting the days the schedule already has leaves its data as it was and gives the number of
  // statements to break one by one below.
  ASSERT_TRUE(Mover().SetDates(id, D(2026, 6, 3), D(2026, 6, 5)));
  const int64_t statements = SqlFaults::Statements();
  int failures = 0;
  for (int64_t n = 1; n <= statements + 1; ++n) {
    SCOPED_TRACE(n);
    m_boxes.clear();
    m_notices.clear();
    SqlFaults::Clear();
    if (n <= statements) {
      SqlFaults::FailStatement(n);
    } else {
      SqlFaults::FailCommit(1);
    }
    const bool moved = Mover().SetDates(id, D(2026, 6, 10), D(2026, 6, 12));
    SqlFaults::Clear();
    // One notice is due whether the store worked or failed.
    EXPECT_EQ(m_notices.size(), 1u);
    if (moved) {
      // A store that succeeded in spite of the fault is undone, so that every round starts from 3
      // June.
      ASSERT_TRUE(Mover().SetDates(id, D(2026, 6, 3), D(2026, 6, 5)));
    } else {
      ++failures;
      EXPECT_THAT(m_boxes, ElementsAre("758"));
      EXPECT_EQ(Seen(id).start, D(2026, 6, 3, 10, 0));
    }
  }
  EXPECT_GT(failures, 0);
}

}  // namespace
}  // namespace planningtest
