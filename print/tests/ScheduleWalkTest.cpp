// The schedule walks of the date prints over a folder whose filter passes
// most of it: a day late in a crowded month, most of whose periods end
// before it. What the engine passes over is counted (the members it looks
// at), not timed: the walk asks whether to go on all along its way, not
// only when a record comes back, and stops where it is told to.
#include "RecordDb.h"
#include "RecordFill.h"
#include "ScheduleWalk.h"
#include "ULDAEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace {

using namespace printtest;

class ScheduleWalkAsks : public RecordDb {
 protected:
  static constexpr int kPassed = 400000;
  // More than the engine reads as candidates of a date filter (a few
  // thousand), so that it walks the folder's order and its filter decides.
  static constexpr int kReaching = 5000;

  // kPassed periods from 1 to 22 December 2026, each of one to two days, and
  // kReaching from the 26th or 27th to the 28th or 29th.
  void SetUp() override {
    RecordDb::SetUp();
    ASSERT_EQ(korvfill::FillSchedules(m_obj, m_db, FUKURO_PERIODSCHEDULE, kPassed + kReaching, [](int i) {
                korvfill::CScheduleFields f;
                f.kind = TIPFLAG_PERIODSCHEDULE;
                f.timeMode = 1;
                if (i < kPassed) {
                  f.start = At(2026, 12, 1 + i % 21);
                  f.end = f.start.CalculateDate(i % 2);
                } else {
                  f.start = At(2026, 12, 26 + i % 2);
                  f.end = At(2026, 12, 28 + i % 2);
                }
                return f;
              }),
              KIT_OK);
  }

  // The members looked at between one ask and the next, at most, and in all.
  struct CAsks {
    uint64_t begun = CULDAEngine::MembersLooked();
    uint64_t last = begun;
    uint64_t longest = 0;
    int asks = 0;
    int stopAt = 0;  // the ask that says no (0: none)
    bool Ask() {
      Note();
      return ++asks != stopAt;
    }
    void Note() {
      const uint64_t now = CULDAEngine::MembersLooked();
      longest = std::max(longest, now - last);
      last = now;
    }
    uint64_t All() const { return last - begun; }
  };
};

// The day's walk passes some 400,000 periods before the first that reaches
// the day; it asks every few hundred of them (it used to ask first when the
// first record came back, after the whole stretch, inside one engine call:
// the print's box came seconds late, and 中止 could not be given). Told to
// stop while it passes, it stops there: it answers stopped, visits nothing
// and passes no more.
TEST_F(ScheduleWalkAsks, AWalkThatPassesMostOfTheFolderAsksAllAlong) {
  const CPIMTime day = At(2026, 12, 28);
  {
    CAsks asks;
    int visited = 0;
    EXPECT_TRUE(WalkPeriods(m_obj, m_db, day, day, [&] { return asks.Ask(); },
                            [&](const CScheduleEntry&) { ++visited; }));
    asks.Note();
    EXPECT_EQ(visited, kReaching);
    EXPECT_GE(asks.All(), static_cast<uint64_t>(kPassed)) << "the walk passed the periods before the day";
    EXPECT_LE(asks.longest, asks.All() / 100)
        << asks.longest << " members passed without an ask, of " << asks.All();
  }
  {
    SCOPED_TRACE("stopped at its third ask");
    CAsks asks;
    asks.stopAt = 3;
    int visited = 0;
    EXPECT_FALSE(WalkPeriods(m_obj, m_db, day, day, [&] { return asks.Ask(); },
                             [&](const CScheduleEntry&) { ++visited; }));
    asks.Note();
    EXPECT_EQ(visited, 0);
    EXPECT_EQ(asks.asks, 3);
    EXPECT_LE(asks.All(), static_cast<uint64_t>(kPassed) / 100);
  }
}

}  // namespace
